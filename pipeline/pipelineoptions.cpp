#include "pipeline/pipelineoptions.h"

#include "formats/exporter.h"
#include "formats/picturestrips.h"

namespace veve {

namespace {

std::optional<UsageError> wholeIn(const QString& opt, const QString& v, int lo, int hi, int* into)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok || n < lo || n > hi)
        return UsageError{QStringLiteral("%1 needs a whole number from %2 to %3, got \"%4\"")
                              .arg(opt)
                              .arg(lo)
                              .arg(hi)
                              .arg(v)};
    *into = n;
    return std::nullopt;
}

// The options that make no sense once per row, or that write one file for the whole run.
std::optional<UsageError> checkBatch(const RenderOptions& o)
{
    if (o.batchFile.isEmpty() != o.outDir.isEmpty())
        return UsageError{QStringLiteral("--batch and --out-dir go together")};
    if (o.batchFile.isEmpty()) {
        if (o.jobs != 0 || o.resume || o.quiet)
            return UsageError{QStringLiteral("--jobs, --resume and --quiet need --batch")};
        return std::nullopt;
    }
    if (!o.libraryFile.isEmpty() || !o.canvasFile.isEmpty() || !o.previewFile.isEmpty() ||
        !o.printPdfFile.isEmpty() || !o.saveDesignFile.isEmpty())
        return UsageError{QStringLiteral("--batch takes none of --library, --load, --save, --list, "
                                         "--canvas, --preview, --print-pdf, --save-design")};
    if (!o.traceFile.isEmpty() &&
        (!o.traceFile.endsWith(QLatin1String(".json")) || o.traceFile.contains(u'/')))
        return UsageError{QStringLiteral("in a batch --trace takes the end of each row's trace "
                                         "name, such as .trace.json, got \"%1\"")
                              .arg(o.traceFile)};
    if (o.labels && o.traceFile == QLatin1String(".json"))
        return UsageError{QStringLiteral("--trace .json would take the labels' names")};
    return std::nullopt;
}

} // namespace

std::map<QString, OptionHandler> pipelineHandlers(RenderOptions& o)
{
    const auto path = [](QString* into) {
        return [into](const QString& v) -> std::optional<UsageError> {
            *into = v;
            return std::nullopt;
        };
    };
    return {
        {"--batch", path(&o.batchFile)},
        {"--out-dir", path(&o.outDir)},
        {"--jobs", [&o](const QString& v) { return wholeIn("--jobs", v, 1, MaxJobs, &o.jobs); }},
        {"--strips",
         [&o](const QString& v) {
             return wholeIn("--strips", v, MinStrips, MaxStrips, &o.strips);
         }},
        {"--impression",
         [&o](const QString& v) -> std::optional<UsageError> {
             bool ok = false;
             const qulonglong seed = v.trimmed().toULongLong(&ok);
             if (!ok)
                 return UsageError{
                     QStringLiteral("--impression needs a whole number 0 or more, got \"%1\"")
                         .arg(v)};
             o.impression = seed;
             return std::nullopt;
         }},
    };
}

std::map<QString, bool*> pipelineSwitches(RenderOptions& o)
{
    return {{"--resume", &o.resume}, {"--quiet", &o.quiet}, {"--labels", &o.labels}};
}

std::optional<UsageError> checkPipelineOptions(const RenderOptions& o)
{
    if (auto error = checkBatch(o))
        return error;
    if (!o.labels && !o.impression && o.strips == 0)
        return std::nullopt;
    // They work on the zoom's picture, the one the effects are laid on.
    const std::optional<ExportType> type = exportTypeFor(o.outputFile);
    const bool picture =
        o.batchFile.isEmpty() ? type && !isVectorType(*type) : !type || !isVectorType(*type);
    if (!picture || o.exportDpi != 0)
        return UsageError{QStringLiteral("--labels, --impression and --strips need -o with a "
                                         ".bmp, .jpg, .jpeg, .gif or .png picture of the zoom, "
                                         "without --export-dpi")};
    return std::nullopt;
}

QString labelsPath(const QString& picture)
{
    const qsizetype dot = picture.lastIndexOf(u'.');
    const qsizetype slash = picture.lastIndexOf(u'/');
    const QString stem = dot > slash + 1 ? picture.left(dot) : picture;
    return stem + QStringLiteral(".json");
}

} // namespace veve
