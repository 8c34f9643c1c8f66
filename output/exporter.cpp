#include "output/exporter.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace veve {

namespace {

QImage withTransparency(const QImage& bitmap, QRgb transparent)
{
    QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((row[x] | 0xFF000000u) == key)
                row[x] = 0;
        }
    }
    return out;
}

} // namespace

std::optional<ExportType> exportTypeFor(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("bmp"))
        return ExportType::Bmp;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return ExportType::Jpg;
    if (ext == QLatin1String("png"))
        return ExportType::Png;
    return std::nullopt;
}

std::optional<QString> writeExport(const QImage& bitmap, QRgb transparent, const QString& path,
                                   ExportType type)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    QImageWriter writer(&file, QByteArray());
    bool written = false;
    switch (type) {
    case ExportType::Bmp:
        writer.setFormat("bmp");
        written = writer.write(bitmap.convertToFormat(QImage::Format_RGB32));
        break;
    case ExportType::Jpg:
        writer.setFormat("jpeg");
        writer.setQuality(90);
        writer.setProgressiveScanWrite(false);
        writer.setOptimizedWrite(false);
        written = writer.write(bitmap.convertToFormat(QImage::Format_RGB888));
        break;
    case ExportType::Png:
        writer.setFormat("png");
        written = writer.write(withTransparency(bitmap, transparent));
        break;
    }
    if (!written)
        return QStringLiteral("Cannot write %1: %2").arg(path, writer.errorString());
    if (!file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace veve
