// The render pass: frame geometry, the output rectangle, the centre box and the outer frame,
// checked against the trace and on pixels.

#include "formats/tracejson.h"
#include "model/designmodel.h"
#include "render/centrebox.h"
#include "render/figure.h"
#include "render/framegeometry.h"
#include "render/largepicture.h"
#include "render/renderpass.h"
#include "render/star.h"
#include "render/systemfaces.h"
#include "render/textengine.h"

#include <QFont>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRawFont>
#include <QTest>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

using namespace veve;

namespace {

constexpr double k96 = 25.4 / 96;
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

struct Setting {
    Param param;
    double value;
};

// Neither star nor figure unless a test chooses one, so frames and boxes stand alone.
SealDesign designWith(std::initializer_list<Setting> settings)
{
    SealDesign d;
    d.setChoice(Param::CB_STYLE, -1);
    for (const Setting& s : settings)
        d.setNumber(s.param, s.value);
    return d;
}

RenderInput input(const SealDesign& d, int style, double mmPerPixel = k96)
{
    RenderInput in;
    in.design = d;
    in.drawStyle = style;
    in.settings.mmPerPixel = mmPerPixel;
    return in;
}

QRgb pixel(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}

bool inked(const QImage& img, int x, int y)
{
    return (img.pixel(x, y) & 0xFFFFFF) == (kRed & 0xFFFFFF);
}

const QRect kCanvas(0, 0, CanvasSize, CanvasSize);

// The star's corners mirror as x' = 2 cx - x (P2, the top tip, sits on column cx): the axis runs
// through the centres of column cx, so pixel x mirrors to pixel 2 cx - x. Returns the first
// pixel of the box (clipped to the canvas) whose colour differs from its mirror's, or nothing.
std::optional<QPoint> firstAsymmetry(const QImage& img, const QRect& box, int cx)
{
    const QRect r = box.intersected(kCanvas);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const int m = 2 * cx - x;
            if (m >= 0 && m < CanvasSize && ((line[x] ^ line[m]) & 0xFFFFFF) != 0)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// The five tips P0, P2, P4, P6, P8 that lie on the canvas and are paper.
QList<QPoint> paperTips(const QImage& img, const QPolygon& corners)
{
    QList<QPoint> paper;
    for (int i = 0; i < 10; i += 2) {
        const QPoint tip = corners.at(i);
        if (kCanvas.contains(tip) && !inked(img, tip.x(), tip.y()))
            paper << tip;
    }
    return paper;
}

QString describe(const QList<QPoint>& points)
{
    QStringList out;
    for (const QPoint& p : points)
        out << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return out.join(QStringLiteral(", "));
}

// A picture whose every pixel has its own colour, so a wrongly picked pixel shows.
QImage distinctPicture(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgba((x * 37 + y) & 0xFF, (y * 11) & 0xFF, x & 0xFF, 255));
    return picture.convertToFormat(format);
}

// The figure as it was drawn before: laid on white, the whole picture scaled to the whole box
// by QImage's nearest pixel scaling, then copied onto the canvas, which clips it.
void drawWholeScaledFigure(QImage& canvas, const IntRect& box, const QImage& picture)
{
    canvas.fill(Qt::white);
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter flatten(&opaque);
        flatten.drawImage(0, 0, picture);
    }
    const QRect r(box.left, box.top, box.width(), box.height());
    QPainter p(&canvas);
    p.drawImage(r, opaque.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

std::optional<QPoint> firstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (la[x] != lb[x])
                return QPoint(x, y);
    }
    return std::nullopt;
}

} // namespace

Q_DECLARE_METATYPE(veve::IntRect)
Q_DECLARE_METATYPE(veve::KindItem)

class TstRender : public QObject {
    Q_OBJECT
private slots:
    void roundingHelpers_data();
    void roundingHelpers();
    void frameGeometry_data();
    void frameGeometry();
    void outputSizeText();
    void centreBoxGeometry_data();
    void centreBoxGeometry();
    void centreBoxPixels();
    void centreLineWithGap();
    void frameShapes_data();
    void frameShapes();
    void roundedRectangleCorners();
    void thinFrameStillDrawn();
    void noFrameWhenLineWidthIsZero();
    void unknownKindDrawsNoFrame();
    void inkColour();
    void partialClearMatchesFullClear();
    void heapMappedAheadKeepsItsContents();
    void dirtyTileRuns_data();
    void dirtyTileRuns();
    void dirtyTilesCoverAllInk_data();
    void dirtyTilesCoverAllInk();
    void heldFullSizePreviewStaysAsDrawn();
    void traceMembersInOrder();
    void traceEscapesLoneSurrogates();
    void characterBeyondU10000InFirstCell();
    void systemFaces();
    void starCorners();
    void starCombinesByAnd();
    void starTipsAndSymmetryInPass_data();
    void starTipsAndSymmetryInPass();
    void starTipsAndSymmetryAnywhere_data();
    void starTipsAndSymmetryAnywhere();
    void figureRectangle();
    void figurePixels();
    void figureMatchesWholeScaling_data();
    void figureMatchesWholeScaling();
    void middleChoice_data();
    void middleChoice();

private:
    // Reused by the table-driven tests, cleared before each use: a fresh 2910 x 2910 image
    // costs more than a test row.
    WorkCanvas canvas_;
    QImage reference_{CanvasSize, CanvasSize, QImage::Format_RGB32};
    Renderer star_;
    Renderer plain_;
    TextEngine glyphs_{systemFaceCatalogue()};
};

void TstRender::roundingHelpers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-3.5") << -3.5 << -4;
    QTest::newRow("500.5") << 500.5 << 500;
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("-0.6") << -0.6 << -1;
}

void TstRender::roundingHelpers()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(rnd(value), expected);
}

void TstRender::frameGeometry_data()
{
    QTest::addColumn<double>("mmPerPixel");
    QTest::addColumn<double>("planW");
    QTest::addColumn<double>("planH");
    QTest::addColumn<double>("lineW");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("border");
    QTest::addColumn<IntRect>("outputRect");

    // The round preset at 96 dpi: 150 preview pixels are 1500 work pixels.
    QTest::newRow("round preset 96 dpi") << k96 << 39.6875 << 39.6875 << 0.79375 << 705 << 705
                                         << 1500 << 1500 << 30 << IntRect{675, 675, 2235, 2235};
    // The same picture at 120 dpi.
    QTest::newRow("round preset 120 dpi") << 25.4 / 120 << 31.75 << 31.75 << 0.635 << 705 << 705
                                          << 1500 << 1500 << 30 << IntRect{675, 675, 2235, 2235};
    // An odd width: left is 1455 - rnd(500.5) = 955, the right edge one beyond 1455 + 500.
    QTest::newRow("odd width") << 1.0 << 100.1 << 60.0 << 0.0 << 955 << 1155 << 1001 << 600 << 0
                               << IntRect{955, 1155, 1956, 1755};
    QTest::newRow("nothing") << k96 << 0.0 << 0.0 << 0.0 << 1455 << 1455 << 0 << 0 << 0
                             << IntRect{1455, 1455, 1455, 1455};
    QTest::newRow("40 mm, 1 mm line") << k96 << 40.0 << 40.0 << 1.0 << 699 << 699 << 1512 << 1512
                                      << 38 << IntRect{661, 661, 2249, 2249};
    QTest::newRow("flat") << k96 << 15.875 << 6.6145833333333 << 0.79375 << 1155 << 1330 << 600
                          << 250 << 30 << IntRect{1125, 1300, 1785, 1610};
}

