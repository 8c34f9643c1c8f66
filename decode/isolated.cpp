/*
 * Runs a piece of work in a forked child under limits on address space, processor time and
 * wall-clock time, and hands its output back to the caller. The child writes into an anonymous
 * memory file, and the parent waits on a pipe whose write end only the child still holds, so end
 * of file there means the child has ended. The parent then maps the memory file, reaps the child
 * and turns its wait status into a message through isolationFailure. A process-wide switch makes
 * the same calls run the work directly in this process instead.
 */
#include "decode/isolated.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veve {

namespace {

// Gives the messages here the translation context veve::FigureReader, so they are translated along
// with that reader's.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::FigureReader)
};

// Loops over partial writes and retries on EINTR. A write that fails or writes nothing returns
// false, which the child turns into exit status 3.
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

[[noreturn]] void runChild(int fd, const std::function<bool(const IsolatedWrite&)>& work,
                           const IsolationLimits& limits, qint64 memory)
{
    // The limit is absolute: memory is the parent's mapped size just before the fork, which the
    // child starts with, plus the allowed extra.
    const rlimit as{rlim_t(memory), rlim_t(memory)};
    ::setrlimit(RLIMIT_AS, &as);
    limitProcessorTime(limits.cpuSeconds);
    const rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    // A crash or a kill ends the child at once, whatever handlers the parent had set up.
    for (int sig = 1; sig < NSIG; ++sig)
        ::signal(sig, SIG_DFL);
    // Exits with 0 on success, 3 when the work reports failure and 2 on any exception;
    // isolationFailure reports both nonzero codes as a probable lack of memory.
    try {
        _exit(work([fd](const char* data, qint64 size) { return writeAll(fd, data, size); }) ? 0
                                                                                             : 3);
    } catch (...) {
        _exit(2);
    }
}

// Waits until the child ends (its end of the pipe closes) or the deadline passes.
bool waitUntilClosed(int fd, QDeadlineTimer deadline)
{
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false; // the deadline
        // Only end of file or a read error ends the wait; any byte that does arrive is discarded
        // and the wait goes on.
        char byte;
        const ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
    }
}

// The child's output, mapped instead of copied.
std::pair<QByteArray, std::shared_ptr<const void>> mapWhole(int fd)
{
    struct stat st {};
    // An empty output gives a non-null empty array, which runIsolatedWriting accepts; only a
    // failed mmap gives the null array it reports as an error.
    if (::fstat(fd, &st) != 0 || st.st_size <= 0)
        return {QByteArray(""), nullptr};
    const size_t size = size_t(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED)
        return {QByteArray(), nullptr};
    // The region is unmapped when the last copy of this pointer goes, so the raw-data array stays
    // valid as long as a result holding it.
    std::shared_ptr<const void> mapping(
        map, [size](const void* m) { ::munmap(const_cast<void*>(m), size); });
    return {QByteArray::fromRawData(static_cast<const char*>(map), qsizetype(size)), mapping};
}

bool inProcess = false;

IsolatedResult runHere(const std::function<bool(const IsolatedWrite&)>& work)
{
    // The shared buffer serves as the result's mapping, keeping the returned bytes' owner alive
    // just as the child's mapping does.
    auto out = std::make_shared<QByteArray>();
    const bool done = work([&out](const char* data, qint64 size) {
        out->append(data, qsizetype(size));
        return true;
    });
    if (!done)
        return {std::nullopt, Text::tr("the decoder failed, probably for lack of memory"), nullptr};
    return {*out, QString(), out};
}

} // namespace

IsolatedResult runIsolated(const std::function<QByteArray()>& work, const IsolationLimits& limits)
{
    return runIsolatedWriting(
        [&work](const IsolatedWrite& write) {
            const QByteArray out = work();
            return write(out.constData(), out.size());
        },
        limits);
}

