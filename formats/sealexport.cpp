#include "formats/sealexport.h"

#include "formats/vectorexport.h"
#include "session/sealsession.h"

#include <QCoreApplication>
#include <QPainter>

namespace veve {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::SealExport)
};

const QRgb Paper = qRgb(255, 255, 255);

QImage onPaper(const QImage& seal)
{
    QImage out(seal.size(), QImage::Format_RGB32);
    out.fill(Paper);
    out.setDotsPerMeterX(seal.dotsPerMeterX());
    out.setDotsPerMeterY(seal.dotsPerMeterY());
    QPainter p(&out);
    p.drawImage(0, 0, seal);
    return out;
}

Expected<void> writeAtDpi(const VectorSeal& seal, const QString& path, ExportType type, int dpi)
{
    const QImage smooth = renderAtDpi(seal, dpi);
    if (smooth.isNull()) {
        const QSize size = sizeAtDpi(seal, dpi);
        return cannotWrite(path, Text::tr("at %1 dpi the picture would be %2 x %3 pixels; at "
                                          "most %4 pixels a side are written.")
                                     .arg(dpi)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(MaxExportSide));
    }
    // PNG keeps the smooth edges' own transparency; the others lie on white paper, which GIF
    // makes transparent.
    return writeExport(type == ExportType::Png ? smooth : onPaper(smooth), Paper, path, type);
}

} // namespace

Expected<void> outputSizeFits(const SealSession& session)
{
    const QSize size = session.outputBitmapSize(OutputSizeRule::Export);
    if (size.width() <= MaxExportSide && size.height() <= MaxExportSide)
        return {};
    return fail(
        Text::tr("The picture would be %1 x %2 pixels; at most %3 pixels a side are written. "
                 "Lower the zoom or the seal's size.")
            .arg(size.width())
            .arg(size.height())
            .arg(MaxExportSide));
}

Expected<void> exportSeal(const SealSession& session, const QString& path, ExportType type, int dpi)
{
    switch (type) {
    case ExportType::Svg:
        return writeSvg(session.vectorSeal(), path);
    case ExportType::Pdf:
        return writeVectorPdf(session.vectorSeal(), path);
    default:
        break;
    }
    if (dpi > 0)
        return writeAtDpi(session.vectorSeal(), path, type, dpi);
    if (const Expected<void> fits = outputSizeFits(session); !fits)
        return cannotWrite(path, fits.error().message);
    return writeExport(session.outputBitmap(OutputSizeRule::Export), session.backgroundColour(),
                       path, type);
}

} // namespace veve
