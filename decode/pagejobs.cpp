#include "decode/pagejobs.h"

#include "decode/decoderjobs.h"
#include "decode/documentprotocol.h"

#include <poppler-qt6.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace veve {

using namespace decoder;

namespace {

// A page picture's side at most: a large preview at a high resolution, not a poster.
constexpr int MaxPageSide = 8192;

// The document of the last request, kept as long as the next one brings the same bytes.
struct HeldDocument {
    QByteArray bytes;
    std::unique_ptr<Poppler::Document> document;
};

HeldDocument& held()
{
    static HeldDocument h;
    return h;
}

bool refuse(const DecoderWrite& write, DocumentError error, const QString& detail = {})
{
    const QByteArray answer = failureAnswer({error, detail});
    return write(answer.constData(), answer.size());
}

bool looksLikePdf(const QByteArray& document)
{
    return document.left(1024).contains("%PDF-");
}

// The document loaded from these bytes, or why not. The request's bytes are the host's and
// change with the next request: the held document owns a copy.
std::optional<DocumentError> load(const QByteArray& bytes)
{
    HeldDocument& h = held();
    if (h.document && h.bytes.size() == bytes.size() &&
        std::memcmp(h.bytes.constData(), bytes.constData(), size_t(bytes.size())) == 0)
        return std::nullopt;
    h.document.reset();
    h.bytes.clear();
    if (!looksLikePdf(bytes))
        return DocumentError::NotPdf;
    h.bytes = QByteArray(bytes.constData(), bytes.size());
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(h.bytes);
    if (!document)
        return DocumentError::Damaged;
    if (document->isLocked())
        return DocumentError::Encrypted;
    if (document->numPages() <= 0)
        return DocumentError::NoPages;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    h.document = std::move(document);
    return std::nullopt;
}

// The page at the width asked for, lowered until its height fits too.
QImage draw(const Poppler::Page& page, QSize most)
{
    const QSizeF points = page.pageSizeF();
    if (!(points.width() > 0 && points.height() > 0))
        return {};
    const double scale = std::min(most.width() / points.width(), most.height() / points.height());
    const double dpi = 72 * scale;
    if (!std::isfinite(dpi) || dpi <= 0)
        return {};
    return page.renderToImage(dpi, dpi);
}

} // namespace

bool answerPagePicture(const QByteArray& rest, const DecoderWrite& write)
{
    qint32 index = 0;
    QSize most;
    QByteArray bytes;
    if (!readPageRequest(rest, index, most, bytes) || most.width() < 1 || most.height() < 1 ||
        most.width() > MaxPageSide || most.height() > MaxPageSide)
        return false;
    try {
        if (const std::optional<DocumentError> error = load(bytes))
            return refuse(write, *error);
        Poppler::Document& document = *held().document;
        if (index < 0 || index >= document.numPages())
            return refuse(write, DocumentError::NoSuchPage, QString::number(document.numPages()));
        const std::unique_ptr<Poppler::Page> page(document.page(index));
        const QImage picture = page ? draw(*page, most) : QImage();
        if (picture.isNull())
            return refuse(write, DocumentError::Damaged,
                          QStringLiteral("the page cannot be drawn"));
        return writePicture(picture, write);
    } catch (const std::bad_alloc&) {
        held() = {};
        return refuse(write, DocumentError::NoMemory);
    }
}

bool decodePageRequest(const QByteArray& request, const DecoderWrite& write)
{
    if (!request.startsWith(PageRequest))
        return false;
    return answerPagePicture(QByteArray::fromRawData(request.constData() + 1, request.size() - 1),
                             write);
}

void preloadPages()
{
    // Poppler's messages would only reach the decoder's standard error.
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    // A page of text in a standard face that is not embedded: poppler's settings, fontconfig
    // and FreeType are ready; the faces of later documents are opened read-only as met.
    static const char text[] =
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]"
        "/Count 1>>endobj\n3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 40 20]/Resources<</Font"
        "<</F1 4 0 R>>>>/Contents 5 0 R>>endobj\n4 0 obj<</Type/Font/Subtype/Type1/BaseFont"
        "/Helvetica>>endobj\n5 0 obj<</Length 31>>stream\nBT /F1 12 Tf 2 5 Td (Ag) Tj ET\n"
        "endstream\nendobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
    const auto discard = [](const char*, qint64) { return true; };
    decodePageRequest(pageRequestHead(0, QSize(40, 20)) +
                          QByteArray::fromRawData(text, sizeof text - 1),
                      discard);
    // Poppler's Qt binding drops its settings with its last document, and reads their folders
    // again with the next: this one stays loaded for the decoder's life.
    static std::unique_ptr<Poppler::Document> anchor = std::move(held().document);
    held() = {};
}

} // namespace veve
