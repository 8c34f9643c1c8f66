#include "decode/decoderhost.h"

#include "decode/decoderprotocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace veve {

using namespace decoder;

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::FigureReader)
};

// A decoder whose regions grew beyond this is ended after its request, so that one very large
// picture does not hold its memory for ever.
constexpr qint64 RetireBytes = qint64(32) << 20;
constexpr size_t SmallestRequestRegion = 64 * 1024;

// Never raises SIGPIPE here when the decoder has gone.
bool sendFull(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

enum class Wait { Done, Ended, TimedOut };

Wait receiveFull(int fd, void* data, size_t size, const QDeadlineTimer& deadline)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        pollfd p{fd, POLLIN, 0};
        const qint64 left = std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX);
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return Wait::TimedOut;
        const ssize_t n = ready < 0 ? -1 : ::recv(fd, at, size, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return Wait::Ended;
        at += n;
        size -= size_t(n);
    }
    return Wait::Done;
}

QString cannotStart(const QString& why)
{
    return Text::tr("cannot start a decoder: %1").arg(why);
}

QString cannotStart(int error)
{
    return cannotStart(QString::fromLocal8Bit(strerror(error)));
}

// A memory file shared with the decoder, mapped here as long as the decoder lives.
struct Region {
    int fd = -1;
    char* data = nullptr;
    size_t size = 0;

    bool create(const char* name)
    {
        fd = ::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
        // Neither side can cut the other's mapping short.
        return fd >= 0 && ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL) == 0;
    }
    bool map(size_t length, int protection)
    {
        unmap();
        if (length == 0)
            return true;
        void* m = ::mmap(nullptr, length, protection, MAP_SHARED, fd, 0);
        if (m == MAP_FAILED)
            return false;
        data = static_cast<char*>(m);
        size = length;
        return true;
    }
    void unmap()
    {
        if (data)
            ::munmap(data, size);
        data = nullptr;
        size = 0;
    }
    void close()
    {
        unmap();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// The test action asked for by the tests' environment (see decoderprotocol.h).
TestAction testAction()
{
    static const std::pair<const char*, TestAction> names[] = {
        {"crash", TestAction::Crash},    {"spin", TestAction::Spin},
        {"alloc", TestAction::Alloc},    {"open", TestAction::Open},
        {"block", TestAction::Block},    {"kill", TestAction::Kill},
        {"term", TestAction::Terminate}, {"sleep", TestAction::Sleep},
        {"write", TestAction::Write}};
    const QByteArray wanted = qgetenv("VEVE_DECODER_TEST_ACTION");
    for (const auto& [name, action] : names) {
        if (wanted == name)
            return action;
    }
    return TestAction::None;
}

DecoderJob inProcessJob = nullptr;

} // namespace

struct DecoderHost::Process {
    pid_t pid = 0;
    pid_t owner = 0; // a forked copy of this program must leave the decoder alone
    int socket = -1;
    Region request;
    Region answer;

    void close()
    {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
        request.close();
        answer.close();
    }
};

DecoderHost::DecoderHost(Kind kind, const char* argument) : kind_(kind), argument_(argument) {}

DecoderHost::~DecoderHost()
{
    stop();
}

DecoderHost& DecoderHost::pictures()
{
    // Never destroyed: the decoder ends with this program, which closes its socket.
    static auto* host = new DecoderHost(Kind::Warm);
    return *host;
}

DecoderHost& DecoderHost::documents()
{
    static auto* host = new DecoderHost(Kind::Warm);
    return *host;
}

DecoderHost& DecoderHost::pages()
{
    static auto* host = new DecoderHost(Kind::Warm, PagesArgument);
    return *host;
}

DecoderHost& DecoderHost::metafiles()
{
    static auto* host = new DecoderHost(Kind::Once);
    return *host;
}

QString DecoderHost::program()
{
    if (const QString set = qEnvironmentVariable("VEVE_DECODER"); !set.isEmpty())
        return set;
    // Beside this program, whatever its working folder; no QCoreApplication needed.
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return QStringLiteral("veve-decoder");
    const QByteArray path(self, n);
    return QFile::decodeName(path.left(path.lastIndexOf('/') + 1)) + QStringLiteral("veve-decoder");
}

