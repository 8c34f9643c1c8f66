// The font engine on real pixels of the work canvas: cell sizing, stretch, weight, rotation,
// transparent single-colour drawing and face substitution.

#include "render/systemfaces.h"
#include "render/textengine.h"
#include "render/workcanvas.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace veve;

namespace {

const QColor kInk(200, 0, 0);
const QPoint kRef(1400, 1400);
const QString kGuo = QStringLiteral("国");
// Every glyph drawn here stays well inside this window around the reference point.
const QRect kWindow(kRef - QPoint(800, 800), QSize(1600, 1600));

bool isInk(QRgb p, QRgb ink)
{
    return ((p ^ ink) & 0xFFFFFF) == 0;
}

template <typename F> void forEachPixel(const QImage& img, F f)
{
    const int w = img.width();
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            f(x, y, line[x]);
    }
}

QRect inkBox(const QImage& img, QColor colour = kInk)
{
    const QRgb ink = colour.rgb();
    QRect box;
    forEachPixel(img, [&](int x, int y, QRgb p) {
        if (isInk(p, ink))
            box |= QRect(x, y, 1, 1);
    });
    return box;
}

qsizetype inkCount(const QImage& img, QColor colour = kInk)
{
    const QRgb ink = colour.rgb();
    qsizetype n = 0;
    forEachPixel(img, [&](int, int, QRgb p) { n += isInk(p, ink); });
    return n;
}

// What the face itself says, from Qt's metrics at 1000 px: the cell (ascent + descent), the
// advance of a full-width character and the outline's bounds with the cell top at 0.
struct FaceGeometry {
    qreal cell = 0;
    qreal fullWidth = 0;
    QRectF glyph;
};

FaceGeometry geometryOf(const QString& family, const QString& text)
{
    QFont f(family);
    f.setPixelSize(1000);
    f.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF m(f);
    QPainterPath p;
    p.addText(0, m.ascent(), f, text);
    return {m.ascent() + m.descent(), m.horizontalAdvance(QChar(0x4E00)), p.boundingRect()};
}

// Turns cell coordinates (u along the writing direction, v down the cell) onto the canvas:
// the writing direction is (cos a, sin a), the cell's downward direction (-sin a, cos a).
QPointF onCanvas(qreal u, qreal v, int angle, QPoint ref)
{
    const qreal a = qDegreesToRadians(qreal(angle));
    return {ref.x() + u * std::cos(a) - v * std::sin(a),
            ref.y() + u * std::sin(a) + v * std::cos(a)};
}

} // namespace

class TstText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void glyphBox_data();
    void glyphBox();
    void inkInsideTurnedCell_data();
    void inkInsideTurnedCell();
    void weightSteps_data();
    void weightSteps();
    void heavyStepsThickenStepByStep_data();
    void heavyStepsThickenStepByStep();
    void transparentAndOverlapping();
    void onlyTheInkColour();
    void unknownFaceDrawsChinese_data();
    void unknownFaceDrawsChinese();
    void drawsNothing_data();
    void drawsNothing();
    void catalogueSubstitutes_data();
    void catalogueSubstitutes();
    void catalogueFangSongIsHonest();
    void fangSongDrawsSealWords();
    void catalogueFoundryTags_data();
    void catalogueFoundryTags();
    void catalogueFoundAhead();

private:
    FaceCatalogue faces_;
    // One canvas, cleared before each test: a fresh 2910 x 2910 image costs more than a test.
    WorkCanvas canvas_;
};

void TstText::initTestCase()
{
    faces_ = systemFaceCatalogue();
}

void TstText::init()
{
    canvas_.clear(Qt::white);
}

