#pragma once

#include <QObject>

class QWidget;

namespace veve {

/// Keeps the mouse wheel for the panel while the pointer passes over its boxes: a box turns
/// with the wheel only once it has the focus (by a click or the keyboard); over any other box
/// the wheel scrolls the panel that holds it. The wheel itself never gives a box the focus.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    /// Guards `box` (a spin box, a drop-down list or a slider).
    static void protect(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QObject* parent) : QObject(parent) {}
};

} // namespace veve
