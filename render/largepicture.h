#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace veve {

/// From this size on, memory is taken in huge pages: zeroing a 2 MB huge page costs less than
/// faulting in 256 small ones, at about 15 microseconds each on a virtual machine.
inline constexpr size_t HugePagesFrom = size_t(1) << 20;
/// For memory that is written all through at once and soon freed, a huge page pays from a
/// quarter of its size: up to 1.5 MB are zeroed in vain, usually in a tenth of the time 64
/// faults take (a huge page the host has not backed yet can take a few milliseconds).
inline constexpr size_t ScratchHugePagesFrom = size_t(256) << 10;

/// A picture whose pixels are left as they come: the caller writes every pixel it reads.
/// Large ones (from `hugeFrom` bytes) live in memory the kernel may back with huge pages: the
/// first touch of a fresh 34 MB canvas then costs a few milliseconds instead of about a hundred
/// in page faults.
QImage largePicture(QSize size, QImage::Format format, size_t hugeFrom = HugePagesFrom);

/// For a process that runs for moments, as veve-render does, called before any other thread
/// starts: every heap of the C library grows by at least `room` bytes at a time, and the main
/// thread's next `ahead` bytes of heap are mapped now (see prefaultHeap). Does nothing where the
/// C library is not glibc, or where a sanitizer owns the heap.
void roomierHeaps(size_t room, size_t ahead);

/// Maps the next `bytes` of the calling thread's heap in one call, so that what it allocates
/// next takes no page faults: a fault costs 12 to 15 microseconds on the virtual machines
/// measured, a page mapped ahead about half that. Contents never change (pages already there
/// stay as they are); where the heap has no such room (see roomierHeaps) or the kernel cannot
/// (before Linux 5.14), less or nothing is mapped.
void prefaultHeap(size_t bytes);

/// Memory for pixels, freed with std::free: huge-page aligned and hinted from `hugeFrom` bytes
/// on, else aligned to a cache line. Null when there is not enough.
void* largeBlock(size_t bytes, size_t hugeFrom = HugePagesFrom);

} // namespace veve
