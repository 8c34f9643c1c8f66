#include "app/undokeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace veve {

void UndoKeys::route(QWidget* window)
{
    qApp->installEventFilter(new UndoKeys(window));
}

UndoKeys::UndoKeys(QWidget* window) : QObject(window), window_(window) {}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Undo) && !key->matches(QKeySequence::Redo))
        return false;
    if (static_cast<QWidget*>(watched)->window() != window_)
        return false; // a dialog's boxes keep their own undo
    // Left unclaimed, the key goes on to the menu command that has it as shortcut.
    event->ignore();
    return true;
}

} // namespace veve
