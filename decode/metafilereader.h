#pragma once

#include "decode/figurereader.h"

#include <QByteArray>

namespace veve {

struct DecodeLimits;

/// Draws a Windows metafile once at its own pixel size (96 dpi) on white, through libwmf in a
/// veve-decoder of its own.
Expected<QImage> readWmfFigure(const QByteArray& bytes, const QString& fileName);

/// Draws an enhanced metafile once at its own pixel size (its frame at 96 dpi) on white: the
/// emf2svg-conv program converts it in a private temporary folder, and Qt Svg draws the result,
/// both in a veve-decoder of its own (the drawing inside its sandbox).
Expected<QImage> readEmfFigure(const QByteArray& bytes, const QString& fileName);

/// The same under other limits (the tests' tighter ones).
Expected<QImage> readWmfFigure(const QByteArray& bytes, const QString& fileName,
                               const DecodeLimits& limits);
Expected<QImage> readEmfFigure(const QByteArray& bytes, const QString& fileName,
                               const DecodeLimits& limits);

/// Turns a picture with or without alpha into an opaque RGB32 picture drawn on white.
QImage opaqueOnWhite(const QImage& picture);

} // namespace veve
