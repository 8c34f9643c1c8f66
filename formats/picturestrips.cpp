/*
 * Cuts a seal picture into equal vertical strips and writes each strip as its own numbered file,
 * named after the given path. Each strip keeps the picture's resolution.
 */
#include "formats/picturestrips.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace veve {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::PictureStrips)
};

} // namespace

std::vector<QRect> stripRects(QSize picture, int n)
{
    std::vector<QRect> strips;
    if (n < 1 || picture.width() < n)
        return strips;
    // For example, 103 pixels cut into 4 strips are 25 pixels each, with the last taking 28 (75 to
    // 103).
    const int width = picture.width() / n;
    for (int i = 0; i < n; ++i) {
        const int left = i * width;
        const int right = i + 1 == n ? picture.width() : left + width;
        strips.emplace_back(left, 0, right - left, picture.height());
    }
    return strips;
}

QString stripPath(const QString& path, int index)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // QFileInfo takes the suffix from the file name only, so "seal.png" gives "seal-2.png" and
    // "seal" gives "seal-2".
    const QString stem = suffix.isEmpty() ? path : path.chopped(suffix.size() + 1);
    const QString numbered = stem + QLatin1Char('-') + QString::number(index);
    return suffix.isEmpty() ? numbered : numbered + QLatin1Char('.') + suffix;
}

Expected<void> writeStrips(const QImage& picture, QRgb transparent, const QString& path,
                           ExportType type, int n)
{
    const std::vector<QRect> strips = stripRects(picture.size(), n);
    if (strips.empty())
        return cannotWrite(path,
                           Text::tr("the picture is %1 pixels wide, too narrow for %2 strips.")
                               .arg(picture.width())
                               .arg(n));
    // Files written before a failing strip stay on disk.
    for (size_t i = 0; i < strips.size(); ++i) {
        QImage strip = picture.copy(strips[i]);
        // copy() keeps the resolution, so every strip prints at the seal's size.
        if (auto written = writeExport(strip, transparent, stripPath(path, int(i) + 1), type);
            !written)
            return written;
    }
    return {};
}

} // namespace veve
