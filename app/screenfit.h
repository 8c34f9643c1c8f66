#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace veve {

/// Keeps a window whole on the available area of its screen (the screen less its panels): a
/// window larger than that area is shrunk to it, one reaching past its edges is moved in. On a
/// small or scaled screen (1024 x 768 at 2x offers 512 x 384) a window of the designed size
/// would otherwise hide its title bar, its menus or its buttons. A window first shown without
/// a place of its own is centred on its screen.
class ScreenFit : public QObject {
    Q_OBJECT
public:
    /// `frame` brought onto `available`: no larger than it, moved the least distance. When it
    /// cannot become small enough, its top-left corner stays in reach.
    static QRect fitFrame(const QRect& frame, const QRect& available);

    /// Fits `window` each time it is shown (placing it first when it has no place yet).
    static void keepOnScreen(QWidget* window);
    /// Fits `window` now.
    static void fit(QWidget* window);
    /// Centres `window` on the available area of its screen (its parent's, for a dialog), fitted.
    static void centreOnScreen(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScreenFit(QWidget* window);
    void place();

    QWidget* window_;
    QMargins framedWith_; // the frame the last fit reckoned with
};

} // namespace veve
