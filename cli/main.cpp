// veve-render: the designer's core without a window.

#include "cli/renderoptions.h"
#include "library/designlibrary.h"
#include "output/exporter.h"
#include "output/figurereader.h"
#include "output/printpage.h"
#include "preview/designfile.h"
#include "preview/sealexport.h"
#include "preview/sealsession.h"
#include "preview/zoom.h"
#include "render/systemfaces.h"
#include "render/tracejson.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <optional>

using namespace veve;

namespace {

void say(const QString& message)
{
    std::fprintf(stderr, "veve-render: %s\n", message.toLocal8Bit().constData());
}

void applySet(DesignModel& model, const SetOption& s)
{
    if (!s.param) {
        model.setDrawStyle(static_cast<int>(s.number));
        return;
    }
    switch (paramSpec(*s.param).kind) {
    case ParamKind::Length:
    case ParamKind::Integer:
        model.writeNumber(*s.param, s.number);
        break;
    case ParamKind::Choice:
        model.writeChoice(*s.param, static_cast<int>(s.number));
        break;
    case ParamKind::Face:
        model.writeFace(*s.param, s.value);
        if (model.design().string(*s.param).isEmpty() && !s.value.isEmpty())
            say(QStringLiteral("warning: no face \"%1\" here; %2 is empty").arg(s.value, s.key));
        break;
    case ParamKind::Text:
        model.writeText(*s.param, s.value);
        break;
    }
}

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

// Builds the design in one batch, in a fixed order whatever the command line's order, so that
// exactly one pass runs at its end.
bool build(SealSession& session, DesignLibrary& library, const RenderOptions& o)
{
    DesignModel& model = session.model();
    DesignBatch batch(model);
    session.setMmPerPixel(25.4 / o.dpi);
    model.chooseKind(o.kind);
    if (o.loadId) {
        const StoreResult loaded = library.load(model, *o.loadId);
        if (!loaded.ok()) {
            say(loaded.message);
            return false;
        }
        if (!loaded.message.isEmpty())
            say(QStringLiteral("warning: ") + loaded.message);
    }
    if (!o.designFile.isEmpty()) {
        const auto read = readDesignFile(o.designFile);
        if (const QString* error = std::get_if<QString>(&read)) {
            say(*error);
            return false;
        }
        const DesignDocument& document = std::get<DesignDocument>(read);
        for (const QString& notice : document.notices)
            say(QStringLiteral("warning: ") + notice);
        applyDesignDocument(document, session);
    }
    for (const SetOption& s : o.sets)
        applySet(model, s);
    if (!o.figureFile.isEmpty()) {
        const FigureResult figure = readFigure(o.figureFile);
        if (!figure.ok()) {
            say(figure.error);
            return false;
        }
        model.setFigure(figure.picture);
    }
    // Over a design file, only the settings the command line gave replace the file's.
    const bool fromFile = !o.designFile.isEmpty();
    if (!fromFile || o.colourGiven)
        session.setSealColour(o.colour);
    const RenderSettings& held = session.settings();
    session.setFrosting(!fromFile || o.frostGiven ? o.frost : held.frosting,
                        !fromFile || o.blockGiven ? o.block : held.block);
    session.setViewSize(viewSizeForZoom(o.zoom));
    EffectSettings effects = fromFile ? session.effects() : EffectSettings();
    for (const QString& arg : o.effectArgs)
        parseEffect(arg, effects); // checked when the options were read
    session.setEffects(effects);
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

    DesignLibrary library;
    if (!o.libraryFile.isEmpty()) {
        // Only a save may create or change the file.
        if (!library.open(o.libraryFile, StoreOptions{o.saveName.isEmpty()})) {
            say(QStringLiteral("cannot open the library %1: %2")
                    .arg(o.libraryFile, library.errorString()));
            return 1;
        }
    }
    SealSession session(systemFaceCatalogue());
    if (!build(session, library, o))
        return 1;
    Q_ASSERT(session.passCount() == 1);

    if (!o.saveName.isEmpty()) {
        const StoreResult saved = library.save(session, o.saveName, true);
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
    if (!o.outputFile.isEmpty()) {
        if (const auto error =
                exportSeal(session, o.outputFile, *exportTypeFor(o.outputFile), o.exportDpi)) {
            say(*error);
            return 1;
        }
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
