/*
 * Builds an engraver's proof page in millimetres around a seal's vector shapes. proofLayout places
 * the seal at the margin, puts a 10 mm scale bar beyond its right crop marks level with its bottom
 * edge, and sizes the page to hold the bar and a size label underneath. engravingProof recolours a
 * copy of the seal, mirrors it into its box through the page placement, and adds the crop marks,
 * bar and text as outlines. writeEngravingProof hands the work to ExportJob::ofProof.
 */
#include "formats/engravingproof.h"

#include "formats/exportjob.h"

#include "model/sealkind.h"
#include "session/sealsession.h"

#include <QCoreApplication>
#include <QFont>

namespace veve {

namespace {

constexpr qreal Margin = 12; // page edge to the seal
constexpr qreal MarkGap = 2; // the seal's box to its crop marks
constexpr qreal MarkLength = 5;
constexpr qreal Hairline = 0.15; // crop marks and the bar's ticks
constexpr qreal BarGap = 8;      // the seal to the scale bar
constexpr qreal BarLength = 10;
constexpr qreal BarThickness = 0.8;
constexpr qreal TickHeight = 3;
constexpr qreal LabelHeight = 3; // cap height of the printed size
// Nine millimetres below the seal: past the crop marks, which reach seven millimetres out.
constexpr qreal LabelGap = MarkGap + MarkLength + 2;

QPainterPath box(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath p;
    p.addRect(QRectF(x, y, w, h));
    return p;
}

// Two strokes at each corner of the box, leaving a gap so that they are outside the cut.
QPainterPath cropMarks(const QRectF& r)
{
    QPainterPath marks;
    for (const QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        // The signs point each mark outwards: -1 at left and top corners, +1 at right and bottom
        // ones.
        const qreal sx = c.x() == r.left() ? -1 : 1;
        const qreal sy = c.y() == r.top() ? -1 : 1;
        const qreal inner = MarkGap;
        const qreal outer = MarkGap + MarkLength;
        // Each mark is a rectangle one hairline thick, running from 2 to 7 mm away from the
        // corner; normalized() repairs the negative extents that come from the left and top
        // corners.
        marks.addRect(QRectF(QPointF(c.x() + sx * inner, c.y() - Hairline / 2),
                             QPointF(c.x() + sx * outer, c.y() + Hairline / 2))
                          .normalized());
        marks.addRect(QRectF(QPointF(c.x() - Hairline / 2, c.y() + sy * inner),
                             QPointF(c.x() + Hairline / 2, c.y() + sy * outer))
                          .normalized());
    }
    return marks;
}

QPainterPath scaleBar(const QRectF& bar)
{
    QPainterPath p = box(bar.left(), bar.top(), bar.width(), bar.height());
    const qreal tickTop = bar.center().y() - TickHeight / 2;
    // Ticks 0.3 mm wide stand at both ends of the bar, centred on it vertically; winding fill
    // keeps their overlap with the bar filled instead of cancelling it.
    p.addPath(box(bar.left(), tickTop, Hairline * 2, TickHeight));
    p.addPath(box(bar.right() - Hairline * 2, tickTop, Hairline * 2, TickHeight));
    p.setFillRule(Qt::WindingFill);
    return p;
}

// A line of text as outlines, centred on x, its baseline on y, capitals `height` tall: a
// proof must look the same wherever it is opened, with or without the face.
QPainterPath label(const QString& text, qreal x, qreal baseline, qreal height)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // The text is laid out at 100 px, then scaled so that the measured cap height of "H" equals
    // `height`; if "H" measured 70 units and height is 3, the scale would be 3/70. With no outline
    // for "H", the label is left empty.
    font.setPixelSize(100);
    QPainterPath raw;
    raw.addText(0, 0, font, text);
    QPainterPath capital;
    capital.addText(0, 0, font, QStringLiteral("H"));
    const qreal capHeight = -capital.boundingRect().top();
    if (capHeight <= 0)
        return {};
    const qreal s = height / capHeight;
    const QRectF b = raw.boundingRect();
    QTransform t;
    // Shifts by the scaled centre of the text's bounding box, so the text is centred on x, and
    // puts its baseline at the given y.
    t.translate(x - b.center().x() * s, baseline);
    t.scale(s, s);
    QPainterPath out = t.map(raw);
    out.setFillRule(Qt::WindingFill);
    return out;
}

} // namespace