Expected<void> DecoderHost::run(const QList<QByteArrayView>& request, const DecodeLimits& limits,
                                const std::function<void(const QByteArray&)>& use)
{
    if (kind_ == Kind::Once && this == &metafiles()) {
        // A decoder of its own for each metafile: threads need not wait for each other.
        DecoderHost own(Kind::Once);
        return own.run(request, limits, use);
    }
    const std::lock_guard lock(mutex_);
    const QString why = inProcessJob ? runHere(request, use) : runThere(request, limits, use);
    if (!why.isEmpty())
        return fail(why);
    return {};
}

QString DecoderHost::runHere(const QList<QByteArrayView>& request,
                             const std::function<void(const QByteArray&)>& use)
{
    QByteArray whole;
    for (QByteArrayView piece : request)
        whole += piece;
    QByteArray answer;
    const bool done = inProcessJob(whole, [&answer](const char* data, qint64 size) {
        answer.append(data, qsizetype(size));
        return true;
    });
    if (!done)
        return Text::tr("the decoder failed, probably for lack of memory");
    use(answer);
    return {};
}

QString DecoderHost::runThere(const QList<QByteArrayView>& request, const DecodeLimits& limits,
                              const std::function<void(const QByteArray&)>& use)
{
    forgetInheritedProcess();
    int status = 0;
    if (process_ && ::waitpid(process_->pid, &status, WNOHANG) == process_->pid) {
        process_->pid = 0; // ended while idle, and reaped
        stopLocked();
    }
    if (!process_) {
        if (const QString why = start(); !why.isEmpty())
            return why;
    }
    Process& p = *process_;
    size_t total = 0;
    for (QByteArrayView piece : request)
        total += size_t(piece.size());
    if (total > p.request.size) {
        const size_t capacity = std::max(std::bit_ceil(total), SmallestRequestRegion);
        if (::ftruncate(p.request.fd, off_t(capacity)) != 0 ||
            !p.request.map(capacity, PROT_READ | PROT_WRITE)) {
            const int error = errno;
            stopLocked();
            return cannotStart(error);
        }
    }
    size_t at = 0;
    for (QByteArrayView piece : request) {
        if (!piece.isEmpty())
            std::memcpy(p.request.data + at, piece.data(), size_t(piece.size()));
        at += size_t(piece.size());
    }
    const RequestHeader header{
        total, p.request.size, limits.extraMemoryBytes, limits.cpuSeconds, quint32(testAction()),
        0};
    const QDeadlineTimer deadline(limits.timeoutMs);
    quint64 answerSize = 0;
    const Wait wait = sendFull(p.socket, &header, sizeof header)
                          ? receiveFull(p.socket, &answerSize, sizeof answerSize, deadline)
                          : Wait::Ended;
    if (wait == Wait::TimedOut) {
        // The processor limit bounds the work; only a stopped or blocked decoder gets here.
        stopLocked();
        return decoderNoProgress(limits);
    }
    if (wait == Wait::Ended)
        return endedWithoutAnswer();
    struct stat answerFile {};
    if (::fstat(p.answer.fd, &answerFile) != 0 || quint64(answerFile.st_size) < answerSize ||
        (size_t(answerFile.st_size) > p.answer.size &&
         !p.answer.map(size_t(answerFile.st_size), PROT_READ))) {
        stopLocked();
        return Text::tr("the decoder ended without an answer");
    }
    use(QByteArray::fromRawData(p.answer.data, qsizetype(answerSize)));
    if (kind_ == Kind::Once || qint64(p.request.size + p.answer.size) > RetireBytes)
        stopLocked();
    return {};
}

