#pragma once

#include "model/failure.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace veve {

struct DecodeLimits;

/// Largest picture accepted on each side and in all; 64 Mpx is 256 MiB as RGB32, far more than
/// a figure box can show, and small enough to decode without exhausting memory.
inline constexpr int MaxFigureSide = 16384;
inline constexpr qint64 MaxFigurePixels = qint64(64) * 1024 * 1024;
/// Largest file read at all (a 64 Mpx 24-bit BMP is 192 MiB).
inline constexpr qint64 MaxFigureFileBytes = qint64(256) * 1024 * 1024;
/// Processor time drawing one metafile may take (libwmf, the EMF converter); a busy machine
/// does not use it up.
inline constexpr int MetafileCpuSeconds = 10;
/// Wall-clock time after which a drawing that is stopped or blocked is given up.
inline constexpr int MetafileStallMs = 120000;

/// Most scans a JPEG may have: a progressive picture needs about ten, and each costs a pass.
inline constexpr int MaxJpegScans = 200;

/// Reads a picture file as the figure. The reader is chosen by the file's extension
/// (case-insensitive, after the last dot), never by its content: JPG/JPEG, GIF (first frame),
/// ICO, WMF, EMF and PNG by their own readers, anything else as BMP. Transparent parts come
/// out white. Gives the picture (Format_RGB32, device pixel ratio 1) or a failure whose message
/// names the file and carries the reader's own error text where there is one.
Expected<QImage> readFigure(const QString& path);

/// The extensions readFigure has a reader for (lower case, without the dot), for file filters.
QStringList figureSuffixes();

/// Decodes a BMP, JPEG, GIF, ICO or PNG picture (Qt's format name) in veve-decoder with
/// memory, processor and time limits: the one guard every picture from outside passes. Text
/// chunks of PNG files are dropped unread; a JPEG with too many scans is refused unread.
Expected<QImage> decodeGuarded(const QByteArray& bytes, const QByteArray& format,
                               const QString& fileName);
/// The same under other limits (the tests' tighter ones).
Expected<QImage> decodeGuarded(const QByteArray& bytes, const QByteArray& format,
                               const QString& fileName, const DecodeLimits& limits);

/// The size a BMP, PNG or GIF header claims (Qt's format name), read without decoding; invalid
/// when the header is too short or of another format. Qt's readers reject absurd sizes
/// themselves, but only with "Unable to read image data"; the claim lets the user learn why.
QSize declaredPictureSize(const QByteArray& head, const QByteArray& format);

/// The most pixels one byte of a picture file can describe: the tightest codings (a deflated
/// 1-bit PNG, the longest codes of a GIF) reach some 8000; a canvas far beyond is declared,
/// never drawn. Pictures up to FreePicturePixels are read whatever their size in bytes.
inline constexpr qint64 MaxPixelsPerByte = 16384;
inline constexpr qint64 FreePicturePixels = qint64(1) << 20;

/// Whether a file of this many bytes can fill a picture of this size (see MaxPixelsPerByte).
bool fillableBy(QSize size, qint64 fileBytes);

/// Whether a figure may be this size: the refusal of a picture too large or empty.
Expected<void> figureSizeFits(QSize size, const QString& fileName);

} // namespace veve
