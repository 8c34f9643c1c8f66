/*
 * Encodes and decodes the PDF requests and answers that pass between the host and the decoder,
 * with QDataStream for structured parts. Each request starts with one kind byte. A stamp request
 * then carries a native-endian 64-bit length, the serialised order and the raw document; a page
 * request carries three qint32 and then the document. Answers start with 'G' or 'O', or with 'E'
 * 'F' followed by an error code and a detail. The readers cap counts at MostItems, check the
 * stream's status, and report anything malformed as the "unreadable" failure.
 */
#include "decode/documentprotocol.h"

#include "decode/decoderprotocol.h"

#include <QDataStream>
#include <QIODevice>

#include <cstring>
#include <optional>

namespace veve {

using namespace decoder;

namespace {

// Far beyond any real order: a malformed request is refused before it allocates.
constexpr quint32 MostItems = 1u << 24;

// Writer and reader must keep the same field order, as the host writes an order and the decoder
// reads it back with these.
QDataStream& operator<<(QDataStream& ds, const SealPicture& p)
{
    return ds << p.width << p.height << p.rgb << p.alpha;
}
QDataStream& operator>>(QDataStream& ds, SealPicture& p)
{
    return ds >> p.width >> p.height >> p.rgb >> p.alpha;
}
QDataStream& operator<<(QDataStream& ds, const SealPlacement& p)
{
    return ds << p.page << p.picture << p.centreMm << p.clipMm;
}
QDataStream& operator>>(QDataStream& ds, SealPlacement& p)
{
    return ds >> p.page >> p.picture >> p.centreMm >> p.clipMm;
}

// The list goes out as a quint32 count followed by each item; readList expects exactly this
// layout.
template <typename T> void writeList(QDataStream& ds, const std::vector<T>& list)
{
    ds << quint32(list.size());
    for (const T& item : list)
        ds << item;
}

template <typename T> bool readList(QDataStream& ds, std::vector<T>& list)
{
    quint32 n = 0;
    ds >> n;
    // A huge count is refused before the list is cleared or filled. The loop also stops at the
    // first stream error, so a list claiming 1000 items but truncated after 3 returns false.
    if (n > MostItems)
        return false;
    list.clear();
    for (quint32 i = 0; i < n && ds.status() == QDataStream::Ok; ++i) {
        T item;
        ds >> item;
        list.push_back(std::move(item));
    }
    return ds.status() == QDataStream::Ok;
}

std::optional<DocumentFailure> failureIn(const QByteArray& answer)
{
    // Only 'E' followed by 'F' is a document failure; any other answer falls through to the
    // caller's own prefix check.
    if (answer.size() < 2 || answer.at(0) != 'E' || answer.at(1) != DocumentFailed)
        return std::nullopt;
    QDataStream ds(answer.mid(2));
    qint32 error = 0;
    QString detail;
    ds >> error >> detail;
    // A code outside the enum's range becomes Failed: for example, 7 is one past NoSuchPage (6).
    if (error < 0 || error > qint32(DocumentError::NoSuchPage))
        error = qint32(DocumentError::Failed);
    return DocumentFailure{DocumentError(error), detail};
}

DocumentFailure unreadable()
{
    return {DocumentError::Failed, QStringLiteral("the decoder's answer was unreadable")};
}

} // namespace

QByteArray documentPagesRequest(const QByteArray& document)
{
    return DocumentPagesRequest + document;
}

QByteArray stampRequestHead(const StampOrder& order)
{
    // The head is serialised in its own block, so its size is final before it is measured and
    // written in front of it.
    QByteArray head;
    {
        QDataStream ds(&head, QIODevice::WriteOnly);
        ds << order.sealPdf << order.sealMm << order.opacity << order.multiply;
        writeList(ds, order.pictures);
        writeList(ds, order.placements);
    }
    const quint64 length = quint64(head.size());
    QByteArray out(1, StampRequest);
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    // The result is 'T', 8 length bytes and the head; the document is sent after it as a separate
    // piece.
    return out + head;
}

bool readStampRequest(const QByteArray& rest, StampOrder& order, QByteArray& document)
{
    quint64 length = 0;
    if (rest.size() < qsizetype(sizeof length))
        return false;
    std::memcpy(&length, rest.constData(), sizeof length);
    // For example, rest of 108 bytes with length 60 gives after 100: the head is bytes 8 to 67 and
    // the document is the last 40.
    const quint64 after = quint64(rest.size()) - sizeof length;
    if (length > after)
        return false;
    const char* head = rest.constData() + sizeof length;
    QDataStream ds(QByteArray::fromRawData(head, qsizetype(length)));
    ds >> order.sealPdf >> order.sealMm >> order.opacity >> order.multiply;
    // A failed read of the scalar fields leaves the stream's status bad, so readList returns false
    // there as well.
    if (!readList(ds, order.pictures) || !readList(ds, order.placements))
        return false;
    // A raw view over rest: rest's bytes must outlive the document.
    document = QByteArray::fromRawData(head + length, qsizetype(after - length));
    return true;
}

QByteArray pageRequestHead(qint32 page, QSize pixels)
{
    // Gives 'R' and three big-endian qint32, 13 bytes in all.
    QByteArray out(1, PageRequest);
    QDataStream ds(&out, QIODevice::Append);
    ds << page << qint32(pixels.width()) << qint32(pixels.height());
    return out;
}

bool readPageRequest(const QByteArray& rest, qint32& page, QSize& pixels, QByteArray& document)
{
    constexpr qsizetype HeadSize = 3 * sizeof(qint32);
    if (rest.size() < HeadSize)
        return false;
    QDataStream ds(QByteArray::fromRawData(rest.constData(), HeadSize));
    qint32 width = 0, height = 0;
    ds >> page >> width >> height;
    pixels = QSize(width, height);
    document = QByteArray::fromRawData(rest.constData() + HeadSize, rest.size() - HeadSize);
    // Only the 12-byte head is checked; the document is whatever follows it, possibly empty.
    return ds.status() == QDataStream::Ok;
}

QByteArray pagesAnswer(const DocumentPages& pages)
{
    QByteArray out(1, PagesAnswer);
    QDataStream ds(&out, QIODevice::Append);
    // The flags and page count come first, then three values per page, which readPagesAnswer reads
    // in the same order.
    ds << pages.signedDocument << pages.encrypted << quint32(pages.pages.size());
    for (const DocumentPage& p : pages.pages)
        ds << p.widthMm << p.heightMm << qint32(p.rotation);
    return out;
}

QByteArray failureAnswer(const DocumentFailure& failure)
{
    QByteArray out("E");
    out += DocumentFailed;
    QDataStream ds(&out, QIODevice::Append);
    ds << qint32(failure.error) << failure.detail;
    return out;
}

std::variant<DocumentPages, DocumentFailure> readPagesAnswer(const QByteArray& answer)
{
    if (auto failure = failureIn(answer))
        return *failure;
    if (!answer.startsWith(PagesAnswer))
        return unreadable();
    QDataStream ds(answer.mid(1));
    DocumentPages pages;
    quint32 n = 0;
    ds >> pages.signedDocument >> pages.encrypted >> n;
    if (n > MostItems)
        return unreadable();
    for (quint32 i = 0; i < n && ds.status() == QDataStream::Ok; ++i) {
        DocumentPage p;
        qint32 rotation = 0;
        ds >> p.widthMm >> p.heightMm >> rotation;
        p.rotation = rotation;
        pages.pages.push_back(p);
    }
    if (ds.status() != QDataStream::Ok)
        return unreadable();
    return pages;
}

std::variant<QByteArray, DocumentFailure> readStampedAnswer(const QByteArray& answer)
{
    if (auto failure = failureIn(answer))
        return *failure;
    // Everything after the 'O' is the stamped document.
    if (!answer.startsWith(StampedAnswer))
        return unreadable();
    // The answer lives in the shared region only until the host returns: copied.
    return QByteArray(answer.constData() + 1, answer.size() - 1);
}

} // namespace veve
