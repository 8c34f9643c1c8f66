// Image export (BMP, JPG, GIF, PNG) read back, and the print page rendered back from PDF.

#include "formats/exactpalette.h"
#include "formats/exporter.h"
#include "formats/exportjob.h"
#include "formats/palettepng.h"
#include "formats/printpage.h"
#include "formats/sealexport.h"
#include "formats/vectorexport.h"
#include "model/designmodel.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"
#include "session/zoom.h"

#include "pdftesting.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace veve;

namespace {

// Paper colour of every fixture and the usual transparency key; qRgb sets alpha to 255, so it
// compares equal to the pixels of the RGB32 images used here.
const QRgb White = qRgb(255, 255, 255);

// Red ink on white with a soft edge, and one ink pixel a step away from white.
QImage sealFixture()
{
    QImage image(61, 47, QImage::Format_RGB32);
    image.fill(White);
    QPainter p(&image);
    // Antialiasing blends the red pen into the white paper, so the fixture holds many edge
    // colours, not only ink and paper.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 20, 30), 5));
    p.drawEllipse(QRect(6, 6, 49, 35));
    p.end();
    // This pixel lies inside the unfilled ellipse and differs from White by one step of red;
    // checkKeyTransparency then demands it stay opaque, so key matching must be exact, not
    // approximate.
    image.setPixel(30, 23, qRgb(254, 255, 255));
    return image;
}

int channelDistance(QRgb a, QRgb b)
{
    // Largest absolute per-channel difference, alpha ignored: (220, 20, 30) against (216, 25, 30)
    // gives max(4, 5, 0) = 5.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

QImage readBack(const QString& path)
{
    QImageReader reader(path);
    // Detecting the format from the content lets files named ".img" be read, and checks that the
    // bytes really are the format asked for.
    reader.setDecideFormatFromContent(true);
    // Converting to ARGB32 lets mono, indexed and RGB32 results be compared pixel by pixel, alpha
    // included.
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of the key colour must be fully transparent, all others opaque and close to the source.
void checkKeyTransparency(const QImage& written, const QImage& source, QRgb key, int tolerance)
{
    QCOMPARE(written.size(), source.size());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb s = source.pixel(x, y);
            const QRgb w = written.pixel(x, y);
            // Forcing alpha to 255 on both sides compares RGB only, so a key given with any alpha
            // matches source pixels of the same colour.
            if ((s | 0xFF000000u) == (key | 0xFF000000u)) {
                // Only the alpha of key pixels is checked; their RGB may be anything once
                // transparent.
                QVERIFY2(qAlpha(w) == 0,
                         qPrintable(QStringLiteral("(%1, %2) opaque").arg(x).arg(y)));
            } else {
                QVERIFY2(qAlpha(w) == 255,
                         qPrintable(QStringLiteral("(%1, %2) not opaque").arg(x).arg(y)));
                // The tolerance applies per channel through channelDistance: 0 demands an exact
                // colour, 8 allows a lossy palette.
                QVERIFY2(channelDistance(s, w) <= tolerance,
                         qPrintable(QStringLiteral("(%1, %2) colour").arg(x).arg(y)));
            }
        }
    }
}

// Filled from the frame header (SOF0 or SOF2) and the first quantisation table with id 0; unset
// fields keep their defaults when a marker is absent.
struct JpegFacts {
    bool baseline = false;
    bool progressive = false;
    int components = 0;
    int precision = 0;
    int firstLuminanceStep = -1; ///< the DC step of quantisation table 0
};

// Walks the markers up to the start of the scan.
JpegFacts jpegFacts(const QByteArray& d)
{
    JpegFacts f;
    const auto byte = [&d](qsizetype i) { return static_cast<unsigned char>(d.at(i)); };
    // Offset 0 holds the two-byte start-of-image marker, so the first segment marker sits at
    // offset 2.
    qsizetype i = 2; // after SOI
    // Stops when fewer than four bytes remain or the next byte is not the 0xFF marker prefix, so a
    // truncated header yields default facts rather than an out-of-range read.
    while (i + 4 <= d.size() && byte(i) == 0xFF) {
        const int marker = byte(i + 1);
        // The big-endian segment length counts its own two bytes but not the marker, hence the
        // step of 2 + length below.
        const int length = byte(i + 2) << 8 | byte(i + 3);
        if (marker == 0xC0 || marker == 0xC2) {
            f.baseline = marker == 0xC0;
            f.progressive = marker == 0xC2;
            // In a frame header the byte after the length is the sample precision; height and
            // width follow in four bytes, then the component count at i + 9.
            f.precision = byte(i + 4);
            f.components = byte(i + 9);
        }
        // In a DQT segment the low nibble of the first payload byte is the table id; the next byte
        // is the table's first entry, the DC step; only the first table of each segment and the
        // first id-0 table are read.
        if (marker == 0xDB && (byte(i + 4) & 0x0F) == 0 && f.firstLuminanceStep < 0)
            f.firstLuminanceStep = byte(i + 5);
        // Start of scan: entropy-coded data follows, where walking by segment length no longer
        // applies.
        if (marker == 0xDA)
            break;
        i += 2 + length;
    }
    return f;
}

bool isBlue(QRgb c)
{
    // Loose thresholds let a pure blue rendered back from the PDF still count, even if a channel
    // shifts by a few steps.
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

QRect boundsOf(const QImage& page, bool (*match)(QRgb))
{
    // Starts as a null rectangle; uniting 1x1 rectangles grows it to the bounding box of every
    // match, and it stays null (invalid) when nothing matches.
    QRect r;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (match(page.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

bool near(const QRect& a, const QRect& b)
{
    // Each of the four edges may differ by at most one pixel; sizes are therefore allowed to
    // differ by up to two.
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
           std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
}

} // namespace

// Qt Test runs each private slot as a test, and each _data slot supplies rows to the slot of the
// same name; dir_ is one temporary folder shared by the tests that write under distinct fixed
// names.
class TstExport : public QObject {
    Q_OBJECT
private slots:
    void typeForName_data();
    void typeForName();
    void roundTrip_data();
    void roundTrip();
    void bmpKeepsPixels();
    void jpgIsBaseline24BitQuality90();
    void transparency_data();
    void transparency();
    void gifManyColours();
    void fewColoursExact_data();
    void fewColoursExact();
    void palettePictureKeepsRuns_data();
    void palettePictureKeepsRuns();
    void palettePngReadsBack_data();
    void palettePngReadsBack();
    void gifWithoutKeyColour();
    void gifAllBackground();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void sessionExportFollowsZoom_data();
    void sessionExportFollowsZoom();
    void printPage_data();
    void printPage();
    void printPdfUnwritable();
    void exportJobStopsWhereAsked_data();
    void exportJobStopsWhereAsked();
    void oneInkIsCoverage_data();
    void oneInkIsCoverage();
    void oneInkPngAtDpiIsIndexed_data();
    void oneInkPngAtDpiIsIndexed();

private:
    // Removed with its contents when the test object is destroyed; tests that check a folder
    // listing use a local QTemporaryDir instead, so other tests' files do not appear.
    QTemporaryDir dir_;
};

void TstExport::typeForName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type"); // -1: none
    // The suffix is matched case-insensitively and names may hold CJK characters, spaces and extra
    // dots.
    QTest::newRow("BMP") << "印章.BMP" << int(ExportType::Bmp);
    QTest::newRow("dotted GIF") << "a.b.GIF" << int(ExportType::Gif);
    QTest::newRow("lower-case jpg") << "my seal.jpg" << int(ExportType::Jpg);
    QTest::newRow("JPEG") << "x.JPEG" << int(ExportType::Jpg);
    QTest::newRow("png") << "印 章.png" << int(ExportType::Png);
    QTest::newRow("TIF") << "x.TIF" << -1;
    QTest::newRow("empty type") << "x." << -1;
    QTest::newRow("no dot") << "gif" << -1;
    // Only the text after the last dot counts and it is not trimmed, so "gif " and "GIF.txt" are
    // unknown types.
    QTest::newRow("trailing space") << "x.gif " << -1;
    QTest::newRow("last dot counts") << "x.GIF.txt" << -1;
}

void TstExport::typeForName()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    const auto found = exportTypeFor(name);
    // exportTypeFor returns an optional; an empty result is mapped to -1 to match the "none" rows.
    QCOMPARE(found ? int(*found) : -1, type);
}

void TstExport::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("CJK BMP") << "印章.BMP" << QByteArray("bmp");
    QTest::newRow("dotted GIF") << "a.b.GIF" << QByteArray("gif");
    // Expected format names are what QImageReader reports from the content, so both ".jpg" and
    // ".JPEG" must come out as "jpeg".
    QTest::newRow("space jpg") << "my seal.jpg" << QByteArray("jpeg");
    QTest::newRow("CJK space png") << "印 章.png" << QByteArray("png");
    QTest::newRow("JPEG") << "x.JPEG" << QByteArray("jpeg");
}

void TstExport::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Every row's name has a known type, so the optional is dereferenced without a check.
    const Expected<void> written = writeExport(sealFixture(), White, path, *exportTypeFor(name));
    QVERIFY2(written, qPrintable(messageOf(written)));
    // The folder must hold only the named file: no temporary or renamed copy may be left beside
    // it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.read().size(), sealFixture().size());
}

