// Zoom arithmetic and the output bitmap cut from the processed preview.

#include "render/outputbitmap.h"
#include "session/zoom.h"

#include <QTest>

using namespace veve;

// These declarations let IntRect and OutputCut serve as QTest data columns and QFETCH types.
Q_DECLARE_METATYPE(veve::IntRect)
Q_DECLARE_METATYPE(veve::OutputCut)

class TstOutput : public QObject {
    Q_OBJECT
private slots:
    void viewSize_data();
    void viewSize();
    void zoomText_data();
    void zoomText();
    void zoomSteps();
    void cut_data();
    void cut();
    void cutPixels();
    void cutBeyondThePicture();
    void borrowedCut_data();
    void borrowedCut();
};

// 100 % gives 291, and each size is 2.91 × percent rounded half to even. 50 % gives 145.5 → 146,
// 150 % gives 436.5 → 436, 250 % gives 727.5 → 728, 70 % gives 203.7 → 204, and 1 % gives 2.91 →
// 3.
void TstOutput::viewSize_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("viewSize");
    QTest::newRow("50 %: 145.5 to the even 146") << 50 << 146;
    QTest::newRow("150 %: 436.5 to the even 436") << 150 << 436;
    QTest::newRow("250 %") << 250 << 728;
    QTest::newRow("70 %") << 70 << 204;
    QTest::newRow("1 %") << 1 << 3;
    QTest::newRow("100 %") << 100 << 291;
    QTest::newRow("1000 %") << 1000 << 2910;
}

void TstOutput::viewSize()
{
    QFETCH(int, percent);
    QTEST(viewSizeForZoom(percent), "viewSize");
}

// Text that is not a whole number ("abc", "-", "", "12.5") reads as 100. Numbers are clamped to
// 1..1000: 5000 gives 1000, while 0 and -20 give 1. A step of -1 means no menu step has that
// percent.
void TstOutput::zoomText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("step");
    QTest::newRow("5000 clamps") << "5000" << 1000 << -1;
    QTest::newRow("letters") << "abc" << 100 << 4;
    QTest::newRow("lone minus") << "-" << 100 << 4;
    QTest::newRow("empty") << "" << 100 << 4;
    QTest::newRow("0") << "0" << 1 << -1;
    QTest::newRow("-20") << "-20" << 1 << -1;
    QTest::newRow("2 of 250") << "2" << 2 << -1;
    QTest::newRow("25 of 250") << "25" << 25 << -1;
    QTest::newRow("250") << "250" << 250 << -1;
    QTest::newRow("a step") << "200" << 200 << 3;
    QTest::newRow("fraction is no whole number") << "12.5" << 100 << 4;
}

void TstOutput::zoomText()
{
    QFETCH(QString, text);
    QFETCH(int, percent);
    const int n = readZoomText(text);
    QCOMPARE(n, percent);
    // The clamped number is written back into the box; that text picks the menu step.
    QTEST(zoomStepIndex(QString::number(n)), "step");
}

void TstOutput::zoomSteps()
{
    // Each size is 291 × percent / 100, so the steps run from 500 % (1455) down to 10 % (29). The
    // loop indexes this list ZoomStepCount times.
    const QList<int> sizes = {1455, 1164, 873, 582, 291, 262, 233, 204, 175, 146, 116, 87, 58, 29};
    for (int i = 0; i < ZoomStepCount; ++i) {
        QCOMPARE(viewSizeForZoom(veve::zoomSteps()[i].percent), sizes[i]);
        // The printed percent of each step must map back to that step's index.
        QCOMPARE(zoomStepIndex(QString::number(veve::zoomSteps()[i].percent)), i);
    }
    QCOMPARE(veve::zoomSteps()[DefaultZoomStep].percent, 100);
}

void TstOutput::cut_data()
{
    QTest::addColumn<IntRect>("rect");
    QTest::addColumn<int>("viewSize");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("drawStyle");
    QTest::addColumn<bool>("thumbnail");
    QTest::addColumn<QSize>("nominal");
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<IntRect>("source");

    // The rect spans 700..2210. At a view of 291 each preview pixel covers 10 units, since 1000 %
    // gives 2910. The span of 1510 units is therefore 151 at 100 %, and the source starts at 70.
    const IntRect r{700, 700, 2210, 2210};
    QTest::newRow("100 %") << r << 291 << 0 << 1 << false << QSize(151, 151) << QSize(152, 152)
                           << IntRect{70, 70, 222, 222};
    QTest::newRow("200 %") << r << 582 << 0 << 1 << false << QSize(302, 302) << QSize(303, 303)
                           << IntRect{140, 140, 443, 443};
    // The rotated oval adds 20 pixels on each side: the bitmap grows from 152 to 191 and the
    // source widens to 50..241. The round style at the same angle keeps no margin.
    QTest::newRow("rotated oval") << r << 291 << 30 << 1 << false << QSize(151, 151)
                                  << QSize(191, 191) << IntRect{50, 50, 241, 241};
    QTest::newRow("rotated round: no margin") << r << 291 << 30 << 0 << false << QSize(151, 151)
                                              << QSize(152, 152) << IntRect{70, 70, 222, 222};
    // The thumbnail keeps the nominal 151 at 200 %, while its source spans 303 preview pixels. Its
    // bitmap is therefore a scaled cut, not a one-to-one one.
    QTest::newRow("thumbnail at 200 %") << r << 582 << 0 << 1 << true << QSize(151, 151)
                                        << QSize(152, 152) << IntRect{140, 140, 443, 443};
    QTest::newRow("rotated thumbnail at 200 %") << r << 582 << -5 << 3 << true << QSize(151, 151)
                                                << QSize(231, 231) << IntRect{100, 100, 482, 482};
    // Export rounds 151.5 to the even 152, the thumbnail truncates to 151.
    QTest::newRow("1515 wide, export") << IntRect{0, 0, 1515, 10} << 291 << 0 << 2 << false
                                       << QSize(152, 1) << QSize(153, 2) << IntRect{0, 0, 153, 2};
    QTest::newRow("1515 wide, thumbnail")
        << IntRect{0, 0, 1515, 10} << 291 << 0 << 2 << true << QSize(151, 1) << QSize(152, 2)
        << IntRect{0, 0, 153, 2};
}

