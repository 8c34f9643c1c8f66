#include "output/figurereader.h"

#include "output/metafilereader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <climits>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::FigureReader)
};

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

// The size a BMP, PNG or GIF header claims. Qt's readers reject absurd sizes themselves, but
// only with "Unable to read image data"; reading the claim lets the user learn why.
QSize declaredSize(const QByteArray& head, const QByteArray& format)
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

// Refuses a picture whose header claims too many pixels, before any pixel is decoded.
QString sizeRefusal(QIODevice& file, QImageReader& reader, const QByteArray& format,
                    const QString& fileName)
{
    const QSize claimed = declaredSize(file.peek(32), format);
    if (claimed.isValid() && !claimed.isEmpty()) {
        const QString refusal = figureSizeError(claimed, fileName);
        if (!refusal.isEmpty())
            return refusal;
    }
    const QSize announced = reader.size();
    return announced.isValid() ? figureSizeError(announced, fileName) : QString();
}

FigureResult readRaster(QFile& file, const QByteArray& format, const QString& fileName)
{
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false); // the extension decides, never the content
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(AllocationLimitMiB);
    const QString tooLarge = sizeRefusal(file, reader, format, fileName);
    if (!tooLarge.isEmpty())
        return failure(tooLarge);
    QImage picture;
    if (!reader.read(&picture)) {
        return failure(
            Text::tr("Cannot read the picture \"%1\" as %2: %3")
                .arg(fileName, QString::fromLatin1(format).toUpper(), reader.errorString()));
    }
    const QString refusal = figureSizeError(picture.size(), fileName);
    if (!refusal.isEmpty())
        return failure(refusal);
    return {opaqueOnWhite(picture), QString()};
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
    if (!info.exists())
        return failure(Text::tr("The picture file \"%1\" does not exist.").arg(path));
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