void TstExport::bmpKeepsPixels()
{
    const QString path = dir_.filePath(QStringLiteral("plain.bmp"));
    QVERIFY(writeExport(sealFixture(), White, path, ExportType::Bmp));
    const QImage back = readBack(path);
    // BMP has no transparency, so the key colour is not applied and the whole picture must come
    // back unchanged.
    QCOMPARE(back, sealFixture().convertToFormat(QImage::Format_ARGB32)); // white stays white
}

void TstExport::jpgIsBaseline24BitQuality90()
{
    const QString path = dir_.filePath(QStringLiteral("seal.jpg"));
    QVERIFY(writeExport(sealFixture(), White, path, ExportType::Jpg));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const JpegFacts facts = jpegFacts(f.readAll());
    // A baseline frame (SOF0) and no progressive one (SOF2), with three 8-bit components, that is
    // 24 bits a pixel.
    QVERIFY(facts.baseline);
    QVERIFY(!facts.progressive);
    QCOMPARE(facts.components, 3);
    QCOMPARE(facts.precision, 8);
    // Quality 90 scales the standard luminance DC step 16 to 20 %: 3.
    QCOMPARE(facts.firstLuminanceStep, 3);
    const QRgb corner = readBack(path).pixel(0, 0);
    QCOMPARE(qAlpha(corner), 255); // white stays white
    // JPEG is lossy, so the white corner may drift up to 8 steps per channel while staying fully
    // opaque.
    QVERIFY(channelDistance(corner, White) <= 8);
}

