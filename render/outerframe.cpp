#include "render/outerframe.h"

#include "model/sealkind.h"

namespace veve {

namespace {

struct Corner {
    QPoint pixel;
    QPointF exact;
};

void strokeClosed(InkSurface& canvas, std::initializer_list<Corner> corners, int width,
                  qreal exactWidth, QColor ink)
{
    // Separate strokes from corner to corner; their round ends merge into rounded corners.
    const Corner* prev = nullptr;
    for (const Corner& c : corners) {
        if (prev)
            canvas.strokeLine(prev->pixel, c.pixel, width, ink,
                              {QLineF(prev->exact, c.exact), exactWidth});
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
    const QRectF e = g.exactBox;
    const qreal ew = g.exactBorder;
    const ExactStroke exact{e, ew};
    switch (static_cast<SealKind>(drawStyle)) {
    case SealKind::Round:
    case SealKind::Oval:
        canvas.strokeEllipse(box, w, ink, exact);
        return OutlineTrace{QStringLiteral("ellipse"), w};
    case SealKind::Square:
    case SealKind::Flat:
        canvas.strokeRect(box, w, ink, exact);
        return OutlineTrace{QStringLiteral("rectangle"), w};
    case SealKind::Diamond:
        // Corners on the canvas centre lines, not on the box's own rounded centre.
        strokeClosed(canvas,
                     {{{c, g.top}, {c, e.top()}},
                      {{g.left, c}, {e.left(), c}},
                      {{c, g.bottom()}, {c, e.bottom()}},
                      {{g.right(), c}, {e.right(), c}},
                      {{c, g.top}, {c, e.top()}}},
                     w, ew, ink);
        return OutlineTrace{QStringLiteral("diamond"), w};
    case SealKind::Triangle:
        strokeClosed(canvas,
                     {{{g.left, g.top}, e.topLeft()},
                      {{g.right(), g.top}, e.topRight()},
                      {{c, g.bottom()}, {c, e.bottom()}},
                      {{g.left, g.top}, e.topLeft()}},
                     w, ew, ink);
        return OutlineTrace{QStringLiteral("triangle"), w};
    }
    return std::nullopt;
}

} // namespace veve
