#pragma once

namespace veve {

/// Whether a sanitizer owns the heap: AddressSanitizer (which looks for leaks at exit), or the
/// thread or memory sanitizer. Tricks with the heap are then left out, and programs end the
/// normal way.
constexpr bool sanitizerOwnsHeap()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace veve
