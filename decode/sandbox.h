#pragma once

#include "model/failure.h"

namespace veve {

/// Closes this process into what decoding needs: memory, the descriptors it already holds,
/// threads, time, limits on itself, its own end. Anything else (opening a file, a socket,
/// running a program, starting a process) kills the process with SIGSYS. Fails with why it
/// could not be installed.
Expected<void> installSandbox();

} // namespace veve
