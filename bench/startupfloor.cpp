// The floor of a whole veve-render run: what any Qt program pays to start, fill a picture and
// write it as PNG, without the seal. The picture is of the kind the export writes, so that the
// floor's PNG costs what the export's would: `mono` (two colours, one bit), `indexed` (a
// palette of 256 colours with alpha) or `argb` (RGBA).
// Usage: startupfloor WIDTH HEIGHT mono|indexed|argb OUT.png

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

QImage picture(int width, int height, const QString& kind)
{
    if (kind == QLatin1String("mono")) {
        QImage image(width, height, QImage::Format_Mono);
        image.setColorTable({qRgb(255, 255, 255), qRgb(255, 0, 0)});
        image.fill(0);
        return image;
    }
    if (kind == QLatin1String("indexed")) {
        QImage image(width, height, QImage::Format_Indexed8);
        QList<QRgb> coverages;
        for (int a = 0; a < 256; ++a)
            coverages << qRgba(255, 0, 0, a); // one ink at 256 coverages
        image.setColorTable(coverages);
        image.fill(0);
        return image;
    }
    if (kind == QLatin1String("argb")) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // as veve-render starts
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QImage image =
        args.size() == 5 ? picture(args[1].toInt(), args[2].toInt(), args[3]) : QImage();
    if (image.isNull()) {
        std::fputs("usage: startupfloor WIDTH HEIGHT mono|indexed|argb OUT.png\n", stderr);
        return 2;
    }
    return image.save(args[4], "PNG") ? 0 : 1;
}
