#pragma once

#include <QString>

namespace veve {

/// The text without its leading and trailing blanks and control characters (every code at or
/// below U+0020); characters inside it stay. Preset values and seal texts are trimmed so.
QString trimBlanks(const QString& s);

} // namespace veve