QString outerSizeText(const SealDesign& design, int drawStyle)
{
    const double w = design.number(Param::PLAN_W);
    const double h = design.number(Param::PLAN_H);
    // A round seal uses only its width, for example "Ø42.0 mm"; any other style gives "width ×
    // height" to one decimal.
    if (drawStyle == static_cast<int>(SealKind::Round))
        return QStringLiteral("Ø%1 mm").arg(w, 0, 'f', 1);
    return QStringLiteral("%1 × %2 mm").arg(w, 0, 'f', 1).arg(h, 0, 'f', 1);
}

ProofLayout proofLayout(QSizeF sealMm, const QString& sizeText)
{
    ProofLayout l;
    l.seal = QRectF(QPointF(Margin, Margin), sealMm);
    // For a 40 × 30 mm seal: seal box (12, 12, 40, 30); bar from x = 52+2+5+8 = 67 to 77 at y
    // 41.6; page 77+12 = 89 mm wide and 42+9+3+12 = 66 mm tall.
    l.scaleBar = QRectF(l.seal.right() + MarkGap + MarkLength + BarGap,
                        l.seal.bottom() - BarThickness / 2, BarLength, BarThickness);
    l.sizeText = sizeText;
    l.page = QSizeF(l.scaleBar.right() + Margin, l.seal.bottom() + LabelGap + LabelHeight + Margin);
    return l;
}

EngravingProof engravingProof(const VectorSeal& seal, const QString& sizeText, bool negative)
{
    const QColor ink = negative ? Qt::white : Qt::black;
    const QColor paper = negative ? Qt::black : Qt::white;
    EngravingProof proof{seal, {}, proofLayout(seal.sizeMm(), sizeText)};
    proof.seal.recolour(ink, paper);
    const ProofLayout& l = proof.layout;
    const IntRect r = seal.outputRect();
    const qreal k = seal.mmPerWorkPixel();
    SealPage& page = proof.page;
    page.sizeMm = l.page;
    // Mirrored left to right within its own box.
    page.placement = QTransform(-k, 0, 0, k, l.seal.left() + r.right * k, l.seal.top() - r.top * k);
    // On a negative, a black box fills the seal's box beneath the white ink.
    if (negative)
        page.under.push_back(
            {box(l.seal.x(), l.seal.y(), l.seal.width(), l.seal.height()), Qt::black});
    // Everything added on top lies outside the seal's box, on the page's paper, so it stays black
    // on a negative too.
    const QColor black(Qt::black);
    page.over.push_back({cropMarks(l.seal), black});
    page.over.push_back({scaleBar(l.scaleBar), black});
    // The "10 mm" label is centred under the bar, below its ticks, at four fifths of the size
    // text's height.
    page.over.push_back(
        {label(QStringLiteral("10 mm"), l.scaleBar.center().x(),
               l.scaleBar.bottom() + TickHeight / 2 + 1 + LabelHeight, LabelHeight * 0.8),
         black});
    page.over.push_back({label(l.sizeText, l.seal.center().x(),
                               l.seal.bottom() + LabelGap + LabelHeight, LabelHeight),
                         black});
    return proof;
}

Expected<void> writeEngravingProof(const SealSession& session, const QString& path, ExportType type,
                                   bool negative)
{
    // Only the export's error is kept; the outcome of a successful run is dropped.
    const Expected<ExportOutcome> done = ExportJob::ofProof(session, type, negative).run(path);
    if (!done)
        return fail(done.error());
    return {};
}

} // namespace veve
