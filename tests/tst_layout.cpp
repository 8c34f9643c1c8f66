// Text preparation and the layouts of the three texts, checked against worked examples and
// the square-seal table through the glyphs a pass would draw.

#include "model/designmodel.h"
#include "render/preparetext.h"
#include "render/textlayout.h"
#include "testfaces.h"

#include <QTest>

using namespace veve;

namespace {

// Millimetres per pixel at 96 dpi: 25.4 mm to the inch, divided by 96.
constexpr double k96 = 25.4 / 96;

// The place and rotation of one glyph; the defaulted == lets QCOMPARE compare whole lists of
// places.
struct Place {
    int x;
    int y;
    int angle;
    bool operator==(const Place&) const = default;
};

// QTest prints a Place this way when a comparison fails; the string is a qstrdup copy, which QTest
// deletes.
char* toString(const Place& p)
{
    return qstrdup(qPrintable(QStringLiteral("(%1, %2) %3°").arg(p.x).arg(p.y).arg(p.angle)));
}

using Places = QList<Place>;

struct Setting {
    Param param;
    double value;
};

// The three strings go to LE_TXT, SPE_TXT_2 and TXT_CODE, the first, second and third texts, and
// each Setting is then applied in order; every other parameter keeps SealDesign's default.
SealDesign designWith(const QString& text1, const QString& text2, const QString& text3,
                      std::initializer_list<Setting> settings)
{
    SealDesign d;
    d.setString(Param::LE_TXT, text1);
    d.setString(Param::SPE_TXT_2, text2);
    d.setString(Param::TXT_CODE, text3);
    for (const Setting& s : settings)
        d.setNumber(s.param, s.value);
    return d;
}

Places placesOf(const std::vector<Glyph>& glyphs)
{
    Places out;
    for (const Glyph& g : glyphs)
        out.push_back({g.x, g.y, g.angle});
    return out;
}

QList<int> anglesOf(const std::vector<Glyph>& glyphs)
{
    QList<int> out;
    for (const Glyph& g : glyphs)
        out << g.angle;
    return out;
}

QList<int> xsOf(const std::vector<Glyph>& glyphs)
{
    QList<int> out;
    for (const Glyph& g : glyphs)
        out << g.x;
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TstLayout : public QObject {
    Q_OBJECT
private slots:
    void fullWidth_data();
    void fullWidth();
    void prepareText_data();
    void prepareText();
    void ringText1WorkedExample();
    void ringText3WorkedExample();
    void ringText1Precision();
    void ringEnds();
    void ringOnEllipse();
    void oneCharacterTexts();
    void slotRounding();
    void narrowing();
    void triangleColumn();
    void squareSealLayouts_data();
    void squareSealLayouts();
    void glyphStyleAndOrder();
    void charactersBeyondU10000_data();
    void charactersBeyondU10000();
};

// The rows show every code from 0 to 0x80 shifted up by 0xFEE0: 'A' (0x41) becomes 0xFF21, space
// 0xFF00, DEL 0xFF5F and NUL 0xFEE0. From 0x81 on, Chinese and full-width characters are kept as
// they are.
void TstLayout::fullWidth_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("A1") << "A1" << QString::fromUtf16(u"\uFF21\uFF11");
    QTest::newRow("digits") << "2024" << QString::fromUtf16(u"\uFF12\uFF10\uFF12\uFF14");
    QTest::newRow("punctuation") << "!-~" << QString::fromUtf16(u"\uFF01\uFF0D\uFF5E");
    QTest::newRow("Chinese and full width stay")
        << QString::fromUtf16(u"印\uFF17") << QString::fromUtf16(u"印\uFF17");
    QTest::newRow("space, DEL, 0x80, 0x81") << QString::fromUtf16(u" \u007F\u0080\u0081")
                                            << QString::fromUtf16(u"\uFF00\uFF5F\uFF60\u0081");
    QTest::newRow("NUL") << QString(QChar(0)) << QString(QChar(0xFEE0));
}

void TstLayout::fullWidth()
{
    QFETCH(QString, in);
    QTEST(toFullWidth(in), "out");
}

void TstLayout::prepareText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<int>("n");
    QTest::newRow("empty") << ""
                           << "" << 0;
    QTest::newRow("only blanks") << "  \t \r\n "
                                 << "" << 0;
    QTest::newRow("trimmed ends, inner blank counts")
        << "\t 印 章 " << QString::fromUtf16(u"印\uFF00章") << 3;
    QTest::newRow("ideographic space is not trimmed")
        << QString::fromUtf16(u"\u3000印") << QString::fromUtf16(u"\u3000印") << 2;
    QTest::newRow("ascii widened")
        << " www.a " << QString::fromUtf16(u"\uFF57\uFF57\uFF57\uFF0E\uFF41") << 5;
}

