#pragma once

// The size of a seal's rim as a reader drew it, measured by coverage: a pixel that the edge
// crosses counts by the part of it that is paper, so the measure is not rounded to the
// reader's pixels.

#include <QImage>

#include <cmath>
#include <functional>

/// How much of a pixel is ink: red or black ink on white paper, or on nothing.
inline double inkCoverage(QRgb p)
{
    return qAlpha(p) / 255.0 * (1 - qGreen(p) / 255.0);
}

/// The spans of a line of n pixels that the rim crosses twice (through a ring's centre, say):
/// outer from the first solid ink at each end, by the paper before it; inner the paper
/// between, when nothing but the rim lies on the line. In pixels; outer is NaN when the line
/// meets no solid ink.
struct RimSpans {
    double outer = std::nan("");
    double inner = std::nan("");
};

inline RimSpans rimSpans(int n, const std::function<QRgb(int)>& at)
{
    constexpr double Solid = 0.99;
    double before = 0, after = 0, paper = 0;
    int first = 0;
    while (first < n && inkCoverage(at(first)) < Solid)
        before += 1 - inkCoverage(at(first++));
    int last = n - 1;
    while (last > first && inkCoverage(at(last)) < Solid)
        after += 1 - inkCoverage(at(last--));
    if (first >= n)
        return {};
    for (int i = first; i <= last; ++i)
        paper += 1 - inkCoverage(at(i));
    return {n - before - after, paper};
}

/// Along a row and along a column of a picture.
inline RimSpans rowSpans(const QImage& img, int y)
{
    return rimSpans(img.width(), [&](int x) { return img.pixel(x, y); });
}
inline RimSpans columnSpans(const QImage& img, int x)
{
    return rimSpans(img.height(), [&](int y) { return img.pixel(x, y); });
}
