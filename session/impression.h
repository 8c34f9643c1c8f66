#pragma once

#include <QPoint>
#include <QSize>

#include <cstdint>

namespace veve {

/// One plausible stamp impression of a design, drawn from a seed: a small turn, uneven ink
/// (frosting of a chosen grain, a lighter ink, a touch of blur) and a slight offset. The same
/// seed gives the same impression on every machine: the numbers come from a 64-bit Mersenne
/// Twister through our own uniform mapping, never through a library distribution.
struct Impression {
    // The ranges, kept narrow so that every impression still looks like the design.
    static constexpr int MaxTurn = 5;     ///< degrees either way
    static constexpr int MinFrosting = 1; ///< repetitions
    static constexpr int MaxFrosting = 2;
    static constexpr int MaxBlock = 3;        ///< grain 1 to this
    static constexpr int MaxLightness = 60;   ///< added to each channel
    static constexpr double MaxBlur = 0.8;    ///< Gaussian sigma in pixels at 100 %
    static constexpr double MaxOffset = 0.01; ///< of the picture's side, either way

    int rotation = 0;
    int frosting = MinFrosting;
    int block = 1;
    int lightness = 0;
    double blur = 0;    ///< sigma at 100 % zoom
    double offsetX = 0; ///< fractions of the picture's width and height
    double offsetY = 0;
    std::uint32_t frostingRandom = 0; ///< where the frosting's generator starts
    std::uint32_t effectsRandom = 0;

    static Impression fromSeed(std::uint64_t seed);

    /// The blur's whole-pixel sigma at a preview size (it grows with the zoom).
    int blurAt(int viewSize) const;
    /// The shift in whole pixels for a picture of this size.
    QPoint offsetFor(QSize picture) const;

    bool operator==(const Impression&) const = default;
};

} // namespace veve
