#pragma once

#include <QObject>

class QWidget;

namespace veve {

/// Sends Ctrl+Z and Ctrl+Shift+Z (and the platform's other undo and redo keys) to the window's
/// undo and redo commands wherever the focus is in it. A number or text box would otherwise
/// claim them for its own undo, which knows nothing of design steps: every keystroke in a box
/// already is a design step, so the design's history is the one to walk.
class UndoKeys : public QObject {
    Q_OBJECT
public:
    /// Watches the application's key events for `window`; owned by it.
    static void route(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit UndoKeys(QWidget* window);

    QWidget* window_;
};

} // namespace veve
