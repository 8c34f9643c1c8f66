#include "pipeline/pipelineoptions.h"

#include "formats/exporter.h"

namespace veve {

namespace {

// The options that make no sense once per row, or that write one file for the whole run.
Expected<void> checkBatch(const RenderOptions& o)
{
    if (o.batchFile.isEmpty() != o.outDir.isEmpty())
        return UsageError{QStringLiteral("--batch and --out-dir go together")};
    if (o.batchFile.isEmpty()) {
        if (o.jobs != 0 || o.resume || o.quiet)
            return UsageError{QStringLiteral("--jobs, --resume and --quiet need --batch")};
        return {};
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
    return {};
}

// A document stamped: -o names the PDF written, and the picture options have no place.
Expected<void> checkStamp(const RenderOptions& o)
{
    const bool stamps = !o.stampFile.isEmpty();
    if (!stamps && o.batchFile.isEmpty()) {
        if (o.stampOptionGiven)
            return UsageError{QStringLiteral("--pages, --at, --straddle..., --opacity, --blend, "
                                             "--flatten and --force need --stamp")};
        return {};
    }
    if (!stamps)
        return {}; // a stamp column may ask for them
    const std::optional<ExportType> type = exportTypeFor(o.outputFile);
    const bool pdf = o.batchFile.isEmpty() ? type == ExportType::Pdf
                                           : !o.outputFile.isEmpty() && type == ExportType::Pdf;
    if (!pdf)
        return UsageError{QStringLiteral("--stamp needs -o OUT.pdf, the document it writes")};
    if (o.labels || o.strips > 0 || o.exportDpi != 0)
        return UsageError{QStringLiteral("--stamp takes none of --labels, --strips, --export-dpi")};
    if (o.impression && o.stamp.flattenDpi == 0)
        return UsageError{QStringLiteral("--impression on a stamp needs --flatten DPI")};
    return {};
}

// The proof is a vector page: it needs -o naming one, and nothing that varies a picture.
Expected<void> checkEngrave(const RenderOptions& o)
{
    if (!o.engrave)
        return {};
    const std::optional<ExportType> type = exportTypeFor(o.outputFile);
    if (!type || !isVectorType(*type))
        return UsageError{QStringLiteral("--engrave needs -o FILE.svg or -o FILE.pdf")};
    if (!o.stampFile.isEmpty() || o.labels || o.impression || o.strips > 0 || o.exportDpi != 0)
        return UsageError{QStringLiteral("--engrave takes none of --stamp, --labels, "
                                         "--impression, --strips, --export-dpi")};
    return {};
}

} // namespace

Expected<void> checkPipelineOptions(const RenderOptions& o)
{
    // Both give the whole design at the same step: one would silently undo the other.
    if (!o.designFile.isEmpty() && o.loadId)
        return UsageError{QStringLiteral("--design and --load both give the design; use one")};
    if (Expected<void> batch = checkBatch(o); !batch)
        return batch;
    if (Expected<void> engrave = checkEngrave(o); !engrave)
        return engrave;
    if (Expected<void> stamp = checkStamp(o); !stamp)
        return stamp;
    if (!o.stampFile.isEmpty())
        return {};
    if (!o.labels && !o.impression && o.strips == 0)
        return {};
    // They work on the zoom's picture, the one the effects are laid on.
    const std::optional<ExportType> type = exportTypeFor(o.outputFile);
    const bool picture =
        o.batchFile.isEmpty() ? type && !isVectorType(*type) : !type || !isVectorType(*type);
    if (!picture || o.exportDpi != 0)
        return UsageError{QStringLiteral("--labels, --impression and --strips need -o with a "
                                         ".bmp, .jpg, .jpeg, .gif or .png picture of the zoom, "
                                         "without --export-dpi")};
    return {};
}

QString labelsPath(const QString& picture)
{
    const qsizetype dot = picture.lastIndexOf(u'.');
    const qsizetype slash = picture.lastIndexOf(u'/');
    const QString stem = dot > slash + 1 ? picture.left(dot) : picture;
    return stem + QStringLiteral(".json");
}

} // namespace veve
