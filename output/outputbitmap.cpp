#include "output/outputbitmap.h"

#include <QPainter>

#include <cstdint>

namespace veve {

namespace {

// Work-canvas pixel to preview pixel: a 32-bit product, divided in floating point.
int toPreview(int x, int viewSize)
{
    const std::int32_t product = static_cast<std::int32_t>(x) * viewSize;
    return rnd(static_cast<long double>(product) / CanvasSize);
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
    QImage source(sourceSize, QImage::Format_RGB32);
    source.fill(Qt::white);
    {
        QPainter p(&source);
        p.drawImage(QPoint(-cut.source.left, -cut.source.top), processed);
    }
    if (source.size() == cut.bitmap)
        return source;
    // A pixel or two of rounding is copied plainly; thumbnails at other zooms are resampled.
    const bool nearSize = qAbs(source.width() - cut.bitmap.width()) <= 2 &&
                          qAbs(source.height() - cut.bitmap.height()) <= 2;
    return source.scaled(cut.bitmap, Qt::IgnoreAspectRatio,
                         nearSize ? Qt::FastTransformation : Qt::SmoothTransformation);
}

} // namespace veve
