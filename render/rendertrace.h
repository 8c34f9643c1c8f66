#pragma once

#include "model/enabling.h"
#include "model/sealdesign.h"
#include "render/framegeometry.h"

#include <QPoint>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace veve {

struct CentreBoxTrace {
    IntRect rect;
    int pen = 0;
    std::optional<IntRect> gap;
    /// The same before rounding, for the vector outputs: the outline the line is centred on,
    /// its width, and the gap.
    QRectF exactRect;
    qreal exactPen = 0;
    std::optional<QRectF> exactGap;
    bool operator==(const CentreBoxTrace&) const = default;
};

struct OutlineTrace {
    QString shape; ///< "ellipse", "rectangle", "diamond" or "triangle"
    int pen = 0;   ///< BorderWidth; 0 is still drawn one pixel wide
    bool operator==(const OutlineTrace&) const = default;
};

/// One call of the text primitive, with the values as passed.
struct Glyph {
    int text = 0;      ///< 1, 2 or 3
    QString character; ///< empty in the second cell of a character beyond U+FFFF
    QString face;
    int angle = 0;
    int x = 0;
    int y = 0;
    int height = 0;
    int width = 0;
    int weight = 0;
    bool operator==(const Glyph&) const = default;
};

/// What one render pass decided, member by member as the headless renderer prints it.
struct RenderTrace {
    double mmPerPixel = 0;
    int drawStyle = 0;
    SealDesign params;
    std::array<GovernedControl, GovernedControlCount> enabled{};
    FrameGeometry frame;
    IntRect outputRect;
    std::optional<CentreBoxTrace> centreBox;
    std::optional<OutlineTrace> outline;
    std::optional<std::array<QPoint, 10>> star;
    std::optional<IntRect> figure;
    std::vector<Glyph> glyphs;
    std::vector<QPoint> frosting;
    int viewSize = 0;
    QString outputSize;
};

} // namespace veve
