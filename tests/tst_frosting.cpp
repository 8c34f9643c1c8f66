// The shared random generator, the frosting and the reduction of the work canvas into the
// preview.

#include "render/frosting.h"
#include "render/reduction.h"
#include "render/renderpass.h"

#include <QTest>

#include <cstdint>

using namespace veve;

namespace {

// Red ink: any pixel that keeps some ink fails cleared(), because its green and blue bytes are
// zero.
const QRgb kInk = qRgb(255, 0, 0);

// The straightforward reduction over the whole canvas, to compare the fast one with.
QImage bruteReduce(const QImage& src, int V)
{
    // The reference reduction: each preview pixel is the bitwise AND of every canvas pixel in its
    // block, so any darker bit in the block survives into the preview.
    QImage out(V, V, QImage::Format_RGB32);
    for (int i = 0; i < V; ++i) {
        for (int j = 0; j < V; ++j) {
            // Starting from all ones makes the AND keep only the bits that some pixel in the block
            // has cleared, so a white block stays white.
            std::uint32_t v = 0xFFFFFFFFu;
            // Block edges come from i * CanvasSize / V in integer division, so the blocks tile the
            // canvas with no gap or overlap even when V does not divide it. For example, at V =
            // 436 on a 2910 canvas, block 435 starts at 435 * 2910 / 436 = 2903.
            for (int y = i * CanvasSize / V; y < (i + 1) * CanvasSize / V; ++y)
                for (int x = j * CanvasSize / V; x < (j + 1) * CanvasSize / V; ++x)
                    v &= src.pixel(x, y);
            // setPixel stores the ANDed value as it is, alpha byte included, so the fast reducer
            // must produce the same bytes for the image comparison to hold.
            out.setPixel(j, i, v);
        }
    }
    return out;
}

bool cleared(const QImage& img, int x, int y)
{
    // The alpha byte is masked off, so only pure white counts as cleared; any inked or partly worn
    // pixel does not.
    return (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

} // namespace

class TstFrosting : public QObject {
    Q_OBJECT
private slots:
    void generatorFirstDraws();
    void tileGrid_data();
    void tileGrid();
    void texturePixelsMapToTiles_data();
    void texturePixelsMapToTiles();
    void repetitionsGatherLikeOneByOne();
    void maskHoldsTheClearedCells_data();
    void maskHoldsTheClearedCells();
    void offWhenZero();
    void passReportsOffsets();
    void reduceSinglePixel_data();
    void reduceSinglePixel();
    void reduceMatchesBruteForce();
    void reusedPreviewsMatchFreshOnes();
};

void TstFrosting::generatorFirstDraws()
{
    // A default-constructed generator must start from a fixed state, because passReportsOffsets
    // expects its draws as offsets.
    Random r;
    QList<int> draws;
    for (int i = 0; i < 6; ++i)
        draws << r.next(30);
    // These draws, taken in pairs, are the three offsets {0,0}, {25,6} and {8,20} that the render
    // pass reports for three repetitions.
    QCOMPARE(draws, (QList<int>{0, 0, 25, 6, 8, 20}));
}

void TstFrosting::tileGrid_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    // The tile is 291 pixels, so the grid needs six columns to cover 1560 pixels plus its leftward
    // shift, but a single column already covers 200.
    QTest::newRow("1560 pixels: six columns") << 1560 << 6;
    QTest::newRow("200 pixels: still one column") << 200 << 1;
}

void TstFrosting::tileGrid()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    WorkCanvas canvas;
    canvas.fillRect({0, 0, CanvasSize, CanvasSize}, QColor(kInk));
    const IntRect r{600, 600, 600 + width, 600 + width};
    Random random;
    // A fixed seed keeps the offset, and with it the grid position, the same on every run.
    random.setState(12345);
    const std::vector<QPoint> offsets = frost(canvas, r, 1, 1, 3.0, random);
    // One repetition yields exactly one offset.
    QCOMPARE(offsets.size(), size_t(1));
    // The grid starts dx - 30 - k left of the rectangle, k = 3 mm x 10 = 30 unconverted.
    const int left = r.left + offsets[0].x() - 60;
    const int top = r.top + offsets[0].y() - 60;
    // Each column and row is one 291-pixel tile, and the grid is square because the rectangle is.
    const int right = left + 291 * columns;
    const int bottom = top + 291 * columns;
    const QImage& img = canvas.image();
    int clearedInside = 0;
    int total = 0;
    // Sampling every 7th pixel keeps the loop short while still crossing every tile.
    for (int y = top; y < bottom; y += 7) {
        for (int x = left; x < right; x += 7) {
            clearedInside += cleared(img, x, y) ? 1 : 0;
            ++total;
        }
        // The pixels just outside the grid edges must keep their ink: the frosting must not spill
        // past the tiles.
        QVERIFY(!cleared(img, left - 1, y));
        QVERIFY(!cleared(img, right, y));
    }
    for (int x = left; x < right; x += 5) {
        QVERIFY(!cleared(img, x, top - 1));
        QVERIFY(!cleared(img, x, bottom));
    }
    // About three quarters of the texture is black and clears its pixel.
    const double share = double(clearedInside) / total;
    // The band allows for the sampling grid and for the tiles being cropped at the edges.
    QVERIFY2(share > 0.70 && share < 0.83, qPrintable(QString::number(share)));
}