void TstText::glyphBox_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("side");  // +1: ink right of the reference point, -1: left of it
    QTest::addColumn<int>("below"); // +1: ink below the reference point, -1: above it

    QTest::newRow("song upright") << "宋体" << 0 << 400 << 200 << 1 << 1;
    QTest::newRow("song narrow") << "宋体" << 0 << 400 << 100 << 1 << 1;
    QTest::newRow("song wide") << "宋体" << 0 << 300 << 300 << 1 << 1;
    QTest::newRow("song own proportions") << "宋体" << 0 << 400 << 0 << 1 << 1;
    QTest::newRow("song 90") << "宋体" << 90 << 400 << 150 << -1 << 1;
    QTest::newRow("song 180") << "宋体" << 180 << 400 << 150 << -1 << -1;
    QTest::newRow("song 270") << "宋体" << 270 << 400 << 150 << 1 << -1;
    QTest::newRow("song -90") << "宋体" << -90 << 400 << 150 << 1 << -1;
    QTest::newRow("song -270") << "宋体" << -270 << 400 << 150 << -1 << 1;
    QTest::newRow("hei upright") << "黑体" << 0 << 400 << 200 << 1 << 1;
    QTest::newRow("hei narrow") << "黑体" << 0 << 400 << 100 << 1 << 1;
    QTest::newRow("hei own proportions") << "黑体" << 0 << 400 << 0 << 1 << 1;
    QTest::newRow("hei 90") << "黑体" << 90 << 300 << 120 << -1 << 1;
    QTest::newRow("kai upright") << "楷体" << 0 << 400 << 200 << 1 << 1;
    QTest::newRow("kai -90") << "楷体" << -90 << 300 << 120 << 1 << -1;
}

// The ink of a CJK glyph lands where the face's own geometry puts it in a cell that is height
// tall and whose full-width advance is 2 x width, turned about the reference point.
void TstText::glyphBox()
{
    QFETCH(QString, face);
    QFETCH(int, angle);
    QFETCH(int, height);
    QFETCH(int, width);
    QFETCH(int, side);
    QFETCH(int, below);

    TextEngine(faces_).drawText(canvas_, face, angle, kRef.x(), kRef.y(), height, width, 4, kGuo,
                                kInk);
    const QRect ink = inkBox(canvas_.image());
    QVERIFY(!ink.isEmpty());

    const FaceGeometry g = geometryOf(faces_.family(face), kGuo);
    const qreal sy = height / g.cell;
    const qreal sx = width > 0 ? 2.0 * width / g.fullWidth : sy;
    QList<QPointF> corners;
    for (const QPointF c :
         {g.glyph.topLeft(), g.glyph.topRight(), g.glyph.bottomLeft(), g.glyph.bottomRight()})
        corners << onCanvas(c.x() * sx, c.y() * sy, angle, kRef);
    const auto [left, right] = std::minmax_element(
        corners.begin(), corners.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const auto [top, bottom] = std::minmax_element(
        corners.begin(), corners.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    const QRectF expected(QPointF(left->x(), top->y()), QPointF(right->x(), bottom->y()));
    const QString msg = QStringLiteral("ink %1,%2 %3x%4, expected %5,%6 %7x%8")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(expected.width())
                            .arg(expected.height());
    constexpr qreal tolerance = 2;
    QVERIFY2(std::abs(ink.left() - expected.left()) <= tolerance, qPrintable(msg));
    QVERIFY2(std::abs(ink.x() + ink.width() - expected.right()) <= tolerance, qPrintable(msg));
    QVERIFY2(std::abs(ink.top() - expected.top()) <= tolerance, qPrintable(msg));
    QVERIFY2(std::abs(ink.y() + ink.height() - expected.bottom()) <= tolerance, qPrintable(msg));

    // The quadrant, stated outright rather than through the rotation above.
    QVERIFY2(side > 0 ? ink.left() >= kRef.x() : ink.right() < kRef.x(), qPrintable(msg));
    QVERIFY2(below > 0 ? ink.top() >= kRef.y() : ink.bottom() < kRef.y(), qPrintable(msg));
}

void TstText::inkInsideTurnedCell_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("angle");

    QTest::newRow("song 45") << "宋体" << 45;
    QTest::newRow("song -135") << "宋体" << -135;
    QTest::newRow("song 200") << "宋体" << 200;
    QTest::newRow("song 359") << "宋体" << 359;
    QTest::newRow("hei 30") << "黑体" << 30;
    QTest::newRow("kai -300") << "楷体" << -300;
}

// At any angle every ink pixel lies inside the turned cell, 2 x width by height.
void TstText::inkInsideTurnedCell()
{
    QFETCH(QString, face);
    QFETCH(int, angle);
    const int height = 300;
    const int width = 120;

    TextEngine(faces_).drawText(canvas_, face, angle, kRef.x(), kRef.y(), height, width, 4, kGuo,
                                kInk);
    const qreal a = qDegreesToRadians(qreal(angle));
    const QRgb ink = kInk.rgb();
    qsizetype inside = 0;
    qsizetype outside = 0;
    forEachPixel(canvas_.image(), [&](int x, int y, QRgb p) {
        if (!isInk(p, ink))
            return;
        const qreal dx = x + 0.5 - kRef.x();
        const qreal dy = y + 0.5 - kRef.y();
        const qreal u = dx * std::cos(a) + dy * std::sin(a);
        const qreal v = -dx * std::sin(a) + dy * std::cos(a);
        const bool in = u >= -1 && u <= 2 * width + 1 && v >= -1 && v <= height + 1;
        (in ? inside : outside) += 1;
    });
    QCOMPARE(outside, 0);
    QVERIFY2(inside > 2000, qPrintable(QString::number(inside)));
}

void TstText::weightSteps_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("song (one weight only)") << "宋体";
    QTest::newRow("hei (regular and bold)") << "黑体";
    QTest::newRow("kai (one weight only)") << "楷体";
}