void TstExport::transparency_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QRgb>("key");
    QTest::addColumn<int>("tolerance");
    // PNG must hold every non-key pixel exactly; GIF is allowed 8 steps per channel for its
    // palette.
    QTest::newRow("GIF on white") << int(ExportType::Gif) << White << 8;
    QTest::newRow("PNG on white") << int(ExportType::Png) << White << 0;
    // An effect may leave another background; the key is whatever (1, 1) shows.
    QTest::newRow("GIF, key is the ink") << int(ExportType::Gif) << qRgb(220, 20, 30) << 8;
    QTest::newRow("PNG, key is the ink") << int(ExportType::Png) << qRgb(220, 20, 30) << 0;
}

void TstExport::transparency()
{
    QFETCH(int, type);
    QFETCH(QRgb, key);
    QFETCH(int, tolerance);
    // The data tag keeps each row's file apart in the shared folder; the ".img" suffix matters
    // not, since readBack decides the format from the content.
    const QString path = dir_.filePath(QStringLiteral("key%1.img").arg(QTest::currentDataTag()));
    QVERIFY(writeExport(sealFixture(), key, path, ExportType(type)));
    checkKeyTransparency(readBack(path), sealFixture(), key, tolerance);
}

void TstExport::gifManyColours()
{
    // Far more than 256 colours around a white patch.
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 199, (x + y) % 256));
    // A 100 by 40 white patch gives the key colour something to hide, among a picture that needs
    // colour reduction.
    for (int y = 80; y < 120; ++y)
        for (int x = 100; x < 200; ++x)
            image.setPixel(x, y, White);
    const QString path = dir_.filePath(QStringLiteral("gradient.gif"));
    QVERIFY(writeExport(image, White, path, ExportType::Gif));
    QImageReader reader(path);
    const QImage indexed = reader.read();
    // A GIF holds at most 256 palette entries, so the read-back picture must be indexed within
    // that limit.
    QVERIFY(indexed.colorCount() <= 256);
    // Non-key pixels may be off by up to 64 per channel after reduction, but none of them may turn
    // transparent.
    checkKeyTransparency(indexed.convertToFormat(QImage::Format_ARGB32), image, White, 64);
    // The palette is chosen for the picture, not a fixed cube: small average error.
    const QImage back = indexed.convertToFormat(QImage::Format_RGB32);
    qint64 total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            total += channelDistance(image.pixel(x, y), back.pixel(x, y));
    // The mean per-pixel error must stay below 8: the bound is 8 * 300 * 200 = 480000 summed over
    // the picture.
    QVERIFY2(total < 8LL * image.width() * image.height(), qPrintable(QString::number(total)));
}

// Seal ink on paper in n colours (n up to 300): ink colours cycle along a ring.
QImage withColours(int n)
{
    QImage image(97, 61, QImage::Format_RGB32);
    image.fill(White);
    // n - 1 ink pixels plus the paper give exactly n colours; i = 90 sets (8, 7) to (200, 90, 0),
    // and i = 256 sets (87, 9) to (200, 0, 40), distinct from i = 0 by its blue.
    for (int i = 0; i < n - 1; ++i)
        image.setPixel(5 + i % 87, 5 + 2 * (i / 87), qRgb(200, i % 256, i / 256 * 40));
    return image;
}

void TstExport::fewColoursExact_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("pngDepth"); // bits per pixel of the PNG as read back
    // Two colours, and one colour alone, read back as one bit a pixel; from three up to 256 as
    // eight; 257 no longer fits a palette and comes back as 32-bit RGBA.
    QTest::newRow("ink and paper") << 2 << 1;
    QTest::newRow("paper only") << 1 << 1;
    QTest::newRow("three colours") << 3 << 8;
    QTest::newRow("256 colours") << 256 << 8;
    QTest::newRow("257 colours: RGBA") << 257 << 32;
}

