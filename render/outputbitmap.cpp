#include "render/outputbitmap.h"

#include "render/largepicture.h"

#include <QPainter>

#include <algorithm>

#include <cstdint>

namespace veve {

namespace {

// Work-canvas pixel to preview pixel: a 32-bit product, divided in floating point.
int toPreview(int x, int viewSize)
{
    const std::int32_t product = static_cast<std::int32_t>(x) * viewSize;
    return rnd(static_cast<long double>(product) / CanvasSize);
}

// The box of the picture, white where it lies beyond the picture's edge: one pass over the
// result, the picture's rows copied as they are.
QImage copyWithWhiteMargin(const QImage& picture, const IntRect& box)
{
    QImage out = largePicture(QSize(box.width(), box.height()), QImage::Format_RGB32);
    if (picture.hasAlphaChannel()) { // laid over white paper, as a painter would
        out.fill(Qt::white);
        QPainter(&out).drawImage(QPoint(-box.left, -box.top), picture);
        return out;
    }
    const QImage rgb = picture.format() == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    const int x0 = std::max(box.left, 0);
    const int x1 = std::min(box.right, rgb.width());
    for (int y = 0; y < out.height(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int sy = box.top + y;
        if (sy < 0 || sy >= rgb.height() || x0 >= x1) {
            std::fill_n(to, out.width(), 0xFFFFFFFFu);
            continue;
        }
        std::fill_n(to, x0 - box.left, 0xFFFFFFFFu);
        std::copy_n(reinterpret_cast<const QRgb*>(rgb.constScanLine(sy)) + x0, x1 - x0,
                    to + (x0 - box.left));
        std::fill_n(to + (x1 - box.left), box.right - x1, 0xFFFFFFFFu);
    }
    return out;
}

} // namespace

QSize nominalOutputSize(const IntRect& r, int viewSize, OutputSizeRule rule)
{
    if (rule == OutputSizeRule::Thumbnail)
        return {r.width() / 10, r.height() / 10};
    const auto scaled = [viewSize](int extent) {
        const std::int32_t product = static_cast<std::int32_t>(viewSize) * extent;
        return rnd(static_cast<long double>(product) / 291 / 10);
    };
    return {scaled(r.width()), scaled(r.height())};
}

int exportDotsPerMetre(int viewSize, double mmPerPixel)
{
    return qRound(1000.0 * viewSize / (291.0 * mmPerPixel));
}

OutputCut outputCut(const IntRect& r, int viewSize, int rotation, int drawStyle, QSize nominal)
{
    const IntRect p{toPreview(r.left, viewSize), toPreview(r.top, viewSize),
                    toPreview(r.right, viewSize), toPreview(r.bottom, viewSize)};
    if (rotation != 0 && drawStyle != 0) {
        const int m40 = rnd(static_cast<long double>(viewSize) * 40 / 291);
        const int m20 = rnd(static_cast<long double>(viewSize) * 20 / 291);
        return {nominal + QSize(m40, m40),
                {p.left - m20, p.top - m20, p.right + m20, p.bottom + m20}};
    }
    // The extra pixel takes in the seal's last row and column.
    return {nominal + QSize(1, 1), {p.left, p.top, p.right + 1, p.bottom + 1}};
}

QImage cutOutput(const QImage& processed, const OutputCut& cut)
{
    const QSize sourceSize(cut.source.width(), cut.source.height());
    if (cut.bitmap.isEmpty() || sourceSize.isEmpty())
        return QImage(cut.bitmap.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    QImage source = copyWithWhiteMargin(processed, cut.source);
    if (source.size() == cut.bitmap)
        return source;
    // A pixel or two of rounding is copied plainly; thumbnails at other zooms are resampled.
    const bool nearSize = qAbs(source.width() - cut.bitmap.width()) <= 2 &&
                          qAbs(source.height() - cut.bitmap.height()) <= 2;
    return source.scaled(cut.bitmap, Qt::IgnoreAspectRatio,
                         nearSize ? Qt::FastTransformation : Qt::SmoothTransformation);
}

QImage borrowOutput(const QImage& processed, const OutputCut& cut)
{
    const IntRect& box = cut.source;
    const bool inside = box.left >= 0 && box.top >= 0 && box.right <= processed.width() &&
                        box.bottom <= processed.height();
    if (!inside || processed.format() != QImage::Format_RGB32 || cut.bitmap.isEmpty() ||
        QSize(box.width(), box.height()) != cut.bitmap)
        return cutOutput(processed, cut);
    auto* holder = new QImage(processed);
    const uchar* first = holder->constScanLine(box.top) + qsizetype(box.left) * 4;
    // Read-only pixels: QImage copies them before anything writes.
    return QImage(
        first, box.width(), box.height(), holder->bytesPerLine(), QImage::Format_RGB32,
        [](void* held) { delete static_cast<QImage*>(held); }, holder);
}

} // namespace veve
