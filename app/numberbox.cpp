#include "app/numberbox.h"

#include <QLineEdit>

namespace veve {

namespace {

// Enough places that setValue() never rounds a kept value: 15 significant digits of a
// length below 0.01 mm still fit.
constexpr int KeptDecimals = 20;

} // namespace

NumberBox::NumberBox(int shownDecimals, QWidget* parent)
    : QDoubleSpinBox(parent), shownDecimals_(shownDecimals)
{
    setDecimals(shownDecimals == 0 ? 0 : KeptDecimals);
    setAccelerated(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, &NumberBox::textEdited);
}

QString NumberBox::textFromValue(double value) const
{
    QLocale l = locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', shownDecimals_);
}

double NumberBox::valueFromText(const QString& text) const
{
    // The box's own tidy text stands for the exact value it shows; anything the user typed is
    // taken as typed.
    if (text == textFromValue(value()))
        return value();
    QLocale l = locale();
    bool ok = false;
    const double v = l.toDouble(text, &ok);
    return ok ? v : QDoubleSpinBox::valueFromText(text);
}

} // namespace veve
