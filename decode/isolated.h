#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace veve {

/// What a piece of untrusted parsing may cost in a child process.
struct IsolationLimits {
    qint64 extraMemoryBytes = qint64(1) << 30; ///< address space beyond what the process has
    int cpuSeconds = 10;
    int timeoutMs = 10000;
};

/// The bytes a child produced, or why it produced none. The bytes lie in a mapping of the
/// child's output that lives as long as any copy of the result or of `mapping`.
struct IsolatedResult {
    std::optional<QByteArray> bytes;
    QString failure; ///< set when bytes is empty: a crash, a limit, the timeout
    std::shared_ptr<const void> mapping;
};

/// Hands a piece of the child's output to the parent; false when it could not be written.
using IsolatedWrite = std::function<bool(const char* data, qint64 size)>;

/// Runs work in a forked child under the limits and hands back what it returns, so that a
/// parser that crashes, loops or eats memory on a hostile file costs only that file. The work
/// runs single-threaded in the child: it must not wait for other threads.
IsolatedResult runIsolated(const std::function<QByteArray()>& work,
                           const IsolationLimits& limits = {});
/// The same for work that writes its output in pieces (large pictures without a copy); it
/// returns false when it could not.
IsolatedResult runIsolatedWriting(const std::function<bool(const IsolatedWrite&)>& work,
                                  const IsolationLimits& limits = {});

/// Runs isolated work in this process instead, for fuzzing: the fuzzer sees the parsers'
/// coverage and applies its own memory and time limits. Never set in the programs.
void setIsolationInProcess(bool inProcess);
bool isolationInProcess();

/// Why a child that ended with this wait status gave no answer: a crash, a limit, a failure; an
/// empty string for a clean exit.
QString isolationFailure(int waitStatus);

/// The address space this process has mapped, in bytes (0 when unknown).
qint64 addressSpaceInUse();

} // namespace veve
