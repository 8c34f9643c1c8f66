#include "pipeline/batchrun.h"

#include "formats/exporter.h"
#include "formats/tracejson.h"
#include "pipeline/batchplan.h"
#include "pipeline/batchprogress.h"
#include "pipeline/sealbuild.h"
#include "pipeline/sealwriter.h"
#include "render/random.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace veve {

namespace {

// Largest table read; a million rows of a few keys fit well within it.
constexpr qint64 MaxTableBytes = qint64(256) << 20;

std::variant<CsvTable, QString> readTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    if (file.size() > MaxTableBytes)
        return QStringLiteral("%1 is larger than %2 MiB").arg(path).arg(MaxTableBytes >> 20);
    auto table = CsvTable::parse(file.readAll());
    if (auto* error = std::get_if<QString>(&table))
        return QStringLiteral("%1: %2").arg(path, *error);
    return table;
}

// What every worker shares: read once before they start, never written after.
struct Shared {
    const BatchPlan& plan;
    const BuildInputs& inputs;
    const FaceCatalogue& faces;
    BatchProgress& progress;
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
};

// One row, from the generator's state at the start of a process, as a run of its own starts.
std::optional<QString> renderRow(const BatchJob& job, Shared& shared, Renderer& renderer,
                                 SealWriter& writer)
{
    processRandom().setState(0);
    SealSession session(shared.faces, renderer);
    QStringList warnings;
    const auto failed = buildSeal(session, nullptr, job.options, shared.inputs, warnings);
    for (const QString& w : warnings)
        shared.progress.say(QStringLiteral("row %1: %2").arg(job.row).arg(w));
    if (failed)
        return failed;
    const RenderOptions& o = job.options;
    if (!o.traceFile.isEmpty()) {
        if (auto error = writeWholeFile(traceToJson(session.result().trace), o.traceFile))
            return error;
    }
    return writer.writePicture(session, o);
}

void work(Shared& shared)
{
    // A pass depends only on its input, so one renderer serves every row of the worker and
    // its canvas is made once.
    Renderer renderer(shared.faces);
    SealWriter writer;
    const std::vector<BatchJob>& jobs = shared.plan.jobs();
    for (size_t i = shared.next++; i < jobs.size(); i = shared.next++) {
        if (const auto error = renderRow(jobs[i], shared, renderer, writer)) {
            ++shared.failed;
            shared.progress.say(QStringLiteral("row %1: %2").arg(jobs[i].row).arg(*error));
        }
        shared.progress.rowDone();
    }
}

QString summary(const BatchPlan& plan, int failed)
{
    const int written = int(plan.jobs().size()) - failed;
    return QStringLiteral("%1 rows: %2 written, %3 skipped, %4 failed")
        .arg(plan.rowCount())
        .arg(written)
        .arg(plan.skipped())
        .arg(failed + int(plan.refusals().size()));
}

} // namespace

int runBatch(const RenderOptions& o)
{
    const auto table = readTable(o.batchFile);
    if (const QString* error = std::get_if<QString>(&table)) {
        say(*error);
        return 1;
    }
    const auto made = BatchPlan::make(o, std::get<CsvTable>(table));
    if (const QString* error = std::get_if<QString>(&made)) {
        say(QStringLiteral("%1: %2").arg(o.batchFile, *error));
        return 1;
    }
    const BatchPlan& plan = std::get<BatchPlan>(made);
    if (!QDir().mkpath(o.outDir)) {
        say(QStringLiteral("cannot make the folder %1").arg(o.outDir));
        return 1;
    }
    const auto inputs = readBuildInputsSaying(o);
    if (!inputs)
        return 1;
    for (const BatchPlan::Refusal& r : plan.refusals())
        say(QStringLiteral("row %1: %2").arg(r.row).arg(r.reason));

    const FaceCatalogue faces = systemFaceCatalogue();
    BatchProgress progress(int(plan.jobs().size()), o.quiet, ::isatty(STDERR_FILENO) == 1);
    Shared shared{plan, *inputs, faces, progress};
    const int cores = o.jobs > 0 ? o.jobs : std::max(1, QThread::idealThreadCount());
    const int workers = std::max(1, std::min<int>(cores, int(plan.jobs().size())));
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i)
        threads.emplace_back([&shared] { work(shared); });
    work(shared);
    for (std::thread& t : threads)
        t.join();
    progress.finish();

    const int failed = shared.failed;
    const bool ok = failed == 0 && plan.refusals().empty();
    if (!ok || !o.quiet)
        say(summary(plan, failed));
    return ok ? 0 : 1;
}

} // namespace veve
