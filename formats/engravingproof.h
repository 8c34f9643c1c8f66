#pragma once

#include "formats/exporter.h"
#include "formats/vectorexport.h"
#include "model/sealdesign.h"

#include <QRectF>
#include <QString>

namespace veve {

class SealSession;

/// Where the engraving proof puts things, in page millimetres (y downwards).
struct ProofLayout {
    QSizeF page;
    QRectF seal;      ///< the seal's outer box, which the crop marks frame
    QRectF scaleBar;  ///< ten millimetres long
    QString sizeText; ///< "Ø42.0 mm" or "40.0 × 30.0 mm", printed under the seal
};

/// The proof's layout around the seal's output rectangle (in millimetres), and the size
/// printed under it.
ProofLayout proofLayout(QSizeF sealMm, const QString& sizeText);

/// The seal's outer size as the design gives it: "Ø42.0 mm" for a round seal, else
/// "40.0 × 30.0 mm".
QString outerSizeText(const SealDesign& design, int drawStyle);

/// The page that an engraver works from: the seal in black, mirrored as the rubber or the
/// laser sees it, or as a negative (a black field, the seal in white), at its true size, with
/// crop marks, a 10 mm scale bar and the outer size. The seal's own shapes are placed on it,
/// so the proof and the vector export are one geometry.
struct EngravingProof {
    VectorSeal seal; ///< recoloured
    SealPage page;
    ProofLayout layout;
};
EngravingProof engravingProof(const VectorSeal& seal, const QString& sizeText, bool negative);

/// Writes the proof of the session's seal as SVG or PDF; other types are refused.
Expected<void> writeEngravingProof(const SealSession& session, const QString& path, ExportType type,
                                   bool negative);

} // namespace veve
