#include "decode/figurereader.h"

#include "decode/isolated.h"
#include "decode/isolatedworker.h"

#include "decode/metafilereader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <cstring>
#include <optional>

#include <climits>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::FigureReader)
};

// What decoding one picture may cost: a 64-megapixel picture, its copy on the way back and
// the decoder's own buffers fit; a bomb does not. Processor time bounds the work; the wall
// clock only a stopped worker, as a busy machine may give a sound picture little of it.
const IsolationLimits DecodeLimits{qint64(1) << 30, 10, 120000};

// Qt counts the allocation limit in MiB; the pixel limit as RGB32 plus room for a decoder's row.
constexpr int AllocationLimitMiB = int(MaxFigurePixels * 4 / (1024 * 1024)) + 1;

// The Qt handler that reads each extension; anything unlisted is read as BMP.
QByteArray rasterFormatFor(const QString& suffix)
{
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "jpeg";
    if (suffix == u"gif" || suffix == u"ico" || suffix == u"png")
        return suffix.toLatin1();
    return "bmp";
}

FigureResult failure(const QString& message)
{
    return {QImage(), message};
}

bool sizeRefused(QSize size)
{
    return !figureSizeError(size, QString()).isEmpty();
}

// The size of a picture whose header claims too many pixels (or none), before any pixel is
// decoded.
std::optional<QSize> refusedSize(QIODevice& file, QImageReader& reader, const QByteArray& format)
{
    const QSize claimed = declaredPictureSize(file.peek(32), format);
    if (claimed.isValid() && !claimed.isEmpty() && sizeRefused(claimed))
        return claimed;
    const QSize announced = reader.size();
    if (announced.isValid() && sizeRefused(announced))
        return announced;
    return std::nullopt;
}

// A size the file's bytes cannot fill, claimed or announced; the readers allocate and clear
// the whole canvas before the first pixel, which costs seconds for a file of a few bytes.
std::optional<QSize> unfilledSize(QIODevice& file, QImageReader& reader, const QByteArray& format)
{
    for (const QSize size : {declaredPictureSize(file.peek(32), format), reader.size()}) {
        if (size.isValid() && !size.isEmpty() && !fillableBy(size, file.size()))
            return size;
    }
    return std::nullopt;
}

// A PNG without its text chunks: nothing here reads them, and their claimed or inflated sizes
// cost memory without limit.
QByteArray withoutTextChunks(const QByteArray& png)
{
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return png;
    QByteArray out = png.left(8);
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const qint64 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        const qint64 whole = 12 + length;
        if (at + whole > png.size()) {
            if (type != "tEXt" && type != "zTXt" && type != "iTXt")
                out += png.mid(at); // cut short: the reader says so
            return out;
        }
        if (type != "tEXt" && type != "zTXt" && type != "iTXt")
            out += png.mid(at, whole);
        at += whole;
    }
    out += png.mid(at);
    return out;
}

// The worker's answer: "E", a refusal and what the message needs (worded here, where the
// translations are), or "I", the header's length (padded so that the pixels that follow are
// aligned), the picture's format, size, line length and colour table, and its pixels, written
// straight from the decoded picture.
constexpr int HeaderAlignment = 16;
constexpr char RefusedScans = 'S';
constexpr char RefusedSize = 'Z';
constexpr char ReaderFailed = 'R';
constexpr char RefusedUnfilled = 'U';

template <typename T> bool writeRefusal(const IsolatedWrite& write, char why, const T& detail)
{
    QByteArray answer("E");
    answer += why;
    QDataStream ds(&answer, QIODevice::Append);
    ds << detail;
    return write(answer.constData(), answer.size());
}

bool writePicture(const QImage& picture, const IsolatedWrite& write)
{
    QByteArray header;
    QDataStream ds(&header, QIODevice::WriteOnly);
    ds << qint32(picture.format()) << qint32(picture.width()) << qint32(picture.height())
       << qint32(picture.bytesPerLine()) << picture.colorTable();
    const qint32 length =
        qint32((5 + header.size() + HeaderAlignment - 1) / HeaderAlignment * HeaderAlignment);
    QByteArray prefix("I");
    QDataStream(&prefix, QIODevice::Append) << length;
    prefix += header;
    prefix.resize(length, '\0');
    return write(prefix.constData(), prefix.size()) &&
           write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
}