void TstRender::frameGeometry()
{
    QFETCH(double, mmPerPixel);
    QFETCH(double, planW);
    QFETCH(double, planH);
    QFETCH(double, lineW);
    const SealDesign d =
        designWith({{Param::PLAN_W, planW}, {Param::PLAN_H, planH}, {Param::SPE_W, lineW}});
    const FrameGeometry g = FrameGeometry::of(d, mmPerPixel);
    QTEST(g.left, "left");
    QTEST(g.top, "top");
    QTEST(g.width, "width");
    QTEST(g.height, "height");
    QTEST(g.border, "border");
    QTEST(g.outputRect(), "outputRect");

    // The pass reports the same numbers for every kind, drawn frame or not.
    Renderer r;
    for (int style = 0; style <= 6; ++style) {
        const RenderResult res = r.render(input(d, style, mmPerPixel));
        QCOMPARE(res.trace.frame, g);
        QTEST(res.outputRect, "outputRect");
    }
}

void TstRender::outputSizeText()
{
    // 40 mm with a 1 mm line at 96 dpi: 1588 work pixels, 42.0 mm at 100 %.
    QCOMPARE(veve::outputSizeText({661, 661, 2249, 2249}, 291, k96),
             QStringLiteral("当前输出:长42.0 x 宽42.0"));
    QCOMPARE(veve::outputSizeText({1455, 1455, 1455, 1455}, 291, k96),
             QStringLiteral("当前输出:长0.0 x 宽0.0"));
    QCOMPARE(veve::outputSizeText({661, 661, 2249, 2249}, 582, k96),
             QStringLiteral("当前输出:长84.0 x 宽84.0"));
}

void TstRender::centreBoxGeometry_data()
{
    QTest::addColumn<SealDesign>("design");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<IntRect>("rect");
    QTest::addColumn<int>("pen");
    QTest::addColumn<bool>("hasGap");
    QTest::addColumn<IntRect>("gap");

    // mmPerPixel 1 makes px(v) = 10 v.
    QTest::newRow("line width 0: off") << designWith({{Param::CL_LW, 0}, {Param::CL_W, 100}})
                                       << false << IntRect{} << 0 << false << IntRect{};
    QTest::newRow("width equals gap: off")
        << designWith({{Param::CL_LW, 1}, {Param::CL_W, 40}, {Param::CL_JJ, 40}}) << false
        << IntRect{} << 0 << false << IntRect{};
    QTest::newRow("closed box, no gap")
        << designWith({{Param::CL_LW, 1}, {Param::CL_W, 100}, {Param::CL_H, 30}, {Param::CL_JJ, 0}})
        << true << IntRect{955, 1305, 1955, 1605} << 10 << false << IntRect{};
    QTest::newRow("shifted box with gap")
        << designWith({{Param::CL_LW, 1.1},
                       {Param::CL_W, 80},
                       {Param::CL_H, 18},
                       {Param::CL_T, -26},
                       {Param::CL_L, 5},
                       {Param::CL_JJ, 20}})
        << true << IntRect{1105, 1105, 1905, 1285} << 11 << true << IntRect{1405, 1094, 1605, 1296};
    // Halves go to the even neighbour: rnd(12.5) = 12, rnd(7.5) = 8.
    QTest::newRow("rounded halves")
        << designWith(
               {{Param::CL_LW, 0.25}, {Param::CL_W, 2.5}, {Param::CL_H, 1.5}, {Param::CL_JJ, 0.5}})
        << true << IntRect{1443, 1447, 1467, 1463} << 2 << true << IntRect{1453, 1445, 1457, 1465};
}

void TstRender::centreBoxGeometry()
{
    QFETCH(SealDesign, design);
    QFETCH(bool, drawn);
    const auto box = veve::centreBoxGeometry(design, 1.0);
    QCOMPARE(box.has_value(), drawn);
    Renderer r;
    QCOMPARE(r.render(input(design, 0, 1.0)).trace.centreBox, box);
    if (!drawn)
        return;
    QTEST(box->rect, "rect");
    QTEST(box->pen, "pen");
    QTEST(box->gap.has_value(), "hasGap");
    if (box->gap)
        QTEST(*box->gap, "gap");
}

void TstRender::centreBoxPixels()
{
    // A box 1000 x 300 with a 10 pixel line and a 200 pixel gap, no frame.
    const SealDesign d = designWith({{Param::SPE_W, 0},
                                     {Param::CL_LW, 1},
                                     {Param::CL_W, 100},
                                     {Param::CL_H, 30},
                                     {Param::CL_JJ, 20}});
    Renderer r;
    r.render(input(d, 0, 1.0));
    const QImage& img = r.canvas();
    // Box 955..1955 x 1305..1605; gap 1355..1555 over the whole height and beyond.
    QVERIFY(inked(img, 1000, 1305));                     // top edge, left of the gap
    QVERIFY(inked(img, 1900, 1604));                     // bottom edge, right of the gap
    QVERIFY(inked(img, 955, 1455));                      // left edge
    QVERIFY(inked(img, 1954, 1455));                     // right edge
    QVERIFY(inked(img, 1354, 1305));                     // last inked column before the gap
    QCOMPARE(pixel(img, 1355, 1305), kWhite & 0xFFFFFF); // first column of the gap
    QCOMPARE(pixel(img, 1455, 1305), kWhite & 0xFFFFFF);
    QCOMPARE(pixel(img, 1554, 1604), kWhite & 0xFFFFFF); // last column of the gap
    QVERIFY(inked(img, 1555, 1604));
    QCOMPARE(pixel(img, 1455, 1455), kWhite & 0xFFFFFF); // inside: not filled
    QCOMPARE(pixel(img, 1000, 1290), kWhite & 0xFFFFFF); // outside the line
    QCOMPARE(pixel(img, 1000, 1320), kWhite & 0xFFFFFF);
}

