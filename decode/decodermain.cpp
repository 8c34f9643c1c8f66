// veve-decoder: decodes untrusted pictures, metafiles and PDF documents for veve and
// veve-render, started by them (decode/decoderhost.cpp) with a socket and two shared memory
// files. Once what decoding reaches for lazily is loaded, a seccomp filter closes the process:
// no file is opened (the page renderer: none but read-only), no socket made, no program run, no
// process started from then on.

#include "decode/addresssanitizer.h"
#include "decode/decoderjobs.h"
#include "decode/decoderprotocol.h"
#include "decode/pagejobs.h"
#include "decode/sandbox.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace veve;
using namespace veve::decoder;

#if defined(VEVE_ADDRESS_SANITIZER)
// A sanitizer build's decoder ends as the shipped one does: past its memory limit malloc gives a
// null, a crash ends it by its own signal, and no leak check runs at exit (its calls are outside
// the filter, and the answer has been sent by then).
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:handle_segv=0:handle_sigbus=0:detect_leaks=0";
}
#endif

namespace {

// Sent when the thread that started this decoder ends, which need not be the end of the
// program: the decoder ends only when it has been handed on to another parent.
constexpr int ParentEndedSignal = SIGUSR1;
pid_t originalParent = 0;

void onParentEnded(int)
{
    if (::getppid() != originalParent)
        _exit(0);
}

// /proc/self/statm, opened before the sandbox and read again for each request.
int statmFd = -1;

qint64 addressSpaceInUse()
{
    char text[128] = {};
    const ssize_t n = ::pread(statmFd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    return std::strtoll(text, nullptr, 10) * ::sysconf(_SC_PAGESIZE);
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

void setSoftLimit(int resource, quint64 wanted)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0)
        return;
    limit.rlim_cur = std::min<rlim_t>(rlim_t(wanted), limit.rlim_max);
    ::setrlimit(resource, &limit);
}

// The request as mapped from the host's region.
struct Request {
    const char* data = nullptr;
    size_t mapped = 0;
    RequestHeader header{};

    // Waits for the next request; false when the host has gone.
    bool next()
    {
        if (!readFull(SocketFd, &header, sizeof header))
            return false;
        if (header.size > header.capacity)
            _exit(4);
        if (header.capacity != mapped) {
            if (data)
                ::munmap(const_cast<char*>(data), mapped);
            void* m = ::mmap(nullptr, header.capacity, PROT_READ, MAP_SHARED, RequestFd, 0);
            if (m == MAP_FAILED)
                _exit(4);
            data = static_cast<const char*>(m);
            mapped = header.capacity;
        }
        return true;
    }
    QByteArray bytes() const { return QByteArray::fromRawData(data, qsizetype(header.size)); }
};

// Memory beyond what the decoder holds now, and processor time beyond what it has used.
void limitRequest(const RequestHeader& header)
{
    setSoftLimit(RLIMIT_AS, quint64(addressSpaceInUse() + header.extraMemoryBytes));
    limitProcessorTime(header.cpuSeconds);
}

// Only the tests ask for these (through VEVE_DECODER_TEST_ACTION in the host's environment):
// each stands for a hostile file of the request's format, here, inside the sandbox and under
// the request's limits.
void runTestAction(TestAction action)
{
    switch (action) {
    case TestAction::None:
        return;
    case TestAction::Crash: {
        // A write to a page it may not touch, as an overrun meets one; not a null store, which a
        // sanitizer build would report instead of crashing.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
        break;
    }
    case TestAction::Spin: {
        volatile bool spinning = true;
        while (spinning) {
        }
        break;
    }
    case TestAction::Alloc: {
        // Touched page by page, as a bomb fills what it takes.
        const size_t size = size_t(8) << 30;
        auto* hog = static_cast<volatile char*>(std::malloc(size));
        if (!hog)
            throw std::bad_alloc();
        for (size_t i = 0; i < size; i += 4096)
            hog[i] = 1;
        break;
    }
    case TestAction::Open: {
        const int fd = ::open("/etc/passwd", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) { // never here: the filter kills the process first
            char secret[64];
            [[maybe_unused]] const ssize_t got = ::read(fd, secret, sizeof secret);
        }
        break;
    }
    case TestAction::Write: { // even where files may be read, none is made or written
        const int fd = ::open(std::getenv("VEVE_DECODER_TEST_FILE"),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // a cast to void does not quiet the fortified headers' warn_unused_result
            [[maybe_unused]] const ssize_t written = ::write(fd, "x", 1);
        }
        break;
    }
    case TestAction::Block:
        ::pause();
        break;
    case TestAction::Kill:
        std::raise(SIGKILL);
        break;
    case TestAction::Terminate:
        std::raise(SIGTERM);
        break;
    case TestAction::Sleep: { // waits, as on a busy machine, using no processor time
        const timespec wait{2, 0};
        ::nanosleep(&wait, nullptr);
        break;
    }
    }
}

// Decodes into the answer region from its start; false when it could not.
bool answer(const Request& request, const QByteArray& bytes, DecoderJob job)
{
    limitRequest(request.header);
    qint64 at = 0;
    const DecoderWrite write = [&at](const char* data, qint64 size) {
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
    runTestAction(TestAction(request.header.testAction));
    if (!job(bytes, write))
        return false;
    // The request's bytes are the host's, not the decoder's: they count before the next limit.
    setSoftLimit(RLIMIT_AS, RLIM_INFINITY);
    const quint64 size = quint64(at);
    return sendFull(SocketFd, &size, sizeof size);
}

} // namespace

int main(int argc, char** argv)
{
    struct stat socket {};
    if (::fstat(SocketFd, &socket) != 0 || !S_ISSOCK(socket.st_mode)) {
        std::fprintf(stderr, "veve-decoder decodes pictures for veve and veve-render, which "
                             "start it; it is not run by hand.\n");
        return 2;
    }
    const bool once = argc > 1 && std::strcmp(argv[1], OnceArgument) == 0;
    const bool pages = argc > 1 && std::strcmp(argv[1], PagesArgument) == 0;
    originalParent = ::getppid();
    struct sigaction ended {};
    ended.sa_handler = onParentEnded;
    ended.sa_flags = SA_RESTART;
    ::sigaction(ParentEndedSignal, &ended, nullptr);
    if (::prctl(PR_SET_PDEATHSIG, ParentEndedSignal) != 0 || ::getppid() != originalParent)
        return 0;
    const rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    statmFd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);

    Request request;
    if (once && !request.next())
        return 0;
    // An EMF's drawing needs fonts, hence the platform; pictures and WMF files do not.
    const bool drawing = once && request.bytes().startsWith(Emf);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (drawing)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    // Every other decoder loads Qt's readers: even libwmf's PNG is read through the plugin index.
    if (pages)
        preloadPages();
    else
        preloadDecoders(drawing);
    QByteArray prepared;
    if (once) {
        // The converter's own limits are set where it starts; these bound the rest.
        limitRequest(request.header);
        prepared = prepareRequest(request.bytes());
    }
    if (const Expected<void> closed = installSandbox(pages); !closed) {
        std::fprintf(stderr, "veve-decoder: no sandbox: %s\n", qPrintable(closed.error().message));
        return 5;
    }
    try {
        if (once)
            return answer(request, prepared, decodeRequest) ? 0 : 3;
        const DecoderJob job = pages ? decodePageRequest : decodeRequest;
        while (request.next()) {
            if (!answer(request, request.bytes(), job))
                return 3;
        }
    } catch (...) {
        return 2;
    }
    return 0; // the host has gone
}