// The picture over the worker's answer, which it does not own.
std::optional<QImage> pictureIn(const QByteArray& bytes)
{
    if (bytes.size() < 5)
        return std::nullopt;
    const qint32 length = qFromBigEndian<qint32>(bytes.constData() + 1);
    if (length < 5 || length > bytes.size() || length > 64 * 1024)
        return std::nullopt;
    QDataStream ds(QByteArray::fromRawData(bytes.constData() + 5, length - 5));
    qint32 format = 0, width = 0, height = 0, bytesPerLine = 0;
    QList<QRgb> colours;
    ds >> format >> width >> height >> bytesPerLine >> colours;
    if (ds.status() != QDataStream::Ok || format <= QImage::Format_Invalid ||
        format >= QImage::NImageFormats || width <= 0 || height <= 0 || bytesPerLine <= 0 ||
        sizeRefused(QSize(width, height)) || qint64(bytesPerLine) * height != bytes.size() - length)
        return std::nullopt;
    QImage picture(reinterpret_cast<const uchar*>(bytes.constData() + length), width, height,
                   bytesPerLine, QImage::Format(format));
    if (picture.isNull() || picture.bytesPerLine() != bytesPerLine)
        return std::nullopt;
    if (!colours.isEmpty())
        picture.setColorTable(colours);
    return picture;
}

// In the worker: the decoders of Qt and their libraries, behind the limits.
bool decodeUnguarded(const QByteArray& bytes, const QByteArray& format, const IsolatedWrite& write)
{
    if (format == "jpeg") {
        // Each scan of a progressive JPEG costs a pass over the whole picture.
        const qint64 scans = bytes.count(QByteArrayLiteral("\xFF\xDA"));
        if (scans > MaxJpegScans)
            return writeRefusal(write, RefusedScans, scans);
    }
    QByteArray data = format == "png" ? withoutTextChunks(bytes) : bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false); // the extension decides, never the content
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(AllocationLimitMiB);
    if (const std::optional<QSize> size = refusedSize(buffer, reader, format))
        return writeRefusal(write, RefusedSize, *size);
    if (const std::optional<QSize> size = unfilledSize(buffer, reader, format)) {
        QByteArray detail;
        QDataStream ds(&detail, QIODevice::WriteOnly);
        ds << *size << buffer.size();
        return writeRefusal(write, RefusedUnfilled, detail);
    }
    QImage picture;
    if (!reader.read(&picture))
        return writeRefusal(write, ReaderFailed, reader.errorString());
    if (sizeRefused(picture.size()))
        return writeRefusal(write, RefusedSize, picture.size());
    return writePicture(picture, write);
}

// The worker's job: the length of the format, the format and the picture's bytes. The file
// name stays here: the messages are worded here.
bool decodePicture(const QByteArray& request, const IsolatedWrite& write)
{
    quint32 length = 0;
    if (request.size() < qsizetype(sizeof length))
        return false;
    std::memcpy(&length, request.constData(), sizeof length);
    const qint64 rest = request.size() - qint64(sizeof length);
    if (length > rest)
        return false;
    const char* at = request.constData() + sizeof length;
    return decodeUnguarded(QByteArray::fromRawData(at + length, rest - length),
                           QByteArray(at, length), write);
}
VEVE_ISOLATED_JOB(decodePicture);

