#include "formats/stamppicture.h"

#include "formats/exporter.h"
#include "formats/vectorexport.h"
#include "render/random.h"
#include "session/effects.h"
#include "session/sealsession.h"

#include <QPainter>

#include <algorithm>

namespace veve {

namespace {

// The effects work on a picture on white paper; the ink's strength comes back from how far
// each pixel is from white, so that the picture lies on the page as ink, not as a white box.
QImage inkOf(const QImage& onWhite)
{
    QImage out(onWhite.size(), QImage::Format_ARGB32);
    out.setDotsPerMeterX(onWhite.dotsPerMeterX());
    out.setDotsPerMeterY(onWhite.dotsPerMeterY());
    for (int y = 0; y < onWhite.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < onWhite.width(); ++x) {
            const int r = qRed(in[x]), g = qGreen(in[x]), b = qBlue(in[x]);
            const int a = 255 - std::min({r, g, b});
            const auto ink = [a](int c) { return a == 0 ? 0 : 255 - (255 - c) * 255 / a; };
            line[x] = qRgba(ink(r), ink(g), ink(b), a);
        }
    }
    return out;
}

} // namespace

Expected<QImage> flatStampPicture(const SealSession& session, int dpi)
{
    const QImage smooth = renderAtDpi(session.vectorSeal(), dpi);
    if (smooth.isNull()) {
        const QSize size = sizeAtDpi(session.vectorSeal(), dpi);
        return fail(QStringLiteral("at %1 dpi the seal would be %2 x %3 pixels; at most %4 "
                                   "pixels a side are placed")
                        .arg(dpi)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(MaxExportSide));
    }
    if (session.effects().isNeutral())
        return smooth;
    if (Expected<void> loaded = loadEffects(); !loaded)
        return fail(std::move(loaded).error());
    QImage paper(smooth.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        p.drawImage(0, 0, smooth);
    }
    Random random;
    return inkOf(applyEffects(paper, session.effects(), random));
}

} // namespace veve
