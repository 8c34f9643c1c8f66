#include "pipeline/sealwriter.h"

#include "formats/engravingproof.h"
#include "formats/picturestrips.h"
#include "formats/sealexport.h"
#include "formats/seallabels.h"
#include "pipeline/pipelineoptions.h"
#include "session/impression.h"
#include "session/sealsession.h"

#include <QPainter>

namespace veve {

namespace {

// The picture moved by the offset within its own size; what it uncovers is background.
QImage shifted(const QImage& picture, QPoint offset, QRgb background)
{
    if (offset.isNull())
        return picture;
    QImage out(picture.size(), picture.format());
    out.fill(background);
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(offset, picture);
    return out;
}

} // namespace

Expected<void> SealWriter::writePicture(const SealSession& session, const RenderOptions& o)
{
    if (o.outputFile.isEmpty())
        return {};
    if (o.engrave)
        return writeEngravingProof(session, o.outputFile, *exportTypeFor(o.outputFile),
                                   o.engraveNegative);
    // Without the pipeline's options the picture is exactly what the export writes.
    if (!o.labels && !o.impression && o.strips == 0)
        return exportSeal(session, o.outputFile, *exportTypeFor(o.outputFile), o.exportDpi);
    return writeVaried(session, o);
}

Expected<void> SealWriter::writeVaried(const SealSession& session, const RenderOptions& o)
{
    if (const Expected<void> fits = outputSizeFits(session); !fits)
        return cannotWrite(o.outputFile, fits.error().message);
    const ExportType type = *exportTypeFor(o.outputFile);
    const QRgb background = session.backgroundColour();
    QImage picture = session.outputBitmap(OutputSizeRule::Export);
    const QPoint offset =
        o.impression ? Impression::fromSeed(*o.impression).offsetFor(picture.size()) : QPoint();
    picture = shifted(picture, offset, background);
    Expected<void> written = o.strips > 0
                                 ? writeStrips(picture, background, o.outputFile, type, o.strips)
                                 : writeExport(picture, background, o.outputFile, type);
    if (!written || !o.labels)
        return written;
    return writeWholeFile(sealLabelsJson(session, picture.size(), offset, text(session)),
                          labelsPath(o.outputFile));
}

TextEngine& SealWriter::text(const SealSession& session)
{
    if (!text_)
        text_.emplace(session.model().faces());
    return *text_;
}

QStringList SealWriter::pictureFiles(const RenderOptions& o)
{
    QStringList files;
    if (o.outputFile.isEmpty())
        return files;
    if (o.strips > 0) {
        for (int i = 1; i <= o.strips; ++i)
            files << stripPath(o.outputFile, i);
    } else {
        files << o.outputFile;
    }
    if (o.labels)
        files << labelsPath(o.outputFile);
    return files;
}

} // namespace veve