void TstOutput::cut()
{
    QFETCH(IntRect, rect);
    QFETCH(int, viewSize);
    QFETCH(int, rotation);
    QFETCH(int, drawStyle);
    QFETCH(bool, thumbnail);
    // The size rule only changes how the fractional nominal size is rounded. outputCut then takes
    // that nominal size as given.
    const QSize nominal = nominalOutputSize(
        rect, viewSize, thumbnail ? OutputSizeRule::Thumbnail : OutputSizeRule::Export);
    QTEST(nominal, "nominal");
    const OutputCut c = outputCut(rect, viewSize, rotation, drawStyle, nominal);
    QTEST(c.bitmap, "bitmap");
    QTEST(c.source, "source");
}

void TstOutput::cutPixels()
{
    // A one-to-one copy keeps every pixel where it was relative to the source corner.
    QImage preview(291, 291, QImage::Format_RGB32);
    preview.fill(Qt::white);
    // With the rect below at a view of 291, the source corner is (70, 70). The red pixel must land
    // at (0, 0) and the blue one at (151, 151).
    preview.setPixel(70, 70, qRgb(255, 0, 0));
    preview.setPixel(221, 221, qRgb(0, 0, 255));
    const OutputCut c = outputCut({700, 700, 2210, 2210}, 291, 0, 0, QSize(151, 151));
    const QImage out = cutOutput(preview, c);
    QCOMPARE(out.size(), QSize(152, 152));
    QCOMPARE(out.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(out.pixel(151, 151), qRgb(0, 0, 255));
    // Every call gives a picture of its own.
    QImage again = cutOutput(preview, c);
    again.setPixel(0, 0, qRgb(0, 255, 0));
    QCOMPARE(out.pixel(0, 0), qRgb(255, 0, 0));
}

void TstOutput::cutBeyondThePicture()
{
    // The source runs from -5 to 5 in a 10 × 10 bitmap, so output (0, 0) reads preview (-5, -5).
    // That point lies outside the preview and comes out white, while (9, 9) reads (4, 4) and stays
    // black.
    QImage preview(29, 29, QImage::Format_RGB32);
    preview.fill(Qt::black);
    const OutputCut c{QSize(10, 10), IntRect{-5, -5, 5, 5}};
    const QImage out = cutOutput(preview, c);
    QCOMPARE(out.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(out.pixel(9, 9), qRgb(0, 0, 0));
}

void TstOutput::borrowedCut_data()
{
    QTest::addColumn<OutputCut>("cut");
    QTest::addColumn<bool>("shares");
    // Sharing happens only when the source lies wholly inside the preview and matches the bitmap
    // size. "inside" is 20 × 11 from a 20 × 11 source, and "scaled" is 8 × 8 from 10 × 10.
    QTest::newRow("inside") << OutputCut{QSize(20, 11), IntRect{3, 5, 23, 16}} << true;
    QTest::newRow("the whole picture") << OutputCut{QSize(29, 31), IntRect{0, 0, 29, 31}} << true;
    QTest::newRow("beyond the edge") << OutputCut{QSize(10, 10), IntRect{-5, -5, 5, 5}} << false;
    QTest::newRow("past the right edge")
        << OutputCut{QSize(10, 10), IntRect{25, 0, 35, 10}} << false;
    QTest::newRow("scaled") << OutputCut{QSize(8, 8), IntRect{2, 2, 12, 12}} << false;
}

void TstOutput::borrowedCut()
{
    // The borrowed cut is the cut, pixel for pixel; it shares the preview's pixels only where
    // it can, and writing to it never reaches the preview.
    QFETCH(OutputCut, cut);
    QFETCH(bool, shares);
    QImage preview(29, 31, QImage::Format_RGB32);
    // Each pixel's colour comes from its coordinates, so a cut shifted by even one pixel compares
    // unequal.
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x)
            preview.setPixel(x, y, qRgb(x * 8, y * 8, 100));
    }
    const QImage want = cutOutput(preview, cut);
    QImage borrowed = borrowOutput(preview, cut);
    QCOMPARE(borrowed.format(), want.format());
    QCOMPARE(borrowed, want);
    // Checks whether the borrowed image's first byte lies within the preview's buffer.
    const auto* start = preview.constBits();
    const bool inPreview =
        borrowed.constBits() >= start && borrowed.constBits() < start + preview.sizeInBytes();
    QCOMPARE(inPreview, shares);
    const QImage before = preview.copy();
    // Even when sharing, a write to the borrowed image must leave the preview as it was.
    borrowed.setPixel(0, 0, qRgb(1, 2, 3));
    QCOMPARE(preview, before);
    QCOMPARE(borrowed.pixel(0, 0), qRgb(1, 2, 3));
}

QTEST_MAIN(TstOutput)
#include "tst_output.moc"
