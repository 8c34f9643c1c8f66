#pragma once

#include "model/failure.h"

namespace veve {

/// Closes this process into what decoding needs: memory, the descriptors it already holds,
/// threads, time, limits on itself, its own end. Anything else (opening a file, a socket,
/// running a program, starting a process) kills the process with SIGSYS. Fails with why it
/// could not be installed. With `readFiles` (the page renderer, whose poppler opens the faces
/// a document names but does not embed) files may be opened read-only, and nothing more.
Expected<void> installSandbox(bool readFiles = false);

} // namespace veve
