#pragma once

#include "model/failure.h"
#include "render/vectorseal.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

namespace veve {

/// A shape of a page around a seal, in page millimetres.
struct PageShape {
    QPainterPath path;
    QColor colour;
};

/// A page that carries a seal among shapes of its own: the seal's shapes are placed by a
/// transform from its work pixels to page millimetres (y downwards), cut at its drawing area
/// (the work canvas as always, widened to the whole seal when the seal is larger).
struct SealPage {
    QSizeF sizeMm;
    QTransform placement;
    std::vector<PageShape> under; ///< filled before the seal
    std::vector<PageShape> over;  ///< filled after it
};

/// The SVG document of a vector seal: width and height are the output rectangle in
/// millimetres, the view box its work pixels. Glyph outlines are defined once and placed with
/// <use>; the frosting is a luminance mask; the paper is never painted.
QByteArray svgDocument(const VectorSeal& seal);

/// A one-page PDF of the seal's size with the same shapes, glyphs as reused forms and the
/// frosting as a stencil mask (an image mask), which viewers draw crisp.
QByteArray pdfDocument(const VectorSeal& seal);

/// The same documents for a page around the seal.
QByteArray svgDocument(const VectorSeal& seal, const SealPage& page);
QByteArray pdfDocument(const VectorSeal& seal, const SealPage& page);

/// A number for a vector document: at most the given decimals, no trailing zeros, no "-0".
QByteArray decimal(qreal v, int decimals);

/// Writes the SVG document or a PDF page of the seal's size. The file is replaced only when
/// it is written whole.
Expected<void> writeSvg(const VectorSeal& seal, const QString& path);
Expected<void> writeVectorPdf(const VectorSeal& seal, const QString& path);

/// Told the rows drawn and the rows in all after each band; answers false to stop.
using BandProgress = std::function<bool(int done, int total)>;
/// The pixels of a band renderAtDpi draws between two reports.
inline constexpr int BandPixels = 8 << 20;

/// The seal at a resolution in dots per inch and its true size, drawn smooth from the
/// shapes: ARGB32 premultiplied on transparent paper, its resolution recorded. Each side is
/// the output rectangle in millimetres x dpi / 25.4, rounded. Null beyond MaxExportSide, and
/// when the progress asks to stop (it is drawn in bands then, and told after each).
QImage renderAtDpi(const VectorSeal& seal, double dpi, const BandProgress& progress = {});
/// The ink every shape of the seal is drawn in, when there is one: no pictures, one opaque
/// colour.
std::optional<QColor> singleInk(const VectorSeal& seal);
/// The same picture as renderAtDpi for a seal of a single ink, as that ink's coverage:
/// Format_Indexed8 whose index is the alpha, its colour table the ink at alpha 0 to 255
/// (what an indexed PNG with a transparency palette holds). Null for a seal of several inks
/// or pictures, and where renderAtDpi is null.
QImage renderCoverageAtDpi(const VectorSeal& seal, double dpi, const BandProgress& progress = {});
/// The picture size renderAtDpi gives.
QSize sizeAtDpi(const VectorSeal& seal, double dpi);

} // namespace veve
