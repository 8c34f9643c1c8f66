/*
 * A preview widget: setPicture stores the picture, optionally with its background-coloured pixels
 * cleared, and fixes the widget to its size. Painting lays a checkerboard under a transparent
 * picture and reports each non-empty paint. A left-button press, move and release turn into
 * `panned` steps and, on release, `clicked`.
 */
#include "app/previewimage.h"

#include <QMouseEvent>
#include <QPainter>

namespace veve {

namespace {

constexpr int CheckerCell = 8;

QImage withTransparentBackground(const QImage& picture, QRgb background)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // Forcing alpha to opaque on both sides compares colour only, so 0x00ffffff and 0x80ffffff
    // both match a white background and become 0.
    const QRgb key = background | 0xff000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
        }
    }
    return out;
}

void paintChecker(QPainter& p, const QRect& area)
{
    p.fillRect(area, QColor(255, 255, 255));
    const QColor grey(204, 204, 204);
    // Cells start at the exposed rect's cell (top 20 → row 2, pixel 16), and the parity below uses
    // widget cells, so repaints of any part line up.
    for (int y = area.top() / CheckerCell; y * CheckerCell <= area.bottom(); ++y) {
        for (int x = area.left() / CheckerCell; x * CheckerCell <= area.right(); ++x) {
            if ((x + y) % 2)
                p.fillRect(x * CheckerCell, y * CheckerCell, CheckerCell, CheckerCell, grey);
        }
    }
}

} // namespace

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewImage::setPicture(const QImage& picture, bool transparent, QRgb background)
{
    transparent_ = transparent;
    shown_ = transparent ? withTransparentBackground(picture, background) : picture;
    setFixedSize(shown_.size());
    update();
}

QSize PreviewImage::sizeHint() const
{
    return shown_.size();
}

void PreviewImage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (transparent_)
        paintChecker(p, event->rect());
    p.drawImage(0, 0, shown_);
    if (!shown_.isNull())
        emit sealPainted();
}

void PreviewImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        panning_ = true;
        panOrigin_ = event->globalPosition().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void PreviewImage::mouseMoveEvent(QMouseEvent* event)
{
    if (!panning_)
        return;
    // Global positions: the picture moves under the mouse while it scrolls.
    const QPoint at = event->globalPosition().toPoint();
    // Origin minus current: a drag 10 px left yields +10, scrolling right.
    emit panned(panOrigin_ - at);
    panOrigin_ = at;
}

void PreviewImage::mouseReleaseEvent(QMouseEvent* event)
{
    panning_ = false;
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace veve
