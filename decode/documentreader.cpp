/*
 * Host-side entry points for PDF work: each sends its request in pieces to
 * DecoderHost::documents(), reads the answer through a protocol reader, and turns any
 * DocumentFailure into a translated Failure naming the file.
 */
#include "decode/documentreader.h"

#include <QCoreApplication>

namespace veve {

namespace {

// The stamping's context: the stamp and the page pictures share these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::PdfStamp)
};

QString shown(const QString& file)
{
    return file.isEmpty() ? Text::tr("the document") : file;
}

template <typename T>
Expected<T> ask(const QList<QByteArrayView>& request, const QString& file,
                const DecodeLimits& limits,
                std::variant<T, DocumentFailure> (*read)(const QByteArray&))
{
    // Starts as a failure, so a run that never calls back still gives an error rather than an
    // empty value.
    std::variant<T, DocumentFailure> answer =
        DocumentFailure{DocumentError::Failed, QStringLiteral("the decoder gave no answer")};
    const Expected<void> ran = DecoderHost::documents().run(
        request, limits, [&](const QByteArray& bytes) { answer = read(bytes); });
    // A failed run replaces whatever the callback stored, with the host's message as the detail.
    if (!ran)
        answer = DocumentFailure{DocumentError::Failed, ran.error().message};
    if (auto* failure = std::get_if<DocumentFailure>(&answer))
        return fail(documentFailure(*failure, file));
    return std::get<T>(std::move(answer));
}

} // namespace

// The decoder names what went wrong; the words are the asking program's, with its
// translations.
Failure documentFailure(const DocumentFailure& f, const QString& file)
{
    const QString name = shown(file);
    // The detail is shown only where the message uses it: for NoSuchPage it is the page count, so
    // a count of 3 reads "has 3 pages".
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

Expected<DocumentPages> readDocumentPages(const QByteArray& document, const QString& file,
                                          const DecodeLimits& limits)
{
    // The kind byte is sent as its own one-byte piece ahead of the document, so the document is
    // never copied into a joined request.
    const char head = decoder::DocumentPagesRequest;
    return ask<DocumentPages>({QByteArrayView(&head, 1), document}, file, limits, readPagesAnswer);
}

Expected<QByteArray> stampInDecoder(const QByteArray& document, const StampOrder& order,
                                    const QString& file, const DecodeLimits& limits)
{
    const QByteArray head = stampRequestHead(order);
    // The head already holds 'T' and the length that readStampRequest needs to find where the
    // document starts.
    return ask<QByteArray>({head, document}, file, limits, readStampedAnswer);
}

} // namespace veve
