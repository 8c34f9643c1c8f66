#include "app/compacttabstyle.h"

#include <QApplication>

namespace veve {

namespace {

constexpr int TabPadding = 10; // left and right together

} // namespace

CompactTabStyle::CompactTabStyle(QObject* parent) : QProxyStyle(QApplication::style()->name())
{
    setParent(parent);
}

int CompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const
{
    if (metric == PM_TabBarTabHSpace)
        return TabPadding;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace veve
