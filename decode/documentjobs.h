#pragma once

#include "decode/decoderhost.h"

#include <QByteArray>

namespace veve {

/// The PDF side of the decoder: reads a document's pages, or stamps a seal onto it, with qpdf.
/// `rest` is the request after its first byte (see decode/documentprotocol.h); false when the
/// answer could not be written or the request makes no sense.
bool answerDocumentPages(const QByteArray& rest, const DecoderWrite& write);
bool answerStamp(const QByteArray& rest, const DecoderWrite& write);

/// What qpdf reaches for lazily, done before the sandbox closes: its random numbers come from
/// getrandom() instead of a device file.
void preloadDocuments();

} // namespace veve
