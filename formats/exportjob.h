#pragma once

#include "formats/exporter.h"
#include "formats/vectorexport.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace veve {

class SealSession;

/// How an export ended: written whole, or stopped on request with nothing written.
enum class ExportOutcome { Written, Cancelled };

/// One export taken as values where the design lives (the seal's shapes or its picture, the
/// type, the resolution), so that it can be drawn, encoded and written on another thread while
/// the design goes on changing. Between its steps and bands it reports the share done and
/// stops when asked; a stopped export leaves no file, and an older one as it was.
class ExportJob {
public:
    /// Told the share done (0 to 100); answers false to stop.
    using Progress = std::function<bool(int percent)>;

    /// What the export command writes for the session: pictures at dpi 0 are the zoom's picture
    /// with its effects, at a resolution drawn smooth from the shapes at true size; SVG and PDF
    /// are the shapes at true size.
    static ExportJob ofSeal(const SealSession& session, ExportType type, int dpi);
    /// The engraving proof of the session's seal, SVG or PDF; other types are refused.
    static ExportJob ofProof(const SealSession& session, ExportType type, bool negative);
    /// A picture as it is.
    static ExportJob ofPicture(const QImage& bitmap, QRgb transparent, ExportType type);

    Expected<ExportOutcome> run(const QString& path, const Progress& progress = {}) const;

private:
    Expected<void> writeDocument(const QString& path, const Progress& report,
                                 const KeepGoing& keepGoing) const;
    Expected<void> writeAtDpi(const QString& path, const Progress& report,
                              const KeepGoing& keepGoing) const;

    ExportType type_ = ExportType::Png;
    int dpi_ = 0;
    std::optional<VectorSeal> seal_;
    std::optional<SealPage> page_; ///< the engraving proof's page around the seal
    QImage bitmap_;
    QRgb transparent_ = 0;
    QString refusal_; ///< why it cannot be written, found when it was taken
};

} // namespace veve
