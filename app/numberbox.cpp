#include "app/numberbox.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace veve {

namespace {

// Enough places that setValue() never rounds a kept value: 15 significant digits of a
// length below 0.01 mm still fit.
constexpr int KeptDecimals = 20;

// What a box shows whole where it has room: a length typed to four places or an offset to two.
constexpr int ShownCharacters = 7;
// A line edit keeps two pixels on either side of its text and one for the cursor.
constexpr int LineEditPadding = 5;

// The beginning of a number in this locale: a sign, digits, a decimal point. No exponent: its
// "e" typed by mistake would leave a number the user never meant.
bool startsNumber(const QLocale& l, const QString& text)
{
    const QString pattern = QStringLiteral("^\\s*[%1%2]?\\d*(%3\\d*)?\\s*$")
                                .arg(QRegularExpression::escape(l.negativeSign()),
                                     QRegularExpression::escape(l.positiveSign()),
                                     QRegularExpression::escape(l.decimalPoint()));
    return QRegularExpression(pattern).match(text).hasMatch();
}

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

bool NumberBox::readsAsNumber(const QString& text) const
{
    bool ok = false;
    locale().toDouble(text, &ok);
    return ok;
}

QValidator::State NumberBox::validate(QString& input, int&) const
{
    // A number beyond the range is taken and brought into it, never refused: refusing it
    // would drop the keystroke and leave a value the user did not type.
    // A letter is refused (the keystroke is dropped, the text stays as it was).
    if (std::any_of(input.cbegin(), input.cend(), [](QChar c) { return c.isLetter(); }))
        return QValidator::Invalid;
    if (readsAsNumber(input))
        return QValidator::Acceptable;
    return startsNumber(locale(), input) ? QValidator::Intermediate : QValidator::Invalid;
}

void NumberBox::fixup(QString& input) const
{
    // Committed text that reads as no number (empty, a lone sign) stands for the lower bound.
    if (!readsAsNumber(input))
        input = textFromValue(minimum());
}

int NumberBox::widthFor(const QString& text) const
{
    // The edit field, and inside it the line edit's margins and cursor, of this box's style.
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    opt.rect.setWidth(100);
    const QRect field =
        style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, this);
    return fontMetrics().horizontalAdvance(text) + LineEditPadding + opt.rect.width() -
           field.width();
}

QSize NumberBox::sizeHint() const
{
    const QString digits(ShownCharacters, QLatin1Char('0'));
    return {std::max(widthFor(digits), minimumSizeHint().width()),
            QDoubleSpinBox::sizeHint().height()};
}

QSize NumberBox::minimumSizeHint() const
{
    // The range's own limits, as the box shows them, always fit.
    const int limits =
        std::max(widthFor(textFromValue(minimum())), widthFor(textFromValue(maximum())));
    return {limits, QDoubleSpinBox::minimumSizeHint().height()};
}

} // namespace veve