void TstRender::centreLineWithGap()
{
    // A thin centre line whose gap leaves only short pieces at both ends.
    const SealDesign d = designWith({{Param::SPE_W, 0},
                                     {Param::CL_LW, 0.5},
                                     {Param::CL_W, 100},
                                     {Param::CL_H, 0.2},
                                     {Param::CL_JJ, 90}});
    Renderer r;
    r.render(input(d, 0, 1.0));
    const QImage& img = r.canvas();
    int inkedColumns = 0;
    for (int x = 900; x < 2010; ++x)
        inkedColumns += inked(img, x, 1455) ? 1 : 0;
    // (1000 - 900) / 2 = 50 pixels on each side plus the rounded ends (radius 2 or 3).
    QVERIFY2(inkedColumns >= 100 && inkedColumns <= 112, qPrintable(QString::number(inkedColumns)));
    QVERIFY(inked(img, 960, 1455));
    QVERIFY(inked(img, 1950, 1455));
    QCOMPARE(pixel(img, 1455, 1455), kWhite & 0xFFFFFF);
    QCOMPARE(pixel(img, 1006, 1455), kWhite & 0xFFFFFF);
}

void TstRender::frameShapes_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QList<QPoint>>("onLine");
    QTest::addColumn<QList<QPoint>>("blank");

    // mmPerPixel 1: PLAN_W 160 -> 1600 wide (left 655, right 2255), PLAN_H 100 -> 1000 high
    // (top 955, bottom 1955), a 20 pixel line.
    const QList<QPoint> ellipseOn = {{1455, 955}, {1455, 1954}, {655, 1455}, {2254, 1455}};
    const QList<QPoint> ellipseOff = {
        {1455, 1455}, {1455, 930}, {1455, 980}, {680, 980}, {2254, 956}};
    QTest::newRow("round") << 0 << "ellipse" << ellipseOn << ellipseOff;
    QTest::newRow("oval") << 1 << "ellipse" << ellipseOn << ellipseOff;
    const QList<QPoint> rectOn = {{1455, 955},  {1455, 1954}, {655, 1455},
                                  {2254, 1455}, {700, 955},   {2254, 1900}};
    const QList<QPoint> rectOff = {
        {1455, 1455}, {1455, 930}, {700, 980}, {630, 1455}, {2280, 1455}};
    QTest::newRow("square") << 2 << "rectangle" << rectOn << rectOff;
    QTest::newRow("flat") << 3 << "rectangle" << rectOn << rectOff;
    // Corners (1455, 955), (655, 1455), (1455, 1955), (2255, 1455).
    QTest::newRow("diamond")
        << 4 << "diamond" << QList<QPoint>{{1455, 955},  {655, 1455},  {1455, 1955},
                                           {2255, 1455}, {1055, 1205}, {1855, 1705}}
        << QList<QPoint>{{1455, 1455}, {700, 980}, {2200, 1900}, {1455, 925}, {625, 1455}};
    // Top edge from (655, 955) to (2255, 955), apex (1455, 1955).
    QTest::newRow("triangle")
        << 5 << "triangle" << QList<QPoint>{{655, 955},   {1455, 955},  {2255, 955},
                                            {1455, 1955}, {1055, 1455}, {1855, 1455}}
        << QList<QPoint>{{1455, 1300}, {1455, 930}, {700, 1455}, {2200, 1455}, {1455, 1985}};
}

void TstRender::frameShapes()
{
    QFETCH(int, style);
    QFETCH(QList<QPoint>, onLine);
    QFETCH(QList<QPoint>, blank);
    const SealDesign d =
        designWith({{Param::PLAN_W, 160}, {Param::PLAN_H, 100}, {Param::SPE_W, 2}});
    Renderer r;
    const RenderResult res = r.render(input(d, style, 1.0));
    QVERIFY(res.trace.outline.has_value());
    QTEST(res.trace.outline->shape, "shape");
    QCOMPARE(res.trace.outline->pen, 20);
    for (const QPoint& p : onLine)
        QVERIFY2(inked(r.canvas(), p.x(), p.y()),
                 qPrintable(QStringLiteral("(%1, %2) should be inked").arg(p.x()).arg(p.y())));
    for (const QPoint& p : blank)
        QVERIFY2(pixel(r.canvas(), p.x(), p.y()) == (kWhite & 0xFFFFFF),
                 qPrintable(QStringLiteral("(%1, %2) should be blank").arg(p.x()).arg(p.y())));
}

void TstRender::roundedRectangleCorners()
{
    // Round joins: the outer corner of a 40 pixel line is rounded, not square.
    const SealDesign d =
        designWith({{Param::PLAN_W, 100}, {Param::PLAN_H, 100}, {Param::SPE_W, 4}});
    Renderer r;
    r.render(input(d, 2, 1.0));
    // Box 955..1955; the line's centre runs through column and row 955.
    QVERIFY(inked(r.canvas(), 955 - 19, 1455));     // straight edge reaches 20 pixels out
    QVERIFY(inked(r.canvas(), 955 - 12, 955 - 12)); // inside the rounding
    QCOMPARE(pixel(r.canvas(), 955 - 18, 955 - 18),
             kWhite & 0xFFFFFF); // a square corner would ink it
}

void TstRender::thinFrameStillDrawn()
{
    // px(SPE_W) = 0.3 rounds to 0 but is above 0: drawn one pixel wide.
    const SealDesign d =
        designWith({{Param::PLAN_W, 100}, {Param::PLAN_H, 100}, {Param::SPE_W, 0.03}});
    Renderer r;
    const RenderResult res = r.render(input(d, 2, 1.0));
    QVERIFY(res.trace.outline.has_value());
    QCOMPARE(res.trace.outline->pen, 0);
    QCOMPARE(res.trace.frame.border, 0);
    QVERIFY(inked(r.canvas(), 1455, 955));
    QCOMPARE(pixel(r.canvas(), 1455, 954), kWhite & 0xFFFFFF);
    QCOMPARE(pixel(r.canvas(), 1455, 956), kWhite & 0xFFFFFF);
}

void TstRender::noFrameWhenLineWidthIsZero()
{
    const SealDesign d =
        designWith({{Param::PLAN_W, 100}, {Param::PLAN_H, 100}, {Param::SPE_W, 0}});
    Renderer r;
    const RenderResult res = r.render(input(d, 0, 1.0));
    QVERIFY(!res.trace.outline.has_value());
    QCOMPARE(res.outputRect, (IntRect{955, 955, 1955, 1955}));
    QCOMPARE(r.workCanvas().dirtyRegion(), QRect());
    QCOMPARE(pixel(r.canvas(), 1455, 955), kWhite & 0xFFFFFF);
}