// The worker's refusal in words, or nullopt when it makes no sense.
std::optional<QString> refusalIn(const QByteArray& answer, const QByteArray& format,
                                 const QString& fileName)
{
    if (answer.size() < 2)
        return std::nullopt;
    QDataStream ds(QByteArray::fromRawData(answer.constData() + 2, answer.size() - 2));
    if (answer[1] == RefusedScans) {
        qint64 scans = 0;
        ds >> scans;
        return Text::tr("The picture \"%1\" has %2 scans; at most %3 are read.")
            .arg(fileName)
            .arg(scans)
            .arg(MaxJpegScans);
    }
    if (answer[1] == RefusedSize) {
        QSize size;
        ds >> size;
        return figureSizeError(size, fileName);
    }
    if (answer[1] == RefusedUnfilled) {
        QByteArray detail;
        ds >> detail;
        QDataStream inner(detail);
        QSize size;
        qint64 bytes = 0;
        inner >> size >> bytes;
        const QString reason =
            Text::tr("it claims %1 x %2 pixels, more than its %3 bytes can hold, and is refused "
                     "unread")
                .arg(size.width())
                .arg(size.height())
                .arg(bytes);
        return Text::tr("Cannot read the picture \"%1\" as %2: %3")
            .arg(fileName, QString::fromLatin1(format).toUpper(), reason);
    }
    if (answer[1] == ReaderFailed) {
        QString error;
        ds >> error;
        // Qt's readers word their errors in its own context; the worker has no translations.
        const QString translated = QCoreApplication::translate("QImageReader", qPrintable(error));
        return Text::tr("Cannot read the picture \"%1\" as %2: %3")
            .arg(fileName, QString::fromLatin1(format).toUpper(), translated);
    }
    return std::nullopt;
}

// The figure from the worker's answer; it owns its pixels, as the answer is gone afterwards.
FigureResult figureFrom(const QByteArray& answer, const QByteArray& format, const QString& fileName)
{
    if (answer.startsWith('E')) {
        if (const std::optional<QString> refusal = refusalIn(answer, format, fileName))
            return failure(*refusal);
    } else if (const std::optional<QImage> picture = pictureIn(answer)) {
        QImage figure = opaqueOnWhite(*picture);
        const auto* bits = reinterpret_cast<const char*>(figure.constBits());
        if (bits >= answer.constData() && bits < answer.constData() + answer.size())
            figure = figure.copy(); // already in its final format: nothing copied it yet
        return {figure, QString()};
    }
    return failure(Text::tr("Cannot read the picture \"%1\" as %2: %3")
                       .arg(fileName, QString::fromLatin1(format).toUpper(),
                            Text::tr("the decoder gave no picture")));
}

FigureResult readRaster(QFile& file, const QByteArray& format, const QString& fileName)
{
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(
            Text::tr("Cannot read the file \"%1\": %2").arg(fileName, file.errorString()));
    return decodeGuarded(bytes, format, fileName);
}

// Reads the whole file for the metafile readers, which work on memory.
FigureResult readMetafile(QFile& file, const QString& suffix, const QString& fileName)
{
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(
            Text::tr("Cannot read the file \"%1\": %2").arg(fileName, file.errorString()));
    return suffix == u"wmf" ? readWmfFigure(bytes, fileName) : readEmfFigure(bytes, fileName);
}

} // namespace

FigureResult decodeGuarded(const QByteArray& bytes, const QByteArray& format,
                           const QString& fileName)
{
    const quint32 length = quint32(format.size());
    const QByteArrayView head(reinterpret_cast<const char*>(&length), sizeof length);
    FigureResult result;
    const QString failed =
        IsolatedWorker::forJob("decodePicture")
            .run({head, format, bytes}, DecodeLimits,
                 [&](const QByteArray& answer) { result = figureFrom(answer, format, fileName); });
    if (!failed.isEmpty()) {
        return failure(Text::tr("Cannot read the picture \"%1\" as %2: %3")
                           .arg(fileName, QString::fromLatin1(format).toUpper(), failed));
    }
    return result;
}