void TstLayout::prepareText()
{
    QFETCH(QString, text);
    const PreparedText p = veve::prepareText(text);
    QTEST(p.s, "prepared");
    QTEST(p.n, "n");
}

void TstLayout::ringText1WorkedExample()
{
    const SealDesign d =
        designWith("甲乙丙丁戊", "", "",
                   {{Param::SPE_JD, 200}, {Param::SPE_F_W, 2.5}, {Param::SPE_F_R, 18.5}});
    const std::vector<Glyph> g = layoutText1(d, 0, k96);
    // Five characters over a 200° span: the angles step by 50 = 200 / (5 − 1) and wrap past 360,
    // from 356 to 46.
    QCOMPARE(placesOf(g), (Places{{792, 1677, 256},
                                  {859, 1090, 306},
                                  {1352, 763, 356},
                                  {1918, 931, 46},
                                  {2154, 1473, 96}}));
    QCOMPARE(g[0].width, 94);
}

void TstLayout::ringText3WorkedExample()
{
    const SealDesign d = designWith(
        "", "", "甲乙丙丁戊", {{Param::CODE_JD, 80}, {Param::CODE_R, 16.3}, {Param::SPE_F_W, 2.5}});
    // Text 3 runs along the lower half, with y below 1455, and its angles fall by 20 = 80 / (5 −
    // 1).
    QCOMPARE(placesOf(layoutText3(d, 0, k96)), (Places{{1027, 1898, 44},
                                                       {1204, 2018, 24},
                                                       {1412, 2070, 4},
                                                       {1625, 2047, 344},
                                                       {1817, 1953, 324}}));
}

void TstLayout::ringText1Precision()
{
    // 7 x (230 / 7 held in 64 bits) is a hair below 230, so the last angle rounds down.
    const SealDesign d =
        designWith("甲乙丙丁戊己庚辛", "", "", {{Param::SPE_JD, 230}, {Param::SPE_F_W, 2.5}});
    QCOMPARE(anglesOf(layoutText1(d, 0, k96)), (QList<int>{242, 274, 307, 340, 13, 46, 79, 111}));
}

void TstLayout::ringEnds()
{
    // Two characters stand at the two ends of the span.
    const SealDesign two = designWith("甲乙", "", "", {{Param::SPE_JD, 178}, {Param::SPE_F_W, 1}});
    const std::vector<Glyph> g2 = layoutText1(two, 0, 1.0);
    // theta = 5 + 179 - 4 = 180 and 2 on the circle of radius 700.
    QCOMPARE(placesOf(g2), (Places{{755, 1455, 275}, {2155, 1431, 93}}));

    // A span of 0 stacks every character; 360 puts the last one on the first.
    const SealDesign zero = designWith("甲乙丙", "", "", {{Param::SPE_JD, 0}});
    // A span of 0 gives a step of 0, so every character lands on the first.
    const Places z = placesOf(layoutText1(zero, 0, k96));
    QCOMPARE(z[1], z[0]);
    QCOMPARE(z[2], z[0]);
    const SealDesign full = designWith("甲乙丙丁", "", "", {{Param::SPE_JD, 360}});
    // Four characters over 360° step by 120, and the last lands a full turn on, back on the first.
    const Places f = placesOf(layoutText1(full, 0, k96));
    QCOMPARE(f[3], f[0]);
    QVERIFY(!(f[1] == f[0]));

    // Code_JD = 61 with three characters: the half span 30.5 is used unrounded.
    const SealDesign odd =
        designWith("", "", "甲乙丙", {{Param::CODE_JD, 61}, {Param::SPE_F_W, 1}});
    // off = rnd(5) = 5; phi = 30.5 + 180 + 5 - 8 = 207.5, 177, 146.5.
    QCOMPARE(anglesOf(layoutText3(odd, 0, k96)), (QList<int>{28, 357, 326}));
}