void TstRender::unknownKindDrawsNoFrame()
{
    const SealDesign d =
        designWith({{Param::PLAN_W, 100}, {Param::PLAN_H, 100}, {Param::SPE_W, 2}});
    Renderer r;
    const RenderResult res = r.render(input(d, 7, 1.0));
    QVERIFY(!res.trace.outline.has_value());
    QCOMPARE(res.outputRect, (IntRect{935, 935, 1975, 1975}));
    QCOMPARE(pixel(r.canvas(), 1455, 955), kWhite & 0xFFFFFF);
}

void TstRender::inkColour()
{
    const SealDesign d =
        designWith({{Param::PLAN_W, 100}, {Param::PLAN_H, 100}, {Param::SPE_W, 2}});
    Renderer r;
    RenderInput in = input(d, 0, 1.0);
    in.settings.sealColour = QColor(0x12, 0x34, 0xAB);
    r.render(in);
    QCOMPARE(pixel(r.canvas(), 1455, 955), qRgb(0x12, 0x34, 0xAB) & 0xFFFFFF);
    // Aliased strokes: every pixel is ink or paper, nothing in between.
    for (int y = 930; y < 980; ++y) {
        const QRgb c = pixel(r.canvas(), 1455, y);
        QVERIFY(c == (qRgb(0x12, 0x34, 0xAB) & 0xFFFFFF) || c == (kWhite & 0xFFFFFF));
    }
}

void TstRender::heapMappedAheadKeepsItsContents()
{
    // Mapping the heap ahead, on this thread and on a fresh one, leaves every byte in use as it
    // was and what is allocated next usable.
    std::vector<std::vector<unsigned char>> blocks;
    for (size_t bytes : {size_t(24), size_t(4000), size_t(70000), size_t(120000)})
        blocks.emplace_back(bytes, static_cast<unsigned char>(bytes % 251));
    const auto intact = [&] {
        return std::all_of(blocks.begin(), blocks.end(), [](const auto& b) {
            return std::all_of(b.begin(), b.end(),
                               [&](unsigned char c) { return c == b.size() % 251; });
        });
    };
    prefaultHeap(size_t(1) << 20);
    QVERIFY(intact());
    std::vector<unsigned char> next(300000, 7);
    QCOMPARE(std::count(next.begin(), next.end(), 7), qsizetype(next.size()));

    bool threadIntact = false;
    std::thread([&] {
        std::vector<unsigned char> own(50000, 9);
        prefaultHeap(size_t(1) << 20);
        std::vector<unsigned char> after(50000, 3);
        threadIntact = std::count(own.begin(), own.end(), 9) == 50000 &&
                       std::count(after.begin(), after.end(), 3) == 50000;
    }).join();
    QVERIFY(threadIntact);
    QVERIFY(intact());
}

void TstRender::partialClearMatchesFullClear()
{
    // A renderer that clears only what the last seal covered must leave the same picture as
    // a fresh one, whatever was drawn before.
    const QList<std::pair<SealDesign, int>> sequence = {
        {designWith({{Param::PLAN_W, 250},
                     {Param::PLAN_H, 250},
                     {Param::SPE_W, 30},
                     {Param::CL_LW, 5},
                     {Param::CL_W, 280},
                     {Param::CL_H, 200}}),
         4},
        {designWith({{Param::PLAN_W, 291}, {Param::PLAN_H, 291}, {Param::SPE_W, 99}}), 2},
        {designWith({{Param::PLAN_W, 20}, {Param::PLAN_H, 10}, {Param::SPE_W, 1}}), 5},
        {designWith({{Param::PLAN_W, 50}, {Param::PLAN_H, 50}, {Param::SPE_W, 0}}), 0},
        {designWith({{Param::PLAN_W, 120},
                     {Param::PLAN_H, 80},
                     {Param::SPE_W, 3},
                     {Param::CL_LW, 1},
                     {Param::CL_T, -291},
                     {Param::CL_L, 291},
                     {Param::CL_JJ, 20}}),
         1},
    };
    Renderer reused;
    for (const auto& [design, style] : sequence) {
        const QImage preview = reused.render(input(design, style, 1.0)).preview;
        Renderer fresh;
        QVERIFY(preview == fresh.render(input(design, style, 1.0)).preview);
        QVERIFY(reused.canvas() == fresh.canvas());
    }
    // A change of paper colour repaints everything.
    RenderInput grey = input(sequence.first().first, 0, 1.0);
    grey.settings.backgroundColour = QColor(200, 200, 200);
    reused.render(grey);
    QCOMPARE(pixel(reused.canvas(), 5, 5), qRgb(200, 200, 200) & 0xFFFFFF);
}

void TstRender::dirtyTileRuns_data()
{
    // Marked pixel rows 0..15 (one band); the runs of whole 32-pixel tiles that come back.
    QTest::addColumn<QList<QRect>>("marked");
    QTest::addColumn<QList<QPoint>>("runs"); // [x, end) pairs
    QTest::newRow("one pixel") << QList<QRect>{{40, 3, 1, 1}} << QList<QPoint>{{32, 64}};
    QTest::newRow("across the two words")
        << QList<QRect>{{2000, 5, 100, 3}} << QList<QPoint>{{1984, 2112}};
    QTest::newRow("last tile, cut at the canvas")
        << QList<QRect>{{2900, 0, 50, 2}} << QList<QPoint>{{2880, 2910}};
    QTest::newRow("two runs") << QList<QRect>{{0, 0, 10, 1}, {100, 15, 40, 1}}
                              << QList<QPoint>{{0, 32}, {96, 160}};
    QTest::newRow("whole width") << QList<QRect>{{-5, 0, 3000, 1}} << QList<QPoint>{{0, 2910}};
    QTest::newRow("off the canvas") << QList<QRect>{{3000, 0, 10, 10}} << QList<QPoint>{};
}

void TstRender::dirtyTileRuns()
{
    QFETCH(QList<QRect>, marked);
    QFETCH(QList<QPoint>, runs);
    DirtyTiles byRect;
    DirtyTiles byRow;
    for (const QRect& r : marked) {
        byRect.mark(r);
        for (int y = r.top(); y <= r.bottom(); ++y)
            byRow.markRow(y, r.left(), r.right());
    }
    for (const DirtyTiles* tiles : {&byRect, &byRow}) {
        QList<QPoint> got;
        for (const auto& [x, end] : tiles->columns(0, 16))
            got.append(QPoint(x, end));
        QCOMPARE(got, runs);
        QVERIFY(tiles->columns(16, 2910).empty());
    }
    QCOMPARE(byRow.bounds(), byRect.bounds());
}

