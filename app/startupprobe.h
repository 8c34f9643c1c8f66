#pragma once

namespace veve {

/// For measuring the cold start from outside: when VEVE_FIRST_PAINT_PROBE is set, the first
/// painted seal prints "first-paint NANOSECONDS" (the monotonic clock, comparable with the
/// launcher's) on standard output and ends the program. Otherwise it does nothing.
void noteSealPainted();

} // namespace veve
