/*
 * Asks the decoder's page renderer for one page picture and turns the answer into an image, or
 * into a document failure naming `file`.
 */
#include "decode/pagerenderer.h"

#include "decode/decoderprotocol.h"
#include "decode/documentprotocol.h"
#include "decode/documentreader.h"

#include <QCoreApplication>

#include <optional>

namespace veve {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::PdfStamp)
};

} // namespace

Expected<QImage> renderDocumentPage(const QByteArray& document, int page, QSize most,
                                    const QString& file, const DecodeLimits& limits)
{
    // Each side is capped at MaxPagePictureSide; for example, the width overload's height of 8192
    // passes unchanged. A zero or negative side is refused before any request is sent.
    most = most.boundedTo(QSize(MaxPagePictureSide, MaxPagePictureSide));
    if (most.width() < 1 || most.height() < 1)
        return fail(Text::tr("a page picture needs a size"), file);
    const QByteArray head = pageRequestHead(page, most);
    std::optional<Expected<QImage>> result;
    const Expected<void> ran =
        DecoderHost::pages().run({head, document}, limits, [&](const QByteArray& answer) {
            if (const std::optional<QImage> picture = decoder::pictureIn(answer))
                result = picture->copy(); // the answer's memory is the decoder's
            else if (answer.startsWith('E'))
                result = fail(
                    documentFailure(std::get<DocumentFailure>(readStampedAnswer(answer)), file));
        });
    if (!ran)
        return fail(documentFailure({DocumentError::Failed, ran.error().message}, file));
    // result stays empty when the answer is neither a picture nor an 'E' refusal.
    if (!result)
        return fail(documentFailure(
            {DocumentError::Failed, QStringLiteral("the decoder's answer was unreadable")}, file));
    return std::move(*result);
}

} // namespace veve
