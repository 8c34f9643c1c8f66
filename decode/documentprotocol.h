#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

#include <variant>
#include <vector>

// What veve asks of veve-decoder about a PDF document, and what it answers. The document is
// untrusted, so it is read and rewritten (with qpdf) only in the decoder, under its limits.

namespace veve {

/// One page as a viewer shows it: its crop box turned by its /Rotate, in millimetres.
struct DocumentPage {
    double widthMm = 0;
    double heightMm = 0;
    int rotation = 0; ///< 0, 90, 180 or 270, clockwise as shown
};

/// What a document holds that stamping needs to know before it starts.
struct DocumentPages {
    std::vector<DocumentPage> pages;
    bool signedDocument = false; ///< signature flags, or a signature field with a value
    bool encrypted = false;      ///< encrypted, but readable without a password
};

/// Why a document could not be read or stamped; worded by the program that asked.
enum class DocumentError : qint32 {
    NotPdf,
    Damaged,
    Encrypted,
    NoPages,
    NoMemory,
    Failed,
    NoSuchPage
};

struct DocumentFailure {
    DocumentError error = DocumentError::Failed;
    QString detail; ///< qpdf's own words, or the decoder's; NoSuchPage: the page count
};

/// A picture of the seal for flattened stamps: 8-bit RGB and its alpha, row after row.
struct SealPicture {
    qint32 width = 0;
    qint32 height = 0;
    QByteArray rgb;
    QByteArray alpha;
};

/// One seal, or one slice of it, on one page. Positions are millimetres on the page as shown
/// (from its top-left corner, after /Rotate, inside its crop box); the clip is in the seal's
/// own millimetres from its top-left corner, and an empty clip shows the whole seal.
struct SealPlacement {
    qint32 page = 0;     ///< from 0
    qint32 picture = -1; ///< -1: the vector seal; else an index into the pictures
    QPointF centreMm;
    QRectF clipMm;
};

/// Everything the stamping job needs besides the document.
struct StampOrder {
    QByteArray sealPdf; ///< the seal's own true-size one-page PDF
    QSizeF sealMm;      ///< the size the seal is drawn at, whatever its page says
    std::vector<SealPicture> pictures;
    std::vector<SealPlacement> placements;
    double opacity = 1; ///< 0 to 1
    bool multiply = true;
};

namespace decoder {

// Requests' first bytes (see decoderprotocol.h), and the answers that are not a refusal.
constexpr char DocumentPagesRequest = 'D';
constexpr char StampRequest = 'T';
constexpr char PageRequest = 'R'; // page from 0, width and height at most, then the document
constexpr char PagesAnswer = 'G';
constexpr char StampedAnswer = 'O';
constexpr char DocumentFailed = 'F'; // after 'E'

} // namespace decoder

/// The requests, as the decoder reads them.
QByteArray documentPagesRequest(const QByteArray& document);
QByteArray stampRequestHead(const StampOrder& order);

/// A page drawn (veve-decoder's page renderer): the request's head, before the document.
QByteArray pageRequestHead(qint32 page, QSize pixels);
/// Reads a page request after its first byte; false when it is malformed.
bool readPageRequest(const QByteArray& rest, qint32& page, QSize& pixels, QByteArray& document);

/// The answers, written by the decoder and read back by the host.
QByteArray pagesAnswer(const DocumentPages& pages);
QByteArray failureAnswer(const DocumentFailure& failure);
std::variant<DocumentPages, DocumentFailure> readPagesAnswer(const QByteArray& answer);
std::variant<QByteArray, DocumentFailure> readStampedAnswer(const QByteArray& answer);

/// Reads a stamp request after its first byte: the order, and the document's bytes (not
/// copied). False when the request is malformed.
bool readStampRequest(const QByteArray& rest, StampOrder& order, QByteArray& document);

} // namespace veve
