#pragma once

#include "model/failure.h"

#include <QByteArray>
#include <QString>

namespace veve {

/// Largest table read; a million rows of a few keys fit well within it.
inline constexpr qint64 MaxTableBytes = qint64(256) << 20;

/// Reads a batch's table: "-" is standard input, any other name must be a regular file (a
/// device, a pipe or a FIFO has no size to trust and may never end). At most MaxTableBytes
/// are read whatever the file reports; more is refused. The message for the user on failure.
Expected<QByteArray> readTableFile(const QString& path, qint64 maxBytes = MaxTableBytes);

} // namespace veve