void TstExport::palettePictureKeepsRuns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("colours");
    // Widths around 8 and 16 put the end of a row at every position in a byte of bits and in a
    // block of sixteen pixels.
    for (const int w : {1, 7, 9, 15, 16, 17, 31, 33, 250}) {
        QTest::addRow("%d wide, two colours", w) << w << 23 << 2;
        QTest::addRow("%d wide, three colours", w) << w << 23 << 3;
    }
    // Pictures large enough to be written into huge pages, left unset until filled.
    QTest::newRow("large, two colours") << 2003 << 1100 << 2;
    QTest::newRow("large, three colours") << 2003 << 1100 << 3;
}

void TstExport::palettePictureKeepsRuns()
{
    // Runs of every length, ending anywhere in a block of sixteen pixels or a byte of bits:
    // each pixel comes back as its colour, the paper transparent, in both palette forms and
    // from the PNG.
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, colours);
    // Colour pick 0 is the paper; two colours use the paper and the red ink, three add black.
    const QRgb inks[] = {qRgb(230, 0, 18), qRgb(0, 0, 0)};
    QImage image(width, height, QImage::Format_RGB32);
    // Seeded per row of data, so each row draws the same picture on every run.
    std::srand(unsigned(width * 7 + colours));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width;) {
            // Runs of 1 to 40 pixels, clipped at the end of the row.
            const int run = 1 + std::rand() % 40;
            const int pick = std::rand() % colours;
            const QRgb c = pick == 0 ? White : inks[pick - 1];
            for (int end = std::min(width, x + run); x < end; ++x)
                row[x] = c;
        }
    }
    // 23622 dots per metre is 600 dpi; the palette picture must keep it.
    image.setDotsPerMeterX(23622);
    const std::optional<QImage> picture = palettePicture(image, White);
    QVERIFY(picture);
    // Two colours give a one-bit picture, three an 8-bit indexed one.
    QCOMPARE(picture->format(), colours == 2 ? QImage::Format_Mono : QImage::Format_Indexed8);
    QCOMPARE(picture->dotsPerMeterX(), 23622);
    const std::optional<ExactPalette> palette = exactPalette(image, White);
    QVERIFY(palette);
    const std::optional<QByteArray> png = exactPalettePng(image, White);
    QVERIFY(png);
    QImage back;
    QVERIFY(back.loadFromData(*png, "PNG"));
    QCOMPARE(back.size(), image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            // The paper must come back as 0, fully transparent, from both the palette picture and
            // the PNG; every ink keeps its colour.
            const QRgb want = image.pixel(x, y) == White ? 0 : image.pixel(x, y);
            QCOMPARE(picture->pixel(x, y), want);
            QCOMPARE(back.pixel(x, y), want);
            // The exact palette stores one index per pixel, row by row, and keeps the paper as
            // opaque white rather than transparent.
            const QRgb held = palette->colours[palette->indices[size_t(y * width + x)]];
            QCOMPARE(held, image.pixel(x, y));
        }
    }
}

void TstExport::palettePngReadsBack_data()
{
    QTest::addColumn<int>("width");
    // Each row's width is tried with a one-bit picture, three opaque colours and a 256-entry ramp
    // of alpha.
    QTest::addColumn<int>("colours"); // 2 as one bit a pixel
    QTest::addColumn<bool>("seeThrough");
    for (const int w : {1, 7, 8, 9, 17, 250}) {
        QTest::addRow("%d wide, one bit", w) << w << 2 << true;
        QTest::addRow("%d wide, three opaque colours", w) << w << 3 << false;
        QTest::addRow("%d wide, 256 coverages", w) << w << 256 << true;
    }
}

void TstExport::palettePngReadsBack()
{
    // Every pixel, the transparency and the resolution come back through Qt's reader (libpng,
    // which checks every chunk's CRC and the stream's checksum). The bits and bytes past the
    // last pixel of a row never reach the file.
    QFETCH(int, width);
    QFETCH(int, colours);
    QFETCH(bool, seeThrough);
    QImage picture(width, 13, colours == 2 ? QImage::Format_Mono : QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << (seeThrough ? qRgba(200, 30, 40, i * 255 / (colours - 1)) : qRgb(i * 90, 0, 9));
    picture.setColorTable(table);
    picture.setDotsPerMeterX(23622);
    picture.setDotsPerMeterY(11811);
    std::srand(unsigned(width * 31 + colours));
    // Filling first sets the bits and bytes past each row's last pixel to a known value, which
    // setPixel below then leaves untouched.
    picture.fill(colours == 2 ? 1 : 0); // every padding bit and byte set, or zero
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, uint(std::rand() % colours));
    const QByteArray png = palettePng(picture);
    QVERIFY(!png.isEmpty());

    QImage back;
    QVERIFY(back.loadFromData(png, "PNG"));
    QCOMPARE(back.size(), picture.size());
    QCOMPARE(back.dotsPerMeterX(), 23622);
    QCOMPARE(back.dotsPerMeterY(), 11811);
    // The alpha channel must appear exactly when the colour table has translucent entries.
    QCOMPARE(back.hasAlphaChannel(), seeThrough);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < width; ++x)
            QCOMPARE(back.pixel(x, y), picture.pixel(x, y));

    QImage otherPadding = picture.copy();
    // The same pixels over the opposite padding must give a byte-identical PNG, so padding never
    // reaches the file.
    otherPadding.fill(colours == 2 ? 0 : 1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < width; ++x)
            otherPadding.setPixel(x, y, uint(picture.pixelIndex(x, y)));
    QCOMPARE(palettePng(otherPadding), png);
}