// Step 0 is the regular weight, 7 is clearly heavier, 10 heavier still, whether the face has
// a bold of its own or not.
void TstText::weightSteps()
{
    QFETCH(QString, face);
    TextEngine engine(faces_);
    QList<QImage> pictures;
    QList<qsizetype> counts;
    for (const int step : {0, 4, 7, 10}) {
        canvas_.clear(Qt::white);
        engine.drawText(canvas_, face, 0, kRef.x(), kRef.y(), 300, 150, step, QStringLiteral("明"),
                        kInk);
        pictures << canvas_.image().copy(kWindow);
        counts << inkCount(canvas_.image());
    }
    const QString msg = QStringLiteral("ink at 0, 4, 7, 10: %1 %2 %3 %4")
                            .arg(counts[0])
                            .arg(counts[1])
                            .arg(counts[2])
                            .arg(counts[3]);
    QVERIFY2(counts[1] > 1000, qPrintable(msg));
    QVERIFY2(pictures[0] == pictures[1], qPrintable(msg));
    QVERIFY2(counts[2] > counts[1] * 5 / 4, qPrintable(msg));
    QVERIFY2(counts[3] > counts[2], qPrintable(msg));
}

void TstText::heavyStepsThickenStepByStep_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("song") << "宋体";
    QTest::newRow("fangsong (one weight only)") << "仿宋";
    QTest::newRow("hei (regular and bold)") << "黑体";
    QTest::newRow("kai") << "楷体";
}

