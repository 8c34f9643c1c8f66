#pragma once

#include "decode/figurereader.h"

#include <QByteArray>

namespace veve {

/// Draws a Windows metafile once at its own pixel size (96 dpi) on white, through libwmf.
FigureResult readWmfFigure(const QByteArray& bytes, const QString& fileName);

/// Draws an enhanced metafile once at its own pixel size (its frame at 96 dpi) on white: the
/// emf2svg-conv program converts it in a private temporary folder, Qt Svg draws the result.
FigureResult readEmfFigure(const QByteArray& bytes, const QString& fileName);

/// Turns a picture with or without alpha into an opaque RGB32 picture drawn on white.
QImage opaqueOnWhite(const QImage& picture);

} // namespace veve