void TstExport::fewColoursExact()
{
    // Up to 256 colours the PNG is indexed and the GIF needs no colour reduction: both hold
    // every pixel exactly, the paper transparent.
    QFETCH(int, colours);
    QFETCH(int, pngDepth);
    QImage image = withColours(colours);
    // 37795 dots per metre is 960 dpi, which the PNG must carry back.
    image.setDotsPerMeterX(37795);
    image.setDotsPerMeterY(37795);
    const QString png = dir_.filePath(QStringLiteral("few%1.png").arg(colours));
    QVERIFY(writeExport(image, White, png, ExportType::Png));
    QImageReader reader(png);
    const QImage raw = reader.read();
    // depth() of the image as read, before conversion, shows whether the PNG was written indexed.
    QCOMPARE(raw.depth(), pngDepth);
    QCOMPARE(raw.dotsPerMeterX(), 37795);
    checkKeyTransparency(raw.convertToFormat(QImage::Format_ARGB32), image, White, 0);
    // Beyond 256 colours a GIF needs colour reduction, so only PNG is checked for exactness there.
    if (colours <= 256) {
        const QString gif = dir_.filePath(QStringLiteral("few%1.gif").arg(colours));
        QVERIFY(writeExport(image, White, gif, ExportType::Gif));
        checkKeyTransparency(readBack(gif), image, White, 0);
    }
}

void TstExport::gifWithoutKeyColour()
{
    // No pixel has the key colour: every pixel stays opaque.
    const QRgb blue = qRgb(0, 0, 255);
    const QString path = dir_.filePath(QStringLiteral("nokey.gif"));
    // Blue appears nowhere in the fixture, so checkKeyTransparency expects every pixel opaque.
    QVERIFY(writeExport(sealFixture(), blue, path, ExportType::Gif));
    checkKeyTransparency(readBack(path), sealFixture(), blue, 8);
}

void TstExport::gifAllBackground()
{
    QImage blank(20, 10, QImage::Format_RGB32);
    blank.fill(White);
    const QString path = dir_.filePath(QStringLiteral("blank.gif"));
    // Every pixel is the key colour, so the whole GIF must come back transparent.
    QVERIFY(writeExport(blank, White, path, ExportType::Gif));
    checkKeyTransparency(readBack(path), blank, White, 0);
}

void TstExport::failedWriteLeavesNothing_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("emptyPicture");
    // A path through an existing file cannot be a folder, so the write must fail.
    QTest::newRow("folder is a file") << "file.txt/a.BMP" << false;
    QTest::newRow("folder is a file, GIF") << "file.txt/a.GIF" << false;
    QTest::newRow("missing folder") << "none/a.PNG" << false;
    // An empty picture aimed at an existing file must fail without touching that file.
    QTest::newRow("empty picture over an old file") << "file.txt" << true;
}

