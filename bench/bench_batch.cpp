// Batch throughput of veve-render's pipeline: rows per second to PNG at 100 % and 1000 %
// zoom with one worker and with one per core, and the memory a worker takes. The rows are
// the peers' scene (the round preset, an eight-character ring text, the star, a flat text 2)
// with a different ring text each.

#include "pipeline/batchplan.h"
#include "pipeline/batchrun.h"
#include "pipeline/csvtable.h"
#include "pipeline/renderoptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace veve;

namespace {

// Runs veve-render and returns its peak resident memory in megabytes, or -1.
double peakOfRun(const QStringList& args)
{
    std::vector<QByteArray> bytes{QByteArrayLiteral(VEVE_RENDER_PATH)};
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

QString writeTable(const QTemporaryDir& dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the table");
    f.write("LE_TXT,SPE_TXT_2\n");
    for (int i = 0; i < rows; ++i)
        f.write(QStringLiteral("上海某某有限公司%1,合同专用章\n").arg(i).toUtf8());
    return path;
}

// The memory of a whole veve-render batch at 1000 % with one and with two workers, each in
// a process of its own; the second worker's share is the difference. A spawned child starts
// its peak from this process's size, so this runs first, while this process is small.
void BM_BatchMemoryAt1000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString table = writeTable(dir, 20);
    const auto peak = [&](int workers) {
        return peakOfRun({"--batch", table, "--out-dir", dir.filePath("out"), "--zoom", "1000",
                          "--jobs", QString::number(workers), "--quiet"});
    };
    double one = 0;
    double two = 0;
    for (auto _ : state) {
        one = peak(1);
        two = peak(2);
        if (one < 0 || two < 0)
            state.SkipWithError("veve-render failed");
    }
    state.counters["peak MB, 1 worker"] = one;
    state.counters["peak MB, 2 workers"] = two;
    state.counters["MB per further worker"] = two - one;
}
BENCHMARK(BM_BatchMemoryAt1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory of this process in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readLine().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// What a table and its plan hold per row, for two million rows of a ring text and a name:
// the table's bytes, where each record starts, and each planned row. Rows are not drawn.
void BM_PlanMemoryPerRow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    QByteArray bytes = "LE_TXT,file\n";
    for (int i = 0; i < rows; ++i)
        bytes += QStringLiteral("上海某某有限公司%1,r%1\n").arg(i).toUtf8();
    QTemporaryDir dir;
    RenderOptions o;
    o.batchFile = QStringLiteral("rows.csv");
    o.outDir = dir.filePath(QStringLiteral("out"));
    const double fileBytes = double(bytes.size());
    double perRow = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        auto parsed = CsvTable::parse(bytes);
        const CsvTable& table = (*parsed);
        auto made = BatchPlan::make(o, table);
        BatchPlan& plan = (*made);
        plan.planRows([](const BatchPlan::Refusal&) {});
        if (int(plan.jobs().size()) != rows)
            state.SkipWithError("rows were refused");
        // The table shares the bytes with this function's copy: they count once, as the file.
        perRow = double(residentBytes() - before) / rows;
    }
    state.counters["file bytes per row"] = fileBytes / rows;
    state.counters["bytes per row beyond the file"] = perRow;
}
BENCHMARK(BM_PlanMemoryPerRow)->Arg(2'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arguments: zoom, workers, rows per batch.
void BM_BatchToPng(benchmark::State& state)
{
    const int zoom = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    const int rows = static_cast<int>(state.range(2));
    QTemporaryDir dir;
    const QString table = writeTable(dir, rows);
    RenderOptions o;
    o.batchFile = table;
    o.zoom = zoom;
    o.jobs = workers;
    o.quiet = true;
    int run = 0;
    for (auto _ : state) {
        o.outDir = dir.filePath(QStringLiteral("out%1").arg(run++));
        if (const Expected<int> status = runBatch(o); !status || *status != 0)
            state.SkipWithError("the batch failed");
        state.PauseTiming();
        QDir(o.outDir).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BatchToPng)
    ->Args({100, 1, 200})
    ->Args({100, 2, 200})
    ->Args({1000, 1, 20})
    ->Args({1000, 2, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

VEVE_GUI_BENCHMARK_MAIN()
