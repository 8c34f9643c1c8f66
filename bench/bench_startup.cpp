// Whole processes, timed from exec as a user waits for them: `veve-render --zoom 1000 -o x.png`
// (start, one pass, the PNG written, exit) and the designer from exec to its first painted
// seal. The designer runs on $DISPLAY when there is one (Xvfb), else on the offscreen platform.

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Run {
    int status = -1;
    std::string out;
};

// Runs a program with extra environment entries, collecting its standard output.
Run run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    Run result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned == 0)
        waitpid(pid, &result.status, 0);
    return result;
}

void BM_RenderProcessZoom1000Png(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("x.png")).toStdString();
    for (auto _ : state) {
        const Run r = run({VEVE_RENDER_PROGRAM, "--zoom", "1000", "-o", out}, {});
        if (r.status != 0)
            state.SkipWithError("veve-render failed");
    }
}
BENCHMARK(BM_RenderProcessZoom1000Png)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DesignerExecToFirstPaint(benchmark::State& state)
{
    std::vector<std::string> env = {"VEVE_FIRST_PAINT_PROBE=1"};
    if (!std::getenv("DISPLAY"))
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    for (auto _ : state) {
        const long long started = monotonicNs();
        const Run r = run({VEVE_DESIGNER_PROBE}, env);
        const auto at = r.out.find("first-paint ");
        if (r.status != 0 || at == std::string::npos) {
            state.SkipWithError("the designer painted no seal");
            break;
        }
        const long long painted = std::atoll(r.out.c_str() + at + std::strlen("first-paint "));
        state.SetIterationTime(static_cast<double>(painted - started) / 1e9);
    }
}
BENCHMARK(BM_DesignerExecToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
