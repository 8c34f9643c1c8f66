#include "decode/documentreader.h"

#include <QCoreApplication>

namespace veve {

namespace {

// The stamping's context: the stamp and the page pictures share these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::PdfStamp)
};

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

Failure documentFailure(const DocumentFailure& f, const QString& file)
{
    const QString name = file.isEmpty() ? Text::tr("the document") : file;
    switch (f.error) {
    case DocumentError::NotPdf:
        return {Text::tr("cannot read %1: it is not a PDF document").arg(name), file};
    case DocumentError::Damaged:
        return {Text::tr("cannot read %1: the document is damaged beyond repair (%2)")
                    .arg(name, f.detail),
                file};
    case DocumentError::Encrypted:
        return {Text::tr("cannot read %1: the document is encrypted with a password").arg(name),
                file};
    case DocumentError::NoPages:
        return {Text::tr("cannot read %1: the document has no pages").arg(name), file};
    case DocumentError::NoMemory:
        return {Text::tr("cannot read %1: it needs more memory than a document may use").arg(name),
                file};
    case DocumentError::NoSuchPage:
        return {Text::tr("%1 has no such page: it has %2 pages").arg(name, f.detail), file};
    case DocumentError::Failed:
        break;
    }
    return {Text::tr("cannot read %1: %2").arg(name, f.detail), file};
}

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
