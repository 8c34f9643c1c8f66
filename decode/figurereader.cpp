/*
 * Reads picture files for figures. Raster bytes are decoded in a separate decoder process under
 * limits, and its answer (a picture or an 'E' refusal) becomes an opaque RGB32 QImage or a
 * translated failure. readFigure goes through readFigureFile, which checks the path's existence,
 * kind and size, then sends WMF and EMF to the metafile readers and everything else to
 * decodeGuarded. declaredPictureSize, figureSizeFits and fillableBy judge the pixel sizes a file
 * claims against the figure limits.
 */
#include "decode/figurereader.h"

#include "decode/decoderhost.h"
#include "decode/decoderprotocol.h"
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

using namespace decoder;

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::FigureReader)
};

// What decoding one picture may cost: a 64-megapixel picture, its copy on the way back and
// the decoder's own buffers fit; a bomb does not. Processor time bounds the work; the wall
// clock only a stopped decoder, as a busy machine may give a sound picture little of it.
const DecodeLimits PictureLimits{qint64(1) << 30, 10, 120000};

// The Qt handler that reads each extension; anything unlisted is read as BMP.
QByteArray rasterFormatFor(const QString& suffix)
{
    // The suffix arrives already lower-cased, so "tif" or "webp" here would be read as BMP.
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "jpeg";
    if (suffix == u"gif" || suffix == u"ico" || suffix == u"png")
        return suffix.toLatin1();
    return "bmp";
}

Unexpected failure(const QString& message)
{
    return fail(message);
}

bool sizeRefused(QSize size)
{
    // The file name is left empty because only the verdict is used, not the message.
    return !figureSizeFits(size, QString());
}

} // namespace

// The picture over the decoder's answer, which it does not own.
std::optional<QImage> decoder::pictureIn(const QByteArray& bytes)
{
    // Layout: byte 0 is the kind, bytes 1 to 4 a big-endian header length counted from the start
    // of the answer, then the header stream, then the pixel rows.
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
    // The image borrows the answer's bytes without copying them, so it is valid only while bytes
    // lives.
    QImage picture(reinterpret_cast<const uchar*>(bytes.constData() + length), width, height,
                   bytesPerLine, QImage::Format(format));
    // Refused when QImage did not take the stated row length as given.
    if (picture.isNull() || picture.bytesPerLine() != bytesPerLine)
        return std::nullopt;
    if (!colours.isEmpty())
        picture.setColorTable(colours);
    return picture;
}

namespace {

// The decoder's refusal in words, or nullopt when it makes no sense.
std::optional<QString> refusalIn(const QByteArray& answer, const QByteArray& format,
                                 const QString& fileName)
{
    if (answer.size() < 2)
        return std::nullopt;
    // The caller has checked byte 0 is 'E'; byte 1 picks the kind of refusal, and the rest is its
    // stream.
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
        return figureSizeFits(size, fileName).error().message;
    }
    if (answer[1] == RefusedUnfilled) {
        QByteArray detail;
        ds >> detail;
        // The detail is a nested byte array holding the claimed size and the file's byte count.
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
        // Qt's readers word their errors in its own context; the decoder has no translations.
        const QString translated = QCoreApplication::translate("QImageReader", qPrintable(error));
        return Text::tr("Cannot read the picture \"%1\" as %2: %3")
            .arg(fileName, QString::fromLatin1(format).toUpper(), translated);
    }
    // An unknown refusal kind gives nullopt, so figureFrom reports that the decoder gave no
    // picture.
    return std::nullopt;
}

// The figure from the decoder's answer; it owns its pixels, as the answer is gone afterwards.
Expected<QImage> figureFrom(const QByteArray& answer, const QByteArray& format,
                            const QString& fileName)
{
    if (answer.startsWith('E')) {
        if (const std::optional<QString> refusal = refusalIn(answer, format, fileName))
            return failure(*refusal);
    } else if (const std::optional<QImage> picture = decoder::pictureIn(answer)) {
        QImage figure = opaqueOnWhite(*picture);
        const auto* bits = reinterpret_cast<const char*>(figure.constBits());
        // opaqueOnWhite can return data that still points into the answer when no conversion was
        // needed; this test detects that case.
        if (bits >= answer.constData() && bits < answer.constData() + answer.size())
            figure = figure.copy(); // already in its final format: nothing copied it yet
        return figure;
    }
    return failure(Text::tr("Cannot read the picture \"%1\" as %2: %3")
                       .arg(fileName, QString::fromLatin1(format).toUpper(),
                            Text::tr("the decoder gave no picture")));
}

