#include "render/outerframe.h"

#include "model/sealkind.h"

namespace veve {

namespace {

void strokeClosed(InkSurface& canvas, std::initializer_list<QPoint> corners, int width, QColor ink)
{
    // Separate strokes from corner to corner; their round ends merge into rounded corners.
    const QPoint* prev = nullptr;
    for (const QPoint& c : corners) {
        if (prev)
            canvas.strokeLine(*prev, c, width, ink);
        prev = &c;
    }
}

} // namespace

std::optional<OutlineTrace> drawOuterFrame(InkSurface& canvas, const FrameGeometry& g,
                                           long double lineWidthPx, int drawStyle, QColor ink)
{
    if (!(lineWidthPx > 0))
        return std::nullopt;
    const IntRect box{g.left, g.top, g.right(), g.bottom()};
    const int c = CanvasCentre;
    const int w = g.border;
    switch (static_cast<SealKind>(drawStyle)) {
    case SealKind::Round:
    case SealKind::Oval:
        canvas.strokeEllipse(box, w, ink);
        return OutlineTrace{QStringLiteral("ellipse"), w};
    case SealKind::Square:
    case SealKind::Flat:
        canvas.strokeRect(box, w, ink);
        return OutlineTrace{QStringLiteral("rectangle"), w};
    case SealKind::Diamond:
        // Corners on the canvas centre lines, not on the box's own rounded centre.
        strokeClosed(canvas, {{c, g.top}, {g.left, c}, {c, g.bottom()}, {g.right(), c}, {c, g.top}},
                     w, ink);
        return OutlineTrace{QStringLiteral("diamond"), w};
    case SealKind::Triangle:
        strokeClosed(canvas,
                     {{g.left, g.top}, {g.right(), g.top}, {c, g.bottom()}, {g.left, g.top}}, w,
                     ink);
        return OutlineTrace{QStringLiteral("triangle"), w};
    }
    return std::nullopt;
}

} // namespace veve
