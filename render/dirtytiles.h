#pragma once

#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

namespace veve {

/// Which parts of the work canvas drawing has touched, in tiles of 32 x 16 pixels: one
/// 91-bit mask per band of 16 rows. A ring or a star marks only the tiles it crosses, so
/// clearing and reducing skip the empty middle of a seal's bounding box.
class DirtyTiles {
public:
    static constexpr int TileWidth = 32;
    static constexpr int TileHeight = 16;

    /// Marks every tile the rectangle (cut at the canvas) touches.
    void mark(const QRect& r);
    /// Marks the tiles of pixels x1..x2 (inclusive) in row y.
    void markRow(int y, int x1, int x2);
    void reset();
    bool isEmpty() const { return bounds_.isEmpty(); }
    /// The union of the marked rectangles (not rounded to tiles).
    QRect bounds() const { return bounds_; }

    /// The touched tiles of rows y0 <= y < y1 as pixel columns [first, second), left to
    /// right, cut at the canvas.
    std::vector<std::pair<int, int>> columns(int y0, int y1) const;
    /// Every touched area as rectangles, one per run of tiles in a band.
    std::vector<QRect> rects() const;

    /// One bit per column of tiles.
    using Mask = std::array<std::uint64_t, 2>;

private:
    static constexpr int Bands = (2910 + TileHeight - 1) / TileHeight;
    std::array<Mask, Bands> bands_{};
    QRect bounds_;
};

} // namespace veve
