#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace veve {

/// A picture whose pixels are left as they come: the caller writes every pixel it reads.
/// Large ones (from a megabyte) live in memory the kernel may back with huge pages: the first
/// touch of a fresh 34 MB canvas then costs a few milliseconds instead of about a hundred in
/// page faults.
QImage largePicture(QSize size, QImage::Format format);

/// Memory for pixels, freed with std::free: huge-page aligned and hinted when large, else
/// aligned to a cache line. Null when there is not enough.
void* largeBlock(size_t bytes);

} // namespace veve
