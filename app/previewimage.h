#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace veve {

/// The processed preview as the user sees it. With the transparent background on, pixels of
/// the seal's background colour are drawn see-through over a checkerboard; the picture itself
/// is not changed. A left-button drag reports how far to scroll.
class PreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent = nullptr);

    /// background: the colour that counts as the seal's background (the picture's (1, 1)).
    void setPicture(const QImage& picture, bool transparent, QRgb background);
    /// What is drawn, transparency applied.
    const QImage& shown() const { return shown_; }
    bool isPanning() const { return panning_; }

    QSize sizeHint() const override;

signals:
    /// A drag step: scroll by this many pixels (positive: towards the right and bottom).
    void panned(QPoint by);
    /// A left-button click.
    void clicked();
    /// A seal picture was painted (the start-up benchmark waits for the first).
    void sealPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage shown_;
    bool transparent_ = false;
    bool panning_ = false;
    QPoint panOrigin_; // global position at the last drag step
};

} // namespace veve
