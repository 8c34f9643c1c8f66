#pragma once

#include "model/failure.h"

#include <QIODevice>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace veve {

/// The types an export writes: pictures, and the vector documents of the seal's true size.
enum class ExportType { Bmp, Jpg, Gif, Png, Svg, Pdf };

/// Asked before every write and before the file takes its name: false stops the writing, and
/// nothing stays behind (writeExport, saveFile and writeWholeFile then fail as "cancelled").
using KeepGoing = std::function<bool()>;

/// Whether the type is a vector document (written from the seal's shapes, not a picture).
inline bool isVectorType(ExportType t)
{
    return t == ExportType::Svg || t == ExportType::Pdf;
}

/// The type for a file name's extension (from the last dot, any case): .bmp, .jpg and .jpeg,
/// .gif, .png, .svg, .pdf; none for anything else.
std::optional<ExportType> exportTypeFor(const QString& fileName);

/// Loads Qt's picture format plugins now, which the first picture written would load: for a
/// program with nothing else to do while it waits.
void loadPictureWriters();

/// Writes the output bitmap of a picture type. BMP and JPG (quality 90, baseline, 24-bit) carry
/// plain pixels; GIF (a palette of at most 256 colours) and PNG make the pixels of the transparent
/// colour fully transparent. The file is replaced only when the whole picture is written, so a
/// failure leaves an older file as it was and no partial one.
Expected<void> writeExport(const QImage& bitmap, QRgb transparent, const QString& path,
                           ExportType type, const KeepGoing& keepGoing = {});

/// Largest side of a picture an export writes; larger ones are refused before they are made.
inline constexpr int MaxExportSide = 16384;

/// "Cannot write PATH: why", the failure of every output.
Unexpected cannotWrite(const QString& path, const QString& why);

/// Writes a file's content onto a device; fails with the reason alone (saveFile names the file).
using FileWriter = std::function<Expected<void>(QIODevice&)>;

/// Writes a file so that the target is replaced only when all of it is written: every step
/// (each write, the flush, the rename) is checked, and on failure the old file, or none, stays
/// under the name. The file is made new in the target's folder and renamed over the name; a
/// symbolic link or anything but a file at the name is refused and left alone, so a write
/// never lands outside the folder the path names. Fails with "Cannot write PATH: reason".
Expected<void> saveFile(const QString& path, const FileWriter& write,
                        const KeepGoing& keepGoing = {});

/// Writes bytes as a whole file: the target is replaced only when everything is written.
Expected<void> writeWholeFile(const QByteArray& bytes, const QString& path,
                              const KeepGoing& keepGoing = {});

} // namespace veve