// Steps 0 to 4 are the face's regular weight; above it every step asked here adds ink, by
// emboldening the outline where the face has no heavier cut, so a seal's strokes can match
// its rim.
void TstText::heavyStepsThickenStepByStep()
{
    QFETCH(QString, face);
    TextEngine engine(faces_);
    const auto draw = [&](int step) {
        canvas_.clear(Qt::white);
        engine.drawText(canvas_, face, 0, kRef.x(), kRef.y(), 300, 150, step,
                        QStringLiteral("财务"), kInk);
        return canvas_.image().copy(kWindow);
    };
    const QImage regular = draw(4);
    for (const int step : {0, 1, 2, 3})
        QVERIFY2(draw(step) == regular, qPrintable(QString::number(step)));
    QList<qsizetype> counts;
    for (const int step : {4, 5, 6, 8, 10})
        counts << inkCount(draw(step));
    const QString msg = QStringLiteral("ink at 4, 5, 6, 8, 10: %1 %2 %3 %4 %5")
                            .arg(counts[0])
                            .arg(counts[1])
                            .arg(counts[2])
                            .arg(counts[3])
                            .arg(counts[4]);
    QVERIFY2(counts[0] > 2000, qPrintable(msg));
    QVERIFY2(counts[1] >= counts[0], qPrintable(msg));
    for (int i = 2; i < counts.size(); ++i)
        QVERIFY2(counts[i] > counts[i - 1] * 21 / 20, qPrintable(msg));
}

// Only glyph pixels change, and a second glyph at the same point leaves the first in place.
void TstText::transparentAndOverlapping()
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QColor first(0, 160, 0);
    const QColor second(0, 0, 0);
    canvas_.fillRect({kRef.x() - 50, kRef.y() - 50, kRef.x() + 150, kRef.y() + 350}, red);
    canvas_.fillRect({kRef.x() + 150, kRef.y() - 50, kRef.x() + 350, kRef.y() + 350}, blue);
    const QImage before = canvas_.image().copy(kWindow);

    TextEngine engine(faces_);
    engine.drawText(canvas_, QStringLiteral("宋体"), 0, kRef.x(), kRef.y(), 300, 150, 4, kGuo,
                    first);
    const QImage once = canvas_.image().copy(kWindow);
    engine.drawText(canvas_, QStringLiteral("宋体"), 0, kRef.x(), kRef.y(), 300, 150, 4,
                    QStringLiteral("一"), second);
    const QImage twice = canvas_.image().copy(kWindow);

    qsizetype firstLeft = 0;
    qsizetype secondInk = 0;
    qsizetype changedPaper = 0;
    qsizetype erased = 0;
    for (int y = 0; y < kWindow.height(); ++y) {
        for (int x = 0; x < kWindow.width(); ++x) {
            const bool firstThere = isInk(once.pixel(x, y), first.rgb());
            changedPaper += !firstThere && once.pixel(x, y) != before.pixel(x, y);
            if (isInk(twice.pixel(x, y), second.rgb())) {
                ++secondInk;
                continue;
            }
            // Not under the second glyph: what the first call left.
            erased += twice.pixel(x, y) != once.pixel(x, y);
            firstLeft += firstThere;
        }
    }
    QCOMPARE(changedPaper, 0);
    QCOMPARE(erased, 0);
    QVERIFY(secondInk > 500);
    QVERIFY(firstLeft > 2000);
    // Paper inside the cell kept both background colours.
    const QPoint origin = kRef - kWindow.topLeft();
    QCOMPARE(twice.pixel(origin + QPoint(5, 5)), red);
    QCOMPARE(twice.pixel(origin + QPoint(295, 5)), blue);
}

// Edges are aliased: no pixel takes a colour between ink and paper, also when turned.
void TstText::onlyTheInkColour()
{
    const QColor ink(12, 34, 56);
    TextEngine engine(faces_);
    engine.drawText(canvas_, QStringLiteral("楷体"), 37, kRef.x(), kRef.y(), 250, 100, 7,
                    QStringLiteral("印"), ink);
    engine.drawText(canvas_, QStringLiteral("黑体"), -20, kRef.x() - 400, kRef.y(), 250, 130, 4,
                    QStringLiteral("章"), ink);
    qsizetype inked = 0;
    qsizetype other = 0;
    forEachPixel(canvas_.image(), [&, rgb = ink.rgb()](int, int, QRgb p) {
        if (isInk(p, rgb))
            ++inked;
        else if ((p & 0xFFFFFF) != 0xFFFFFF)
            ++other;
    });
    QVERIFY(inked > 2000);
    QCOMPARE(other, 0);
}

