#include "render/largepicture.h"

#include "model/sanitizers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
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

void roomierHeaps(size_t room, size_t ahead)
{
#if defined(__GLIBC__) && defined(__linux__)
    if (sanitizerOwnsHeap())
        return;
    mallopt(M_TOP_PAD, int(std::min<size_t>(room, size_t(1) << 30)));
    // Below the threshold for blocks of their own, two blocks outgrow what the main heap has
    // left, so that it grows by the room now; freed, they leave the room at its end.
    constexpr size_t Block = size_t(100) << 10;
    void* volatile first = std::malloc(Block);
    void* volatile second = std::malloc(Block);
    std::free(second);
    std::free(first);
    prefaultHeap(ahead);
#else
    (void)room;
    (void)ahead;
#endif
}

void prefaultHeap(size_t bytes)
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (sanitizerOwnsHeap())
        return;
    // A block just made, the first of a new heap or cut from the free end of one, marks where
    // the next ones go.
    void* volatile mark = std::malloc(1);
    if (!mark)
        return;
    const std::uintptr_t page = 4096;
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(mark) / page * page;
    madvise(reinterpret_cast<void*>(from), bytes, MADV_POPULATE_WRITE); // harmless when refused
    std::free(mark);
#else
    (void)bytes;
#endif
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