Expected<QImage> readRaster(QFile& file, const QByteArray& format, const QString& fileName)
{
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(
            Text::tr("Cannot read the file \"%1\": %2").arg(fileName, file.errorString()));
    // The whole file is read into memory, because it is passed to the decoder in one piece.
    return decodeGuarded(bytes, format, fileName);
}

// Reads the whole file for the metafile readers, which work on memory.
Expected<QImage> readMetafile(QFile& file, const QString& suffix, const QString& fileName)
{
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(
            Text::tr("Cannot read the file \"%1\": %2").arg(fileName, file.errorString()));
    // Any suffix but "wmf" goes to the EMF reader; readFigureFile calls this only for "wmf" or
    // "emf".
    return suffix == u"wmf" ? readWmfFigure(bytes, fileName) : readEmfFigure(bytes, fileName);
}

} // namespace

Expected<QImage> decodeGuarded(const QByteArray& bytes, const QByteArray& format,
                               const QString& fileName)
{
    // PictureLimits is used for callers that give no limits of their own.
    return decodeGuarded(bytes, format, fileName, PictureLimits);
}

Expected<QImage> decodeGuarded(const QByteArray& bytes, const QByteArray& format,
                               const QString& fileName, const DecodeLimits& limits)
{
    // Request pieces: the kind byte, the format name's length as a native-endian quint32, the
    // name, then the file's bytes.
    const char kind = Picture;
    const quint32 length = quint32(format.size());
    const QByteArrayView head(reinterpret_cast<const char*>(&length), sizeof length);
    // Stays a failure if the callback never runs; a run that fails returns the host's message
    // instead.
    Expected<QImage> result = failure(Text::tr("Cannot read the picture \"%1\" as %2: %3")
                                          .arg(fileName, QString::fromLatin1(format).toUpper(),
                                               Text::tr("the decoder gave no picture")));
    const Expected<void> ran = DecoderHost::pictures().run(
        {QByteArrayView(&kind, 1), head, format, bytes}, limits,
        [&](const QByteArray& answer) { result = figureFrom(answer, format, fileName); });
    if (!ran) {
        return failure(
            Text::tr("Cannot read the picture \"%1\" as %2: %3")
                .arg(fileName, QString::fromLatin1(format).toUpper(), ran.error().message));
    }
    return result;
}

namespace {

// The canvas Qt's GIF reader makes: the logical screen, where a side of it is 0 (or absurd
// beside the first frame) the first frame's extent instead.
QSize gifCanvas(const QByteArray& head)
{
    // byte gives -1 past the end, so every scan below stops on a short head rather than reading
    // beyond it.
    const auto byte = [&head](qsizetype i) { return i < head.size() ? uchar(head[i]) : -1; };
    const auto word = [&head](qsizetype i) {
        return int(qFromLittleEndian<quint16>(head.constData() + i));
    };
    // Logical screen width and height, little-endian at offsets 6 and 8; the caller guarantees at
    // least 10 bytes.
    int width = word(6);
    int height = word(8);
    qsizetype at = 13;
    // Flag 0x80 marks a global colour table of 3 * 2^(n+1) bytes: low bits 7 skip 768 bytes.
    if (byte(10) > 0 && (byte(10) & 0x80))
        at += 3 * (qsizetype(1) << ((byte(10) & 7) + 1)); // the global colour table
    // Each extension (0x21) is its label and then length-prefixed sub-blocks up to a zero byte; a
    // head cut short returns the screen size.
    while (byte(at) == 0x21 && byte(at + 1) >= 0) {       // extensions, block after block
        at += 2;
        while (byte(at) > 0)
            at += byte(at) + 1;
        if (byte(at) < 0)
            return QSize(width, height);
        ++at;
    }
    // 0x2C starts the first image descriptor, whose position and size fields end 9 bytes after it.
    if (byte(at) != 0x2C || at + 9 > head.size())
        return QSize(width, height);
    const int left = word(at + 1), top = word(at + 3);
    const int frameWidth = word(at + 5), frameHeight = word(at + 7);
    // A width of 200000 beside a 500-pixel frame gives 20000 > 16384, so it becomes 0 and left +
    // frameWidth is used.
    if (width / 10 > qMax(frameWidth, 16384))
        width = 0;
    if (height / 10 > qMax(frameHeight, 16384))
        height = 0;
    return QSize(width > 0 ? width : left + frameWidth, height > 0 ? height : top + frameHeight);
}

} // namespace

