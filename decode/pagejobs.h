#pragma once

#include "decode/decoderhost.h"

#include <QByteArray>

namespace veve {

/// The page pictures of the decoder's page renderer: a page of a PDF document drawn with
/// poppler. The last document stays loaded, so that the thumbnails of a long document do not
/// parse it once per page. `rest` is the request after its first byte; false when the answer
/// could not be written or the request makes no sense.
bool answerPagePicture(const QByteArray& rest, const DecoderWrite& write);

/// Decodes a request of the page renderer, which answers page requests only.
bool decodePageRequest(const QByteArray& request, const DecoderWrite& write);

/// What poppler sets up on first use (its settings, fontconfig's configuration and cache, the
/// standard faces), done before the sandbox closes.
void preloadPages();

} // namespace veve
