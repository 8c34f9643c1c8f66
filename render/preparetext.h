#pragma once

#include <QString>

namespace veve {

/// Half-width characters (U+0000 to U+0080) moved to the full-width block by adding 0xFEE0;
/// everything above U+0080 passes unchanged. The length stays the same.
QString toFullWidth(const QString& s);

/// A text as the layouts draw it: blanks and control characters trimmed from both ends,
/// widened to full width; n counts its UTF-16 units, one cell each.
struct PreparedText {
    QString s;
    int n = 0;

    /// What cell i (0 <= i < n) draws: its own UTF-16 unit, except that a character beyond
    /// U+FFFF (a surrogate pair, two cells) is drawn whole in its first cell and its second
    /// cell draws nothing. A surrogate without its partner stays in its cell alone.
    QString cell(int i) const;
};

PreparedText prepareText(const QString& text);

} // namespace veve
