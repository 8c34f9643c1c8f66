#include "decode/documentreader.h"

namespace veve {

namespace {

template <typename T>
std::variant<T, DocumentFailure> ask(const QList<QByteArrayView>& request,
                                     const DecodeLimits& limits,
                                     std::variant<T, DocumentFailure> (*read)(const QByteArray&))
{
    std::variant<T, DocumentFailure> result =
        DocumentFailure{DocumentError::Failed, QStringLiteral("the decoder gave no answer")};
    const QString why = DecoderHost::documents().run(
        request, limits, [&](const QByteArray& answer) { result = read(answer); });
    if (!why.isEmpty())
        return DocumentFailure{DocumentError::Failed, why};
    return result;
}

} // namespace

std::variant<DocumentPages, DocumentFailure> readDocumentPages(const QByteArray& document,
                                                               const DecodeLimits& limits)
{
    const char head = decoder::DocumentPagesRequest;
    return ask<DocumentPages>({QByteArrayView(&head, 1), document}, limits, readPagesAnswer);
}

std::variant<QByteArray, DocumentFailure>
stampInDecoder(const QByteArray& document, const StampOrder& order, const DecodeLimits& limits)
{
    const QByteArray head = stampRequestHead(order);
    return ask<QByteArray>({head, document}, limits, readStampedAnswer);
}

} // namespace veve
