#pragma once

#include "model/sealdesign.h"
#include "render/rendertrace.h"

#include <vector>

namespace veve {

/// Where and how each character of the three texts is drawn: one Glyph per call of the text
/// primitive, in drawing order, one per cell (UTF-16 unit); a character beyond U+FFFF fills
/// its first cell and leaves the second's string empty. Text 1 and text 3 run on a ring (a
/// circle on the round seal, an ellipse elsewhere) when their layout choice is 0, and flat
/// otherwise; text 2 is always flat. Every number is rounded exactly where the layout rules
/// round it.
std::vector<Glyph> layoutText1(const SealDesign& d, int drawStyle, double mmPerPixel);
std::vector<Glyph> layoutText2(const SealDesign& d, int drawStyle, double mmPerPixel);
std::vector<Glyph> layoutText3(const SealDesign& d, int drawStyle, double mmPerPixel);

} // namespace veve
