#include "render/workcanvas.h"

#include "render/largepicture.h"
#include "render/nearestscale.h"
#include "render/polygonpixels.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace veve {

using namespace inkshape;

namespace {

const QRect kWhole(0, 0, CanvasSize, CanvasSize);

QRect strokeBounds(const QRectF& outline, int width)
{
    const int m = std::max(width, 1) / 2 + 2;
    return outline.toAlignedRect().adjusted(-m, -m, m, m);
}

// The least and greatest x of a convex polygon between two heights (left > right: none).
std::pair<qreal, qreal> slabExtent(const std::vector<QPointF>& hull, qreal y0, qreal y1)
{
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    const auto take = [&](qreal x) {
        left = std::min(left, x);
        right = std::max(right, x);
    };
    for (size_t i = 0; i < hull.size(); ++i) {
        const QPointF& a = hull[i];
        const QPointF& b = hull[(i + 1) % hull.size()];
        if (a.y() >= y0 && a.y() <= y1)
            take(a.x());
        for (const qreal y : {y0, y1}) { // where the edge crosses the slab's sides
            if ((a.y() - y) * (b.y() - y) < 0)
                take(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()));
        }
    }
    return {left, right};
}

} // namespace

namespace {

QImage whiteCanvas()
{
    QImage image = largePicture(QSize(CanvasSize, CanvasSize), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

std::mutex spareMutex;
QImage spare; // made by prepare, taken by the next canvas

QImage preparedOrWhite()
{
    {
        const std::lock_guard lock(spareMutex);
        if (!spare.isNull())
            return std::exchange(spare, QImage());
    }
    return whiteCanvas();
}

} // namespace

WorkCanvas::WorkCanvas() : image_(preparedOrWhite())
{
    cleared_ = Qt::white;
}

void WorkCanvas::prepare()
{
    QImage image = whiteCanvas();
    const std::lock_guard lock(spareMutex);
    spare = std::move(image);
}

void WorkCanvas::clear(QColor background)
{
    if (background != cleared_) {
        image_.fill(background);
        cleared_ = background;
    } else if (!dirty_.isEmpty()) {
        const QRgb paper = background.rgb();
        for (const QRect& r : dirty_.rects()) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                fillPixels(reinterpret_cast<QRgb*>(image_.scanLine(y)) + r.left(), r.width(),
                           paper);
        }
    }
    dirty_.reset();
}

void WorkCanvas::touchRing(const QRectF& outline, int width)
{
    // The stroke lies between two ellipses half a pen (and a safety margin) either side of
    // the outline. Per band of rows: the outer one at the row nearest the centre bounds the
    // ink from outside, the inner one at the row farthest from it bounds it from inside.
    const qreal m = std::max(width, 1) / 2.0 + 2;
    const qreal a = outline.width() / 2;
    const qreal b = outline.height() / 2;
    const QPointF c = outline.center();
    const qreal ao = a + m, bo = b + m, ai = a - m, bi = b - m;
    const auto half = [](qreal semiX, qreal semiY, qreal dy) {
        return dy >= semiY ? -1.0 : semiX * std::sqrt(1 - (dy / semiY) * (dy / semiY));
    };
    const int top = std::max(0, static_cast<int>(std::floor(c.y() - bo)));
    const int bottom = std::min(CanvasSize - 1, static_cast<int>(std::ceil(c.y() + bo)));
    for (int y0 = top - top % DirtyTiles::TileHeight; y0 <= bottom; y0 += DirtyTiles::TileHeight) {
        const int y1 = std::min(y0 + DirtyTiles::TileHeight, CanvasSize); // rows y0 .. y1 - 1
        const qreal nearest = c.y() < y0 ? y0 - c.y() : (c.y() > y1 ? c.y() - y1 : 0);
        const qreal farthest = std::max(std::abs(y0 - c.y()), std::abs(y1 - c.y()));
        const qreal outer = half(ao, bo, nearest);
        if (outer < 0)
            continue;
        const qreal inner = ai > 0 && bi > 0 ? half(ai, bi, farthest) : -1;
        const int left = static_cast<int>(std::floor(c.x() - outer));
        const int right = static_cast<int>(std::ceil(c.x() + outer));
        const QRect band(QPoint(left, y0), QPoint(right, y1 - 1));
        if (inner <= 0) {
            touch(band);
            continue;
        }
        touch(QRect(QPoint(left, y0), QPoint(static_cast<int>(std::ceil(c.x() - inner)), y1 - 1)));
        touch(
            QRect(QPoint(static_cast<int>(std::floor(c.x() + inner)), y0), QPoint(right, y1 - 1)));
    }
}

void WorkCanvas::strokeRect(const IntRect& box, int width, QColor colour)
{
    const QRectF outline = centreLineBox(box);
    QPainterPath path;
    path.addRect(outline);
    QPainter p(&image_);
    p.strokePath(path, strokePen(width, colour));
    // The four sides, not the inside of a frame.
    const QRect all = strokeBounds(outline, width);
    const int m = std::max(width, 1) / 2 + 2;
    const int innerLeft = static_cast<int>(std::ceil(outline.left())) + m;
    const int innerRight = static_cast<int>(std::floor(outline.right())) - m;
    const int innerTop = static_cast<int>(std::ceil(outline.top())) + m;
    const int innerBottom = static_cast<int>(std::floor(outline.bottom())) - m;
    if (innerLeft >= innerRight || innerTop >= innerBottom) {
        touch(all);
        return;
    }
    touch(QRect(QPoint(all.left(), all.top()), QPoint(all.right(), innerTop)));
    touch(QRect(QPoint(all.left(), innerBottom), QPoint(all.right(), all.bottom())));
    touch(QRect(QPoint(all.left(), innerTop), QPoint(innerLeft, innerBottom)));
    touch(QRect(QPoint(innerRight, innerTop), QPoint(all.right(), innerBottom)));
}

void WorkCanvas::strokeEllipse(const IntRect& box, int width, QColor colour)
{
    const QRectF outline = centreLineBox(box);
    QPainterPath path;
    path.addEllipse(outline);
    QPainter p(&image_);
    p.strokePath(path, strokePen(width, colour));
    touchRing(outline, width);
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

void WorkCanvas::fillGlyph(const QPainterPath& outline, const QTransform& t, QColor colour)
{
    const QPainterPath path = t.map(outline);
    if (path.isEmpty())
        return;
    QPainter p(&image_);
    p.fillPath(path, colour);
    // The glyph's own box, turned with it, holds every curve (each lies within its control
    // points): about half the upright box of a turned glyph, at the cost of four corners.
    touchConvex(t.map(QPolygonF(outline.controlPointRect())));
}

void WorkCanvas::touchConvex(const QPolygonF& corners)
{
    const QRectF box = corners.boundingRect();
    const std::vector<QPointF> hull(corners.begin(), corners.end());
    const int top = std::max(0, static_cast<int>(std::floor(box.top())) - 1);
    const int bottom = std::min(CanvasSize - 1, static_cast<int>(std::ceil(box.bottom())) + 1);
    for (int y0 = top - top % DirtyTiles::TileHeight; y0 <= bottom; y0 += DirtyTiles::TileHeight) {
        const int y1 = y0 + DirtyTiles::TileHeight; // the band's rows y0 .. y1 - 1
        const auto [left, right] = slabExtent(hull, y0 - 1.0, y1 + 1.0);
        if (left <= right)
            touch(QRect(QPoint(static_cast<int>(std::floor(left)) - 1, y0),
                        QPoint(static_cast<int>(std::ceil(right)) + 1, y1 - 1)));
    }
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
        dirty_.markRow(run.y, run.x1, run.x2);
    }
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