void TstText::unknownFaceDrawsChinese_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("unknown") << "No Such Face 1234";
    QTest::newRow("empty") << "";
}

// A face the machine lacks draws like "宋体": Chinese glyphs in a CJK cell, never boxes.
void TstText::unknownFaceDrawsChinese()
{
    QFETCH(QString, face);
    TextEngine engine(faces_);
    engine.drawText(canvas_, QStringLiteral("宋体"), 0, kRef.x(), kRef.y(), 300, 150, 4,
                    QStringLiteral("杭"), kInk);
    const qsizetype expected = inkCount(canvas_.image());
    const QRect expectedBox = inkBox(canvas_.image());
    canvas_.clear(Qt::white);
    engine.drawText(canvas_, face, 0, kRef.x(), kRef.y(), 300, 150, 4, QStringLiteral("杭"), kInk);
    const qsizetype got = inkCount(canvas_.image());
    QVERIFY2(std::abs(got - expected) < expected * 2 / 5,
             qPrintable(QStringLiteral("%1 vs %2").arg(got).arg(expected)));
    QCOMPARE(inkBox(canvas_.image()), expectedBox);
}

void TstText::drawsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");
    QTest::newRow("widened inner space U+FF00") << QString(QChar(0xFF00)) << 300;
    QTest::newRow("widened tab U+FEE9") << QString(QChar(0xFEE9)) << 300;
    QTest::newRow("widened DEL U+FF5F") << QString(QChar(0xFF5F)) << 300;
    QTest::newRow("ideographic space") << QString(QChar(0x3000)) << 300;
    QTest::newRow("half of a surrogate pair") << QString(QChar(0xD840)) << 300;
    QTest::newRow("empty text") << QString() << 300;
    QTest::newRow("zero height") << kGuo << 0;
}

// Blank cells stay blank: no missing-glyph box, no stray form.
void TstText::drawsNothing()
{
    QFETCH(QString, text);
    QFETCH(int, height);
    TextEngine(faces_).drawText(canvas_, QStringLiteral("宋体"), 0, kRef.x(), kRef.y(), height, 150,
                                4, text, kInk);
    QCOMPARE(inkCount(canvas_.image()), 0);
}

void TstText::catalogueSubstitutes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("script"); // a QFontDatabase::WritingSystem the face must cover
    QTest::newRow("宋体") << "宋体"
                          << "AR PL SungtiL GB" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("SimSun") << "SimSun"
                            << "AR PL SungtiL GB" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("新宋体") << "新宋体"
                            << "AR PL SungtiL GB" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("NSimSun") << "NSimSun"
                             << "AR PL SungtiL GB" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("楷体") << "楷体"
                          << "AR PL UKai CN" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("KaiTi") << "KaiTi"
                           << "AR PL UKai CN" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("楷体_GB2312") << "楷体_GB2312"
                                 << "AR PL UKai CN" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("黑体") << "黑体"
                          << "Noto Sans CJK SC" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("SimHei") << "SimHei"
                            << "Noto Sans CJK SC" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("微软雅黑") << "微软雅黑"
                              << "Noto Sans CJK SC" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("Microsoft YaHei") << "Microsoft YaHei"
                                     << "Noto Sans CJK SC" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("仿宋") << "仿宋"
                          << "FandolFang" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("FangSong") << "FangSong"
                              << "FandolFang" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("仿宋_GB2312") << "仿宋_GB2312"
                                 << "FandolFang" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans" << int(QFontDatabase::Latin);
}

