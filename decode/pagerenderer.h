#pragma once

#include "decode/decoderhost.h"
#include "model/failure.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace veve {

/// The largest side of a page picture.
inline constexpr int MaxPagePictureSide = 8192;

/// A page (from 0) of an untrusted PDF document as a viewer shows it (crop box, turned),
/// drawn with poppler in veve-decoder's page renderer as large as fits in `most`. A document
/// that is no PDF, damaged, locked, a page beyond it or a decoder that fails give a failure;
/// `file` names the document in its message.
Expected<QImage> renderDocumentPage(const QByteArray& document, int page, QSize most,
                                    const QString& file = {}, const DecodeLimits& limits = {});

/// The page `widthPx` wide.
inline Expected<QImage> renderDocumentPage(const QByteArray& document, int page, int widthPx,
                                           const QString& file = {})
{
    return renderDocumentPage(document, page, QSize(widthPx, MaxPagePictureSide), file);
}

} // namespace veve
