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
    /// Processor time: what bounds the work, as a busy neighbour does not use it up.
    int cpuSeconds = 10;
    /// Wall-clock time, generous: only against a child that is stopped or blocked.
    int timeoutMs = 120000;
};

/// The bytes a child produced, or why it produced none. The bytes lie in a mapping of the
/// child's output that lives as long as any copy of the result or of `mapping`.
struct IsolatedResult {
    std::optional<QByteArray> bytes;
    QString failure; ///< set when bytes is empty: a crash, a kill, a limit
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

/// Why a child that ended with this wait status gave no answer: a crash, the processor limit, a
/// kill from outside, a failure; an empty string for a clean exit.
QString isolationFailure(int waitStatus);

/// Why a child was stopped by its wall-clock limit (the caller's own kill).
QString isolationNoProgress(const IsolationLimits& limits);

/// Sets the processor limit of this process to `seconds` beyond what it has used, below any hard
/// limit, so that the limit raises SIGXCPU rather than a SIGKILL that looks like a kill from
/// outside.
void limitProcessorTime(qint64 seconds);

/// The address space this process has mapped, in bytes (0 when unknown).
qint64 addressSpaceInUse();

} // namespace veve
