#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <optional>
#include <vector>

namespace veve {

/// A picture with few colours as palette indices, exactly: a seal without smoothing effects
/// has its ink and its paper and nothing else, so it needs no colour reduction.
struct ExactPalette {
    std::vector<QRgb> colours;         ///< opaque colours, in order of first appearance
    std::vector<std::uint8_t> indices; ///< one per pixel, row after row
    int transparentIndex = -1;         ///< the entry of the transparent colour, -1 if unused
};

/// The picture's colours when there are at most maxColours of them (up to 256), the pixels of
/// the transparent colour sharing one entry; none when there are more, or when the picture
/// has an alpha channel of its own.
std::optional<ExactPalette> exactPalette(const QImage& picture, QRgb transparent,
                                         int maxColours = 256);

/// The same palette as a picture for Qt's writers, made straight from the source: one bit
/// per pixel for two colours, else eight, the transparent entry transparent black; the
/// resolution is the source's. None where exactPalette gives none.
std::optional<QImage> palettePicture(const QImage& picture, QRgb transparent);

} // namespace veve
