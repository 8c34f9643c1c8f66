#include "decode/isolatedworker.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace veve {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::FigureReader)
};

// Name the job a freshly started copy of this program is to serve, and the program it serves.
constexpr char JobVariable[] = "VEVE_ISOLATED_WORKER_JOB";
constexpr char ParentVariable[] = "VEVE_ISOLATED_WORKER_PARENT";

// Where the worker finds the socket to this program and the two shared regions.
constexpr int SocketFd = 3;
constexpr int RequestFd = 4;
constexpr int AnswerFd = 5;

// Sent to the worker when the thread that started it ends, which need not be the end of this
// program: the worker ends only when it has been handed on to another parent.
constexpr int ParentEndedSignal = SIGUSR1;

// A worker whose regions grew beyond this is ended after its request, so that one very large
// picture does not hold its memory for ever.
constexpr qint64 RetireBytes = qint64(32) << 20;
constexpr size_t SmallestRequestRegion = 64 * 1024;

struct RequestHeader {
    quint64 size;
    quint64 capacity;
    qint64 extraMemoryBytes;
    qint64 cpuSeconds;
};

struct Registered {
    QByteArray name;
    IsolatedJob job;
};

std::vector<Registered>& registry()
{
    static std::vector<Registered> jobs;
    return jobs;
}

IsolatedJob registeredJob(const QByteArray& name)
{
    for (const Registered& r : registry()) {
        if (r.name == name)
            return r.job;
    }
    return nullptr;
}

bool readFull(int fd, void* data, size_t size)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

// Never raises SIGPIPE here when the worker has gone.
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

QString cannotStart(int error)
{
    return Text::tr("cannot start a decoder: %1").arg(QString::fromLocal8Bit(strerror(error)));
}

// A memory file shared with the worker, mapped here as long as the worker lives.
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

// ---- In the worker ----

pid_t originalParent = 0;

void onParentEnded(int)
{
    if (::getppid() != originalParent)
        _exit(0);
}

// The program's handlers are gone with the program; ignored signals and the blocked mask of
// the thread that started the worker are not.
void resetSignals()
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        ::sigaction(sig, &standard, nullptr);
    struct sigaction ended {};
    ended.sa_handler = onParentEnded;
    ended.sa_flags = SA_RESTART;
    ::sigaction(ParentEndedSignal, &ended, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void setSoftLimit(int resource, quint64 wanted)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0)
        return;
    limit.rlim_cur = std::min<rlim_t>(rlim_t(wanted), limit.rlim_max);
    ::setrlimit(resource, &limit);
}

// Memory beyond what the worker holds now, and processor time beyond what it has used.
void limitRequest(const RequestHeader& header)
{
    setSoftLimit(RLIMIT_AS, quint64(addressSpaceInUse() + header.extraMemoryBytes));
    limitProcessorTime(header.cpuSeconds);
}

// Where this program looks for plugins (the image format readers), as the parent has it.
void takeLibraryPaths()
{
    quint32 length = 0;
    if (!readFull(SocketFd, &length, sizeof length) || length > (1u << 20))
        _exit(4);
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!readFull(SocketFd, bytes.data(), length))
        _exit(4);
    QStringList paths;
    QDataStream ds(bytes);
    ds >> paths;
    QCoreApplication::setLibraryPaths(paths);
}

[[noreturn]] void serve(IsolatedJob job)
{
    // Not getppid(): the program may have ended while this one was starting.
    originalParent = pid_t(qEnvironmentVariableIntValue(ParentVariable));
    ::unsetenv(JobVariable);
    ::unsetenv(ParentVariable);
    resetSignals();
    struct stat socket {};
    if (::getppid() != originalParent || ::fstat(SocketFd, &socket) != 0 ||
        !S_ISSOCK(socket.st_mode))
        _exit(0);
    const rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    takeLibraryPaths();
    Region request;
    request.fd = RequestFd;
    for (;;) {
        RequestHeader header{};
        if (!readFull(SocketFd, &header, sizeof header))
            _exit(0); // the program has ended
        // The request's bytes are the program's, not the job's: they count before the limit.
        setSoftLimit(RLIMIT_AS, RLIM_INFINITY);
        if (header.size > header.capacity ||
            (header.capacity != request.size && !request.map(header.capacity, PROT_READ)))
            _exit(4);
        limitRequest(header);
        qint64 at = 0;
        const IsolatedWrite write = [&at](const char* data, qint64 size) {
            while (size > 0) {
                const ssize_t n = ::pwrite(AnswerFd, data, size_t(size), at);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                data += n;
                size -= n;
                at += n;
            }
            return true;
        };
        bool done = false;
        try {
            done = job(QByteArray::fromRawData(request.data, qsizetype(header.size)), write);
        } catch (...) {
            _exit(2);
        }
        if (!done)
            _exit(3);
        const quint64 size = quint64(at);
        if (!sendFull(SocketFd, &size, sizeof size))
            _exit(0);
    }
}