void TstRender::dirtyTilesCoverAllInk_data()
{
    QTest::addColumn<QString>("shape"); // ring, frame or star
    QTest::addColumn<QRect>("box");
    QTest::addColumn<int>("pen");
    QTest::newRow("round ring") << "ring" << QRect(655, 655, 1600, 1600) << 45;
    QTest::newRow("thin oval") << "ring" << QRect(300, 1000, 2300, 900) << 0;
    QTest::newRow("tall oval, odd pen") << "ring" << QRect(1200, 100, 500, 2700) << 7;
    QTest::newRow("pen wider than the ring") << "ring" << QRect(1300, 1300, 300, 200) << 400;
    QTest::newRow("ring beyond the canvas") << "ring" << QRect(-800, 2000, 2400, 1800) << 60;
    QTest::newRow("tiny ring") << "ring" << QRect(1450, 1450, 3, 5) << 1;
    QTest::newRow("frame") << "frame" << QRect(400, 700, 2100, 1500) << 33;
    QTest::newRow("frame thicker than its inside") << "frame" << QRect(1000, 1000, 90, 60) << 80;
    QTest::newRow("star") << "star" << QRect(1455, 1455, 531, 0) << 0;
    // A glyph 300 pixels high at its place on a ring, turned by the pen column's degrees.
    QTest::newRow("glyph upright") << "glyph" << QRect(1400, 700, 0, 0) << 0;
    QTest::newRow("glyph at 30 degrees") << "glyph" << QRect(2000, 900, 0, 0) << 30;
    QTest::newRow("glyph at 135 degrees") << "glyph" << QRect(1900, 2100, 0, 0) << 135;
    QTest::newRow("glyph across the edge") << "glyph" << QRect(2800, 2700, 0, 0) << 20;
}

void TstRender::dirtyTilesCoverAllInk()
{
    // Clearing and reducing visit only the touched tiles: a pixel inked outside them would
    // stay on the canvas and be missing from the preview.
    QFETCH(QString, shape);
    QFETCH(QRect, box);
    QFETCH(int, pen);
    canvas_.clear(Qt::white);
    const IntRect r{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    if (shape == QLatin1String("ring"))
        canvas_.strokeEllipse(r, pen, QColor(kRed));
    else if (shape == QLatin1String("frame"))
        canvas_.strokeRect(r, pen, QColor(kRed));
    else if (shape == QLatin1String("star"))
        canvas_.maskPolygon(veve::starCorners(box.left(), box.top(), box.width() / 2),
                            QColor(kRed));
    else
        glyphs_.drawText(canvas_, QStringLiteral("宋体"), pen, box.left(), box.top(), 300, 150, 7,
                         QStringLiteral("图"), QColor(kRed));
    QImage covered(CanvasSize, CanvasSize, QImage::Format_Mono);
    covered.fill(0);
    for (const QRect& t : canvas_.dirtyTiles().rects())
        for (int y = t.top(); y <= t.bottom(); ++y)
            for (int x = t.left(); x <= t.right(); ++x)
                covered.setPixel(x, y, 1);
    const QImage& img = canvas_.image();
    int inked = 0;
    for (int y = 0; y < CanvasSize; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < CanvasSize; ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                continue;
            ++inked;
            QVERIFY2(covered.pixelIndex(x, y) == 1,
                     qPrintable(QStringLiteral("ink at (%1, %2) outside the tiles").arg(x).arg(y)));
        }
    }
    QVERIFY(inked > 0);
}

void TstRender::heldFullSizePreviewStaysAsDrawn()
{
    // At 1000 % the preview shares the canvas. A caller that keeps earlier previews must see
    // them as they were drawn, and every pass must still match a fresh renderer's.
    const QList<SealDesign> designs = {
        designWith({{Param::PLAN_W, 250}, {Param::PLAN_H, 250}, {Param::SPE_W, 30}}),
        designWith({{Param::PLAN_W, 60}, {Param::PLAN_H, 40}, {Param::SPE_W, 9}}),
        designWith({{Param::PLAN_W, 120}, {Param::PLAN_H, 200}, {Param::SPE_W, 3}}),
        designWith({{Param::PLAN_W, 30}, {Param::PLAN_H, 30}, {Param::SPE_W, 1}}),
    };
    Renderer reused;
    QList<QImage> held;
    QList<QImage> expected;
    for (int i = 0; i < designs.size(); ++i) {
        RenderInput in = input(designs[i], i % 3, 1.0);
        in.settings.viewSize = i == 2 ? 291 : CanvasSize; // a small zoom in between
        RenderResult r = reused.render(in);
        Renderer fresh;
        const QImage alone = fresh.render(in).preview;
        QVERIFY(r.preview == alone);
        QVERIFY(reused.canvas() == fresh.canvas());
        held.append(r.preview);
        expected.append(alone.copy());
        for (int k = 0; k < held.size(); ++k)
            QVERIFY2(held[k] == expected[k], qPrintable(QString::number(k)));
    }
}

void TstRender::traceMembersInOrder()
{
    SealDesign d = designWith({{Param::PLAN_W, 100}, {Param::PLAN_H, 100}, {Param::SPE_W, 2}});
    d.setChoice(Param::CODE_STYLE, 5);
    Renderer r;
    const QByteArray json = traceToJson(r.render(input(d, 0, 1.0)).trace);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    QCOMPARE(err.error, QJsonParseError::NoError);
    const QStringList members = {"mmPerPixel", "drawStyle", "params",   "enabled",   "frame",
                                 "outputRect", "centreBox", "outline",  "star",      "figure",
                                 "glyphs",     "frosting",  "viewSize", "outputSize"};
    // Order as written, which QJsonObject would not keep.
    qsizetype last = -1;
    for (const QString& m : members) {
        const qsizetype at = json.indexOf(("\"" + m + "\":").toUtf8());
        QVERIFY2(at > last, qPrintable(m));
        last = at;
    }
    const QJsonObject o = doc.object();
    QCOMPARE(o.size(), members.size());
    QCOMPARE(o["params"].toObject().size(), 46);
    QVERIFY(json.indexOf("\"PLAN_H\"") < json.indexOf("\"CODE_HEIGHT\""));
    QCOMPARE(o["params"]["CODE_STYLE"].toInt(), -1);
    QCOMPARE(o["params"]["FONT_CODE"].toString(), QString());
    QCOMPARE(o["params"]["SPE_JD"].toDouble(), 230.0);
    QCOMPARE(o["enabled"].toObject().size(), 14);
    QCOMPARE(o["enabled"]["CODE_L"].toBool(), false);
    QCOMPARE(o["enabled"]["CODE_JD"].toBool(), false);
    QCOMPARE(o["enabled"]["BTN_TH"].toBool(), true); // no figure choice: the button stays usable
    QCOMPARE(o["enabled"]["SPE_STAR"].toBool(), false);
    QCOMPARE(o["frame"]["border"].toInt(), 20);
    QCOMPARE(o["outputRect"].toArray(), (QJsonArray{935, 935, 1975, 1975}));
    QVERIFY(o["centreBox"].isNull());
    QCOMPARE(o["outline"]["shape"].toString(), QStringLiteral("ellipse"));
    QVERIFY(o["star"].isNull());
    QVERIFY(o["figure"].isNull());
    QCOMPARE(o["glyphs"].toArray().size(), 0);
    QCOMPARE(o["frosting"].toArray().size(), 0);
    QCOMPARE(o["viewSize"].toInt(), 291);
    QCOMPARE(o["mmPerPixel"].toDouble(), 1.0);
}

