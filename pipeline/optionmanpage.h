#pragma once

#include <QString>

namespace veve {

/// veve-render's manual page in roff (man(7)), written from the option table, so the installed
/// page never lists an option the program lacks or misses one it has.
QString optionManPage(const QString& version);

} // namespace veve
