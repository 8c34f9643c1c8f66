// Stamping a 500-page text document with veve-render: a seal on every page and one across
// the right edges of all pages, the whole program run; beside it, in the same run, qpdf
// --overlay putting a one-page PDF onto the same 500 pages, the measure of what a rewrite of
// that document costs.

#include "tests/pdfmaker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 500;

struct Files {
    QTemporaryDir dir;
    QString document;
    QString seal;
};

bool runProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

const Files& files()
{
    static Files* f = [] {
        auto* made = new Files;
        made->document = made->dir.filePath(QStringLiteral("document.pdf"));
        made->seal = made->dir.filePath(QStringLiteral("seal.pdf"));
        TestPage page;
        page.text = "The parties agree to the terms set out in this contract and its annexes.";
        page.lines = 40;
        QFile out(made->document);
        const QByteArray bytes = makeTestPdf(std::vector<TestPage>(Pages, page));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write the document");
        out.close();
        if (!runProgram(QStringLiteral(VEVE_RENDER_PATH), {QStringLiteral("-o"), made->seal}))
            qFatal("cannot write the seal");
        return made;
    }();
    return *f;
}

double secondsOf(const QString& program, const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    if (!runProgram(program, args))
        qFatal("%s failed", qPrintable(program));
    return t.nsecsElapsed() / 1e9;
}

// Each iteration times both, one after the other, so that a busy machine weighs on both alike.
void BM_StampVersusOverlay(benchmark::State& state)
{
    const Files& f = files();
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (qpdf.isEmpty()) {
        state.SkipWithError("qpdf is not installed");
        return;
    }
    const QString stamped = f.dir.filePath(QStringLiteral("stamped.pdf"));
    const QString overlaid = f.dir.filePath(QStringLiteral("overlaid.pdf"));
    double veve = 0, overlay = 0;
    for (auto _ : state) {
        const double v = secondsOf(QStringLiteral(VEVE_RENDER_PATH),
                                   {QStringLiteral("--stamp"), f.document, QStringLiteral("-o"),
                                    stamped, QStringLiteral("--pages"), QStringLiteral("all"),
                                    QStringLiteral("--straddle"), QStringLiteral("right")});
        const double q =
            secondsOf(qpdf, {f.document, QStringLiteral("--overlay"), f.seal,
                             QStringLiteral("--repeat=1"), QStringLiteral("--"), overlaid});
        state.SetIterationTime(v);
        veve += v;
        overlay += q;
    }
    state.counters["veve-render ms"] =
        benchmark::Counter(veve * 1000, benchmark::Counter::kAvgIterations);
    state.counters["qpdf --overlay ms"] =
        benchmark::Counter(overlay * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = overlay > 0 ? veve / overlay : 0;
}
BENCHMARK(BM_StampVersusOverlay)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
