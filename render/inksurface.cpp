#include "render/inksurface.h"

#include <algorithm>

namespace veve::inkshape {

QRectF centreLineBox(const IntRect& b)
{
    const qreal w = std::max(b.width() - 1, 0);
    const qreal h = std::max(b.height() - 1, 0);
    return QRectF(b.left + 0.5, b.top + 0.5, w, h);
}

QPen strokePen(int width, QColor colour)
{
    return QPen(colour, std::max(width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace veve::inkshape