void TstRender::traceEscapesLoneSurrogates()
{
    SealDesign d;
    QString text = QStringLiteral("印a\"\\");
    text.append(QChar(0xD800));            // lone high surrogate
    text.append(QString::fromUcs4(U"𠀀")); // a proper pair stays UTF-8
    text.append(QChar(0xDC01));            // lone low surrogate
    d.setString(Param::LE_TXT, text);
    Renderer r;
    const QByteArray json = traceToJson(r.render(input(d, 0, 1.0)).trace);
    const QByteArray expected = QByteArray("\"LE_TXT\": \"") + QStringLiteral("印").toUtf8() +
                                "a\\\"\\\\\\ud800" + QString::fromUcs4(U"𠀀").toUtf8() +
                                "\\udc01\"";
    QVERIFY2(json.contains(expected), json.constData());
}

// A rare character of a name (CJK Extension B, beyond U+FFFF) keeps its two cells and is drawn
// whole in the first; the second draws nothing.
void TstRender::characterBeyondU10000InFirstCell()
{
    const QString rare = QString::fromUcs4(U"\U00020021");
    static const FaceCatalogue faces = systemFaceCatalogue();
    TextEngine engine(faces);
    // 宋体's own face stops at GB 2312; the character comes from the next face that has it.
    QVERIFY(QRawFont::fromFont(QFont(QStringLiteral("AR PL UMing CN"))).supportsCharacter(0x20021));

    // Text 2 alone as a row of two 400 pixel slots from x 1055; cells 300 wide and high.
    SealDesign d = designWith({{Param::SPE_W, 0},
                               {Param::SPE_F2_XW, 80},
                               {Param::SPE_F2_W, 15},
                               {Param::SPE_F2_H, 30},
                               {Param::SPE_F2_L, 0},
                               {Param::SPE_F2_T, 0}});
    d.setString(Param::SPE_TXT_2, rare);
    Renderer r(faces);
    const RenderResult res = r.render(input(d, 0, 1.0));
    QCOMPARE(res.trace.glyphs.size(), size_t(2));
    const Glyph& first = res.trace.glyphs[0];
    const Glyph& second = res.trace.glyphs[1];
    QCOMPARE(first.character, rare);
    QCOMPARE(second.character, QString());
    QCOMPARE(QPoint(first.x, first.y), QPoint(1055, 1455));
    QCOMPARE(QPoint(second.x, second.y), QPoint(1455, 1455));

    qsizetype inFirst = 0;
    qsizetype fromSecond = 0; // the second cell and anything right of it
    for (int y = 1400; y < 1810; ++y) {
        for (int x = 1000; x < 1810; ++x) {
            if (inked(r.canvas(), x, y))
                ++(x < 1455 ? inFirst : fromSecond);
        }
    }
    QVERIFY2(inFirst > 2000, qPrintable(QString::number(inFirst)));
    QCOMPARE(fromSecond, qsizetype(0));
    // Exactly the character drawn alone at the first cell, and nothing besides.
    WorkCanvas alone;
    engine.drawText(alone, first.face, 0, first.x, first.y, first.height, first.width, 0, rare,
                    QColor(kRed));
    QVERIFY(r.canvas() == alone.image());

    // The trace holds the pair as one character and the empty second cell as "".
    const QByteArray json = traceToJson(res.trace);
    QVERIFY(json.contains("\"char\": \"" + rare.toUtf8() + "\""));
    QVERIFY(json.contains("\"char\": \"\""));
}

