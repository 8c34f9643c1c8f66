#include "render/inksurface.h"

#include <QPainter>

#include <algorithm>

namespace veve::inkshape {

QRectF centreLineBox(const IntRect& b)
{
    const qreal w = std::max(b.width() - 1, 0);
    const qreal h = std::max(b.height() - 1, 0);
    return QRectF(b.left + 0.5, b.top + 0.5, w, h);
}

QImage opaque(const QImage& picture)
{
    if (picture.format() == QImage::Format_RGB32 && picture.devicePixelRatio() == 1)
        return picture;
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter flatten(&out);
    flatten.drawImage(0, 0, picture);
    return out;
}

QPen strokePen(int width, QColor colour)
{
    return QPen(colour, std::max(width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace veve::inkshape
