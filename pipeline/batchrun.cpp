/*
 * Runs a batch table end to end: reads and parses it, makes the plan, makes the output folder,
 * reads the build inputs shared by every row, then plans the rows, reporting each refusal. Workers
 * then take jobs by an atomic index; each owns its renderer, generator and writer, and the calling
 * thread works as one of them before joining the rest. Failures are counted atomically, and the
 * summary and exit status come from the plan's counts and that tally.
 */
#include "pipeline/batchrun.h"

#include "formats/exporter.h"
#include "formats/tracejson.h"
#include "pipeline/batchplan.h"
#include "pipeline/batchprogress.h"
#include "pipeline/sealbuild.h"
#include "pipeline/sealwriter.h"
#include "pipeline/stamprun.h"
#include "pipeline/tablereader.h"
#include "pipeline/workercount.h"
#include "render/random.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"

#include <QDir>

#include <atomic>
#include <thread>

#include <unistd.h>

namespace veve {

namespace {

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
Expected<void> renderRow(const BatchJob& job, Shared& shared, Renderer& renderer, Random& random,
                         SealWriter& writer)
{
    // Setting the state back for each row makes a row's output independent of which worker took it
    // and of the rows it rendered before.
    random.setState(0);
    SealSession session(shared.faces, renderer, random);
    QStringList warnings;
    const RenderOptions o = shared.plan.options(job);
    Expected<void> built = buildSeal(session, nullptr, o, shared.inputs, warnings);
    for (const QString& w : warnings)
        shared.progress.say(QStringLiteral("row %1: %2").arg(job.row).arg(w));
    if (!built)
        return built;
    // The trace goes out before the picture; a trace that cannot be written fails the row and its
    // picture is not written.
    if (!o.traceFile.isEmpty()) {
        if (Expected<void> written =
                writeWholeFile(traceToJson(session.result().trace), o.traceFile);
            !written)
            return written;
    }
    // Without a document to stamp the row writes its picture; with one it stamps the document
    // instead and reports each notice under the row's number.
    if (o.stampFile.isEmpty())
        return writer.writePicture(session, o);
    Expected<QStringList> stamped = stampWithSeal(session, o, shared.inputs, nullptr);
    if (!stamped)
        return fail(std::move(stamped).error());
    for (const QString& notice : *stamped)
        shared.progress.say(QStringLiteral("row %1: notice: %2").arg(job.row).arg(notice));
    return {};
}

void work(Shared& shared)
{
    // A pass depends only on its input, so one renderer serves every row of the worker and
    // its canvas is made once; its generator is set back for each row.
    Renderer renderer(shared.faces);
    Random random;
    SealWriter writer;
    const std::vector<BatchJob>& jobs = shared.plan.jobs();
    // Each post-increment of the atomic hands one index to exactly one worker; once an index
    // passes the end, that worker stops.
    for (size_t i = shared.next++; i < jobs.size(); i = shared.next++) {
        if (const Expected<void> done = renderRow(jobs[i], shared, renderer, random, writer);
            !done) {
            // A failed row is counted and reported, and the other rows go on.
            ++shared.failed;
            shared.progress.say(
                QStringLiteral("row %1: %2").arg(jobs[i].row).arg(done.error().message));
        }
        // Called for failed rows too, so the progress count reaches the total.
        shared.progress.rowDone();
    }
}

QString summary(const BatchPlan& plan, int failed)
{
    // Planned jobs that did not fail; with 8 jobs and 1 failure, 7 written. Refused rows are added
    // to the failed figure.
    const int written = int(plan.jobs().size()) - failed;
    return QStringLiteral("%1 rows: %2 written, %3 skipped, %4 failed")
        .arg(plan.rowCount())
        .arg(written)
        .arg(plan.skipped())
        .arg(failed + plan.refusedCount());
}

} // namespace

Expected<int> runBatch(const RenderOptions& o)
{
    // "-" is shown as standard input in messages.
    const QString tableName =
        o.batchFile == QLatin1String("-") ? QStringLiteral("standard input") : o.batchFile;
    // What is wrong with the table is said with its name.
    const auto inTable = [&](Failure f) {
        f.message = QStringLiteral("%1: %2").arg(tableName, f.message);
        f.file = o.batchFile;
        return fail(std::move(f));
    };
    Expected<QByteArray> read = readTableFile(o.batchFile);
    if (!read)
        return fail(std::move(read).error());
    Expected<CsvTable> parsed = CsvTable::parse(std::move(*read));
    if (!parsed)
        return inTable(std::move(parsed).error());
    const CsvTable& table = *parsed;
    Expected<BatchPlan> made = BatchPlan::make(o, table);
    if (!made)
        return inTable(std::move(made).error());
    BatchPlan& plan = *made;
    // The folder is made before the inputs are read and before any row runs; mkpath also succeeds
    // when it already exists.
    if (!QDir().mkpath(plan.folder()))
        return fail(QStringLiteral("cannot make the folder %1").arg(o.outDir), o.outDir);
    Expected<BuildInputs> inputs = readBuildInputsSaying(o);
    if (!inputs)
        return fail(std::move(inputs).error());
    // Refusals go through the free say, since the progress reporter is not made yet.
    plan.planRows([](const BatchPlan::Refusal& r) {
        say(QStringLiteral("row %1: %2").arg(r.row).arg(r.reason));
    });

    const WorkerCount count = workerCount(o.jobs, int(plan.jobs().size()));
    if (!count.notice.isEmpty())
        say(count.notice);
    const FaceCatalogue faces = systemFaceCatalogue();
    BatchProgress progress(int(plan.jobs().size()), o.quiet, ::isatty(STDERR_FILENO) == 1);
    Shared shared{plan, *inputs, faces, progress};
    std::vector<std::thread> threads;
    // Starts workers minus one threads; with one worker none start and the calling thread does
    // every row.
    for (int i = 1; i < count.workers; ++i)
        threads.emplace_back([&shared] { work(shared); });
    work(shared);
    for (std::thread& t : threads)
        t.join();
    // After every join, so no worker can draw the bar again once it is cleared.
    progress.finish();

    const int failed = shared.failed;
    // A refused row also makes the exit status 1.
    const bool ok = failed == 0 && plan.refusedCount() == 0;
    // Under quiet the summary is still shown whenever a row failed or was refused.
    if (!ok || !o.quiet)
        say(summary(plan, failed));
    return ok ? 0 : 1;
}

} // namespace veve