void TstLayout::ringOnEllipse()
{
    // On every kind but the round one the rings follow the ellipse sizes only.
    const SealDesign a = designWith("甲乙丙", "", "甲乙丙",
                                    {{Param::F1_W, 100},
                                     {Param::F1_H, 100},
                                     {Param::CODE_WIDTH, 80},
                                     {Param::CODE_HEIGHT, 80}});
    // b differs from a only in the two radii, so equal places on kinds 1 to 5 show that the radii
    // are ignored there.
    SealDesign b = a;
    b.setNumber(Param::SPE_F_R, 10);
    b.setNumber(Param::CODE_R, 10);
    for (int style : {1, 2, 3, 4, 5}) {
        QCOMPARE(placesOf(layoutText1(a, style, 1.0)), placesOf(layoutText1(b, style, 1.0)));
        QCOMPARE(placesOf(layoutText3(a, style, 1.0)), placesOf(layoutText3(b, style, 1.0)));
    }
    // ... and the round seal follows the radii only.
    SealDesign c = a;
    // c differs from a only in ellipse sizes, which the round kind 0 must ignore.
    c.setNumber(Param::F1_W, 10);
    c.setNumber(Param::CODE_HEIGHT, 10);
    QCOMPARE(placesOf(layoutText1(a, 0, 1.0)), placesOf(layoutText1(c, 0, 1.0)));
    QCOMPARE(placesOf(layoutText3(a, 0, 1.0)), placesOf(layoutText3(c, 0, 1.0)));

    // Equal width and height give a circle of half that width.
    const SealDesign e = designWith(
        "甲乙", "", "",
        {{Param::F1_W, 140}, {Param::F1_H, 140}, {Param::SPE_JD, 178}, {Param::SPE_F_W, 1}});
    // A width of 140 at 1 mm per pixel gives a circle of radius 700, so the places match the round
    // seal's in ringEnds.
    QCOMPARE(placesOf(layoutText1(e, 1, 1.0)), (Places{{755, 1455, 275}, {2155, 1431, 93}}));

    // Text 3 on an ellipse: psi = 30 - 265 = -235 and -295, shifted by 5 px per mm of size.
    const SealDesign t3 = designWith("", "", "甲乙",
                                     {{Param::CODE_JD, 60},
                                      {Param::CODE_WIDTH, 100},
                                      {Param::CODE_HEIGHT, 60},
                                      {Param::CODE_W, 2},
                                      {Param::CODE_H, 4}});
    // x = 1455 + rnd(cos(-235) x 500 + 10), y = 1455 + rnd(sin(-235) x 300 - 20); the
    // remainder keeps the sign of a negative angle.
    QCOMPARE(placesOf(layoutText3(t3, 5, 1.0)), (Places{{1178, 1681, 30}, {1676, 1707, -30}}));
}

void TstLayout::oneCharacterTexts()
{
    // Sizes come out at ten times millimetres over mmPerPixel: below, 30 is F1_L 3 and −20 is F1_T
    // −2, 500 is the radius 50, and text 2's 10, 20 and 45 are its left offset, top offset and
    // half its width of 9.
    const SealDesign d = designWith(" 印 ", "章", "A",
                                    {{Param::F1_L, 3},
                                     {Param::F1_T, -2},
                                     {Param::SPE_F_R, 50},
                                     {Param::SPE_F_W, 8},
                                     {Param::SPE_F2_W, 9},
                                     {Param::SPE_F2_L, 1},
                                     {Param::SPE_F2_T, 2},
                                     {Param::CODE_W, 5},
                                     {Param::CODE_R, 40},
                                     {Param::CODE_HEIGHT, 70},
                                     {Param::CODE_WIDTH, 90},
                                     {Param::CODE_L, 4},
                                     {Param::CODE_T, 6},
                                     {Param::PLAN_W, 100}});
    for (int style : {0, 1, 4}) {
        // Text 1: upright, lifted by the radius and shifted, in ring and flat mode alike.
        for (int layout : {0, 1, -1}) {
            SealDesign v = d;
            v.setChoice(Param::CB_F1_STYLE, layout);
            QCOMPARE(placesOf(layoutText1(v, style, 1.0)),
                     (Places{{1455 + 30 - 80, 1455 - 20 - 500, 0}}));
        }
        // Text 2: half a width left of the centre.
        QCOMPARE(placesOf(layoutText2(d, style, 1.0)), (Places{{10 + 1455 - 45, 20 + 1455, 0}}));
    }
    QCOMPARE(layoutText1(d, 0, 1.0).front().character, QStringLiteral("印"));
    // Text 3 on the ring: below the centre by the radius on the round seal, half the ellipse
    // height elsewhere; half a width left.
    QCOMPARE(placesOf(layoutText3(d, 0, 1.0)), (Places{{1455 - 25, 1455 + 400, 0}}));
    QCOMPARE(placesOf(layoutText3(d, 3, 1.0)), (Places{{1455 - 25, 1455 + 350, 0}}));
    // The "A" of text 3 is widened to U+FF21.
    QCOMPARE(layoutText3(d, 0, 1.0).front().character, QString(QChar(0xFF21)));
    // Flat: the left end of a centred row, whatever the frame's width.
    SealDesign flat = d;
    flat.setChoice(Param::CODE_STYLE, 1);
    // 40 and 60 are CODE_L and CODE_T, and 450 is half of CODE_WIDTH 90; PLAN_W is changed to show
    // it plays no part.
    QCOMPARE(placesOf(layoutText3(flat, 2, 1.0)), (Places{{40 + 1455 - 450, 60 + 1455, 0}}));
    flat.setNumber(Param::PLAN_W, 200);
    QCOMPARE(placesOf(layoutText3(flat, 2, 1.0)), (Places{{40 + 1455 - 450, 60 + 1455, 0}}));
}

