#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace veve {

/// What a piece of untrusted parsing may cost in a child process.
struct IsolationLimits {
    qint64 extraMemoryBytes = qint64(1) << 30; ///< address space beyond what the process has
    int cpuSeconds = 10;
    int timeoutMs = 10000;
};

/// The bytes a child produced, or why it produced none.
struct IsolatedResult {
    std::optional<QByteArray> bytes;
    QString failure; ///< set when bytes is empty: a crash, a limit, the timeout
};

/// Runs work in a forked child under the limits and hands back what it returns, so that a
/// parser that crashes, loops or eats memory on a hostile file costs only that file. The work
/// runs single-threaded in the child: it must not wait for other threads.
IsolatedResult runIsolated(const std::function<QByteArray()>& work,
                           const IsolationLimits& limits = {});

} // namespace veve