// ---- Starting a worker ----

struct Spawn {
    int socket;
    int request;
    int answer;
    pid_t parent;
    char* const* argv;
    char* const* envp;
    int error;
};

// In the child, which shares this program's memory until it runs the program anew: system
// calls only.
int enterWorker(void* argument)
{
    auto* s = static_cast<Spawn*>(argument);
    const int from[3] = {s->socket, s->request, s->answer};
    int high[3];
    for (int i = 0; i < 3; ++i) {
        high[i] = ::fcntl(from[i], F_DUPFD, SocketFd + 10);
        if (high[i] < 0) {
            s->error = errno;
            _exit(127);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (::dup2(high[i], SocketFd + i) < 0) {
            s->error = errno;
            _exit(127);
        }
    }
    ::close_range(AnswerFd + 1, ~0u, 0);
    if (::prctl(PR_SET_PDEATHSIG, ParentEndedSignal) != 0 || ::getppid() != s->parent) {
        s->error = ESRCH;
        _exit(127);
    }
    ::execve("/proc/self/exe", s->argv, s->envp);
    s->error = errno;
    _exit(127);
}

// Starts this program anew as a worker: a fresh process, without this one's threads, locks,
// memory or files. The child borrows this memory until it runs the program (no copy of a large
// process), and no handler of this program may run in it meanwhile.
pid_t spawnWorker(Spawn& spawn)
{
    std::vector<char> stack(64 * 1024);
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t pid =
        ::clone(enterWorker, stack.data() + stack.size(), CLONE_VM | CLONE_VFORK | SIGCHLD, &spawn);
    const int error = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0)
        spawn.error = error;
    return pid;
}

std::vector<QByteArray> workerEnvironment(const QByteArray& job)
{
    const QByteArray jobIs = QByteArray(JobVariable) + '=';
    const QByteArray parentIs = QByteArray(ParentVariable) + '=';
    std::vector<QByteArray> out;
    for (char** e = environ; e && *e; ++e) {
        const QByteArrayView variable(*e);
        if (!variable.startsWith(jobIs) && !variable.startsWith(parentIs))
            out.emplace_back(*e);
    }
    out.push_back(jobIs + job);
    out.push_back(parentIs + QByteArray::number(::getpid()));
    return out;
}