// The Chinese face names are offered and drawn by the installed face of the same style.
void TstText::catalogueSubstitutes()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, script);
    if (QFontDatabase::families().contains(name, Qt::CaseInsensitive))
        QSKIP("the real face is installed");
    QCOMPARE(faces_.find(name), std::optional<QString>(name));
    QCOMPARE(faces_.family(name), family);
    QVERIFY(QFontDatabase::writingSystems(family).contains(QFontDatabase::WritingSystem(script)));
    QVERIFY(std::is_sorted(
        faces_.names().begin(), faces_.names().end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
}

void TstText::catalogueFoundryTags_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found"); // empty: not offered
    QTest::newRow("family name") << "C059"
                                 << "C059";
    QTest::newRow("with a foundry tag") << "C059 [urw]"
                                        << "C059";
    QTest::newRow("another foundry, other case") << "c059 [UKWN]"
                                                 << "C059";
    QTest::newRow("tag with a blank inside") << "Nimbus Sans [URW ]"
                                             << "Nimbus Sans";
    QTest::newRow("not installed") << "P052 [urw]"
                                   << "";
}

// The font database tells foundries apart with a tag ("C059 [urw]"); the catalogue offers each
// family once, by its name, and finds it under a tagged name too.
void TstText::catalogueFoundryTags()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    const FaceCatalogue faces({QStringLiteral("C059 [UKWN]"), QStringLiteral("C059 [urw]"),
                               QStringLiteral("Nimbus Sans [URW ]"),
                               QStringLiteral("Nimbus Sans [urw]")},
                              {});
    QCOMPARE(faces.names(), (QStringList{QStringLiteral("C059"), QStringLiteral("Nimbus Sans")}));
    QCOMPARE(faces.find(asked), found.isEmpty() ? std::nullopt : std::optional<QString>(found));
    if (!found.isEmpty())
        QCOMPARE(faces.family(found), found);
}

// "仿宋" is offered only where a FangSong face is installed to draw it.
void TstText::catalogueFoundAhead()
{
    {
        const SystemFacesAhead abandoned; // ends without waiting for anyone to ask
    }
    FaceCatalogue ahead;
    {
        SystemFacesAhead finder;
        finder.qtRuns();
        ahead = systemFaceCatalogue();
    }
    // Found on its thread, the catalogue is the one found here.
    QCOMPARE(ahead.names(), faces_.names());
    for (const char* name : {"宋体", "仿宋", "黑体", "楷体", "Arial", "SimSun"})
        QCOMPARE(ahead.family(QString::fromUtf8(name)), faces_.family(QString::fromUtf8(name)));
    // It is taken once; later callers find the faces themselves.
    QCOMPARE(systemFaceCatalogue().names(), faces_.names());
}

void TstText::catalogueFangSongIsHonest()
{
    const QStringList families = QFontDatabase::families();
    const auto fangSong = [](const QString& f) {
        return f.contains(QLatin1String("fangsong"), Qt::CaseInsensitive) ||
               f.contains(QStringLiteral("仿宋")) || f == QLatin1String("FandolFang");
    };
    const bool installed = std::any_of(families.begin(), families.end(), fangSong);
    for (const QString& name : {QStringLiteral("仿宋"), QStringLiteral("FangSong")}) {
        QCOMPARE(faces_.find(name).has_value(), installed);
        if (installed) {
            const QString family = faces_.family(name);
            QVERIFY2(fangSong(family), qPrintable(family));
        }
    }
}

// scripts/install-deps.sh brings a complete simplified FangSong: the invoice seal is set in
// it, and a partial one (cwTeX's) lacks the very characters such seals need.
void TstText::fangSongDrawsSealWords()
{
    const QString family = faces_.family(QStringLiteral("仿宋"));
    QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
    QFont font(family);
    font.setPixelSize(100);
    QCOMPARE(QFontInfo(font).family(), family);
    // The face itself, not a fallback, must hold them.
    const QRawFont raw = QRawFont::fromFont(font);
    for (const QChar c : QStringLiteral("发票专用章财务合同"))
        QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    TextEngine engine(faces_);
    QCOMPARE(engine.familyFor(QStringLiteral("仿宋")), family);
    QVERIFY(!engine.inkBounds(QStringLiteral("仿宋"), 300, 150, 4, QStringLiteral("财")).isEmpty());
}

QTEST_MAIN(TstText)
#include "tst_text.moc"