void TstFrosting::texturePixelsMapToTiles_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("corner"); // the texture corner enlarged onto a tile
    // With block 1, the whole 291-pixel texture maps one to one onto a tile. Larger blocks enlarge
    // a smaller corner of it, e.g. block 2 shows 146 texture pixels over 291.
    QTest::newRow("1") << 1 << 291;
    QTest::newRow("2") << 2 << 146;
    QTest::newRow("4") << 4 << 73;
    QTest::newRow("5") << 5 << 58;
}

void TstFrosting::texturePixelsMapToTiles()
{
    QFETCH(int, block);
    QFETCH(int, corner);
    WorkCanvas canvas;
    canvas.fillRect({0, 0, CanvasSize, CanvasSize}, QColor(kInk));
    Random random;
    const IntRect r{1000, 1000, 1100, 1100};
    // k is 0.0 here, so the grid shift is only the 30 pixels taken off below, not the 60 of
    // tileGrid.
    const QPoint off = frost(canvas, r, 1, block, 0.0, random).front();
    const QImage& tex = frostTexture();
    const int left = r.left + off.x() - 30;
    const int top = r.top + off.y() - 30;
    for (int y = 0; y < 291; y += 3) {
        for (int x = 0; x < 291; x += 3) {
            // Tile pixel x samples texture pixel x * corner / 291. For block 2 and x = 150, that
            // is 150 * 146 / 291 = 75.
            const bool black = qGray(tex.pixel(x * corner / 291, y * corner / 291)) < 128;
            QCOMPARE(cleared(canvas.image(), left + x, top + y), black);
        }
    }
}

void TstFrosting::repetitionsGatherLikeOneByOne()
{
    // Ten repetitions at once must clear exactly what ten single ones clear in turn.
    const IntRect r{700, 650, 2260, 2200};
    WorkCanvas together;
    WorkCanvas inTurn;
    // Both canvases get identical ink: an ellipse outline and a filled square inside it.
    for (WorkCanvas* c : {&together, &inTurn}) {
        c->strokeEllipse({700, 650, 2260, 2200}, 60, QColor(kInk));
        c->fillRect({1200, 1200, 1700, 1700}, QColor(kInk));
    }
    Random a;
    Random b;
    frost(together, r, 10, 2, 3.0, a);
    for (int i = 0; i < 10; ++i)
        frost(inTurn, r, 1, 2, 3.0, b);
    // The generator must also end in the same state: one call with ten repetitions draws exactly
    // what ten single calls draw.
    QCOMPARE(a.state(), b.state());
    QVERIFY(together.image() == inTurn.image());
    // And it did wear the ink: ten passes leave little of the filled square.
    int kept = 0;
    for (int y = 1200; y < 1700; y += 5)
        for (int x = 1200; x < 1700; x += 5)
            kept += cleared(together.image(), x, y) ? 0 : 1;
    // Of the 100 x 100 samples in the square, fewer than a tenth may still carry ink.
    QVERIFY2(kept < 100 * 100 / 10, qPrintable(QString::number(kept)));
}

