#pragma once

#include "model/failure.h"

#include <QByteArray>
#include <QString>

namespace veve {

/// Whether "-" names standard input.
enum class StandardInput { AsDash, NotRead };

/// Reads a file from outside whole: it must be a regular file (a device, a pipe or a FIFO has
/// no size to trust and may never end), or standard input given as "-" where that is allowed.
/// At most maxBytes are read whatever the file reports; more is refused.
Expected<QByteArray> readInputFile(const QString& path, qint64 maxBytes,
                                   StandardInput standardInput = StandardInput::NotRead);

} // namespace veve
