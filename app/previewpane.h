#pragma once

#include "session/zoom.h"

#include <QGroupBox>

#include <array>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;

namespace veve {

class PreviewImage;
class SealSession;

/// The group " 预览 ": the zoom strip (label, editable zoom box, "%") and the scroll area
/// with the processed preview, which pans by a left-button drag. It owns the zoom steps of
/// both zoom menus (the main menu's "缩放预览" and the preview's popup) and keeps their check
/// marks and the box in step.
class PreviewPane : public QGroupBox {
    Q_OBJECT
public:
    enum class ZoomMenu { Main, Popup };

    explicit PreviewPane(SealSession& session, QWidget* parent = nullptr);

    /// Adds the 14 zoom steps to `menu` as one radio group; 100 % starts checked.
    void addZoomSteps(QMenu* menu, ZoomMenu which);
    /// The menu shown on a right click in the preview.
    void setPopupMenu(QMenu* menu) { popup_ = menu; }

    QComboBox* zoomBox() const { return zoomBox_; }
    QScrollArea* scrollArea() const { return scroll_; }
    PreviewImage* image() const { return image_; }
    QAction* zoomAction(ZoomMenu which, int step) const;

    /// A zoom menu entry: the box shows the step without its own reaction running.
    void zoomToStep(int step);
    /// The zoom box's reaction: read, clamp, write back, zoom.
    void applyZoomText();
    /// A click on the preview: the zoom box takes the focus with its whole text selected, so
    /// that digits typed next replace the zoom while Ctrl+A and Ctrl+C still run the window's
    /// commands. Once the user edits or moves in the box, it is a text box again.
    void focusZoomBox();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* createZoomStrip();
    void showZoomText(const QString& text);
    void zoomTo(int percent, int step);
    void checkStep(int step);
    void showPicture();
    void panBy(QPoint by);
    bool holdsClickSelection() const;
    bool leavesKeyToWindow(QObject* watched, QEvent* event) const;

    SealSession& session_;
    QComboBox* zoomBox_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PreviewImage* image_ = nullptr;
    QMenu* popup_ = nullptr;
    std::array<std::array<QAction*, ZoomStepCount>, 2> zoomActions_{};
    bool clickSelection_ = false; // the box's text was selected by a click on the preview
};

} // namespace veve
