#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace veve {

/// From this size on, memory is taken in huge pages: zeroing a 2 MB huge page costs less than
/// faulting in 256 small ones, at about 15 microseconds each on a virtual machine.
inline constexpr size_t HugePagesFrom = size_t(1) << 20;
/// For memory that is written all through at once and soon freed, a huge page pays from a
/// quarter of its size: up to 1.5 MB are zeroed in vain, in a tenth of the time 64 faults take.
inline constexpr size_t ScratchHugePagesFrom = size_t(256) << 10;

/// A picture whose pixels are left as they come: the caller writes every pixel it reads.
/// Large ones (from `hugeFrom` bytes) live in memory the kernel may back with huge pages: the
/// first touch of a fresh 34 MB canvas then costs a few milliseconds instead of about a hundred
/// in page faults.
QImage largePicture(QSize size, QImage::Format format, size_t hugeFrom = HugePagesFrom);

/// Memory for pixels, freed with std::free: huge-page aligned and hinted from `hugeFrom` bytes
/// on, else aligned to a cache line. Null when there is not enough.
void* largeBlock(size_t bytes, size_t hugeFrom = HugePagesFrom);

} // namespace veve
