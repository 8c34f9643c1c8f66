// veve-render: the designer's core without a window.

#include "formats/designfile.h"
#include "formats/exporter.h"
#include "formats/printpage.h"
#include "formats/sealexport.h"
#include "formats/tracejson.h"
#include "model/sanitizers.h"
#include "pipeline/batchrun.h"
#include "pipeline/optionmanpage.h"
#include "pipeline/optiontable.h"
#include "pipeline/renderoptions.h"
#include "pipeline/sealbuild.h"
#include "pipeline/sealwriter.h"
#include "pipeline/stamprun.h"
#include "render/largepicture.h"
#include "render/systemfaces.h"
#include "render/workcanvas.h"
#include "session/designdocument.h"
#include "session/sealsession.h"
#include "store/designlibrary.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace veve;

namespace {

Expected<void> writeFile(const QString& name, const QByteArray& data)
{
    if (name == QLatin1String("-")) {
        std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), stdout);
        if (std::fflush(stdout) != 0)
            return fail(QStringLiteral("cannot write to standard output"));
        return {};
    }
    return writeWholeFile(data, name);
}

Expected<void> writePng(const QString& name, const QImage& image)
{
    return saveFile(name, [&](QIODevice& device) -> Expected<void> {
        if (!image.save(&device, "PNG"))
            return fail(QStringLiteral("the PNG writer failed"));
        return {};
    });
}

// The outputs of one seal, in the order the contract gives.
Expected<void> writeOutputs(SealSession& session, DesignLibrary& library, const RenderOptions& o,
                            const BuildInputs& inputs)
{
    if (!o.saveName.isEmpty()) {
        const Expected<StoreAnswer> saved = library.save(
            documentOf(session), session.outputBitmap(OutputSizeRule::Thumbnail), o.saveName, true);
        if (!saved || !saved->done())
            return fail(QStringLiteral("cannot save \"%1\": %2")
                            .arg(o.saveName, saved ? saved->notice : saved.error().message),
                        o.libraryFile);
    }
    if (!o.saveDesignFile.isEmpty()) {
        if (Expected<void> w = writeDesignFile(documentOf(session), o.saveDesignFile); !w)
            return w;
    }
    if (!o.traceFile.isEmpty()) {
        if (Expected<void> w = writeFile(o.traceFile, traceToJson(session.result().trace)); !w)
            return w;
    }
    if (!o.canvasFile.isEmpty()) {
        if (Expected<void> w = writePng(o.canvasFile, session.canvas()); !w)
            return w;
    }
    if (!o.previewFile.isEmpty()) {
        if (Expected<void> w = writePng(o.previewFile, session.processed()); !w)
            return w;
    }
    if (!o.stampFile.isEmpty()) {
        // -o is the stamped document, not a picture of the seal.
        Expected<QStringList> stamped = stampWithSeal(session, o, inputs, &library);
        if (!stamped)
            return fail(std::move(stamped).error());
        for (const QString& notice : *stamped)
            say(QStringLiteral("notice: ") + notice);
    } else if (Expected<void> w = SealWriter().writePicture(session, o); !w) {
        return w;
    }
    if (!o.printPdfFile.isEmpty()) {
        if (const Expected<void> fits = outputSizeFits(session); !fits)
            return cannotWrite(o.printPdfFile, fits.error().message);
        if (Expected<void> w =
                writePrintPdf(session.outputBitmap(OutputSizeRule::Export), o.printPdfFile);
            !w)
            return w;
    }
    if (o.list) {
        Expected<QList<LibraryEntry>> entries = library.list();
        if (!entries)
            return fail(std::move(entries).error());
        for (const LibraryEntry& e : *entries)
            std::printf("%lld\t%s\n", static_cast<long long>(e.id),
                        listedName(e.name).toUtf8().constData());
    }
    return {};
}

// Whether the run writes pictures with Qt's writers, whose plugins are then loaded ahead: BMP
// and JPG, the canvas and the preview. Palette PNGs and GIFs have writers of their own; a PNG
// of smooth colours finds Qt's when it needs it.
bool usesQtWriters(const RenderOptions& o)
{
    const std::optional<ExportType> type = exportTypeFor(o.outputFile);
    const bool picture =
        o.stampFile.isEmpty() && !o.engrave && (type == ExportType::Bmp || type == ExportType::Jpg);
    return picture || !o.canvasFile.isEmpty() || !o.previewFile.isEmpty();
}

// One run: its exit status, or the failure that ended it.
Expected<int> run(const QStringList& args)
{
    Expected<RenderOptions> parsed = parseRenderOptions(args);
    if (!parsed)
        return fail(std::move(parsed).error());
    const RenderOptions& o = *parsed;
    if (o.version) {
        std::printf("veve-render %s\n", VEVE_VERSION);
        return 0;
    }
    if (o.help) {
        std::fputs(renderUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (o.listTemplates) {
        for (const SealTemplate& t : sealTemplates())
            std::printf("%s\t%s\t%s\n", t.id, t.nameZh, t.nameEn);
        return 0;
    }
    if (o.helpMarkdown) {
        std::fputs(optionMarkdown().toUtf8().constData(), stdout);
        return 0;
    }
    if (o.helpMan) {
        std::fputs(optionManPage(QStringLiteral(VEVE_VERSION)).toUtf8().constData(), stdout);
        return 0;
    }
    if (!o.batchFile.isEmpty())
        return runBatch(o);

    DesignLibrary library;
    if (!o.libraryFile.isEmpty()) {
        // Only a save may create or change the file.
        if (Expected<void> opened = library.open(o.libraryFile, StoreOptions{o.saveName.isEmpty()});
            !opened)
            return fail(QStringLiteral("cannot open the library %1: %2")
                            .arg(o.libraryFile, opened.error().message),
                        o.libraryFile);
    }
    Expected<BuildInputs> inputs = readBuildInputsSaying(o);
    if (!inputs)
        return fail(std::move(inputs).error());
    // Work that needs no faces, done while their thread finds them.
    WorkCanvas::prepare();
    if (usesQtWriters(o))
        loadPictureWriters();
    SealSession session(systemFaceCatalogue());
    QStringList warnings;
    Expected<void> built = buildSeal(session, &library, o, *inputs, warnings);
    for (const QString& w : warnings)
        say(w);
    if (!built)
        return fail(std::move(built).error());
    Q_ASSERT(session.passCount() == 1);
    if (Expected<void> written = writeOutputs(session, library, o, *inputs); !written)
        return fail(std::move(written).error());
    return 0;
}

// Whether the run may draw a seal, read from the command line before Qt starts. A line that
// does not parse yet (Qt takes its own options out of it later) may draw.
bool mayDraw(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Expected<RenderOptions> options = parseRenderOptions(args);
    return !options || !options->printsOnly();
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<SystemFacesAhead> faces;
    if (mayDraw(argc, argv)) {
        // Some 300 of the run's page faults are in fresh heap: mapped ahead in one call, they
        // cost about half as much.
        roomierHeaps(size_t(2) << 20, size_t(1) << 20);
        faces.emplace();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (faces)
        faces->qtRuns();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const Expected<int> status = run(args);
    faces.reset(); // before the QGuiApplication ends
    const int code = status ? *status : exitStatusFor(status.error());
    // Sanitized builds end the normal way, so that LeakSanitizer looks at what is left.
    if (!sanitizerOwnsHeap()) {
        // Everything the run writes is in place: files synced and renamed, the library
        // closed. Tearing down Qt, its font database and the pictures would only cost time.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