IsolatedResult runIsolatedWriting(const std::function<bool(const IsolatedWrite&)>& work,
                                  const IsolationLimits& limits)
{
    if (isolationInProcess())
        return runHere(work);
    // The result goes through a memory file in one piece; the pipe only tells when the child
    // has ended.
    const int result = ::memfd_create("veve-isolated", MFD_CLOEXEC);
    int fds[2];
    if (result < 0 || ::pipe2(fds, O_CLOEXEC) != 0) {
        const QString why = QString::fromLocal8Bit(strerror(errno));
        if (result >= 0)
            ::close(result);
        return {std::nullopt, Text::tr("cannot start a decoder: %1").arg(why), nullptr};
    }
    const qint64 memory = addressSpaceInUse() + limits.extraMemoryBytes;
    const pid_t child = ::fork();
    if (child < 0) {
        const QString why = QString::fromLocal8Bit(strerror(errno));
        for (int fd : {result, fds[0], fds[1]})
            ::close(fd);
        return {std::nullopt, Text::tr("cannot start a decoder: %1").arg(why), nullptr};
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(result, work, limits, memory);
    }
    ::close(fds[1]);
    const bool closed = waitUntilClosed(fds[0], QDeadlineTimer(limits.timeoutMs));
    ::close(fds[0]);
    auto [out, mapping] =
        closed ? mapWhole(result) : std::pair<QByteArray, std::shared_ptr<const void>>();
    ::close(result);
    // The kill comes only after the wait gave up; the waitpid below reaps the child in both cases,
    // so it is not left as a zombie.
    if (!closed)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // This is checked before the wait status, which after our own SIGKILL would otherwise read as
    // a kill from outside.
    if (!closed)
        return {std::nullopt, isolationNoProgress(limits), nullptr};
    if (const QString failure = isolationFailure(status); !failure.isEmpty())
        return {std::nullopt, failure, nullptr};
    if (out.isNull())
        return {std::nullopt, Text::tr("cannot start a decoder: %1").arg(strerror(errno)), nullptr};
    return {out, QString(), mapping};
}

void setIsolationInProcess(bool here)
{
    inProcess = here;
}

bool isolationInProcess()
{
    return inProcess;
}

QString isolationFailure(int status)
{
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const QString name = QString::fromLocal8Bit(strsignal(sig));
        if (sig == SIGXCPU)
            return Text::tr("decoding used more processor time than allowed and was stopped");
        switch (sig) {
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGABRT:
        case SIGTRAP:
        case SIGSYS:
            return Text::tr("the decoder crashed (signal %1: %2)").arg(sig).arg(name);
        default:
            // Our own kills (the wall clock) are reported before: this one came from outside.
            return Text::tr("the decoder ended unexpectedly (signal %1: %2)").arg(sig).arg(name);
        }
    }
    // Exit status 0 yields the empty string, which callers take as success.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return Text::tr("the decoder failed, probably for lack of memory");
    return {};
}

QString isolationNoProgress(const IsolationLimits& limits)
{
    // Rounds the timeout up to whole seconds: 120000 ms gives 120, 1500 ms gives 2.
    return Text::tr("the decoder made no progress for %1 seconds (stopped or blocked) and was "
                    "stopped")
        .arg((limits.timeoutMs + 999) / 1000);
}

void limitProcessorTime(qint64 seconds)
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const qint64 usedMicroseconds =
        (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec +
        usage.ru_stime.tv_usec;
    rlimit limit{};
    if (::getrlimit(RLIMIT_CPU, &limit) != 0)
        return;
    // Adds the allowance to the seconds already used, rounded up: 2.3 s used and 10 allowed give a
    // soft limit of 13 s. Only the soft limit changes; a finite hard limit of 13 or less pulls it
    // down to one below that hard limit.
    rlim_t wanted = rlim_t((usedMicroseconds + 999999) / 1000000 + seconds);
    // At the hard limit the kernel sends SIGKILL; a second below it, SIGXCPU.
    if (limit.rlim_max != RLIM_INFINITY && wanted >= limit.rlim_max)
        wanted = limit.rlim_max > 1 ? limit.rlim_max - 1 : limit.rlim_max;
    limit.rlim_cur = wanted;
    ::setrlimit(RLIMIT_CPU, &limit);
}

qint64 addressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The first field of statm is the total program size in pages. An unreadable or unparsable
    // field gives 0, so the child's limit is then the allowed extra alone.
    const qint64 pages = statm.readLine().split(' ').value(0).toLongLong();
    return pages * sysconf(_SC_PAGESIZE);
}

} // namespace veve