void TstLayout::slotRounding()
{
    // Slots of exactly 162.5 pixels: halves go to the even neighbour.
    SealDesign d = designWith("甲乙丙丁戊己庚辛", "", "", {{Param::F1_W, 130}, {Param::PLAN_W, 0}});
    d.setChoice(Param::CB_F1_STYLE, 1);
    QList<int> offsets;
    // The 1300-pixel row of eight characters gives slots of 162.5: 1 × 162.5, 3 × 162.5, 5 × 162.5
    // and 7 × 162.5 end in .5 and round to the even 162, 488, 812 and 1138.
    for (int x : xsOf(layoutText1(d, 2, 1.0)))
        offsets << x - 1455;
    QCOMPARE(offsets, (QList<int>{0, 162, 325, 488, 650, 812, 975, 1138}));

    // The triangle preset's row, 130 preview pixels held to 15 digits, is a hair narrower.
    DesignModel m(testFaces());
    m.chooseKind(KindItem::C5);
    QList<int> tri;
    const std::vector<Glyph> row = layoutText1(m.design(), m.drawStyle(), m.mmPerPixel());
    for (const Glyph& g : row)
        tri << g.x - row.front().x;
    // The fourth and eighth offsets are just below .5, so they round down to 487 and 1137.
    QCOMPARE(tri, (QList<int>{0, 162, 325, 487, 650, 812, 975, 1137}));
}

void TstLayout::narrowing()
{
    // Text 1 and text 2 rows are narrowed to their slot; text 3 rows never are.
    SealDesign d = designWith("甲乙丙丁戊己庚辛", "甲乙丙丁戊己庚辛", "甲乙丙丁戊己庚辛",
                              {{Param::F1_W, 130},
                               {Param::SPE_F2_XW, 130},
                               {Param::CODE_WIDTH, 130},
                               {Param::SPE_F_W, 16.3},
                               {Param::SPE_F2_W, 16.2},
                               {Param::CODE_W, 20}});
    d.setChoice(Param::CB_F1_STYLE, 1);
    d.setChoice(Param::CODE_STYLE, 1);
    // The slot is 1300 / 8 = 162.5.
    QCOMPARE(layoutText1(d, 2, 1.0).front().width, 162); // 163 > 162.5: rnd(162.5)
    QCOMPARE(layoutText2(d, 2, 1.0).front().width, 162); // 162 fits
    // CODE_W 20 gives 200, kept although it is wider than the slot.
    QCOMPARE(layoutText3(d, 2, 1.0).front().width, 200);

    // A row of width 0 stacks the characters and narrows them to 0.
    d.setNumber(Param::F1_W, 0);
    // With a width of 0 the slot is 0, so every x equals the first.
    const std::vector<Glyph> g = layoutText1(d, 2, 1.0);
    QCOMPARE(g.front().width, 0);
    QCOMPARE(g.back().x, g.front().x);
}

