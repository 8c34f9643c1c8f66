#include "app/wheelguard.h"

#include <QEvent>
#include <QWidget>

namespace veve {

void WheelGuard::protect(QWidget* box)
{
    box->setFocusPolicy(Qt::StrongFocus); // not Qt::WheelFocus
    box->installEventFilter(new WheelGuard(box));
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
        // Unclaimed, the event goes on to the box's parents and so to the scroll area.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace veve
