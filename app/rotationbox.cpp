#include "app/rotationbox.h"

#include "session/effects.h"

#include <QLineEdit>

namespace veve {

RotationBox::RotationBox(QWidget* parent) : QSpinBox(parent)
{
    const EffectRow& rotation = effectRow(Effect::Rotation);
    setRange(rotation.lower, rotation.upper);
    setValue(rotation.initial);
    // Every text change, typed or stepped, even one the value does not notice ("360" to
    // "3600" still reads 360).
    connect(lineEdit(), &QLineEdit::textChanged, this, &RotationBox::settleText);
}

int RotationBox::angle() const
{
    return clampRotationText(lineEdit()->text());
}

void RotationBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    settleText(); // the spin box writes a stepped value with the edit's signals blocked
}

void RotationBox::settleText()
{
    const int a = angle();
    const QString settled = QString::number(a);
    if (lineEdit()->text() != settled) {
        lineEdit()->setText(settled); // the nested change reports the settled angle
        return;
    }
    emit angleChanged(a);
}

QValidator::State RotationBox::validate(QString&, int&) const
{
    return QValidator::Acceptable;
}

int RotationBox::valueFromText(const QString& text) const
{
    return clampRotationText(text);
}

} // namespace veve
