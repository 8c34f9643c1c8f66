#include "app/screenfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace veve {

namespace {

QMargins frameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect availableArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// A window without a place of its own opens on the screen of the window it belongs to; its
// own screen is only where its default position happens to lie.
QRect homeArea(const QWidget* window)
{
    const QWidget* parent = window->parentWidget();
    return parent ? availableArea(parent->window()) : availableArea(window);
}

// Places the window by its client area, reckoned with the frame its platform window reports
// (a window's own idea of its frame may still be the one of the screen it came from).
void placeClient(QWidget* window, const QRect& client)
{
    if (window->geometry() != client)
        window->setGeometry(client);
}

int placeWithin(int start, int length, int lowest, int room)
{
    return std::max(lowest, std::min(start, lowest + room - length));
}

} // namespace

QRect ScreenFit::fitFrame(const QRect& frame, const QRect& available)
{
    const QSize size = frame.size().boundedTo(available.size());
    return {placeWithin(frame.left(), size.width(), available.left(), available.width()),
            placeWithin(frame.top(), size.height(), available.top(), available.height()),
            size.width(), size.height()};
}

void ScreenFit::fit(QWidget* window)
{
    const QRect available = availableArea(window);
    if (available.isEmpty())
        return;
    const QMargins m = frameMargins(window);
    const QRect fitted = fitFrame(window->geometry().marginsAdded(m), available);
    // A window never becomes smaller than its contents allow; then its corner stays in reach.
    const QSize client = fitted.marginsRemoved(m).size().expandedTo(window->minimumSize());
    const QRect frame = fitFrame(QRect(fitted.topLeft(), client.grownBy(m)), available);
    placeClient(window, frame.marginsRemoved(m));
}

void ScreenFit::centreOnScreen(QWidget* window)
{
    const QRect available = homeArea(window);
    if (available.isEmpty())
        return;
    const QMargins m = frameMargins(window);
    QRect frame = window->geometry().marginsAdded(m);
    frame.moveCenter(available.center());
    placeClient(window, frame.marginsRemoved(m));
    fit(window);
}

void ScreenFit::keepOnScreen(QWidget* window)
{
    window->installEventFilter(new ScreenFit(window));
}

ScreenFit::ScreenFit(QWidget* window) : QObject(window), window_(window) {}

void ScreenFit::place()
{
    if (window_->testAttribute(Qt::WA_Moved))
        fit(window_);
    else
        centreOnScreen(window_); // the screen of its parent, for a dialog
    framedWith_ = frameMargins(window_);
    if (QWindow* handle = window_->windowHandle())
        handle->installEventFilter(this); // removed again once the frame is known
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous()) {
        place();
    } else if (watched != window_ && event->type() == QEvent::Expose) {
        // Some window systems tell the frame only once the window is up: fit again with it.
        watched->removeEventFilter(this);
        if (frameMargins(window_) != framedWith_)
            fit(window_);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace veve