void TstExport::failedWriteLeavesNothing()
{
    QFETCH(QString, relative);
    QFETCH(bool, emptyPicture);
    QTemporaryDir dir;
    QFile old(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const QString path = dir.filePath(relative);
    const QImage picture = emptyPicture ? QImage() : sealFixture();
    // "file.txt" has no export type, so Bmp is used; the failure then comes from the empty
    // picture.
    const auto type = exportTypeFor(path).value_or(ExportType::Bmp);
    const Expected<void> written = writeExport(picture, White, path, type);
    QVERIFY(!written);
    // The error message must name the path the write was meant for.
    QVERIFY(written.error().message.contains(path));
    // Hidden entries are listed too, so a leftover temporary file of any name would be caught.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("file.txt")});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

void TstExport::sessionExportFollowsZoom_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("BMP") << int(ExportType::Bmp);
    QTest::newRow("GIF") << int(ExportType::Gif);
    QTest::newRow("PNG") << int(ExportType::Png);
}

void TstExport::sessionExportFollowsZoom()
{
    QFETCH(int, type);
    SealSession session(systemFaceCatalogue());
    {
        DesignBatch batch(session.model());
        // 25.4 / 96 mm a pixel is 96 pixels per inch.
        session.setMmPerPixel(25.4 / 96);
        session.model().chooseKind(KindItem::C0);
        session.setViewSize(viewSizeForZoom(100));
    }
    QSize sizes[2];
    for (int i = 0; i < 2; ++i) {
        // Zoom 100 % then 200 %; the export size must follow the view.
        session.setViewSize(viewSizeForZoom(100 * (i + 1)));
        const QImage bitmap = session.outputBitmap(OutputSizeRule::Export);
        const QSize nominal = nominalOutputSize(
            session.result().outputRect, session.result().trace.viewSize, OutputSizeRule::Export);
        const QString path = dir_.filePath(QStringLiteral("zoom%1-%2.img").arg(i).arg(type));
        QVERIFY(writeExport(bitmap, session.backgroundColour(), path, ExportType(type)));
        const QImage back = readBack(path);
        // The read-back picture must be one pixel wider and taller than nominalOutputSize reports.
        QCOMPARE(back.size(), nominal + QSize(1, 1));
        sizes[i] = back.size();
        if (ExportType(type) != ExportType::Bmp) {
            checkKeyTransparency(back, bitmap, session.backgroundColour(),
                                 ExportType(type) == ExportType::Gif ? 8 : 0);
            // The top-left pixel must come back transparent, so the key colour was applied.
            QCOMPARE(qAlpha(back.pixel(0, 0)), 0); // the seal's white corner
        }
    }
    // Doubling the zoom must double width and height within one pixel.
    QVERIFY2(std::abs(sizes[1].width() - 2 * sizes[0].width()) <= 1,
             qPrintable(QString::number(sizes[1].width())));
    QVERIFY(std::abs(sizes[1].height() - 2 * sizes[0].height()) <= 1);
}

void TstExport::printPage_data()
{
    QTest::addColumn<QSize>("sealSize");
    QTest::addColumn<QRect>("expected"); // in report units, one per pixel at 91.44 dpi
    QTest::newRow("100 % seal, unscaled") << QSize(200, 120) << QRect(28, 52, 200, 120);
    // A seal larger than its box (high zoom) is cut at the box.
    QTest::newRow("larger than the box") << QSize(900, 800) << QRect(28, 52, 704, 704);
}

void TstExport::printPage()
{
    QFETCH(QSize, sealSize);
    QFETCH(QRect, expected);
    QImage seal(sealSize, QImage::Format_RGB32);
    seal.fill(qRgb(0, 0, 255));
    // The red square marks the top-left corner, so a flipped or shifted seal shows in the red
    // box's place.
    QPainter(&seal).fillRect(0, 0, 10, 10, QColor(255, 0, 0)); // marks the top-left corner
    QTemporaryDir dir;
    // A PDF name with CJK characters and a space checks that such paths are written and read back.
    const QString pdf = dir.filePath(QStringLiteral("印章 page.pdf"));
    const Expected<void> written = writePrintPdf(seal, pdf);
    QVERIFY2(written, qPrintable(messageOf(written)));
    const QImage page = renderPdfPage(pdf, dir.path());
    QVERIFY2(!page.isNull(), "pdftoppm could not render the page");
    // A4 portrait: 210 x 297 mm at 3.6 pixels per millimetre.
    QCOMPARE(page.width(), 756);
    // 297 mm * 3.6 = 1069.2, so the height may round either way by one pixel.
    QVERIFY(std::abs(page.height() - 1069) <= 1);

    // Blue and red together give the seal's visible extent, which must match the expected box
    // within one pixel.
    const QRect ink = boundsOf(page, [](QRgb c) { return isBlue(c) || isRed(c); });
    QVERIFY2(near(ink, expected), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                 .arg(ink.x())
                                                 .arg(ink.y())
                                                 .arg(ink.width())
                                                 .arg(ink.height())));
    // The 10 by 10 red mark must sit at the expected box's top-left corner, so the seal is neither
    // flipped nor moved.
    QVERIFY(near(boundsOf(page, isRed), QRect(28, 52, 10, 10)));

    // Everything else on the page lies in the marks' and the text lines' boxes, and each of
    // them holds something.
    using namespace printpage;
    const QList<QRect> furniture{MarkBox1, MarkBox2, TextBox1, TextBox2};
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            // Pure white pixels and those within one pixel of the seal's box are skipped; anything
            // else must be page furniture.
            if (c == White || expected.adjusted(-1, -1, 1, 1).contains(x, y))
                continue;
            const bool inside =
                std::any_of(furniture.begin(), furniture.end(), [x, y](const QRect& r) {
                    // Each box is widened by one pixel to allow for antialiased edges.
                    return r.adjusted(-1, -1, 1, 1).contains(x, y);
                });
            QVERIFY2(inside, qPrintable(QStringLiteral("stray ink at (%1, %2)").arg(x).arg(y)));
        }
    }
    for (const QRect& box : {TextBox1, TextBox2}) {
        // Each text box must hold at least one dark pixel (gray below 100), so the text lines are
        // drawn.
        QVERIFY(boundsOf(page.copy(box), [](QRgb c) { return qGray(c) < 100; }).isValid());
    }
}

void TstExport::printPdfUnwritable()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QImage seal(10, 10, QImage::Format_RGB32);
    seal.fill(White);
    const Expected<void> written =
        writePrintPdf(seal, dir.filePath(QStringLiteral("file.txt/page.pdf")));
    QVERIFY(!written);
    // Only the empty file may remain: no partial PDF or temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("file.txt")});
}

