#pragma once

#include "decode/decoderhost.h"

#include <QByteArray>
#include <QImage>

namespace veve {

/// The decoding itself, as veve-decoder runs it, and the fuzz targets in their own process:
/// Qt's picture readers, libwmf, the drawing of a converted EMF with Qt Svg, and PDF
/// documents with qpdf.
///
/// Decodes one request (see decode/decoderprotocol.h) and writes the answer; false when the
/// answer could not be written or the request makes no sense.
bool decodeRequest(const QByteArray& request, const DecoderWrite& write);

/// Writes a picture as the host reads it back (decoder::pictureIn): "I", the header's length
/// (padded so that the pixels that follow are aligned), the format, size, line length and
/// colour table, and the pixels straight from the picture.
bool writePicture(const QImage& picture, const DecoderWrite& write);

/// What a request needs before the sandbox closes, done: libwmf's fonts loaded, an EMF
/// converted by emf2svg-conv (and the fonts its drawing names loaded). Returns the request to
/// decode afterwards.
QByteArray prepareRequest(const QByteArray& request);

/// Loads what decoding reaches for lazily (Qt's image plugins, libraries' first use, the
/// fonts), so that nothing needs to be opened once the sandbox is in place.
void preloadDecoders(bool drawing);

/// Sets the processor limit of this process to `seconds` beyond what it has used, below any
/// hard limit, so that the limit raises SIGXCPU rather than a SIGKILL.
void limitProcessorTime(qint64 seconds);

} // namespace veve
