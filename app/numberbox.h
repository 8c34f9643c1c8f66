#pragma once

#include <QDoubleSpinBox>

namespace veve {

/// A spin box for one length or integer parameter. It holds the value exactly (to the 15
/// significant digits the design keeps) while it shows a tidy number: a stored 39.6875 mm
/// shows as "39.7" and, left untouched, reads back as 39.6875, never as its own rounding.
/// Any number may be typed or pasted, in range or not: it is brought into the range, and the
/// box shows the value it holds once the edit is committed.
class NumberBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    /// shownDecimals: digits after the point on screen (1 for millimetres, 0 for integers).
    explicit NumberBox(int shownDecimals, QWidget* parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    /// Room for seven characters ("12.3456", "-291.00"); at least the range's limits fit.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// The user edited the text (also into text that reads as no number).
    void textEdited(const QString& text);

private:
    bool readsAsNumber(const QString& text) const;
    int widthFor(const QString& text) const;

    int shownDecimals_;
};

} // namespace veve
