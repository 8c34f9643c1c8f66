// Whole processes, timed from exec as a user waits for them: `veve-render --zoom 1000 -o x.png`
// (start, one pass, the PNG written, exit), the 42 mm seal at 600 dpi, and the designer from
// exec to its first painted seal. The designer runs on $DISPLAY when there is one (Xvfb), else
// on the offscreen platform.
//
// The floor beside them is startupfloor: a Qt program that starts, fills a picture of the same
// size and kind (one bit, a palette, RGBA) and writes it as PNG. The *OverFloor benchmarks
// alternate it with veve-render in each iteration, so that the ratio (counter "ratio", medians of
// the two) holds under a load that drifts during the run.

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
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

// The two whole runs measured against the floor; `out` is replaced by the output's name.
const std::vector<std::string> Zoom1000Run = {VEVE_RENDER_PROGRAM, "--zoom", "1000", "-o", "out"};
// The round preset at 42 mm, as bench_vector draws it in process.
const std::vector<std::string> Dpi600Run = {
    VEVE_RENDER_PROGRAM, "--set", "PLAN_W=42", "--set", "PLAN_H=42",
    "--export-dpi",      "600",   "-o",        "out"};

std::vector<std::string> writingTo(std::vector<std::string> args, const std::string& out)
{
    args.back() = out;
    return args;
}

double seconds(long long ns)
{
    return static_cast<double>(ns) / 1e9;
}

// Times one whole process; a negative time when it failed.
double timedRun(const std::vector<std::string>& args)
{
    const long long started = monotonicNs();
    const Run r = run(args, {});
    return r.status == 0 ? seconds(monotonicNs() - started) : -1.0;
}

struct PngKind {
    int width = 0;
    int height = 0;
    const char* kind = nullptr; // as startupfloor names it
};

// Size and pixel kind from a PNG's header; no kind when the file is no PNG startupfloor writes.
PngKind pngKind(const std::string& file)
{
    unsigned char head[26] = {};
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n != sizeof head || std::memcmp(head + 1, "PNG", 3) != 0)
        return {};
    const auto be32 = [&](int at) {
        return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 |
               int(head[at + 3]);
    };
    const int depth = head[24];
    const int colourType = head[25];
    const char* kind = colourType == 3   ? (depth == 1 ? "mono" : "indexed")
                       : colourType == 6 ? "argb"
                                         : nullptr;
    return {be32(16), be32(20), kind};
}

// The floor's command line for a picture of the size and kind that `veveRun` writes.
std::vector<std::string> floorFor(const std::vector<std::string>& veveRun, const std::string& out)
{
    if (timedRun(writingTo(veveRun, out)) < 0)
        return {};
    const PngKind png = pngKind(out);
    if (!png.kind)
        return {};
    return {VEVE_STARTUP_FLOOR, std::to_string(png.width), std::to_string(png.height), png.kind,
            out};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void processOnly(benchmark::State& state, const std::vector<std::string>& args)
{
    QTemporaryDir dir;
    const auto command = writingTo(args, dir.filePath(QStringLiteral("x.png")).toStdString());
    for (auto _ : state) {
        const Run r = run(command, {});
        if (r.status != 0)
            state.SkipWithError("veve-render failed");
    }
}

// Each iteration runs the floor and then veve-render; the time is veve-render's.
void overFloor(benchmark::State& state, const std::vector<std::string>& args)
{
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("x.png")).toStdString();
    const std::vector<std::string> floor = floorFor(args, out);
    if (floor.empty()) {
        state.SkipWithError("veve-render wrote no PNG");
        return;
    }
    std::vector<double> floors;
    std::vector<double> runs;
    for (auto _ : state) {
        const double f = timedRun(floor);
        const double r = timedRun(writingTo(args, out));
        if (f < 0 || r < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        floors.push_back(f);
        runs.push_back(r);
        state.SetIterationTime(r);
    }
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["run_ms"] = median(runs) * 1e3;
    state.counters["ratio"] = median(floors) > 0 ? median(runs) / median(floors) : 0.0;
}

void BM_RenderProcessZoom1000Png(benchmark::State& state)
{
    processOnly(state, Zoom1000Run);
}
BENCHMARK(BM_RenderProcessZoom1000Png)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderProcessDpi600Png(benchmark::State& state)
{
    processOnly(state, Dpi600Run);
}
BENCHMARK(BM_RenderProcessDpi600Png)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Zoom1000OverFloor(benchmark::State& state)
{
    overFloor(state, Zoom1000Run);
}
BENCHMARK(BM_Zoom1000OverFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_Dpi600OverFloor(benchmark::State& state)
{
    overFloor(state, Dpi600Run);
}
BENCHMARK(BM_Dpi600OverFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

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
