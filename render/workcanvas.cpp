#include "render/workcanvas.h"

#include "render/largepicture.h"
#include "render/nearestscale.h"
#include "render/polygonpixels.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace veve {

using namespace inkshape;

namespace {

const QRect kWhole(0, 0, CanvasSize, CanvasSize);

QRect strokeBounds(const QRectF& outline, int width)
{
    const int m = std::max(width, 1) / 2 + 2;
    return outline.toAlignedRect().adjusted(-m, -m, m, m);
}

} // namespace

WorkCanvas::WorkCanvas() : image_(largePicture(QSize(CanvasSize, CanvasSize), QImage::Format_RGB32))
{
    image_.fill(Qt::white);
    cleared_ = Qt::white;
}

void WorkCanvas::clear(QColor background)
{
    if (background != cleared_) {
        image_.fill(background);
        cleared_ = background;
    } else if (!dirty_.isEmpty()) {
        QPainter p(&image_);
        p.fillRect(dirty_, background);
    }
    dirty_ = QRect();
}

void WorkCanvas::touch(const QRect& r)
{
    dirty_ = dirty_.united(r.intersected(kWhole));
}

void WorkCanvas::strokeRect(const IntRect& box, int width, QColor colour)
{
    const QRectF outline = centreLineBox(box);
    QPainterPath path;
    path.addRect(outline);
    QPainter p(&image_);
    p.strokePath(path, strokePen(width, colour));
    touch(strokeBounds(outline, width));
}

void WorkCanvas::strokeEllipse(const IntRect& box, int width, QColor colour)
{
    const QRectF outline = centreLineBox(box);
    QPainterPath path;
    path.addEllipse(outline);
    QPainter p(&image_);
    p.strokePath(path, strokePen(width, colour));
    touch(strokeBounds(outline, width));
}

void WorkCanvas::strokeLine(QPoint a, QPoint b, int width, QColor colour)
{
    const QPointF fa = centre(a);
    const QPointF fb = centre(b);
    QPainter p(&image_);
    p.setPen(strokePen(width, colour));
    p.drawLine(fa, fb);
    touch(strokeBounds(QRectF(fa, fb).normalized(), width));
}

void WorkCanvas::fillPath(const QPainterPath& path, QColor colour)
{
    if (path.isEmpty())
        return;
    QPainter p(&image_);
    p.fillPath(path, colour);
    touch(path.controlPointRect().toAlignedRect().adjusted(-1, -1, 1, 1));
}

void WorkCanvas::maskPolygon(const QPolygon& corners, QColor colour)
{
    // Not QPainter: its fill wants the corners at pixel centres, but its one-pixel pen then
    // rounds each outline half a pixel right and down, which lost the top and left tips and
    // drew the two halves of a symmetric polygon unlike.
    const QRgb ink = colour.rgb();
    for (const PixelRun& run : polygonPixels(corners, kWhole)) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(run.y));
        for (int x = run.x1; x <= run.x2; ++x)
            line[x] &= ink;
    }
    touch(corners.boundingRect().adjusted(-2, -2, 2, 2));
}

void WorkCanvas::drawPicture(const IntRect& box, const QImage& picture)
{
    if (box.width() <= 0 || box.height() <= 0 || picture.isNull())
        return;
    const QRect r(box.left, box.top, box.width(), box.height());
    const QRect shown = r.intersected(kWhole);
    if (shown.isEmpty())
        return;
    // Only the part on the canvas is scaled: a box may be many times the canvas.
    const NearestScale scale(picture.size(), r.size());
    const std::vector<int> columns =
        scale.columns(shown.left() - r.left(), shown.right() + 1 - r.left());
    const std::vector<int> rows = scale.rows(shown.top() - r.top(), shown.bottom() + 1 - r.top());
    const QImage source = opaque(picture);
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        const size_t i = static_cast<size_t>(y - shown.top());
        auto* to = reinterpret_cast<QRgb*>(image_.scanLine(y)) + shown.left();
        if (i > 0 && rows[i] == rows[i - 1]) { // an enlarged picture repeats its rows
            std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y - 1)) + shown.left(),
                        columns.size(), to);
            continue;
        }
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(rows[i]));
        for (size_t k = 0; k < columns.size(); ++k)
            to[k] = from[columns[k]];
    }
    touch(shown);
}

void WorkCanvas::fillRect(const IntRect& box, QColor colour)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QRect r(box.left, box.top, box.width(), box.height());
    QPainter p(&image_);
    p.fillRect(r, colour);
    touch(r);
}

} // namespace veve
