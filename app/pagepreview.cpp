/*
 * Draws a page scaled to fit the widget, with the seal over it at the page's scale, and lets the
 * user drag the seal. The setters store state and call update(). paintEvent and the mouse handlers
 * derive every position from pageRect() and pixelsPerMm(), so a resize rescales the page and the
 * seal together. A stamped result, once set, is drawn alone. Press, move and release share grab_:
 * it is set on press, read on move and cleared on release, and only a move while it is set shifts
 * the seal.
 */
#include "app/pagepreview.h"

#include "formats/vectorexport.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace veve {

namespace {

constexpr int Margin = 8;

} // namespace

PagePreview::PagePreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(240, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::OpenHandCursor);
}

void PagePreview::setPageSize(QSizeF sizeMm)
{
    // A size with a zero or negative side is ignored, which keeps pixelsPerMm() from dividing by
    // zero. Both pictures are dropped either way, because they belong to the page shown before.
    if (sizeMm.width() > 0 && sizeMm.height() > 0)
        pageMm_ = sizeMm;
    page_ = {};
    result_ = {};
    update();
}

void PagePreview::setPagePicture(const QImage& picture)
{
    page_ = picture;
    update();
}

void PagePreview::setResult(const QImage& stamped)
{
    result_ = stamped;
    update();
}

void PagePreview::setSeal(const VectorSeal& seal)
{
    seal_ = seal;
    sealMm_ = seal.sizeMm();
    sealPicture_ = {};
    update();
}

void PagePreview::setSealOnPage(bool on)
{
    sealOnPage_ = on;
    update();
}

void PagePreview::setInk(int opacityPercent, bool multiply)
{
    opacity_ = opacityPercent;
    multiply_ = multiply;
    update();
}

void PagePreview::setPosition(QPointF centreMm)
{
    position_ = centreMm;
    update();
}

QRectF PagePreview::pageRect() const
{
    // Each side of the room is kept at 1 pixel or more. Example: a 240x240 widget showing A4
    // (210x297) has 224x224 of room, so the page is 158.4x224 at (40.8, 8), about 0.754 pixels per
    // mm.
    const QSizeF room(std::max(1, width() - 2 * Margin), std::max(1, height() - 2 * Margin));
    const QSizeF shown = pageMm_.scaled(room, Qt::KeepAspectRatio);
    return {QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown};
}

double PagePreview::pixelsPerMm() const
{
    return pageRect().width() / pageMm_.width();
}

QRectF PagePreview::sealRect() const
{
    const double scale = pixelsPerMm();
    const QSizeF size = sealMm_ * scale;
    // position_ is the seal's centre in mm from the page's corner, so the rectangle is centred on
    // it.
    const QPointF centre = pageRect().topLeft() + position_ * scale;
    return {centre - QPointF(size.width() / 2, size.height() / 2), size};
}

// Drawn again only when the scale changes: true size at the page's scale, sharp on the screen.
const QImage& PagePreview::sealPicture()
{
    // The device pixel ratio is included so that high-density screens get a picture in physical
    // pixels; scale * 25.4 turns pixels per mm into dots per inch. Example: 0.754 px/mm at ratio 2
    // gives 1.508, about 38.3 dpi.
    const double scale = pixelsPerMm() * devicePixelRatioF();
    if (seal_ && std::abs(scale - sealPictureScale_) > 1e-6) {
        sealPicture_ = renderAtDpi(*seal_, scale * 25.4);
        sealPictureScale_ = scale;
    }
    return sealPicture_;
}

void PagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Mid));
    const QRectF page = pageRect();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The stamped picture already holds the seal, so nothing is drawn over it.
    if (!result_.isNull()) {
        p.drawImage(page, result_);
        return;
    }
    p.fillRect(page, Qt::white);
    if (!page_.isNull())
        p.drawImage(page, page_);
    if (!seal_)
        return;
    // Clipping keeps a seal near the edge out of the grey margin.
    p.setClipRect(page);
    if (!sealOnPage_) {
        // Where the seal would go on a page that gets none.
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawRect(sealRect());
        return;
    }
    // Ink as the file lays it down: multiplied with the page, at the chosen opacity.
    p.setOpacity(opacity_ / 100.0);
    if (multiply_)
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.drawImage(sealRect(), sealPicture());
}

void PagePreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !seal_)
        return;
    const double scale = pixelsPerMm();
    // Converts the pointer to page millimetres; the grab offset is the seal's centre minus this
    // point.
    const QPointF atMm = (event->position() - pageRect().topLeft()) / scale;
    // Grabbed where the pointer is on the seal; a press beside it brings the seal there.
    grab_ = sealRect().contains(event->position()) ? position_ - atMm : QPointF();
    setCursor(Qt::ClosedHandCursor);
    // Applies the move at once, so a press beside the seal brings its centre to the pointer
    // without waiting for a drag.
    mouseMoveEvent(event);
}

void PagePreview::mouseMoveEvent(QMouseEvent* event)
{
    // No grab means the press was not a left press with a seal shown, so the move is ignored.
    if (!grab_)
        return;
    const QPointF atMm = (event->position() - pageRect().topLeft()) / pixelsPerMm() + *grab_;
    // The centre stays on the page.
    const QPointF bounded(std::clamp(atMm.x(), 0.0, pageMm_.width()),
                          std::clamp(atMm.y(), 0.0, pageMm_.height()));
    // A clamped position that did not change emits nothing, so dragging past an edge does not
    // repeat the signal.
    if (bounded == position_)
        return;
    position_ = bounded;
    update();
    emit positionChanged(position_);
}

void PagePreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    grab_.reset();
    setCursor(Qt::OpenHandCursor);
}

} // namespace veve