void TstFrosting::maskHoldsTheClearedCells_data()
{
    QTest::addColumn<int>("repeats");
    QTest::addColumn<int>("block");
    QTest::addColumn<QRect>("area");
    QTest::newRow("one, fine grain, the inked area") << 1 << 1 << QRect(900, 900, 1100, 1100);
    QTest::newRow("ten, coarse grain") << 10 << 5 << QRect(900, 900, 1100, 1100);
    QTest::newRow("area beyond the ink") << 3 << 2 << QRect(600, 1300, 1700, 500);
    QTest::newRow("odd area inside") << 2 << 3 << QRect(1013, 1177, 333, 71);
}

void TstFrosting::maskHoldsTheClearedCells()
{
    // The vector outputs carry the frosting as this mask: it must clear exactly the pixels
    // that the raster frosting clears, whatever area it is built over.
    QFETCH(int, repeats);
    QFETCH(int, block);
    QFETCH(QRect, area);
    const IntRect r{700, 650, 2260, 2200};
    WorkCanvas canvas;
    canvas.fillRect({900, 900, 2000, 2000}, QColor(kInk));
    Random random;
    // The offsets returned by the raster pass are fed to frostMask, so both use the same grid
    // positions.
    const std::vector<QPoint> offsets = frost(canvas, r, repeats, block, 3.0, random);
    const QImage mask = frostMask(r, area, offsets, block, 3.0);
    QCOMPARE(mask.size(), area.size());
    const QRect inked(900, 900, 1100, 1100);
    int clearedCells = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Outside the inked square the canvas is white whether frosted or not, so only inked
            // pixels can tell whether the mask agrees.
            if (!inked.contains(x, y))
                continue;
            // The mask is read one byte per pixel, with area's top left as its origin. A zero byte
            // means the cell is cleared.
            const bool off = mask.constScanLine(y - area.top())[x - area.left()] == 0;
            if (off != cleared(canvas.image(), x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            clearedCells += off ? 1 : 0;
        }
    }
    // At least one cleared cell must be found, or the comparison above would pass without testing
    // anything.
    QVERIFY(clearedCells > 0);
}

void TstFrosting::offWhenZero()
{
    WorkCanvas canvas;
    canvas.fillRect({0, 0, CanvasSize, CanvasSize}, QColor(kInk));
    Random random;
    random.setState(99);
    // Zero repetitions return no offsets.
    QVERIFY(frost(canvas, {0, 0, 2910, 2910}, 0, 1, 3.0, random).empty());
    // The generator state is left untouched.
    QCOMPARE(random.state(), 99u);
    // The centre of the canvas keeps its ink.
    QVERIFY(!cleared(canvas.image(), 1455, 1455));
}

void TstFrosting::passReportsOffsets()
{
    RenderInput in;
    in.settings.mmPerPixel = 25.4 / 96;
    in.settings.frosting = 3;
    Random random;
    in.random = &random;
    Renderer r;
    const RenderResult res = r.render(in);
    // Frosting 3 gives three offsets, which are the default generator's first six draws taken in
    // pairs.
    QCOMPARE(res.trace.frosting, (std::vector<QPoint>{{0, 0}, {25, 6}, {8, 20}}));
    // With no view size set, the preview comes out 291 pixels square.
    QCOMPARE(res.preview.size(), QSize(291, 291));
    // Off: no offsets, and the generator is not touched.
    in.settings.frosting = 0;
    // The state is taken after the first render, so the check below covers only the render with
    // frosting off.
    const std::uint32_t before = random.state();
    QVERIFY(r.render(in).trace.frosting.empty());
    QCOMPARE(random.state(), before);
}

void TstFrosting::reduceSinglePixel_data()
{
    QTest::addColumn<int>("viewSize");
    QTest::addColumn<QPoint>("work");
    QTest::addColumn<QPoint>("preview");
    // With V = 291, pixel 1459 falls in block 145, and pixel 20 falls in block 2, which spans 20
    // to 29.
    QTest::newRow("100 %") << 291 << QPoint(1459, 20) << QPoint(145, 2);
    QTest::newRow("50 %") << 146 << QPoint(1459, 20) << QPoint(73, 1);
    QTest::newRow("1 %") << 3 << QPoint(2909, 970) << QPoint(2, 1);
    // Pixel 7 falls in block 1, which spans 6 to 12, and pixel 2903 starts block 435, the last
    // one.
    QTest::newRow("150 %") << 436 << QPoint(7, 2903) << QPoint(1, 435);
    QTest::newRow("1000 %: one to one") << 2910 << QPoint(1234, 567) << QPoint(1234, 567);
}

