#pragma once

#include "model/facecatalogue.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QWindow;

namespace veve {

/// The usage notes ("使用说明"): a title picture, two blocks of text, a sample seal and a close
/// button in a small fixed window, centred on the screen. A link beside the close button turns
/// to a second page: what this program adds, with its version at the foot. On a screen too small
/// for it the window shrinks and its page scrolls. Pressing the left mouse button on the text or on
/// the seal moves the window, as its title bar would.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    /// Hands a window to the platform to be moved with the mouse; returns whether the platform
    /// took it. Tests replace it to watch the requests.
    using MoveStarter = std::function<bool(QWindow*)>;

    explicit HelpWindow(QWidget* parent = nullptr);

    /// Replaces the move starter; an empty one restores QWindow::startSystemMove().
    static void setMoveStarter(MoveStarter starter);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPictures();
    /// The second page: what this program adds, and its version.
    void buildAdditionsPage();
    /// 0: the notes; 1: the additions.
    void showPage(int page);
    QLabel* addTextBlock(const QString& name, const QRect& geometry);
    void paintSeal();
    /// Draws the pictures and sets every text in the language installed now.
    void retranslate();
    void showText(QLabel* block, const QString& text, const QRect& geometry);

    QStackedWidget* pages_ = nullptr; // the notes and the additions, inside a scroll area
    QWidget* page_ = nullptr;         // the notes at their designed size
    QLabel* seal_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* block1_ = nullptr;
    QLabel* block2_ = nullptr;
    QPushButton* more_ = nullptr; // to the additions
    QLabel* heading_ = nullptr;
    QLabel* additions_ = nullptr;
    QLabel* version_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* closeAdditions_ = nullptr;
    FaceCatalogue faces_;
};

/// The help command: creates the window anew, shows it modally and frees it when it closes.
void showHelp(QWidget* parent);

} // namespace veve
