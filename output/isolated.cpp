#include "output/isolated.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veve {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::FigureReader)
};

qint64 currentAddressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const qint64 pages = statm.readLine().split(' ').value(0).toLongLong();
    return pages * sysconf(_SC_PAGESIZE);
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

[[noreturn]] void runChild(int fd, const std::function<QByteArray()>& work,
                           const IsolationLimits& limits, qint64 memory)
{
    const rlimit as{rlim_t(memory), rlim_t(memory)};
    ::setrlimit(RLIMIT_AS, &as);
    const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    const rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    // A crash ends the child at once, whatever handlers the parent had set up.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::signal(sig, SIG_DFL);
    try {
        const QByteArray result = work();
        _exit(writeAll(fd, result.constData(), result.size()) ? 0 : 3);
    } catch (...) {
        _exit(2);
    }
}

// Reads the child's output until it closes the pipe or the deadline passes.
bool readUntilClosed(int fd, QByteArray& out, QDeadlineTimer deadline)
{
    char buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false; // the deadline
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        out.append(buffer, n);
    }
}

QString statusFailure(int status)
{
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU || sig == SIGKILL)
            return Text::tr("decoding took too long and was stopped");
        return Text::tr("the decoder crashed (%1)").arg(QString::fromLocal8Bit(strsignal(sig)));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return Text::tr("the decoder failed, probably for lack of memory");
    return {};
}

} // namespace

IsolatedResult runIsolated(const std::function<QByteArray()>& work, const IsolationLimits& limits)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {std::nullopt, Text::tr("cannot start a decoder: %1").arg(strerror(errno))};
    const qint64 memory = currentAddressSpace() + limits.extraMemoryBytes;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {std::nullopt, Text::tr("cannot start a decoder: %1").arg(strerror(errno))};
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], work, limits, memory);
    }
    ::close(fds[1]);
    QByteArray out;
    const bool closed = readUntilClosed(fds[0], out, QDeadlineTimer(limits.timeoutMs));
    ::close(fds[0]);
    if (!closed)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!closed)
        return {std::nullopt, Text::tr("decoding took too long and was stopped")};
    if (const QString failure = statusFailure(status); !failure.isEmpty())
        return {std::nullopt, failure};
    return {out, QString()};
}

} // namespace veve
