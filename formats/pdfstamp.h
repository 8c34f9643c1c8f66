#pragma once

#include "decode/documentprotocol.h"
#include "formats/pagelist.h"
#include "model/failure.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace veve {

class VectorSeal;

/// The edge of the pages a seal straddles (骑缝章).
enum class StraddleEdge { Right, Left, Top, Bottom };

/// Where and how a seal goes onto a document's pages. Millimetres are on the page as shown:
/// from its top-left corner, after its /Rotate, inside its crop box.
struct StampPlan {
    PageList pages;                       ///< whole seals; `last` unless set
    std::optional<QPointF> atMm;          ///< none: 40 mm from the right, 50 from the bottom
    std::optional<StraddleEdge> straddle; ///< none: no seal across the edges
    PageList straddlePages = *PageList::parse(QStringLiteral("all"));
    std::optional<double> straddleAtMm; ///< along the edge; none: its middle
    double straddleInsetMm = 0;         ///< the slices moved inward from the edge
    int straddleMax = 20;               ///< pages a seal is cut into at most
    int opacityPercent = 100;           ///< 1 to 100
    bool multiply = true;               ///< ink that darkens, as printed; else normal
    int flattenDpi = 0;                 ///< 0: vectors; else a picture at this resolution
    bool force = false;                 ///< stamp a signed document all the same
};

/// The defaults of --at: the usual place above a signature line.
inline constexpr double DefaultAtFromRightMm = 40;
inline constexpr double DefaultAtFromBottomMm = 50;
inline constexpr int MinFlattenDpi = 72;
inline constexpr int MaxFlattenDpi = 1200;
inline constexpr int MaxStraddlePages = 1000;

/// The seal to stamp: its true-size PDF (the vector export's), its size, and for flattened
/// stamps its picture for a page (from 1): ARGB, at the plan's resolution and true size.
struct StampSeal {
    QByteArray pdf;
    QSizeF sizeMm;
    std::function<Expected<QImage>(int page)> picture;
};

/// The vector seal as stamping places it (no picture: give one for flattened stamps).
StampSeal stampSealOf(const VectorSeal& seal);

/// A stamped document, and what the user should hear about it (a straddle left out...).
struct StampedDocument {
    QByteArray bytes;
    QStringList notices;
};

/// The pages of a document (untrusted; read in the decoder): count, shown sizes, turns,
/// whether it is signed or encrypted. `file` names it in messages.
Expected<DocumentPages> documentPages(const QByteArray& document, const QString& file = {});

/// The document with the seal placed as planned. Usage failures: a page list naming a page
/// beyond the document or no page at all. Other failures: a document that is not a PDF, is
/// damaged beyond repair, encrypted with a password, or signed without `force` (key
/// "signed", so that a window can ask instead).
Expected<StampedDocument> stampDocument(const QByteArray& document, const StampSeal& seal,
                                        const StampPlan& plan, const QString& file = {});

/// Reads IN, stamps it and writes OUT with the atomic writer (OUT may be IN); nothing is
/// written on failure. Returns the notices.
Expected<QStringList> stampFile(const QString& in, const QString& out, const StampSeal& seal,
                                const StampPlan& plan);

/// The largest document read for stamping.
inline constexpr qint64 MaxDocumentBytes = qint64(1) << 30;

} // namespace veve