QString DecoderHost::start()
{
    auto p = std::make_unique<Process>();
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return cannotStart(errno);
    p->socket = pair[0];
    if (!p->request.create("veve-request") || !p->answer.create("veve-answer")) {
        const int error = errno;
        ::close(pair[1]);
        p->close();
        return cannotStart(error);
    }
    // Copies above the decoder's fixed descriptors, so that each lands where it belongs.
    const int from[3] = {pair[1], p->request.fd, p->answer.fd};
    int high[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i)
        high[i] = ::fcntl(from[i], F_DUPFD_CLOEXEC, AnswerFd + 1);
    ::close(pair[1]);
    const auto closeHigh = [&high] {
        for (int fd : high) {
            if (fd >= 0)
                ::close(fd);
        }
    };
    if (std::any_of(std::begin(high), std::end(high), [](int fd) { return fd < 0; })) {
        const int error = errno;
        closeHigh();
        p->close();
        return cannotStart(error);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, high[0], SocketFd);
    posix_spawn_file_actions_adddup2(&actions, high[1], RequestFd);
    posix_spawn_file_actions_adddup2(&actions, high[2], AnswerFd);
    // Nothing else of this program's reaches the decoder.
    posix_spawn_file_actions_addclosefrom_np(&actions, AnswerFd + 1);
    // Default signals, none blocked, and a process group of its own, which the EMF converter
    // joins: a stop ends them together.
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETPGROUP);
    QByteArray path = QFile::encodeName(program());
    QByteArray name("veve-decoder");
    QByteArray mode(kind_ == Kind::Once ? OnceArgument : argument_ ? argument_ : "");
    char* argv[] = {name.data(), mode.isEmpty() ? nullptr : mode.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path.constData(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    closeHigh();
    if (error != 0) {
        p->close();
        return cannotStart(QStringLiteral("%1: %2").arg(QFile::decodeName(path),
                                                        QString::fromLocal8Bit(strerror(error))));
    }
    p->pid = pid;
    p->owner = ::getpid();
    process_ = std::move(p);
    return {};
}

QString DecoderHost::endedWithoutAnswer()
{
    // Its socket is closed, so it is ending: its own end says why. A kill of ours would hide
    // how it ended, so it comes only if the decoder lingers.
    int status = 0;
    bool ended = false;
    const QDeadlineTimer grace(5000);
    while (!ended && !grace.hasExpired()) {
        const pid_t got = ::waitpid(process_->pid, &status, WNOHANG);
        ended = got == process_->pid || (got < 0 && errno != EINTR);
        if (!ended)
            ::usleep(1000);
    }
    if (!ended) {
        ::kill(-process_->pid, SIGKILL);
        while (::waitpid(process_->pid, &status, 0) < 0 && errno == EINTR) {
        }
        status = 0; // our kill: not a reason
    }
    process_->pid = 0;
    stopLocked();
    const QString why = decoderFailure(status);
    return why.isEmpty() ? Text::tr("the decoder ended without an answer") : why;
}

void DecoderHost::forgetInheritedProcess()
{
    if (process_ && process_->owner != ::getpid()) {
        process_->close();
        process_.reset();
    }
}

void DecoderHost::stop()
{
    const std::lock_guard lock(mutex_);
    stopLocked();
}

void DecoderHost::stopLocked()
{
    forgetInheritedProcess();
    if (!process_)
        return;
    if (process_->pid > 0) {
        // The group: a converter the decoder started ends with it.
        ::kill(-process_->pid, SIGKILL);
        ::kill(process_->pid, SIGKILL);
        while (::waitpid(process_->pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    process_->close();
    process_.reset();
}

qint64 DecoderHost::processId()
{
    const std::lock_guard lock(mutex_);
    forgetInheritedProcess();
    return process_ ? process_->pid : 0;
}

void setDecodingInProcess(DecoderJob job)
{
    inProcessJob = job;
}

DecoderJob decodingInProcess()
{
    return inProcessJob;
}

QString decoderFailure(int status)
{
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const QString name = QString::fromLocal8Bit(strsignal(sig));
        if (sig == SIGXCPU)
            return Text::tr("decoding used more processor time than allowed and was stopped");
        if (sig == SIGSYS) {
            return Text::tr("the decoder tried something its sandbox forbids (such as opening a "
                            "file) and was stopped (signal %1: %2)")
                .arg(sig)
                .arg(name);
        }
        switch (sig) {
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGABRT:
        case SIGTRAP:
            return Text::tr("the decoder crashed (signal %1: %2)").arg(sig).arg(name);
        default:
            // Our own kills (the wall clock) are reported before: this one came from outside.
            return Text::tr("the decoder ended unexpectedly (signal %1: %2)").arg(sig).arg(name);
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 5)
        return Text::tr("the decoder could not close its sandbox");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return cannotStart(Text::tr("%1 could not be run").arg(DecoderHost::program()));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return Text::tr("the decoder failed, probably for lack of memory");
    return {};
}

QString decoderNoProgress(const DecodeLimits& limits)
{
    return Text::tr("the decoder made no progress for %1 seconds (stopped or blocked) and was "
                    "stopped")
        .arg((limits.timeoutMs + 999) / 1000);
}

} // namespace veve
