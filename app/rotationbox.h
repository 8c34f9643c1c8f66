#pragma once

#include <QSpinBox>

namespace veve {

/// The rotation angle box of the effects tab. It takes any text so that an angle typed out of
/// range can be brought back by the write-back rule (400 becomes 360, a lone minus 0) instead
/// of the keystroke being swallowed.
class RotationBox : public QSpinBox {
    Q_OBJECT
public:
    explicit RotationBox(QWidget* parent = nullptr);

    /// The angle the box holds now.
    int angle() const;

    void stepBy(int steps) override;

signals:
    /// The text changed and has settled on an angle (after any write-back).
    void angleChanged(int angle);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;

private:
    void settleText();
};

} // namespace veve