// Expands to main(), which runs the private slots in declaration order; definitions below it are
// still members of the class.
QTEST_MAIN(TstExport)
void TstExport::exportJobStopsWhereAsked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("stopAt"); // the share done from which the job is asked to stop
    QTest::addColumn<int>("passes"); // reports at or past it that still go on; -1: never stops
    QTest::addColumn<bool>("replacing");
    // 60 mm at 1200 dpi is drawn in two bands.
    QTest::newRow("png, at the start") << "a.png" << 1200 << 0 << 0 << false;
    QTest::newRow("png, after the first band") << "a.png" << 1200 << 1 << 0 << true;
    QTest::newRow("png, while encoding") << "a.png" << 1200 << 65 << 3 << false;
    QTest::newRow("png, while encoding, replacing") << "a.png" << 1200 << 65 << 3 << true;
    // With passes of -1 the callback never asks to stop, so the job must finish and write the
    // file.
    QTest::newRow("png, written") << "a.png" << 1200 << 0 << -1 << true;
    QTest::newRow("jpg, after the last band") << "a.jpg" << 600 << 65 << 0 << false;
    QTest::newRow("svg, after drawing") << "a.svg" << 0 << 60 << 0 << true;
    QTest::newRow("pdf, before it takes its name") << "a.pdf" << 0 << 60 << 2 << true;
    QTest::newRow("pdf, written") << "a.pdf" << 0 << 0 << -1 << false;
    QTest::newRow("zoom's bmp, while encoding") << "a.bmp" << 0 << 0 << 2 << false;
}

