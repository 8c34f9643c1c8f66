#include "decode/sandbox.h"

#include "decode/addresssanitizer.h"

#include <seccomp.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace veve {

namespace {

struct Filter {
    scmp_filter_ctx context = seccomp_init(SCMP_ACT_KILL_PROCESS);
    ~Filter() { seccomp_release(context); }
};

} // namespace

Expected<void> installSandbox(bool readFiles)
{
    Filter filter;
    if (!filter.context)
        return fail(QStringLiteral("seccomp_init failed"));
    int failed = 0;
    const auto allow = [&](int call) {
        failed |= seccomp_rule_add(filter.context, SCMP_ACT_ALLOW, call, 0);
    };
    for (int call :
         {// memory
          SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect),
          SCMP_SYS(madvise), SCMP_SYS(membarrier),
          // the descriptors it holds: the socket and the two shared regions
          SCMP_SYS(read), SCMP_SYS(write), SCMP_SYS(pread64), SCMP_SYS(pwrite64), SCMP_SYS(readv),
          SCMP_SYS(writev), SCMP_SYS(lseek), SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(recvfrom),
          SCMP_SYS(recvmsg), SCMP_SYS(sendto), SCMP_SYS(sendmsg), SCMP_SYS(poll), SCMP_SYS(ppoll),
          SCMP_SYS(fcntl),
          // threads of its own (Qt's pool), and their waiting
          SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(rseq), SCMP_SYS(sched_yield),
          SCMP_SYS(sched_getaffinity), SCMP_SYS(eventfd2), SCMP_SYS(gettid),
          // time, limits on itself, identity, randomness
          SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday),
          SCMP_SYS(clock_nanosleep), SCMP_SYS(nanosleep), SCMP_SYS(getrusage), SCMP_SYS(getrlimit),
          SCMP_SYS(setrlimit), SCMP_SYS(getpid), SCMP_SYS(getppid), SCMP_SYS(getuid),
          SCMP_SYS(geteuid), SCMP_SYS(getgid), SCMP_SYS(getegid), SCMP_SYS(getrandom),
          // signals and its end
          SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn),
          SCMP_SYS(rt_sigsuspend), SCMP_SYS(pause), SCMP_SYS(sigaltstack), SCMP_SYS(exit),
          SCMP_SYS(exit_group)})
        allow(call);
    // Limits and signals on itself only.
    failed |= seccomp_rule_add(filter.context, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 1,
                               SCMP_A0(SCMP_CMP_EQ, 0));
    failed |= seccomp_rule_add(filter.context, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                               SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(::getpid())));
    // fstat of a held descriptor, never a path.
    failed |= seccomp_rule_add(filter.context, SCMP_ACT_ALLOW, SCMP_SYS(newfstatat), 1,
                               SCMP_A3(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH));
    failed |= seccomp_rule_add(filter.context, SCMP_ACT_ALLOW, SCMP_SYS(ioctl), 1,
                               SCMP_A1(SCMP_CMP_EQ, TCGETS));
    // Threads, never processes; clone3 hides its flags, so the C library is told to use clone.
    failed |= seccomp_rule_add(filter.context, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                               SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD));
    failed |= seccomp_rule_add(filter.context, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
    if (readFiles) {
        // Read-only: never created, written, truncated or appended to, whatever the path.
        constexpr scmp_datum_t Writing = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | O_TMPFILE;
        failed |= seccomp_rule_add(filter.context, SCMP_ACT_ALLOW, SCMP_SYS(openat), 1,
                                   SCMP_A2(SCMP_CMP_MASKED_EQ, Writing, O_RDONLY));
    }
#if defined(VEVE_ADDRESS_SANITIZER)
    // AddressSanitizer tells readable memory by writing it into a pipe; only the sanitizer
    // build allows one.
    allow(SCMP_SYS(pipe2));
#endif
    if (failed)
        return fail(QStringLiteral("a seccomp rule was refused"));
    if (const int error = seccomp_load(filter.context); error != 0)
        return fail(
            QStringLiteral("seccomp_load: %1").arg(QString::fromLocal8Bit(strerror(-error))));
    return {};
}

} // namespace veve