QSize declaredPictureSize(const QByteArray& head, const QByteArray& format)
{
    const char* h = head.constData();
    if (format == "bmp" && head.size() >= 26 && head.startsWith("BM")) {
        // An info header size of 12 means 16-bit dimensions; otherwise they are signed 32-bit
        // values. A negative height marks a top-down bitmap, hence the absolute value, while the
        // width is kept as signed.
        if (qFromLittleEndian<quint32>(h + 14) == 12) // OS/2 core header: 16-bit sizes
            return QSize(qFromLittleEndian<quint16>(h + 18), qFromLittleEndian<quint16>(h + 20));
        const qint64 w = qFromLittleEndian<qint32>(h + 18);
        const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(h + 22)));
        return QSize(int(qMin<qint64>(w, INT_MAX)), int(qMin<qint64>(height, INT_MAX)));
    }
    // The PNG IHDR width and height are big-endian at offsets 16 and 20, capped at INT_MAX.
    if (format == "png" && head.size() >= 24 && head.startsWith("\x89PNG")) {
        return QSize(int(qMin<quint32>(qFromBigEndian<quint32>(h + 16), INT_MAX)),
                     int(qMin<quint32>(qFromBigEndian<quint32>(h + 20), INT_MAX)));
    }
    if (format == "gif" && head.size() >= 10 && head.startsWith("GIF8"))
        return gifCanvas(head);
    // Other formats, or heads too short, give an invalid QSize.
    return QSize();
}

QImage opaqueOnWhite(const QImage& picture)
{
    QImage out;
    // Transparent pixels are drawn over white; an opaque picture is only converted, and may keep
    // sharing its source's data.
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

Expected<void> figureSizeFits(QSize size, const QString& fileName)
{
    // Zero or negative sides are refused as empty before the pixel count is taken.
    if (size.width() <= 0 || size.height() <= 0)
        return failure(Text::tr("The picture \"%1\" is empty (%2 x %3 pixels).")
                           .arg(fileName)
                           .arg(size.width())
                           .arg(size.height()));
    // The count is computed in 64 bits so two large sides cannot overflow int.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (size.width() > MaxFigureSide || size.height() > MaxFigureSide || pixels > MaxFigurePixels) {
        return failure(Text::tr("The picture \"%1\" is too large (%2 x %3 pixels); at most %4 "
                                "pixels a side and %5 megapixels are accepted.")
                           .arg(fileName)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(MaxFigureSide)
                           .arg(MaxFigurePixels / (1024 * 1024)));
    }
    return {};
}

bool fillableBy(QSize size, qint64 fileBytes)
{
    // The claimed pixels may be up to the larger of a fixed allowance and the file's size times
    // MaxPixelsPerByte; negative sides count as 0.
    const qint64 pixels = qint64(qMax(size.width(), 0)) * qMax(size.height(), 0);
    return pixels <= qMax(FreePicturePixels, fileBytes * MaxPixelsPerByte);
}

namespace {

Expected<QImage> readFigureFile(const QString& path)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    if (!info.exists()) {
        // A link that leads nowhere readable: the system says why (a loop of links, say).
        QFile link(path);
        // A dangling or looping link does not "exist"; trying to open it gives the system's
        // reason.
        if (info.isSymLink() && !link.open(QIODevice::ReadOnly))
            return failure(
                Text::tr("Cannot open the file \"%1\": %2").arg(fileName, link.errorString()));
        return failure(Text::tr("The picture file \"%1\" does not exist.").arg(path));
    }
    if (!info.isFile())
        return failure(Text::tr("\"%1\" is not a file.").arg(path));
    // The size is checked before opening, so an oversized file is refused without being read.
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

    // Lower-cased so that "PNG" and "png" take the same path.
    const QString suffix = info.suffix().toLower();
    if (suffix == u"wmf" || suffix == u"emf")
        return readMetafile(file, suffix, fileName);
    return readRaster(file, rasterFormatFor(suffix), fileName);
}

} // namespace

QStringList figureSuffixes()
{
    return {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
            QStringLiteral("gif"), QStringLiteral("ico"), QStringLiteral("emf"),
            QStringLiteral("wmf"), QStringLiteral("png")};
}

Expected<QImage> readFigure(const QString& path)
{
    Expected<QImage> read = readFigureFile(path);
    // The inner messages name only the file name; the failure also carries the full path.
    if (!read)
        read.error().file = path;
    return read;
}

} // namespace veve