void TstLayout::triangleColumn()
{
    SealDesign d = designWith("", "", "转讫章",
                              {{Param::CODE_HEIGHT, 60},
                               {Param::CODE_W, 6},
                               {Param::CODE_L, 2},
                               {Param::CODE_T, -3},
                               {Param::CODE_WIDTH, 90},
                               {Param::PLAN_W, 100}});
    d.setChoice(Param::CODE_STYLE, 1);
    // A column of 200 pixel slots, reading downwards.
    QCOMPARE(placesOf(layoutText3(d, 5, 1.0)),
             (Places{{1445, 1425, 0}, {1445, 1625, 0}, {1445, 1825, 0}}));
    // With no selection the triangle's text 3 is a row from the frame's left edge.
    d.setChoice(Param::CODE_STYLE, -1);
    // The row starts at 1455 − 500 (half of PLAN_W 100) + 20 = 975, and its slots are 300 = 900 /
    // 3.
    QCOMPARE(placesOf(layoutText3(d, 5, 1.0)),
             (Places{{975, 1425, 0}, {1275, 1425, 0}, {1575, 1425, 0}}));
    // Other kinds: a row as well.
    d.setChoice(Param::CODE_STYLE, 1);
    QCOMPARE(placesOf(layoutText3(d, 4, 1.0)),
             (Places{{975, 1425, 0}, {1275, 1425, 0}, {1575, 1425, 0}}));
}

void TstLayout::squareSealLayouts_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<double>("dpi");
    // The same expected list is added at 96 and 120 dpi, so these presets must lay out identically
    // at either scale.
    QTest::addColumn<QList<int>>("expected"); // text, x, y, width, height per glyph

    const QList<std::pair<KindItem, QList<int>>> table = {
        {KindItem::NF_4, {1, 1145, 1155, 150, 300, 1, 1445, 1155, 150, 300,
                          2, 1155, 1455, 150, 300, 2, 1455, 1455, 150, 300}},
        {KindItem::N6, {1, 1155, 1155, 150, 600, 2, 1470, 1155, 130, 300, 3, 1460, 1455, 130, 300}},
        {KindItem::N7, {1, 1175, 1155, 130, 300, 2, 1180, 1455, 130, 300, 3, 1460, 1155, 150, 600}},
        {KindItem::N9, {1, 1155, 1155, 300, 300, 2, 1175, 1455, 130, 300, 2, 1475, 1455, 130, 300}},
        {KindItem::N10,
         {1, 1155, 1155, 150, 300, 1, 1455, 1155, 150, 300, 2, 1200, 1455, 250, 300}},
    };
    for (double dpi : {96.0, 120.0}) {
        for (const auto& [item, expected] : table) {
            QTest::addRow("%s at %g dpi", kindEntry(item).name, dpi)
                << static_cast<int>(item) << dpi << expected;
        }
        QList<int> finance;
        // N1: three rows of five glyphs, each stepping 190 to the right from its own start, all 80
        // wide and 270 high.
        const int rowY[3] = {1005, 1325, 1635};
        const int rowX[3] = {995, 1000, 995};
        for (int t = 0; t < 3; ++t) {
            for (int i = 0; i < 5; ++i)
                finance << t + 1 << rowX[t] + 190 * i << rowY[t] << 80 << 270;
        }
        QTest::addRow("N1 at %g dpi", dpi) << static_cast<int>(KindItem::N1) << dpi << finance;
    }
}

void TstLayout::squareSealLayouts()
{
    QFETCH(int, item);
    QFETCH(double, dpi);
    QFETCH(QList<int>, expected);
    DesignModel m(testFaces());
    m.setMmPerPixel(25.4 / dpi);
    m.chooseKind(static_cast<KindItem>(item));
    QList<int> got;
    // Text 1's glyphs come first, then text 2's, then text 3's, matching the order of the expected
    // lists; every glyph must be upright.
    for (auto layout : {layoutText1, layoutText2, layoutText3}) {
        for (const Glyph& g : layout(m.design(), m.drawStyle(), m.mmPerPixel())) {
            got << g.text << g.x << g.y << g.width << g.height;
            QCOMPARE(g.angle, 0);
        }
    }
    QCOMPARE(got, expected);
}