void TstFrosting::reduceSinglePixel()
{
    QFETCH(int, viewSize);
    QFETCH(QPoint, work);
    QFETCH(QPoint, preview);
    WorkCanvas canvas;
    // A 1 x 1 rectangle inks exactly one canvas pixel.
    canvas.fillRect({work.x(), work.y(), work.x() + 1, work.y() + 1}, QColor(kInk));
    const QImage out = reduceCanvas(canvas, viewSize);
    QCOMPARE(out.size(), QSize(viewSize, viewSize));
    int inked = 0;
    for (int y = 0; y < viewSize; ++y)
        for (int x = 0; x < viewSize; ++x)
            inked += cleared(out, x, y) ? 0 : 1;
    // A single inked pixel must darken exactly one preview pixel, with no smear into its
    // neighbours.
    QCOMPARE(inked, 1);
    QCOMPARE(out.pixel(preview) & 0xFFFFFF, kInk & 0xFFFFFF);
}

void TstFrosting::reduceMatchesBruteForce()
{
    // Lines, a frame and overlapping colours that AND together; compared at several sizes.
    WorkCanvas canvas;
    canvas.strokeEllipse({700, 700, 2200, 2200}, 30, QColor(kInk));
    canvas.strokeLine({100, 2800}, {2800, 120}, 1, QColor(0, 0, 255));
    // The two squares overlap from 1411 to 1414, where an AND gives 0x33CC0F & 0xF00FFF =
    // 0x300C0F.
    canvas.fillRect({1400, 1400, 1415, 1415}, QColor(0x33, 0xCC, 0x0F));
    canvas.fillRect({1411, 1411, 1420, 1420}, QColor(0xF0, 0x0F, 0xFF));
    // The sizes include ones that do not divide the canvas, such as 29 and 436, so blocks of
    // unequal size are covered too.
    for (int V : {3, 29, 146, 291, 436, 1455}) {
        const QImage fast = reduceCanvas(canvas, V);
        QVERIFY2(fast == bruteReduce(canvas.image(), V), qPrintable(QString::number(V)));
    }
}

void TstFrosting::reusedPreviewsMatchFreshOnes()
{
    // The reducer clears only what it wrote before; the pictures must not show it. Some
    // previews are kept alive, as a window keeps the one it shows.
    Renderer r;
    // Holding on to the first three previews means the renderer must not write later passes into
    // an image that is still in use.
    QList<QImage> kept;
    // Frames of different sizes, with view sizes switching among 291, 146 and 2910, make each pass
    // follow one that drew elsewhere and at another scale.
    const QList<std::pair<double, int>> passes = {{40, 291},  {10, 291}, {60, 146}, {5, 291},
                                                  {50, 2910}, {8, 2910}, {30, 291}, {12, 291}};
    for (const auto& [size, viewSize] : passes) {
        RenderInput in;
        in.design.setNumber(Param::PLAN_W, size);
        in.design.setNumber(Param::PLAN_H, size);
        in.design.setNumber(Param::SPE_W, 2);
        in.settings.mmPerPixel = 1.0;
        in.settings.viewSize = viewSize;
        const RenderResult res = r.render(in);
        // Each preview must equal the reference reduction of the renderer's canvas as it stands
        // after that pass.
        QCOMPARE(res.preview, bruteReduce(r.canvas(), viewSize));
        if (kept.size() < 3)
            kept << res.preview;
    }
    QCOMPARE(kept.first().size(), QSize(291, 291));
    // Seven passes later, the first kept preview still shows its own frame, not a later one.
    QCOMPARE(kept.first().pixel(145, 125), kInk); // still the 40 mm frame
}

QTEST_MAIN(TstFrosting)
#include "tst_frosting.moc"
