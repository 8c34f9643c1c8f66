// veve-render: the designer's core without a window.

#include "formats/designfile.h"
#include "formats/exporter.h"
#include "formats/printpage.h"
#include "formats/sealexport.h"
#include "formats/tracejson.h"
#include "pipeline/batchrun.h"
#include "pipeline/optiontable.h"
#include "pipeline/renderoptions.h"
#include "pipeline/sealbuild.h"
#include "pipeline/sealwriter.h"
#include "pipeline/stamprun.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"
#include "store/designlibrary.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <optional>

using namespace veve;

namespace {

bool writeFile(const QString& name, const QByteArray& data)
{
    if (name == QLatin1String("-")) {
        std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), stdout);
        return std::fflush(stdout) == 0;
    }
    if (const auto error = writeWholeFile(data, name)) {
        say(*error);
        return false;
    }
    return true;
}

bool writePng(const QString& name, const QImage& image)
{
    const auto error = saveFile(name, [&](QIODevice& device) -> std::optional<QString> {
        if (!image.save(&device, "PNG"))
            return QStringLiteral("the PNG writer failed");
        return std::nullopt;
    });
    if (error) {
        say(*error);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    const auto parsed = parseRenderOptions(args);
    if (const auto* e = std::get_if<UsageError>(&parsed)) {
        say(e->message);
        return 2;
    }
    const RenderOptions& o = std::get<RenderOptions>(parsed);
    if (o.version) {
        std::printf("veve-render %s\n", VEVE_VERSION);
        return 0;
    }
    if (o.help) {
        std::fputs(renderUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (o.helpMarkdown) {
        std::fputs(optionMarkdown().toUtf8().constData(), stdout);
        return 0;
    }

    if (!o.batchFile.isEmpty())
        return runBatch(o);

    DesignLibrary library;
    if (!o.libraryFile.isEmpty()) {
        // Only a save may create or change the file.
        if (!library.open(o.libraryFile, StoreOptions{o.saveName.isEmpty()})) {
            say(QStringLiteral("cannot open the library %1: %2")
                    .arg(o.libraryFile, library.errorString()));
            return 1;
        }
    }
    const auto inputs = readBuildInputsSaying(o);
    if (!inputs)
        return 1;
    SealSession session(systemFaceCatalogue());
    QStringList warnings;
    const auto failed = buildSeal(session, &library, o, *inputs, warnings);
    for (const QString& w : warnings)
        say(w);
    if (failed) {
        say(*failed);
        return 1;
    }
    Q_ASSERT(session.passCount() == 1);

    if (!o.saveName.isEmpty()) {
        const StoreResult saved = library.save(
            documentOf(session), session.outputBitmap(OutputSizeRule::Thumbnail), o.saveName, true);
        if (!saved.ok()) {
            say(QStringLiteral("cannot save \"%1\": %2").arg(o.saveName, saved.message));
            return 1;
        }
    }

    if (!o.saveDesignFile.isEmpty()) {
        if (const auto error = writeDesignFile(documentOf(session), o.saveDesignFile)) {
            say(*error);
            return 1;
        }
    }

    if (!o.traceFile.isEmpty() && !writeFile(o.traceFile, traceToJson(session.result().trace)))
        return 1;
    if (!o.canvasFile.isEmpty() && !writePng(o.canvasFile, session.canvas()))
        return 1;
    if (!o.previewFile.isEmpty() && !writePng(o.previewFile, session.processed()))
        return 1;
    if (!o.stampFile.isEmpty()) {
        // -o is the stamped document, not a picture of the seal.
        const Expected<QStringList> stamped = stampWithSeal(session, o, *inputs, &library);
        if (!stamped) {
            say(stamped.error().message);
            return stamped.error().kind == Failure::Kind::Usage ? 2 : 1;
        }
        for (const QString& notice : *stamped)
            say(QStringLiteral("notice: ") + notice);
    } else if (const auto error = SealWriter().writePicture(session, o)) {
        say(*error);
        return 1;
    }
    if (!o.printPdfFile.isEmpty()) {
        if (const QString refusal = outputSizeRefusal(session); !refusal.isEmpty()) {
            say(cannotWrite(o.printPdfFile, refusal));
            return 1;
        }
        if (const auto error =
                writePrintPdf(session.outputBitmap(OutputSizeRule::Export), o.printPdfFile)) {
            say(*error);
            return 1;
        }
    }
    if (o.list) {
        QString error;
        const QList<LibraryEntry> entries = library.list(&error);
        if (!error.isEmpty()) {
            say(error);
            return 1;
        }
        for (const LibraryEntry& e : entries)
            std::printf("%lld\t%s\n", static_cast<long long>(e.id),
                        listedName(e.name).toUtf8().constData());
    }
    return 0;
}
