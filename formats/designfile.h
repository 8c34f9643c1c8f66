#pragma once

#include "model/failure.h"
#include "model/designdocument.h"

#include <QByteArray>
#include <QString>

namespace veve {

/// The format name and the newest version this program reads and writes.
inline constexpr char DesignFormatName[] = "veve-design";
inline constexpr int DesignFormatVersion = 1;
/// Largest design file read at all.
inline constexpr qint64 MaxDesignFileBytes = qint64(64) * 1024 * 1024;

/// The document as the file's bytes: UTF-8 JSON, parameters by key in canonical order, the
/// figure as base64 PNG.
QByteArray designJson(const DesignDocument& document);

/// Reads a design file's bytes strictly: not JSON, another format, a newer version, a missing
/// key or a value of the wrong type is a message naming the file and the key. Values out of
/// range are clamped as the window's boxes clamp them, and a notice says so. `fileName`
/// names the file in messages.
Expected<DesignDocument> readDesignJson(const QByteArray& bytes, const QString& fileName);

/// Reads a design file from disk (at most MaxDesignFileBytes).
Expected<DesignDocument> readDesignFile(const QString& path);

/// Writes the document through a temporary file renamed into place.
Expected<void> writeDesignFile(const DesignDocument& document, const QString& path);

} // namespace veve