std::vector<char*> pointersTo(std::vector<QByteArray>& strings)
{
    std::vector<char*> out;
    for (QByteArray& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

IsolatedJobRegistration::IsolatedJobRegistration(const char* name, IsolatedJob job)
{
    registry().push_back({QByteArray(name), job});
    const char* wanted = ::getenv(JobVariable);
    if (wanted && std::strcmp(wanted, name) == 0)
        serve(job);
}

struct IsolatedWorker::Process {
    pid_t pid = 0;
    pid_t owner = 0; // a forked copy of this program must leave the worker alone
    int socket = -1;
    Region request;
    Region answer;

    void close()
    {
        if (socket >= 0)
            ::close(socket);
        request.close();
        answer.close();
    }
};

IsolatedWorker::IsolatedWorker(IsolatedJob job, QByteArray name)
    : m_job(job), m_name(std::move(name))
{
}

IsolatedWorker::~IsolatedWorker()
{
    stop();
}

IsolatedWorker& IsolatedWorker::forJob(const char* name)
{
    static std::mutex mutex;
    // Never destroyed: the workers end with this program, which closes their sockets.
    static auto* workers = new std::map<QByteArray, IsolatedWorker*>;
    const std::lock_guard lock(mutex);
    IsolatedWorker*& worker = (*workers)[QByteArray(name)];
    if (!worker)
        worker = new IsolatedWorker(registeredJob(QByteArray(name)), QByteArray(name));
    return *worker;
}

QString IsolatedWorker::run(const QList<QByteArrayView>& request, const IsolationLimits& limits,
                            const std::function<void(const QByteArray&)>& use)
{
    if (!m_job) {
        return Text::tr("cannot start a decoder: %1")
            .arg(QStringLiteral("no job \"%1\"").arg(QString::fromUtf8(m_name)));
    }
    const std::lock_guard lock(m_mutex);
    if (isolationInProcess())
        return runHere(request, use);
    return runThere(request, limits, use);
}

QString IsolatedWorker::runHere(const QList<QByteArrayView>& request,
                                const std::function<void(const QByteArray&)>& use)
{
    QByteArray whole;
    for (QByteArrayView piece : request)
        whole += piece;
    QByteArray answer;
    const bool done = m_job(whole, [&answer](const char* data, qint64 size) {
        answer.append(data, qsizetype(size));
        return true;
    });
    if (!done)
        return Text::tr("the decoder failed, probably for lack of memory");
    use(answer);
    return {};
}

QString IsolatedWorker::runThere(const QList<QByteArrayView>& request,
                                 const IsolationLimits& limits,
                                 const std::function<void(const QByteArray&)>& use)
{
    forgetInheritedProcess();
    int status = 0;
    if (m_process && ::waitpid(m_process->pid, &status, WNOHANG) == m_process->pid) {
        m_process->pid = 0; // ended while idle, and reaped
        stopLocked();
    }
    if (!m_process) {
        if (const QString why = start(); !why.isEmpty())
            return why;
    }
    Process& p = *m_process;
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
    const RequestHeader header{total, p.request.size, limits.extraMemoryBytes, limits.cpuSeconds};
    const QDeadlineTimer deadline(limits.timeoutMs);
    quint64 answerSize = 0;
    const Wait wait = sendFull(p.socket, &header, sizeof header)
                          ? receiveFull(p.socket, &answerSize, sizeof answerSize, deadline)
                          : Wait::Ended;
    if (wait == Wait::TimedOut) {
        // The processor limit bounds the work; only a stopped or blocked worker gets here.
        stopLocked();
        return isolationNoProgress(limits);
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
    if (qint64(p.request.size + p.answer.size) > RetireBytes)
        stopLocked();
    return {};
}

QString IsolatedWorker::start()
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
    std::vector<QByteArray> environment = workerEnvironment(m_name);
    std::vector<char*> envp = pointersTo(environment);
    QByteArray name = "veve-worker-" + m_name;
    char* const argv[] = {name.data(), nullptr};
    Spawn spawn{pair[1], p->request.fd, p->answer.fd, ::getpid(), argv, envp.data(), 0};
    const pid_t pid = spawnWorker(spawn);
    ::close(pair[1]);
    if (pid > 0 && spawn.error != 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (pid < 0 || spawn.error != 0) {
        p->close();
        return cannotStart(spawn.error);
    }
    p->pid = pid;
    p->owner = ::getpid();
    QByteArray paths;
    QDataStream ds(&paths, QIODevice::WriteOnly);
    ds << QCoreApplication::libraryPaths();
    const quint32 length = quint32(paths.size());
    // A worker that cannot take them has ended; the request finds out why.
    if (sendFull(p->socket, &length, sizeof length))
        sendFull(p->socket, paths.constData(), paths.size());
    m_process = std::move(p);
    return {};
}

QString IsolatedWorker::endedWithoutAnswer()
{
    // Its socket is closed, so it is ending: its own end says why. A kill of ours would hide
    // how it ended, so it comes only if the worker lingers.
    int status = 0;
    bool ended = false;
    const QDeadlineTimer grace(5000);
    while (!ended && !grace.hasExpired()) {
        const pid_t got = ::waitpid(m_process->pid, &status, WNOHANG);
        ended = got == m_process->pid || (got < 0 && errno != EINTR);
        if (!ended)
            ::usleep(1000);
    }
    if (!ended) {
        ::kill(m_process->pid, SIGKILL);
        while (::waitpid(m_process->pid, &status, 0) < 0 && errno == EINTR) {
        }
        status = 0; // our kill: not a reason
    }
    m_process->pid = 0;
    stopLocked();
    const QString why = isolationFailure(status);
    return why.isEmpty() ? Text::tr("the decoder ended without an answer") : why;
}

void IsolatedWorker::forgetInheritedProcess()
{
    if (m_process && m_process->owner != ::getpid()) {
        m_process->close();
        m_process.reset();
    }
}

void IsolatedWorker::stop()
{
    const std::lock_guard lock(m_mutex);
    stopLocked();
}

void IsolatedWorker::stopLocked()
{
    forgetInheritedProcess();
    if (!m_process)
        return;
    if (m_process->pid > 0) {
        ::kill(m_process->pid, SIGKILL);
        while (::waitpid(m_process->pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    m_process->close();
    m_process.reset();
}

qint64 IsolatedWorker::processId()
{
    const std::lock_guard lock(m_mutex);
    forgetInheritedProcess();
    return m_process ? m_process->pid : 0;
}

} // namespace veve
