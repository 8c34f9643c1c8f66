#include "app/compactspinstyle.h"

#include <QApplication>
#include <QStyleOption>

#include <algorithm>

namespace veve {

namespace {

constexpr int ButtonWidth = 10; // still wide enough for the style's arrows and a pointer

} // namespace

CompactSpinStyle::CompactSpinStyle(QObject* parent) : QProxyStyle(QApplication::style()->name())
{
    setParent(parent);
}

QRect CompactSpinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl part, const QWidget* widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control != CC_SpinBox || option->direction == Qt::RightToLeft)
        return rect;
    // The width the buttons give up goes to the text.
    const QRect up = QProxyStyle::subControlRect(control, option, SC_SpinBoxUp, widget);
    const int spare = std::max(0, up.width() - ButtonWidth);
    if (part == SC_SpinBoxUp || part == SC_SpinBoxDown)
        rect.setLeft(rect.left() + spare);
    else if (part == SC_SpinBoxEditField)
        rect.setRight(rect.right() + spare);
    return rect;
}

} // namespace veve
