#pragma once

// VEVE_ADDRESS_SANITIZER is defined in a build with AddressSanitizer (GCC or clang), where the
// decoder needs a few allowances of its own.
#if defined(__SANITIZE_ADDRESS__)
#define VEVE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEVE_ADDRESS_SANITIZER 1
#endif
#endif
