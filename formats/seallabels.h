#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>

namespace veve {

class SealSession;
class TextEngine;

/// The labels of an exported picture for recognition data, as UTF-8 JSON: the seal's kind,
/// the picture's size, the ink colour, each text with its string and, per character, the
/// box of its ink (four corners in picture pixels in the glyph's own order: top-left,
/// top-right, bottom-right, bottom-left) and the turn of its top edge; the star's or
/// figure's box. `offset` is the shift applied to the picture after its cut; `text` measures
/// the glyphs with the faces the pass drew.
QByteArray sealLabelsJson(const SealSession& session, QSize picture, QPoint offset,
                          TextEngine& text);

} // namespace veve
