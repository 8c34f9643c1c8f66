// What the stamp dialog waits for before it shows a document's first page: the pages read (qpdf
// in the documents' decoder) and the page drawn at the preview's width (poppler in the page
// renderer), for a 500-page text document. The goal is under 300 ms. "Cold" starts both
// decoders anew each time, as the first stamp of a run does; "warm" finds them running but
// meets a document they have not seen.

#include "decode/decoderhost.h"
#include "decode/pagerenderer.h"
#include "formats/pdfstamp.h"
#include "tests/pdfmaker.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 500;
constexpr int PreviewWidth = 1200;

QByteArray longDocument(const QByteArray& text)
{
    TestPage page;
    page.text = text;
    page.lines = 40;
    return makeTestPdf(std::vector<TestPage>(Pages, page));
}

void firstPage(benchmark::State& state, const QByteArray& document)
{
    const veve::Expected<veve::DocumentPages> pages = veve::documentPages(document);
    const veve::Expected<QImage> page = veve::renderDocumentPage(document, 0, PreviewWidth);
    if (!pages || !page || pages->pages.size() != Pages)
        state.SkipWithError("the first page did not come");
    benchmark::DoNotOptimize(page.has_value());
}

void BM_FirstPageCold(benchmark::State& state)
{
    const QByteArray document = longDocument("Contract page, clause after clause");
    for (auto _ : state) {
        state.PauseTiming();
        veve::DecoderHost::documents().stop();
        veve::DecoderHost::pages().stop();
        state.ResumeTiming();
        firstPage(state, document);
    }
}
BENCHMARK(BM_FirstPageCold)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstPageWarm(benchmark::State& state)
{
    // Two documents in turn: neither decoder holds the one it is asked about.
    const QByteArray documents[2] = {longDocument("Contract page, clause after clause"),
                                     longDocument("Another contract, another clause")};
    int n = 0;
    for (auto _ : state)
        firstPage(state, documents[n++ % 2]);
}
BENCHMARK(BM_FirstPageWarm)->Unit(benchmark::kMillisecond)->Iterations(10);

// A thumbnail of a page further on, the document already held by the page renderer.
void BM_Thumbnail(benchmark::State& state)
{
    const QByteArray document = longDocument("Contract page, clause after clause");
    int page = 0;
    for (auto _ : state) {
        const veve::Expected<QImage> picture =
            veve::renderDocumentPage(document, page++ % Pages, 192);
        if (!picture)
            state.SkipWithError("no thumbnail");
    }
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