void TstLayout::glyphStyleAndOrder()
{
    SealDesign d = designWith("甲乙", "丙丁", "戊己",
                              {{Param::SPE_F_H, 10},
                               {Param::SPE_F_B, 7},
                               {Param::SPE_F2_H, 12},
                               {Param::CODE_WT, 10},
                               {Param::CODE_H, 5},
                               {Param::CODE_W, 3}});
    d.setString(Param::FONTD, QStringLiteral("甲体"));
    d.setString(Param::FONTD2, QStringLiteral("乙体"));
    d.setString(Param::FONT_CODE, QString());
    const std::vector<Glyph> t1 = layoutText1(d, 0, 1.0);
    const std::vector<Glyph> t2 = layoutText2(d, 0, 1.0);
    const std::vector<Glyph> t3 = layoutText3(d, 0, 1.0);
    QCOMPARE(t1.size(), size_t(2));
    QCOMPARE(t1[0].character + t1[1].character, QStringLiteral("甲乙"));
    QCOMPARE((std::tuple{t1[0].text, t1[0].face, t1[0].height, t1[0].weight}),
             (std::tuple{1, QStringLiteral("甲体"), 100, 7}));
    // Text 2 always has weight 0.
    QCOMPARE((std::tuple{t2[0].text, t2[0].face, t2[0].height, t2[0].weight}),
             (std::tuple{2, QStringLiteral("乙体"), 120, 0}));
    // Height 50 and width 30 are CODE_H 5 and CODE_W 3 at scale 1, weight is CODE_WT, and the
    // empty face is passed on as it is.
    QCOMPARE((std::tuple{t3[1].text, t3[1].face, t3[1].height, t3[1].width, t3[1].weight}),
             (std::tuple{3, QString(), 50, 30, 10}));
}

void TstLayout::charactersBeyondU10000_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cells");
    // CJK Extension B, as rare characters of personal names are.
    const QString b1 = QString::fromUcs4(U"\U00020021");
    const QString b2 = QString::fromUcs4(U"\U0002A6D6");
    const QString high(QChar(0xD840));
    const QString low(QChar(0xDC21));
    QTest::newRow("alone: two cells") << b1 << QStringList{b1, ""};
    QTest::newRow("inside a name") << "张" + b1 + "明" << QStringList{"张", b1, "", "明"};
    QTest::newRow("two in a row") << b1 + b2 << QStringList{b1, "", b2, ""};
    QTest::newRow("after widened ASCII") << "A" + b2 << QStringList{QString(QChar(0xFF21)), b2, ""};
    QTest::newRow("lone high surrogate") << high + "明" << QStringList{high, "明"};
    QTest::newRow("lone low surrogate") << "明" + low << QStringList{"明", low};
    QTest::newRow("lone high, then a pair") << high + b1 << QStringList{high, b1, ""};
    QTest::newRow("pair, then a lone low") << b1 + low << QStringList{b1, "", low};
}

// A character beyond U+FFFF keeps its two cells, so every place, size and angle is that of a
// text of as many units; it is drawn whole in its first cell and its second cell draws nothing.
void TstLayout::charactersBeyondU10000()
{
    QFETCH(QString, text);
    QFETCH(QStringList, cells);
    // Same number of UTF-16 units as text, one ordinary character per unit, giving the reference
    // layout.
    const QString plain(text.size(), QChar(0x56FD)); // 国 in every cell
    struct Layout {
        int text;
        int drawStyle;
        int choice; // the text's layout choice: 0 ring, 1 flat
    };
    for (const Layout& l :
         {Layout{1, 0, 0}, Layout{1, 1, 1}, Layout{2, 2, 1}, Layout{3, 1, 0}, Layout{3, 5, 1}}) {
        const auto layout = [&](const QString& t) {
            // The string goes only to the text under test, and both layout choices are set, so
            // whichever one the text reads applies.
            SealDesign d = designWith(l.text == 1 ? t : "", l.text == 2 ? t : "",
                                      l.text == 3 ? t : "", {{Param::SPE_F2_XW, 80}});
            d.setChoice(Param::CB_F1_STYLE, l.choice);
            d.setChoice(Param::CODE_STYLE, l.choice);
            const auto f = l.text == 1 ? layoutText1 : l.text == 2 ? layoutText2 : layoutText3;
            return f(d, l.drawStyle, k96);
        };
        const std::vector<Glyph> got = layout(text);
        const std::vector<Glyph> same = layout(plain);
        QStringList drawn;
        for (const Glyph& g : got)
            drawn << g.character;
        QCOMPARE(drawn, cells);
        // Places and widths must match the reference unit for unit, so a character beyond U+FFFF
        // takes exactly the room of two ordinary ones.
        QCOMPARE(placesOf(got), placesOf(same));
        for (size_t i = 0; i < got.size(); ++i)
            QCOMPARE(got[i].width, same[i].width);
    }
}

QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