QSize declaredPictureSize(const QByteArray& head, const QByteArray& format)
{
    const char* h = head.constData();
    if (format == "bmp" && head.size() >= 26 && head.startsWith("BM")) {
        if (qFromLittleEndian<quint32>(h + 14) == 12) // OS/2 core header: 16-bit sizes
            return QSize(qFromLittleEndian<quint16>(h + 18), qFromLittleEndian<quint16>(h + 20));
        const qint64 w = qFromLittleEndian<qint32>(h + 18);
        const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(h + 22)));
        return QSize(int(qMin<qint64>(w, INT_MAX)), int(qMin<qint64>(height, INT_MAX)));
    }
    if (format == "png" && head.size() >= 24 && head.startsWith("\x89PNG")) {
        return QSize(int(qMin<quint32>(qFromBigEndian<quint32>(h + 16), INT_MAX)),
                     int(qMin<quint32>(qFromBigEndian<quint32>(h + 20), INT_MAX)));
    }
    if (format == "gif" && head.size() >= 10 && head.startsWith("GIF8"))
        return QSize(qFromLittleEndian<quint16>(h + 6), qFromLittleEndian<quint16>(h + 8));
    return QSize();
}

QImage opaqueOnWhite(const QImage& picture)
{
    QImage out;
    if (picture.hasAlphaChannel()) {
        out = QImage(picture.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QImage source = picture;
        source.setDevicePixelRatio(1.0); // a "@2x" file name must not halve the drawing
        QPainter painter(&out);
        painter.drawImage(0, 0, source);
    } else {
        out = picture.convertToFormat(QImage::Format_RGB32);
    }
    out.setDevicePixelRatio(1.0);
    return out;
}

QString figureSizeError(QSize size, const QString& fileName)
{
    if (size.width() <= 0 || size.height() <= 0)
        return Text::tr("The picture \"%1\" is empty (%2 x %3 pixels).")
            .arg(fileName)
            .arg(size.width())
            .arg(size.height());
    const qint64 pixels = qint64(size.width()) * size.height();
    if (size.width() > MaxFigureSide || size.height() > MaxFigureSide || pixels > MaxFigurePixels) {
        return Text::tr(
                   "The picture \"%1\" is too large (%2 x %3 pixels); at most %4 pixels a side "
                   "and %5 megapixels are accepted.")
            .arg(fileName)
            .arg(size.width())
            .arg(size.height())
            .arg(MaxFigureSide)
            .arg(MaxFigurePixels / (1024 * 1024));
    }
    return QString();
}

bool fillableBy(QSize size, qint64 fileBytes)
{
    const qint64 pixels = qint64(qMax(size.width(), 0)) * qMax(size.height(), 0);
    return pixels <= qMax(FreePicturePixels, fileBytes * MaxPixelsPerByte);
}

QStringList figureSuffixes()
{
    return {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
            QStringLiteral("gif"), QStringLiteral("ico"), QStringLiteral("emf"),
            QStringLiteral("wmf"), QStringLiteral("png")};
}

FigureResult readFigure(const QString& path)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    if (!info.exists()) {
        // A link that leads nowhere readable: the system says why (a loop of links, say).
        QFile link(path);
        if (info.isSymLink() && !link.open(QIODevice::ReadOnly))
            return failure(
                Text::tr("Cannot open the file \"%1\": %2").arg(fileName, link.errorString()));
        return failure(Text::tr("The picture file \"%1\" does not exist.").arg(path));
    }
    if (!info.isFile())
        return failure(Text::tr("\"%1\" is not a file.").arg(path));
    if (info.size() > MaxFigureFileBytes) {
        return failure(Text::tr("The picture file \"%1\" is too large (%2 MiB); at most %3 MiB is "
                                "accepted.")
                           .arg(fileName)
                           .arg(info.size() / (1024 * 1024))
                           .arg(MaxFigureFileBytes / (1024 * 1024)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(
            Text::tr("Cannot open the file \"%1\": %2").arg(fileName, file.errorString()));

    const QString suffix = info.suffix().toLower();
    if (suffix == u"wmf" || suffix == u"emf")
        return readMetafile(file, suffix, fileName);
    return readRaster(file, rasterFormatFor(suffix), fileName);
}

} // namespace veve
