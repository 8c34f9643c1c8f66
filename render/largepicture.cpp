#include "render/largepicture.h"

#include <cstdlib>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace veve {

namespace {

constexpr qsizetype HugePage = qsizetype(2) << 20;

void release(void* data)
{
    std::free(data);
}

} // namespace

void* largeBlock(size_t bytes, size_t hugeFrom)
{
    if (bytes < hugeFrom)
        return std::aligned_alloc(64, (bytes + 63) / 64 * 64);
    const size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* data = std::aligned_alloc(size_t(HugePage), rounded);
#if defined(__linux__)
    if (data)
        madvise(data, rounded, MADV_HUGEPAGE); // a hint: failure is harmless
#endif
    return data;
}

QImage largePicture(QSize size, QImage::Format format, size_t hugeFrom)
{
    const QImage probe(1, 1, format); // for the bytes per pixel
    const qsizetype bytesPerLine =
        (qsizetype(size.width()) * probe.depth() + 31) / 32 * 4; // QImage's own alignment
    const qsizetype bytes = bytesPerLine * size.height();
    if (size.isEmpty() || size_t(bytes) < hugeFrom ||
        bytesPerLine > std::numeric_limits<int>::max())
        return QImage(size, format);
    void* data = largeBlock(static_cast<size_t>(bytes), hugeFrom);
    if (!data)
        return QImage(size, format);
    QImage image(static_cast<uchar*>(data), size.width(), size.height(), bytesPerLine, format,
                 release, data);
    if (image.isNull())
        std::free(data);
    return image;
}

} // namespace veve
