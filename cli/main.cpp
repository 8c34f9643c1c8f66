// veve-render: the designer's core without a window.

#include "cli/renderoptions.h"
#include "design/designmodel.h"
#include "output/exporter.h"
#include "output/outputbitmap.h"
#include "preview/zoom.h"
#include "render/renderpass.h"
#include "render/systemfaces.h"
#include "render/tracejson.h"

#include <QFile>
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
    switch (spec(*s.param).kind) {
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
    QSaveFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        say(QStringLiteral("cannot write %1: %2").arg(name, f.errorString()));
        return false;
    }
    return true;
}

bool writePng(const QString& name, const QImage& image)
{
    QSaveFile f(name);
    if (!f.open(QIODevice::WriteOnly) || !image.save(&f, "PNG") || !f.commit()) {
        say(QStringLiteral("cannot write %1: %2").arg(name, f.errorString()));
        return false;
    }
    return true;
}

// What the export command writes: the seal cut from the processed preview, the colour at
// (1, 1) counting as its background.
bool exportSeal(const QString& file, const QImage& processed, const RenderResult& result,
                int drawStyle, int rotation)
{
    const int viewSize = result.trace.viewSize;
    const QSize nominal = nominalOutputSize(result.outputRect, viewSize, OutputSizeRule::Export);
    const QImage bitmap = cutOutput(processed, outputCut(result.outputRect, viewSize, rotation, drawStyle, nominal));
    const QRgb background = processed.width() > 1 && processed.height() > 1 ? processed.pixel(1, 1) : qRgb(255, 255, 255);
    if (const std::optional<QString> error = writeExport(bitmap, background, file, *exportTypeFor(file))) {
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
    if (o.help) {
        std::fputs(renderUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }

    DesignModel model(systemFaceCatalogue());
    Renderer renderer(model.faces());
    RenderSettings settings;
    std::optional<RenderResult> result;
    int passes = 0;
    QObject::connect(&model, &DesignModel::redrawRequested, [&] {
        ++passes;
        result = renderer.render({model.design(), model.drawStyle(), model.figure(), settings});
    });

    {
        DesignBatch batch(model);
        model.setMmPerPixel(25.4 / o.dpi);
        settings.mmPerPixel = model.mmPerPixel();
        model.chooseKind(o.kind);
        for (const SetOption& s : o.sets)
            applySet(model, s);
        settings.sealColour = o.colour;
        settings.frosting = o.frost;
        settings.block = o.block;
        settings.viewSize = viewSizeForZoom(o.zoom);
    }
    Q_ASSERT(passes == 1 && result);
    const QImage& processed = result->preview;

    if (!o.traceFile.isEmpty() && !writeFile(o.traceFile, traceToJson(result->trace)))
        return 1;
    if (!o.canvasFile.isEmpty() && !writePng(o.canvasFile, renderer.canvas()))
        return 1;
    if (!o.previewFile.isEmpty() && !writePng(o.previewFile, processed))
        return 1;
    if (!o.outputFile.isEmpty() && !exportSeal(o.outputFile, processed, *result, model.drawStyle(), 0))
        return 1;
    return 0;
}
