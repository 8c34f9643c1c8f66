#include "render/polygonpixels.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace veve {

namespace {

using Wide = long long;

// a / b rounded down; b > 0.
Wide floorDiv(Wide a, Wide b)
{
    const Wide q = a / b;
    return a % b != 0 && a < 0 ? q - 1 : q;
}

// a / b to the nearest integer, exact halves to the even one; b > 0. Rounding the whole
// quotient (not an offset from a corner) keeps halves going the same way from either end of
// an edge and makes rounding commute with mirroring about a whole column.
Wide roundDiv(Wide a, Wide b)
{
    const Wide q = floorDiv(a, b);
    const Wide twice = 2 * (a - q * b);
    return twice > b || (twice == b && q % 2 != 0) ? q + 1 : q;
}

// A point where an edge crosses a row: whole + rest / den, 0 <= rest < den.
struct Crossing {
    Wide whole;
    Wide rest;
    Wide den;
    bool operator<(const Crossing& o) const
    {
        return whole != o.whole ? whole < o.whole : rest * o.den < o.rest * den;
    }
};

class RunCollector {
public:
    explicit RunCollector(const QRect& clip) : clip_(clip) {}

    void add(Wide x1, Wide x2, Wide y)
    {
        x1 = std::max<Wide>(x1, clip_.left());
        x2 = std::min<Wide>(x2, clip_.right());
        if (x1 > x2 || y < clip_.top() || y > clip_.bottom())
            return;
        PixelRun* last = runs_.empty() ? nullptr : &runs_.back();
        if (last && last->y == y && x1 >= last->x1 && x1 <= last->x2 + 1) {
            last->x2 = std::max(last->x2, static_cast<int>(x2));
            return;
        }
        runs_.push_back({static_cast<int>(y), static_cast<int>(x1), static_cast<int>(x2)});
    }

    std::vector<PixelRun> take() { return std::move(runs_); }

private:
    QRect clip_;
    std::vector<PixelRun> runs_;
};

// The pixels nearest to the edge a-b: one in each column of a flat edge, one in each row of a
// steep one, both ends included, the same whichever way the edge runs.
void addEdge(QPoint a, QPoint b, const QRect& clip, RunCollector& runs)
{
    const Wide dx = std::abs(b.x() - a.x());
    const Wide dy = std::abs(b.y() - a.y());
    if (dx >= dy) {
        if (b.x() < a.x())
            std::swap(a, b);
        const Wide slope = b.y() - a.y();
        const Wide den = std::max<Wide>(dx, 1);
        for (Wide x = std::max(a.x(), clip.left()); x <= std::min(b.x(), clip.right()); ++x)
            runs.add(x, x, roundDiv(Wide(a.y()) * den + (x - a.x()) * slope, den));
    } else {
        if (b.y() < a.y())
            std::swap(a, b);
        const Wide slope = b.x() - a.x();
        for (Wide y = std::max(a.y(), clip.top()); y <= std::min(b.y(), clip.bottom()); ++y) {
            const Wide x = roundDiv(Wide(a.x()) * dy + (y - a.y()) * slope, dy);
            runs.add(x, x, y);
        }
    }
}

// The pixels of row y whose centres lie inside the polygon: between pairs of crossings, each
// edge counted from its upper end (included) to its lower end (excluded) so a corner that
// joins two edges counts once. Both ends of a span count: pixels on the outline are ink.
void addInterior(const QPolygon& p, Wide y, RunCollector& runs, std::vector<Crossing>& xs)
{
    xs.clear();
    for (qsizetype i = 0; i < p.size(); ++i) {
        QPoint a = p.at(i);
        QPoint b = p.at((i + 1) % p.size());
        if (a.y() > b.y())
            std::swap(a, b);
        if (y < a.y() || y >= b.y())
            continue;
        const Wide den = b.y() - a.y();
        const Wide num = Wide(a.x()) * den + (y - a.y()) * (b.x() - a.x());
        const Wide whole = floorDiv(num, den);
        xs.push_back({whole, num - whole * den, den});
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
        runs.add(xs[k].whole + (xs[k].rest > 0 ? 1 : 0), xs[k + 1].whole, y);
}

} // namespace

std::vector<PixelRun> polygonPixels(const QPolygon& corners, const QRect& clip)
{
    RunCollector runs(clip);
    if (corners.isEmpty())
        return runs.take();
    const QRect rows = corners.boundingRect().intersected(clip);
    std::vector<Crossing> xs;
    for (int y = rows.top(); y <= rows.bottom(); ++y)
        addInterior(corners, y, runs, xs);
    for (qsizetype i = 0; i < corners.size(); ++i)
        addEdge(corners.at(i), corners.at((i + 1) % corners.size()), clip, runs);
    return runs.take();
}

} // namespace veve