// Asked to stop, an export job ends as cancelled and leaves the folder as it found it: no file,
// no temporary one, an older file unchanged. Left to run, it writes what exportSeal writes,
// its picture drawn in bands the same as in one piece.
void TstExport::exportJobStopsWhereAsked()
{
    QFETCH(QString, name);
    QFETCH(int, dpi);
    QFETCH(int, stopAt);
    QFETCH(int, passes);
    QFETCH(bool, replacing);
    // The model is set inside a DesignBatch scope, so the settings are applied as one batch before
    // the job is made.
    SealSession session(systemFaceCatalogue());
    {
        DesignBatch batch(session.model());
        session.setMmPerPixel(25.4 / 96);
        session.model().chooseKind(KindItem::C0);
        session.model().writeNumberText(Param::PLAN_W, QStringLiteral("60"));
        session.model().writeNumberText(Param::PLAN_H, QStringLiteral("60"));
        session.setViewSize(viewSizeForZoom(1000));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The older file holds five known bytes, so any change by a cancelled job shows.
    if (replacing) {
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    const ExportType type = *exportTypeFor(name);
    int passed = 0;
    QList<int> shares;
    const Expected<ExportOutcome> done =
        ExportJob::ofSeal(session, type, dpi).run(path, [&](int percent) {
            shares << percent;
            // Returning true lets the job go on: always when passes is negative, and for every
            // report below stopAt; at or past stopAt, passes more reports go on, then false asks
            // it to stop. With stopAt 65 and passes 3, the fourth report at or past 65 stops it;
            // with stopAt 0 and passes 0, the first report does.
            return passes < 0 || percent < stopAt || passed++ < passes;
        });
    // A cancelled job is not an error: run returns a value holding Cancelled.
    QVERIFY2(done, qPrintable(messageOf(done)));
    const QStringList files =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (passes >= 0) {
        QCOMPARE(*done, ExportOutcome::Cancelled);
        // Cancelled, the folder holds only the older file when replacing, and is empty otherwise.
        QCOMPARE(files, replacing ? QStringList{name} : QStringList());
        if (replacing) {
            QFile older(path);
            QVERIFY(older.open(QIODevice::ReadOnly));
            QCOMPARE(older.readAll(), QByteArray("older"));
        }
        return;
    }
    QCOMPARE(*done, ExportOutcome::Written);
    QCOMPARE(files, QStringList{name});
    // Progress reports must start at 0, end at 100 and never go back.
    QCOMPARE(shares.first(), 0);
    QCOMPARE(shares.last(), 100);
    QVERIFY(std::is_sorted(shares.begin(), shares.end()));
    // The comparison file gets the same suffix, so exportSeal picks the same type; it is made
    // after the listing above.
    const QString whole = dir.filePath(QStringLiteral("whole.") + QFileInfo(name).suffix());
    QVERIFY(exportSeal(session, whole, type, dpi));
    if (isVectorType(type)) {
        QFile a(path), b(whole);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Vector outputs must match byte for byte.
        QCOMPARE(a.readAll(), b.readAll());
    } else {
        const QImage banded(path);
        // Among raster rows only the written PNG reaches here; its picture must be wider than 2048
        // pixels.
        QVERIFY(banded.width() > 2 * 1024);
        QCOMPARE(banded, QImage(whole));
    }
}

// The coverage of a seal of one ink is the alpha of its smooth drawing, exactly; shapes of
// several inks, a translucent ink or a picture need the colour drawing.
void TstExport::oneInkIsCoverage_data()
{
    QTest::addColumn<QList<QColor>>("colours"); // one filled ring each, side by side
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("coverage");
    const QColor red(224, 0, 0);
    // Two rings of the same colour still count as one ink.
    QTest::newRow("one ink") << QList<QColor>{red, red} << false << true;
    QTest::newRow("two inks") << QList<QColor>{red, QColor(0, 0, 200)} << false << false;
    QTest::newRow("translucent ink") << QList<QColor>{QColor(224, 0, 0, 128)} << false << false;
    QTest::newRow("a picture") << QList<QColor>{red} << true << false;
}

void TstExport::oneInkIsCoverage()
{
    QFETCH(QList<QColor>, colours);
    QFETCH(bool, picture);
    QFETCH(bool, coverage);
    VectorSeal seal;
    // A 400 by 200 document; the second ring starts 190 units after the first, so the rings sit
    // side by side.
    seal.setDocument(IntRect{0, 0, 400, 200}, 25.4 / 960);
    for (int i = 0; i < colours.size(); ++i)
        seal.strokeEllipse(IntRect{10 + 190 * i, 10, 10 + 190 * i + 180, 190}, 7, colours[i],
                           {QRectF(10 + 190 * i, 10, 180, 180), 7});
    if (picture) {
        QImage dot(2, 2, QImage::Format_RGB32);
        dot.fill(Qt::black);
        // The picture overlaps the space between the rings; any picture rules out a coverage-only
        // rendering.
        seal.drawPicture(IntRect{180, 80, 220, 120}, dot, QRectF(180, 80, 40, 40));
    }
    const QImage smooth = renderAtDpi(seal, 300);
    const QImage indexed = renderCoverageAtDpi(seal, 300);
    // renderCoverageAtDpi returns a null image whenever the seal cannot be drawn as coverage
    // alone.
    QCOMPARE(!indexed.isNull(), coverage);
    if (!coverage)
        return;
    QCOMPARE(indexed.format(), QImage::Format_Indexed8);
    QCOMPARE(indexed.size(), smooth.size());
    QCOMPARE(indexed.dotsPerMeterX(), smooth.dotsPerMeterX());
    const QRgb ink = colours.first().rgb();
    int edges = 0;
    for (int y = 0; y < smooth.height(); ++y) {
        for (int x = 0; x < smooth.width(); ++x) {
            const int a = qAlpha(smooth.pixel(x, y));
            const QRgb c = indexed.pixel(x, y);
            // Alpha must equal the smooth drawing's alpha exactly at every pixel.
            QCOMPARE(qAlpha(c), a);
            if (a > 0)
                QCOMPARE(c | 0xFF000000u, ink | 0xFF000000u);
            // Counts pixels of partial coverage, which exist only if the edges are antialiased.
            edges += a > 0 && a < 255;
        }
    }
    QVERIFY(edges > 100); // smooth edges, not a two-tone picture
}

void TstExport::oneInkPngAtDpiIsIndexed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("png") << "a.png" << QImage::Format_Indexed8;
    QTest::newRow("bmp keeps its kind") << "a.bmp" << QImage::Format_RGB32;
    QTest::newRow("jpg keeps its kind") << "a.jpg" << QImage::Format_RGB32;
}

// A true-size PNG of one ink is written as an indexed PNG with a transparency palette, its
// pixels those of the smooth drawing; the other picture types keep their kinds.
void TstExport::oneInkPngAtDpiIsIndexed()
{
    QFETCH(QString, name);
    QFETCH(QImage::Format, format);
    SealSession session(systemFaceCatalogue());
    {
        DesignBatch batch(session.model());
        session.setMmPerPixel(25.4 / 96);
        session.model().chooseKind(KindItem::C0);
        session.model().writeNumberText(Param::PLAN_W, QStringLiteral("42"));
        session.model().writeNumberText(Param::PLAN_H, QStringLiteral("42"));
        session.setSealColour(QColor(200, 30, 40));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(exportSeal(session, path, *exportTypeFor(name), 600));
    QImageReader reader(path);
    // imageFormat reads the header only, so the stored kind is known before decoding.
    QCOMPARE(reader.imageFormat(), format);
    if (format != QImage::Format_Indexed8)
        return;
    const QImage back = reader.read();
    QVERIFY(back.colorCount() <= 256);
    // Dots per metre times 0.0254 gives dots per inch; 23622 * 0.0254 rounds to 600.
    QCOMPARE(qRound(back.dotsPerMeterX() * 0.0254), 600);
    // The ink itself at every coverage, where the colour drawing's premultiplied edges
    // drift in colour.
    const QImage smooth = renderAtDpi(session.vectorSeal(), 600);
    QCOMPARE(back.size(), smooth.size());
    const QRgb ink = qRgb(200, 30, 40);
    for (int y = 0; y < back.height(); ++y) {
        for (int x = 0; x < back.width(); ++x) {
            const QRgb c = back.pixel(x, y);
            QCOMPARE(qAlpha(c), qAlpha(smooth.pixel(x, y)));
            if (qAlpha(c) > 0)
                QCOMPARE(c | 0xFF000000u, ink | 0xFF000000u);
        }
    }
}

#include "tst_export.moc"
