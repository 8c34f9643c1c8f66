#pragma once

#include "render/workcanvas.h"

#include <QImage>

#include <array>
#include <vector>

namespace veve {

/// Shrinks the work canvas to a viewSize x viewSize preview. Each preview pixel takes the
/// bitwise AND of the work pixels that fall on it (columns floor(j x 2910 / V) up to the next
/// block's start, rows likewise), so a line thinner than a preview pixel keeps its full
/// strength. At 2910 the copy is one to one.
///
/// Only the tiles the canvas has drawn on are computed; the rest is white, as a full
/// reduction would make it. Two preview buffers are reused in turn, so a pass neither
/// allocates nor clears a whole preview while the caller still shows the previous one.
class PreviewReducer {
public:
    QImage reduce(const WorkCanvas& canvas, int viewSize);

    /// Blocks first .. last of a preview row.
    struct Span {
        int row, first, last;
    };

private:
    struct Buffer {
        QImage image;
        std::vector<Span> inked; // preview pixels that may differ from white
    };
    std::array<Buffer, 2> buffers_;
    int next_ = 0;
};

/// One reduction into a fresh picture.
QImage reduceCanvas(const WorkCanvas& canvas, int viewSize);

} // namespace veve
