/*
 * ExportJob holds an export's inputs as values taken by one of three factories, and run() sends
 * them down one path. A refusal found when the job was taken fails with that reason. A seal of a
 * vector type becomes SVG or PDF bytes written whole. A seal with a resolution is drawn and then
 * written as a picture. A plain bitmap goes straight to writeExport. run wraps the caller's
 * progress so that once it answers false, every later report and keepGoing check also answer
 * false.
 */
#include "formats/exportjob.h"

#include "formats/engravingproof.h"
#include "formats/sealexport.h"
#include "session/sealsession.h"

#include <QCoreApplication>
#include <QPainter>

namespace veve {

namespace {

// The texts keep the contexts they were translated in.
struct SealExportText {
    Q_DECLARE_TR_FUNCTIONS(veve::SealExport)
};
struct ProofText {
    Q_DECLARE_TR_FUNCTIONS(veve::EngravingProof)
};

const QRgb Paper = qRgb(255, 255, 255);

// Flattens the seal onto opaque white and keeps its resolution. Its see-through pixels become
// Paper, which writeAtDpi then passes as the transparent key.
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

} // namespace

// A vector type or a positive dpi keeps the shapes, and a vector type's dpi is forced to 0: PNG at
// 300 dpi gives dpi_ 300 and later writeAtDpi. At dpi 0, a size refusal is stored rather than
// returned, so run reports it together with the path.
ExportJob ExportJob::ofSeal(const SealSession& session, ExportType type, int dpi)
{
    ExportJob job;
    job.type_ = type;
    if (isVectorType(type) || dpi > 0) {
        job.dpi_ = isVectorType(type) ? 0 : dpi;
        job.seal_ = session.vectorSeal();
        return job;
    }
    if (const Expected<void> fits = outputSizeFits(session); !fits)
        job.refusal_ = fits.error().message;
    else
        job.bitmap_ = session.borrowedOutputBitmap(OutputSizeRule::Export);
    job.transparent_ = session.backgroundColour();
    return job;
}

ExportJob ExportJob::ofProof(const SealSession& session, ExportType type, bool negative)
{
    ExportJob job;
    job.type_ = type;
    if (!isVectorType(type)) {
        job.refusal_ = ProofText::tr("an engraving proof is written as SVG or PDF.");
        return job;
    }
    const DesignModel& model = session.model();
    EngravingProof proof = engravingProof(
        session.vectorSeal(), outerSizeText(model.design(), model.drawStyle()), negative);
    job.seal_ = std::move(proof.seal);
    job.page_ = std::move(proof.page);
    return job;
}

ExportJob ExportJob::ofPicture(const QImage& bitmap, QRgb transparent, ExportType type)
{
    ExportJob job;
    job.type_ = type;
    job.bitmap_ = bitmap;
    job.transparent_ = transparent;
    return job;
}

Expected<ExportOutcome> ExportJob::run(const QString& path, const Progress& progress) const
{
    bool stopped = false;
    int last = 0;
    // The flag stays set once set, and last remembers the share so that keepGoing asks the caller
    // again at the same percent.
    const Progress report = [&](int percent) {
        last = percent;
        stopped = stopped || (progress && !progress(percent));
        return !stopped;
    };
    const KeepGoing keepGoing = [&] { return report(last); };
    // Asked before anything is drawn or encoded.
    if (!report(0))
        return ExportOutcome::Cancelled;
    Expected<void> written;
    if (!refusal_.isEmpty())
        written = cannotWrite(path, refusal_);
    else if (seal_ && isVectorType(type_))
        written = writeDocument(path, report, keepGoing);
    else if (seal_)
        written = writeAtDpi(path, report, keepGoing);
    else
        written = writeExport(bitmap_, transparent_, path, type_, keepGoing);
    // Checked before the result: a writer stopped midway may return success (see writeDocument and
    // writeAtDpi) or a "cancelled" failure, and both end as Cancelled.
    if (stopped)
        return ExportOutcome::Cancelled;
    if (!written)
        return fail(std::move(written).error());
    report(100);
    return ExportOutcome::Written;
}

Expected<void> ExportJob::writeDocument(const QString& path, const Progress& report,
                                        const KeepGoing& keepGoing) const
{
    const bool svg = type_ == ExportType::Svg;
    const QByteArray bytes = page_
                                 ? (svg ? svgDocument(*seal_, *page_) : pdfDocument(*seal_, *page_))
                                 : (svg ? svgDocument(*seal_) : pdfDocument(*seal_));
    // An empty success on a stop; run turns it into Cancelled through its stopped flag.
    if (!report(60))
        return {};
    return writeWholeFile(bytes, path, keepGoing);
}

Expected<void> ExportJob::writeAtDpi(const QString& path, const Progress& report,
                                     const KeepGoing& keepGoing) const
{
    const BandProgress drawn = [&](int done, int total) {
        // Drawing fills 0 to 65 percent; qint64 keeps done*65 from overflowing, so band 3 of 6
        // reports 32.
        return report(int(qint64(done) * 65 / total));
    };
    // A PNG of one ink over transparent paper needs only the ink's coverage: drawn at a
    // quarter of the memory and written as an indexed PNG, exactly, in a fraction of the time.
    const QImage smooth = type_ == ExportType::Png && singleInk(*seal_)
                              ? renderCoverageAtDpi(*seal_, dpi_, drawn)
                              : renderAtDpi(*seal_, dpi_, drawn);
    if (!keepGoing())
        return {};
    // A null picture means it would exceed MaxExportSide. The size is computed again only for the
    // message.
    if (smooth.isNull()) {
        const QSize size = sizeAtDpi(*seal_, dpi_);
        return cannotWrite(path, SealExportText::tr("at %1 dpi the picture would be %2 x %3 "
                                                    "pixels; at most %4 pixels a side are "
                                                    "written.")
                                     .arg(dpi_)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(MaxExportSide));
    }
    // PNG keeps the smooth edges' own transparency; the others lie on white paper, which GIF
    // makes transparent.
    return writeExport(type_ == ExportType::Png ? smooth : onPaper(smooth), Paper, path, type_,
                       keepGoing);
}

} // namespace veve