void TstRender::systemFaces()
{
    const FaceCatalogue faces = systemFaceCatalogue();
    // The Song face every preset names must stand for an installed face with Chinese glyphs.
    QCOMPARE(faces.find(QStringLiteral("宋体")), std::optional<QString>(QStringLiteral("宋体")));
    const QString song = faces.family(QStringLiteral("宋体"));
    QVERIFY2(QFontDatabase::families().contains(song), qPrintable(song));
    QVERIFY(QFontDatabase::writingSystems(song).contains(QFontDatabase::SimplifiedChinese));
    // Installed families are offered under their own names and draw themselves.
    const QString installed = QFontDatabase::families().first();
    QCOMPARE(faces.find(installed.toUpper()), std::optional<QString>(installed));
    QCOMPARE(faces.family(installed), installed);
    QVERIFY(std::is_sorted(
        faces.names().begin(), faces.names().end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
}

void TstRender::starCorners()
{
    const QPolygon p = veve::starCorners(1455, 1455, 100);
    QCOMPARE(p, QPolygon({{1360, 1424},
                          {1433, 1424},
                          {1455, 1355},
                          {1477, 1424},
                          {1550, 1424},
                          {1491, 1467},
                          {1514, 1536},
                          {1455, 1493},
                          {1396, 1536},
                          {1419, 1467}}));
    // The pass centres it on the canvas whatever the frame, and fills it, centre included.
    SealDesign d =
        designWith({{Param::SPE_STAR, 20}, {Param::PLAN_W, 100.1}, {Param::PLAN_H, 33.3}});
    d.setChoice(Param::CB_STYLE, 0);
    Renderer r;
    const RenderResult res = r.render(input(d, 0, 1.0));
    QVERIFY(res.trace.star.has_value());
    QCOMPARE((*res.trace.star)[2], QPoint(1455, 1355));
    QCOMPARE(QPolygon(QList<QPoint>(res.trace.star->begin(), res.trace.star->end())), p);
    QVERIFY(inked(r.canvas(), 1455, 1455));
    QVERIFY(inked(r.canvas(), 1455, 1356));
    QCOMPARE(pixel(r.canvas(), 1455, 1500), kWhite & 0xFFFFFF); // below the bottom inner corner
    // A radius of 0 collapses the star to the centre.
    SealDesign none = designWith({{Param::SPE_STAR, 0}});
    none.setChoice(Param::CB_STYLE, 0);
    const auto zero = r.render(input(none, 0, 1.0)).trace.star;
    QVERIFY(zero.has_value());
    QVERIFY(
        std::all_of(zero->begin(), zero->end(), [](QPoint q) { return q == QPoint(1455, 1455); }));
}

void TstRender::starCombinesByAnd()
{
    WorkCanvas canvas;
    canvas.fillRect({1400, 1400, 1500, 1500}, QColor(0x33, 0xCC, 0xF0));
    canvas.maskPolygon(veve::starCorners(1455, 1455, 100), QColor(0xF0, 0x0F, 0xFF));
    QCOMPARE(pixel(canvas.image(), 1455, 1455), qRgb(0x30, 0x0C, 0xF0) & 0xFFFFFF);
    QCOMPARE(pixel(canvas.image(), 1455, 1380), qRgb(0xF0, 0x0F, 0xFF) & 0xFFFFFF);
    QCOMPARE(pixel(canvas.image(), 1410, 1410),
             qRgb(0x33, 0xCC, 0xF0) & 0xFFFFFF); // outside the star
}

void TstRender::starTipsAndSymmetryInPass_data()
{
    QTest::addColumn<KindItem>("kind");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("starMm"); // below 0: the preset's own
    QTest::addColumn<int>("viewSize");

    // The round preset as a user first sees it, at 100 % and 1000 % zoom.
    QTest::newRow("round preset, 100 %") << KindItem::C0 << 96.0 << -1.0 << 291;
    QTest::newRow("round preset, 1000 %") << KindItem::C0 << 96.0 << -1.0 << 2910;
    QTest::newRow("oval preset, 1000 %") << KindItem::C1 << 96.0 << -1.0 << 2910;
    QTest::newRow("round, 120 dpi, 21.3 mm") << KindItem::C0 << 120.0 << 21.3 << 2910;
    QTest::newRow("square, 300 dpi, 7.7 mm") << KindItem::N1 << 300.0 << 7.7 << 291;
    QTest::newRow("flat, 96 dpi, 3.3 mm") << KindItem::C3 << 96.0 << 3.3 << 2910;
    QTest::newRow("diamond, 72 dpi, 0.9 mm") << KindItem::C4 << 72.0 << 0.9 << 1455;
    QTest::newRow("triangle, 96 dpi, 0.2 mm") << KindItem::C5 << 96.0 << 0.2 << 2910;
}

// Every tip the trace reports is ink, on the work canvas and, at 1000 %, in the preview the
// user looks at; the star is its own mirror image to the pixel.
void TstRender::starTipsAndSymmetryInPass()
{
    QFETCH(KindItem, kind);
    QFETCH(double, dpi);
    QFETCH(double, starMm);
    QFETCH(int, viewSize);
    static const FaceCatalogue faces = systemFaceCatalogue();
    DesignModel model(faces);
    model.setMmPerPixel(25.4 / dpi);
    model.chooseKind(kind);
    model.writeChoice(Param::CB_STYLE, 0);
    for (Param text : {Param::LE_TXT, Param::SPE_TXT_2, Param::TXT_CODE})
        model.writeText(text, QString());
    if (starMm >= 0)
        model.writeNumber(Param::SPE_STAR, starMm);
    RenderInput in = input(model.design(), model.drawStyle(), model.mmPerPixel());
    in.settings.viewSize = viewSize;
    const RenderResult res = star_.render(in);
    QVERIFY(res.trace.star.has_value());
    const QPolygon corners(QList<QPoint>(res.trace.star->begin(), res.trace.star->end()));
    const QRect box = corners.boundingRect();
    QVERIFY2(kCanvas.contains(box), "the table's stars lie on the canvas");

    QList<QPoint> paper = paperTips(star_.canvas(), corners);
    QVERIFY2(paper.isEmpty(), qPrintable(describe(paper)));
    if (viewSize == CanvasSize) {
        paper = paperTips(res.preview, corners);
        QVERIFY2(paper.isEmpty(), qPrintable(QStringLiteral("preview: ") + describe(paper)));
    }

    // Nothing but the star inks its box, so the box shows the star's own symmetry.
    RenderInput without = in;
    without.design.setChoice(Param::CB_STYLE, -1);
    plain_.render(without);
    QImage blank(box.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY2(plain_.canvas().copy(box) == blank, "the frame or a line crosses the star's box");
    const auto odd = firstAsymmetry(star_.canvas(), box, corners.at(2).x());
    QVERIFY2(!odd, odd ? qPrintable(describe({*odd})) : "");
}

void TstRender::starTipsAndSymmetryAnywhere_data()
{
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<int>("radius");

    QTest::newRow("canvas centre, R 100") << QPoint(1455, 1455) << 100;
    QTest::newRow("round preset, R 756") << QPoint(1455, 1455) << 756;
    QTest::newRow("off centre, R 333") << QPoint(1000, 700) << 333;
    QTest::newRow("even column, R 1000") << QPoint(1454, 1600) << 1000;
    QTest::newRow("clipped left") << QPoint(40, 1455) << 300;
    QTest::newRow("clipped top and right") << QPoint(2890, 60) << 500;
    QTest::newRow("larger than the canvas") << QPoint(1455, 1455) << 3000;
    QTest::newRow("R 7") << QPoint(1455, 1455) << 7;
    QTest::newRow("R 3") << QPoint(501, 1200) << 3;
    QTest::newRow("R 2") << QPoint(1455, 1455) << 2;
    QTest::newRow("R 1") << QPoint(1455, 1455) << 1;
    QTest::newRow("collapsed to a point") << QPoint(1455, 1455) << 0;
}

// The same on its own canvas, wherever the star lies and however large; parts off the canvas
// are clipped, and a pixel is compared with its mirror where both lie on the canvas.
void TstRender::starTipsAndSymmetryAnywhere()
{
    QFETCH(QPoint, centre);
    QFETCH(int, radius);
    const QPolygon corners = veve::starCorners(centre.x(), centre.y(), radius);
    canvas_.clear(Qt::white);
    canvas_.maskPolygon(corners, QColor(kRed));
    const QList<QPoint> paper = paperTips(canvas_.image(), corners);
    QVERIFY2(paper.isEmpty(), qPrintable(describe(paper)));
    if (kCanvas.contains(centre))
        QVERIFY(inked(canvas_.image(), centre.x(), centre.y())); // filled, centre included
    const auto odd = firstAsymmetry(canvas_.image(), corners.boundingRect(), centre.x());
    QVERIFY2(!odd, odd ? qPrintable(describe({*odd})) : "");
}

void TstRender::figureRectangle()
{
    // L = 1455 + rnd(px(SPB_L)) - rnd(px(SPB_W) / 2), R = L + rnd(px(SPB_W)): with a width of
    // 255 pixels the half rounds to the even 128 and the right edge is L + 255.
    const SealDesign d = designWith(
        {{Param::SPB_W, 25.5}, {Param::SPB_H, 10}, {Param::SPB_L, -30}, {Param::SPB_T, 4.44}});
    QCOMPARE(figureRect(d, 1.0), (IntRect{1027, 1449, 1282, 1549}));
}

void TstRender::figurePixels()
{
    // A 2 x 2 picture stretched to 400 x 200 by nearest pixel: four flat quadrants, opaque over
    // the frame, its transparent pixel white.
    QImage pic(2, 2, QImage::Format_ARGB32);
    pic.setPixel(0, 0, qRgb(0, 0, 255));
    pic.setPixel(1, 0, qRgb(0, 255, 0));
    pic.setPixel(0, 1, qRgb(10, 20, 30));
    pic.setPixel(1, 1, qRgba(0, 0, 0, 0));
    SealDesign d = designWith({{Param::SPB_W, 40},
                               {Param::SPB_H, 20},
                               {Param::PLAN_W, 40},
                               {Param::PLAN_H, 40},
                               {Param::SPE_W, 5}});
    d.setChoice(Param::CB_STYLE, 1);
    RenderInput in = input(d, 2, 1.0);
    in.figure = pic;
    Renderer r;
    const RenderResult res = r.render(in);
    QCOMPARE(res.trace.figure, std::optional<IntRect>(IntRect{1255, 1355, 1655, 1555}));
    QVERIFY(!res.trace.star.has_value());
    const QImage& img = r.canvas();
    QCOMPARE(pixel(img, 1255, 1355), 0x0000FFu);
    QCOMPARE(pixel(img, 1454, 1454), 0x0000FFu);
    QCOMPARE(pixel(img, 1455, 1355), 0x00FF00u);
    QCOMPARE(pixel(img, 1255, 1455), qRgb(10, 20, 30) & 0xFFFFFF);
    QCOMPARE(pixel(img, 1654, 1554), 0xFFFFFFu);
    // The frame's left edge (x 1255) lies under the picture: covered. Outside, it is ink.
    QCOMPARE(pixel(img, 1255, 1300), kRed & 0xFFFFFF);
    QCOMPARE(pixel(img, 1500, 1600), kWhite & 0xFFFFFF); // below the picture, inside the frame
}

void TstRender::figureMatchesWholeScaling_data()
{
    QTest::addColumn<IntRect>("box");
    QTest::addColumn<QImage>("picture");

    const QImage photo = distinctPicture(240, 180);
    QTest::newRow("inside, odd scale")
        << IntRect{1300, 1200, 1711, 1407} << distinctPicture(37, 23);
    QTest::newRow("inside, shrunk") << IntRect{1000, 1000, 1097, 1061} << photo;
    QTest::newRow("same size as the picture") << IntRect{100, 200, 340, 380} << photo;
    QTest::newRow("out on the left") << IntRect{-300, 1000, 700, 1800} << photo;
    QTest::newRow("out on the right") << IntRect{2500, 1200, 3413, 1500} << photo;
    QTest::newRow("out at the top") << IntRect{1000, -517, 1500, 300} << photo;
    QTest::newRow("out at the bottom") << IntRect{1000, 2800, 1733, 3501} << photo;
    QTest::newRow("over every edge") << IntRect{-733, -611, 3667, 3489} << photo;
    QTest::newRow("wholly off the canvas") << IntRect{3000, 100, 3400, 500} << photo;
    // Boxes over 32767 pixels (a 291 mm figure at 300 dpi is 34370) and scales of 512 and
    // more take Qt's other way of picking pixels.
    QTest::newRow("strip wider than 32767") << IntRect{-20011, 1400, 20007, 1503} << photo;
    QTest::newRow("strip taller than 32767") << IntRect{1400, -17003, 1431, 17001} << photo;
    QTest::newRow("scale of 667") << IntRect{-200, 600, 1800, 2100} << distinctPicture(3, 2);
    QTest::newRow("tiny box") << IntRect{1455, 1455, 1458, 1457} << photo;
    QTest::newRow("one pixel box") << IntRect{0, 0, 1, 1} << photo;
    QTest::newRow("1x1 picture") << IntRect{1200, 1300, 1700, 1600} << distinctPicture(1, 1);
    QTest::newRow("tall picture, wide box")
        << IntRect{900, 1300, 2000, 1413} << distinctPicture(7, 300);
    QTest::newRow("wide picture, tall box")
        << IntRect{1400, 300, 1433, 2700} << distinctPicture(300, 7);
    QTest::newRow("transparent picture")
        << IntRect{1000, 900, 1531, 1277} << distinctPicture(31, 17, QImage::Format_ARGB32);
    QTest::newRow("indexed picture")
        << IntRect{-50, 900, 1531, 1277} << distinctPicture(31, 17, QImage::Format_Indexed8);
    QImage doubled = distinctPicture(40, 30);
    doubled.setDevicePixelRatio(2);
    QTest::newRow("device pixel ratio 2") << IntRect{1000, 1000, 1400, 1300} << doubled;
}

// Only the part of the box on the canvas is scaled now; every pixel there is the one the whole
// picture scaled to the whole box put there.
void TstRender::figureMatchesWholeScaling()
{
    QFETCH(IntRect, box);
    QFETCH(QImage, picture);
    canvas_.clear(Qt::white);
    canvas_.drawPicture(box, picture);
    drawWholeScaledFigure(reference_, box, picture);
    const auto odd = firstDifference(canvas_.image(), reference_);
    QVERIFY2(!odd, odd ? qPrintable(describe({*odd})) : "");
}

void TstRender::middleChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<bool>("star");
    QTest::addColumn<bool>("figure");
    QTest::newRow("star") << 0 << true << true << false;
    QTest::newRow("figure") << 1 << true << false << true;
    QTest::newRow("figure, no picture") << 1 << false << false << false;
    QTest::newRow("no selection") << -1 << true << false << false;
}

void TstRender::middleChoice()
{
    QFETCH(int, choice);
    QFETCH(bool, withPicture);
    SealDesign d = designWith({{Param::SPB_W, 0}});
    d.setChoice(Param::CB_STYLE, choice);
    RenderInput in = input(d, 0, 1.0);
    if (withPicture) {
        in.figure = QImage(4, 4, QImage::Format_RGB32);
        in.figure.fill(Qt::blue);
    }
    const RenderResult res = Renderer().render(in);
    QTEST(res.trace.star.has_value(), "star");
    // An empty figure rectangle is still reported when there is a picture.
    QTEST(res.trace.figure.has_value(), "figure");
    if (res.trace.figure)
        QCOMPARE(res.trace.figure->width(), 0);
}

QTEST_MAIN(TstRender)
#include "tst_render.moc"
