// The image effects laid over the preview: neutral values, the direction of each effect, the
// fixed order, the sponge's use of the shared generator, and the tab's label texts.

#include "session/effects.h"

#include <QPainter>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace veve;

// Registered so these types can be data columns read by QFETCH.
Q_DECLARE_METATYPE(veve::EffectSettings)
Q_DECLARE_METATYPE(veve::Effect)

namespace {

// kRed's luminance is 76, the value the grey and saturation probes expect.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGrey = qRgb(100, 100, 100);
const QRgb kPink = qRgb(180, 120, 120);

// 40 x 40 white with three 8 x 8 patches: red top left, grey bottom left, pink bottom middle.
// Probe points: red (7, 7), grey (7, 31), pink (19, 31), white (30, 15).
QImage patches()
{
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Each patch covers 8 pixels from its corner, for example x and y 4 to 11, so the probe (7, 7)
    // lies inside it away from its edges.
    p.fillRect(4, 4, 8, 8, QColor(kRed));
    p.fillRect(4, 28, 8, 8, QColor(kGrey));
    p.fillRect(16, 28, 8, 8, QColor(kPink));
    return img;
}

// 60 x 40, a red mark at the top centre: a quarter turn cannot be a plain pixel move.
QImage wide()
{
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The mark spans x 26 to 33 around the centre x = 30. Turned a quarter clockwise about the
    // centre (30, 20) on a canvas of the same size, its point (30, 5) lands at (45, 20), near the
    // probe (44, 19).
    QPainter(&img).fillRect(26, 2, 8, 6, QColor(kRed));
    return img;
}

// A vertical step: `left` for x < 160, `right` from there on.
QImage step(int left, int right)
{
    QImage img(320, 24, QImage::Format_RGB32);
    // The edge lies between x = 159 and 160, which is why blurFollowsGaussian() centres its curve
    // on 159.5.
    img.fill(qRgb(right, right, right));
    QPainter(&img).fillRect(0, 0, 160, 24, QColor(left, left, left));
    return img;
}

// A seal-like drawing: red ring and bars on white.
QImage seal()
{
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(QColor(kRed), 5));
    p.drawEllipse(6, 6, 52, 52);
    p.fillRect(20, 18, 6, 28, QColor(kRed));
    p.fillRect(36, 18, 6, 28, QColor(kRed));
    return img;
}

QImage apply(const QImage& img, const EffectSettings& s)
{
    // A freshly constructed generator each call, so sponge results from apply() stay the same from
    // call to call.
    Random r;
    return applyEffects(img, s, r);
}

bool opaque(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        // Reads each row as QRgb values, which matches the RGB32 results passed in.
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

bool sameRgb(const QImage& a, const QImage& b)
{
    // Compares colour only, masking off alpha, so an ARGB32 source can be compared with RGB32
    // results.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

bool allGrey(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // A pixel counts as grey only when its three channels are equal.
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                return false;
        }
    return true;
}

int countOf(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

QString rgbText(QRgb c)
{
    // Formats a colour for failure messages, as "(r, g, b)".
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

} // namespace

// Checks applyEffects() pixel by pixel on small drawn pictures, along with the effect table, the
// slider labels and the parsing of rotation text.
class TstEffects : public QObject {
    Q_OBJECT
private slots:
    void neutral_data();
    void neutral();
    void isNeutral_data();
    void isNeutral();
    void otherFormats_data();
    void otherFormats();
    void probe_data();
    void probe();
    void greyEverywhere_data();
    void greyEverywhere();
    void invertTwiceRestores();
    void order_data();
    void order();
    void blurFollowsGaussian_data();
    void blurFollowsGaussian();
    void sharpenOvershootsEdges();
    void sharpenMatchesFormula();
    void spongeDrawsFromGivenGenerator();
    void spongeDeterministicAndConserving();
    void spongeOffLeavesGenerator();
    void earlierResultsStayIntact();
    void tinyPictures_data();
    void tinyPictures();
    void labels_data();
    void labels();
    void rotationText_data();
    void rotationText();
    void tableFields_data();
    void tableFields();
    void tableNames();
};

void TstEffects::neutral_data()
{
    QTest::addColumn<EffectSettings>("settings");
    // Each row must return the input unchanged; rotation 400 is clamped to 360, a whole turn.
    QTest::newRow("all at their initial values") << EffectSettings{};
    QTest::newRow("transparent changes no pixel") << EffectSettings{.transparent = true};
    QTest::newRow("saturation -1 is unchanged") << EffectSettings{.saturation = -1};
    QTest::newRow("rotation 360") << EffectSettings{.rotation = 360};
    QTest::newRow("rotation -360") << EffectSettings{.rotation = -360};
    QTest::newRow("rotation 400 is clamped to 360") << EffectSettings{.rotation = 400};
}

void TstEffects::neutral()
{
    QFETCH(EffectSettings, settings);
    const QImage in = seal();
    Random r;
    // The generator's state is checked afterwards to show that no effect but the sponge draws from
    // it.
    r.setState(77);
    const QImage out = applyEffects(in, settings, r);
    // The result is always RGB32, even when nothing was changed.
    QCOMPARE(out.format(), QImage::Format_RGB32);
    QCOMPARE(out, in);
    QCOMPARE(r.state(), 77u);
}

void TstEffects::isNeutral_data()
{
    QTest::addColumn<EffectSettings>("settings");
    QTest::addColumn<bool>("neutral");
    QTest::newRow("initial") << EffectSettings{} << true;
    QTest::newRow("transparent") << EffectSettings{.transparent = true} << true;
    QTest::newRow("whole turn") << EffectSettings{.rotation = -360} << true;
    QTest::newRow("blur") << EffectSettings{.blur = 1} << false;
    QTest::newRow("lightness") << EffectSettings{.lightness = 1} << false;
    QTest::newRow("contrast") << EffectSettings{.contrast = -1} << false;
    // Saturation's neutral value is -1, so 0 already changes the picture.
    QTest::newRow("saturation 0") << EffectSettings{.saturation = 0} << false;
    QTest::newRow("sharpen") << EffectSettings{.sharpen = 1} << false;
    QTest::newRow("sponge") << EffectSettings{.sponge = 1} << false;
    QTest::newRow("rotation") << EffectSettings{.rotation = 1} << false;
    QTest::newRow("hflip") << EffectSettings{.hflip = true} << false;
    QTest::newRow("vflip") << EffectSettings{.vflip = true} << false;
    QTest::newRow("grey") << EffectSettings{.grey = true} << false;
    QTest::newRow("emboss") << EffectSettings{.emboss = true} << false;
    QTest::newRow("invert") << EffectSettings{.invert = true} << false;
}

void TstEffects::isNeutral()
{
    QFETCH(EffectSettings, settings);
    QFETCH(bool, neutral);
    QCOMPARE(settings.isNeutral(), neutral);
}

void TstEffects::otherFormats_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<EffectSettings>("settings");
    QTest::newRow("ARGB32, neutral") << QImage::Format_ARGB32 << EffectSettings{};
    QTest::newRow("RGB888, neutral") << QImage::Format_RGB888 << EffectSettings{};
    QTest::newRow("RGB888, inverted") << QImage::Format_RGB888 << EffectSettings{.invert = true};
    QTest::newRow("ARGB32, flipped") << QImage::Format_ARGB32 << EffectSettings{.hflip = true};
}

void TstEffects::otherFormats()
{
    QFETCH(QImage::Format, format);
    QFETCH(EffectSettings, settings);
    // The same settings on the same picture in another format must give the same colours as from
    // RGB32, and an RGB32 result.
    const QImage reference = apply(seal(), settings);
    const QImage out = apply(seal().convertToFormat(format), settings);
    QCOMPARE(out.format(), QImage::Format_RGB32);
    QVERIFY(sameRgb(out, reference));
}

void TstEffects::probe_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<EffectSettings>("settings");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("expected");
    QTest::addColumn<int>("tolerance");
    const QImage img = patches();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey76 = qRgb(76, 76, 76); // luminance of pure red
    // Tolerance defaults to 0 and the picture to patches(); only the wide() rows pass their own.
    auto row = [&](const char* name, const EffectSettings& s, QPoint at, QRgb expected,
                   int tolerance = 0, const QImage& picture = QImage()) {
        QTest::newRow(name) << (picture.isNull() ? img : picture) << s << at << expected
                            << tolerance;
    };
    row("grey: red becomes its luminance", {.grey = true}, {7, 7}, grey76, 1);
    // Pink's grey is 138 ≈ 0.299 × 180 + 0.587 × 120 + 0.114 × 120, the same weighting that turns
    // red into 76.
    row("grey: pink", {.grey = true}, {19, 31}, qRgb(138, 138, 138), 1);
    // Lightness adds the same amount to each channel and clips at 255: red (255, 0, 0) becomes
    // (255, 50, 50).
    row("lightness 50: red", {.lightness = 50}, {7, 7}, qRgb(255, 50, 50));
    row("lightness 50: grey", {.lightness = 50}, {7, 31}, qRgb(150, 150, 150));
    row("lightness 255: red saturates to white", {.lightness = 255}, {7, 7}, white);
    row("invert: white to black", {.invert = true}, {30, 15}, qRgb(0, 0, 0));
    row("invert: red to cyan", {.invert = true}, {7, 7}, qRgb(0, 255, 255));
    row("hflip: red moves right", {.hflip = true}, {32, 7}, kRed);
    row("hflip: left is white", {.hflip = true}, {7, 7}, white);
    row("vflip: red moves down", {.vflip = true}, {7, 32}, kRed);
    row("vflip: grey moves up", {.vflip = true}, {7, 8}, kGrey);
    row("both flips: red to bottom right", {.hflip = true, .vflip = true}, {32, 32}, kRed);
    // Clockwise on screen: top left goes to top right, bottom left to top left.
    row("rotation 90: red to top right", {.rotation = 90}, {32, 7}, kRed);
    // The grey patch's point (8, 31) is 12 left of and 11 below the centre (20, 20); turned
    // clockwise it comes to 11 left and 12 above, at (8, 7).
    row("rotation 90: grey to top left", {.rotation = 90}, {8, 7}, kGrey);
    row("rotation -90: red to bottom left", {.rotation = -90}, {7, 32}, kRed);
    row("rotation 270 equals -90", {.rotation = 270}, {7, 32}, kRed);
    row("rotation 180: red to bottom right", {.rotation = 180}, {32, 32}, kRed);
    // The red patch's centre (7.5, 7.5) is about 17.7 from the picture's centre; 45 degrees
    // clockwise brings it straight above, near (20, 2.3), hence (19, 3) with tolerance 2.
    row("rotation 45: red to top middle", {.rotation = 45}, {19, 3}, kRed, 2);
    row("rotation -45: red to left middle", {.rotation = -45}, {3, 19}, kRed, 2);
    row("rotation 45: corners filled white", {.rotation = 45}, {0, 0}, white);
    row("rotation 90, not square: top to right", {.rotation = 90}, {44, 19}, kRed, 2, wide());
    row("rotation -90, not square: top to left", {.rotation = -90}, {15, 19}, kRed, 2, wide());
    // Emboss turns any flat area, whatever its colour, into 128.
    row("emboss: white flat is mid-grey", {.emboss = true}, {30, 15}, qRgb(128, 128, 128));
    row("emboss: red flat is mid-grey", {.emboss = true}, {7, 7}, qRgb(128, 128, 128));
    // Contrast pushes values away from mid-grey and clips, so grey 100 falls to 63 while white
    // stays white; -500 pulls everything to 128.
    row("contrast 200: grey darker", {.contrast = 200}, {7, 31}, qRgb(63, 63, 63), 1);
    row("contrast 200: white stays", {.contrast = 200}, {30, 15}, white);
    row("contrast -500: all mid-grey", {.contrast = -500}, {30, 15}, qRgb(128, 128, 128));
    row("saturation -256: red to grey", {.saturation = -256}, {7, 7}, grey76, 1);
    row("saturation 254: red stays red", {.saturation = 254}, {7, 7}, kRed);
    // Around pink's grey 138, 222 = 138 + 2 × 42 and 102 = 138 − 2 × 18: at 254 the distance from
    // grey doubles, at 126 (next row) it grows by half.
    row("saturation 254: pink more colourful", {.saturation = 254}, {19, 31}, qRgb(222, 102, 102),
        2);
    row("saturation 126: pink halfway", {.saturation = 126}, {19, 31}, qRgb(201, 111, 111), 2);
    row("blur: far from ink unchanged", {.blur = 2}, {30, 15}, white);
    row("sponge: far from ink unchanged", {.sponge = 3}, {30, 15}, white);
    // A flat area has nothing to sharpen, since each pixel equals its neighbourhood's mean.
    row("sharpen: flat unchanged", {.sharpen = 100}, {7, 31}, kGrey);
}

void TstEffects::probe()
{
    QFETCH(QImage, picture);
    QFETCH(EffectSettings, settings);
    QFETCH(QPoint, at);
    QFETCH(QRgb, expected);
    QFETCH(int, tolerance);
    const QImage out = apply(picture, settings);
    // Whatever the effect, the result keeps the input's size, is RGB32 and fully opaque; each
    // channel may differ from the expected colour by at most the tolerance.
    QCOMPARE(out.size(), picture.size());
    QCOMPARE(out.format(), QImage::Format_RGB32);
    QVERIFY(opaque(out));
    const QRgb got = out.pixel(at);
    const bool near = std::abs(qRed(got) - qRed(expected)) <= tolerance &&
                      std::abs(qGreen(got) - qGreen(expected)) <= tolerance &&
                      std::abs(qBlue(got) - qBlue(expected)) <= tolerance;
    QVERIFY2(near, qPrintable(rgbText(got) + QStringLiteral(" instead of ") + rgbText(expected)));
}

void TstEffects::greyEverywhere_data()
{
    QTest::addColumn<EffectSettings>("settings");
    QTest::newRow("greyscale") << EffectSettings{.grey = true};
    QTest::newRow("saturation -256") << EffectSettings{.saturation = -256};
    QTest::newRow("emboss") << EffectSettings{.emboss = true};
    QTest::newRow("greyscale, blurred and sharpened")
        << EffectSettings{.blur = 3, .sharpen = 60, .grey = true};
}

void TstEffects::greyEverywhere()
{
    QFETCH(EffectSettings, settings);
    const QImage out = apply(patches(), settings);
    // The first check rules out an effect that did nothing, since patches() is not all grey.
    QVERIFY(!sameRgb(out, patches()));
    QVERIFY(allGrey(out));
}

void TstEffects::invertTwiceRestores()
{
    const QImage once = apply(seal(), {.invert = true});
    // Inverting twice must restore every pixel exactly.
    QVERIFY(!sameRgb(once, seal()));
    QVERIFY(sameRgb(apply(once, {.invert = true}), seal()));
}

void TstEffects::order_data()
{
    QTest::addColumn<EffectSettings>("settings");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("expected");
    // Red: grey 76, +50 = 126, inverted 129. Any other order of the three gives 144, 194 or 229.
    QTest::newRow("greyscale, lightness, invert")
        << EffectSettings{.lightness = 50, .grey = true, .invert = true} << QPoint(7, 7)
        << qRgb(129, 129, 129);
    // (255, 100, 100) has luminance 146; the other way round gives 76 + 100.
    QTest::newRow("lightness before saturation")
        << EffectSettings{.lightness = 100, .saturation = -256} << QPoint(7, 7)
        << qRgb(146, 146, 146);
    // Inverting the embossed flat gives 127; embossing the inverted picture would give 128.
    QTest::newRow("emboss before invert")
        << EffectSettings{.emboss = true, .invert = true} << QPoint(30, 15) << qRgb(127, 127, 127);
    // Mirrored first: top right, then turned to bottom right (turned first: back to top left).
    QTest::newRow("flip before rotation")
        << EffectSettings{.rotation = 90, .hflip = true} << QPoint(32, 32) << kRed;
}

void TstEffects::order()
{
    QFETCH(EffectSettings, settings);
    QFETCH(QPoint, at);
    QFETCH(QRgb, expected);
    const QRgb got = apply(patches(), settings).pixel(at);
    // Each channel may be off by 1 for rounding in the chained effects.
    QVERIFY2(std::abs(qRed(got) - qRed(expected)) <= 1 &&
                 std::abs(qGreen(got) - qGreen(expected)) <= 1 &&
                 std::abs(qBlue(got) - qBlue(expected)) <= 1,
             qPrintable(rgbText(got) + QStringLiteral(" instead of ") + rgbText(expected)));
}

void TstEffects::blurFollowsGaussian_data()
{
    QTest::addColumn<int>("strength");
    QTest::newRow("1") << 1;
    QTest::newRow("3") << 3;
    QTest::newRow("8") << 8;
    // 20 is the largest blur strength tested.
    QTest::newRow("20, the strongest") << 20;
}

// A black-to-white step blurred with sigma = strength follows the normal distribution's
// cumulative curve across the edge.
void TstEffects::blurFollowsGaussian()
{
    QFETCH(int, strength);
    const QImage out = apply(step(0, 255), {.blur = strength});
    const double sigma = strength;
    int worst = 0;
    // Checks three sigmas either side of the edge, where the curve changes.
    for (int x = 160 - 3 * strength; x < 160 + 3 * strength; ++x) {
        // 0.5 · erfc(−z / √2) is the normal cumulative curve at z. For example, with strength 1 at
        // x = 159, z = −0.5 gives 0.309, and 255 × 0.309 rounds to 79.
        const double expected = 255 * 0.5 * std::erfc(-(x - 159.5) / (sigma * std::sqrt(2.0)));
        worst = std::max(worst, std::abs(qRed(out.pixel(x, 12)) - int(std::lround(expected))));
    }
    QVERIFY2(worst <= 4, qPrintable(QStringLiteral("off by %1").arg(worst)));
    // Far from the edge the ends stay pure black and pure white, so the blur does not darken the
    // picture's borders.
    QCOMPARE(out.pixel(0, 12) & 0xFFFFFF, 0u);
    QCOMPARE(out.pixel(319, 12) & 0xFFFFFF, 0xFFFFFFu);
}

void TstEffects::sharpenOvershootsEdges()
{
    const QImage in = step(100, 150);
    const QImage mild = apply(in, {.sharpen = 30});
    const QImage strong = apply(in, {.sharpen = 100});
    // With a = 30 / 25 = 1.2, at x = 159 six of the nine neighbours are 100 and three are 150, a
    // mean of 116.7, so 100 + 1.2 × (100 − 116.7) gives about 80, below 100.
    QVERIFY(qRed(mild.pixel(159, 12)) < 100);
    QVERIFY(qRed(mild.pixel(160, 12)) > 150);
    QVERIFY(qRed(strong.pixel(159, 12)) < qRed(mild.pixel(159, 12)));
    QVERIFY(qRed(strong.pixel(160, 12)) > qRed(mild.pixel(160, 12)));
    // Ten pixels from the edge the neighbourhood is flat, so even the strongest setting leaves
    // both sides unchanged.
    QCOMPARE(qRed(strong.pixel(150, 12)), 100);
    QCOMPARE(qRed(strong.pixel(170, 12)), 150);
}

// Pixel by pixel: v + a (v - mean of the 3 x 3 neighbourhood, edges repeated), a = strength / 25.
// The picture varies everywhere, so a seam between separately filtered bands of rows shows.
void TstEffects::sharpenMatchesFormula()
{
    QImage in(37, 150, QImage::Format_RGB32);
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            in.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y * 5) % 256, (y * 29 + 40) % 256));
    const int strength = 40;
    const double a = strength / 25.0;
    const QImage out = apply(in, {.sharpen = strength});
    int worst = 0;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            for (int shift : {16, 8, 0}) {
                auto at = [&](int i, int j) {
                    // Coordinates outside the picture are clamped, which repeats the edge pixels.
                    const int cx = std::clamp(i, 0, in.width() - 1);
                    const int cy = std::clamp(j, 0, in.height() - 1);
                    return int((in.pixel(cx, cy) >> shift) & 0xFF);
                };
                double sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += at(x + dx, y + dy);
                const double v = at(x, y);
                // The formula's result is rounded and clipped to 0 to 255 before comparing; at
                // most 1 of difference is allowed per channel.
                const long expected = std::clamp(std::lround(v + a * (v - sum / 9)), 0L, 255L);
                const int got = int((out.pixel(x, y) >> shift) & 0xFF);
                worst = std::max(worst, int(std::abs(got - expected)));
            }
    QVERIFY2(worst <= 1, qPrintable(QStringLiteral("off by %1").arg(worst)));
}

void TstEffects::spongeDrawsFromGivenGenerator()
{
    const QImage in = seal();
    Random a;
    a.setState(1);
    Random b;
    b.setState(2);
    const QImage fromA = applyEffects(in, {.sponge = 4}, a);
    const QImage fromB = applyEffects(in, {.sponge = 4}, b);
    QVERIFY(!sameRgb(fromA, in));
    // Different generator states scatter the pixels differently.
    QVERIFY(!sameRgb(fromA, fromB));
    // One draw per pixel.
    Random reference;
    reference.setState(1);
    // The generator must end as if next(81) had been called once for each of the 64 × 64 pixels.
    for (int i = 0; i < in.width() * in.height(); ++i)
        reference.next(81);
    QCOMPARE(a.state(), reference.state());
}

void TstEffects::spongeDeterministicAndConserving()
{
    const QImage in = seal();
    Random a;
    a.setState(12345);
    // A copy of the generator starts from the same state, so the same picture and the same final
    // state must follow.
    Random b = a;
    const QImage first = applyEffects(in, {.sponge = 20}, a);
    const QImage second = applyEffects(in, {.sponge = 20}, b);
    QCOMPARE(first, second);
    QCOMPARE(a.state(), b.state());
    // Pixels are swapped, never duplicated: the ink is scattered, not lost.
    QCOMPARE(countOf(first, kRed), countOf(in, kRed));
}

void TstEffects::spongeOffLeavesGenerator()
{
    Random r;
    r.setState(99);
    // With sponge 0 the other effects still change the picture but draw nothing from the
    // generator.
    const QImage out = applyEffects(seal(), {.blur = 2, .sponge = 0, .invert = true}, r);
    QVERIFY(!sameRgb(out, seal()));
    QCOMPARE(r.state(), 99u);
}

// Picture memory is reused between calls; a result the caller still holds must not be.
void TstEffects::earlierResultsStayIntact()
{
    QImage kept = apply(seal(), {.blur = 4, .invert = true});
    // A deep copy, so the comparison below sees whether kept's own pixels were written over.
    const QImage snapshot = kept.copy();
    QVERIFY(!sameRgb(kept, seal()));
    for (const EffectSettings& s :
         {EffectSettings{.blur = 9, .hflip = true}, EffectSettings{.grey = true, .emboss = true},
          EffectSettings{.sponge = 2, .rotation = 30}})
        QVERIFY(!sameRgb(apply(seal(), s), seal()));
    QCOMPARE(kept, snapshot);
    // Releasing kept and repeating the first settings must give the same pixels again.
    kept = QImage();
    QCOMPARE(apply(seal(), {.blur = 4, .invert = true}), snapshot);
}

void TstEffects::tinyPictures_data()
{
    QTest::addColumn<QSize>("size");
    // Pictures smaller than a 3 × 3 neighbourhood in at least one direction.
    QTest::newRow("1 x 1") << QSize(1, 1);
    QTest::newRow("3 x 1") << QSize(3, 1);
    QTest::newRow("1 x 3") << QSize(1, 3);
    QTest::newRow("5 x 2") << QSize(5, 2);
}

void TstEffects::tinyPictures()
{
    QFETCH(QSize, size);
    QImage in(size, QImage::Format_RGB32);
    in.fill(kPink);
    // Every effect at once, each at a strong setting.
    const EffectSettings all{.blur = 20,
                             .lightness = 10,
                             .contrast = 100,
                             .saturation = 100,
                             .sharpen = 100,
                             .sponge = 20,
                             .rotation = 33,
                             .hflip = true,
                             .vflip = true,
                             .grey = true,
                             .emboss = true,
                             .invert = true};
    const QImage out = apply(in, all);
    QCOMPARE(out.size(), size);
    QCOMPARE(out.format(), QImage::Format_RGB32);
    QVERIFY(opaque(out));
    // A null picture gives a null result.
    QVERIFY(apply(QImage(), all).isNull());
}

void TstEffects::labels_data()
{
    // position is the slider's value; each label pads the effect's name with U+3000 spaces and
    // shows a number in brackets.
    QTest::addColumn<Effect>("which");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("blur") << Effect::Blur << 0 << QStringLiteral("高斯模糊\u3000(0)");
    QTest::newRow("lightness") << Effect::Lightness << 255
                               << QStringLiteral("亮度\u3000\u3000\u3000(255)");
    QTest::newRow("contrast") << Effect::Contrast << -500
                              << QStringLiteral("对比度\u3000\u3000(-500)");
    // Saturation shows its position plus one: -1 shows 0, -256 shows -255 and 254 shows 255. The
    // other effects show the position itself.
    QTest::newRow("saturation neutral")
        << Effect::Saturation << -1 << QStringLiteral("饱和度\u3000\u3000(0)");
    QTest::newRow("saturation left end")
        << Effect::Saturation << -256 << QStringLiteral("饱和度\u3000\u3000(-255)");
    QTest::newRow("saturation right end")
        << Effect::Saturation << 254 << QStringLiteral("饱和度\u3000\u3000(255)");
    QTest::newRow("sharpen") << Effect::Sharpen << 100
                             << QStringLiteral("锐化\u3000\u3000\u3000(100)");
    QTest::newRow("sponge") << Effect::Sponge << 7 << QStringLiteral("海绵\u3000\u3000\u3000(7)");
    QTest::newRow("frosting") << Effect::Frosting << 0
                              << QStringLiteral("磨砂\u3000\u3000\u3000(0)");
    QTest::newRow("block") << Effect::Block << 1 << QStringLiteral("块\u3000(1)");
}

void TstEffects::labels()
{
    QFETCH(Effect, which);
    QFETCH(int, position);
    QFETCH(QString, text);
    QCOMPARE(effectLabel(which, position), text);
}

void TstEffects::rotationText_data()
{
    // Accepted: an optional sign, digits and surrounding blanks, clamped to -360 to 360 even when
    // the digits overflow any integer. Anything else, including a lone sign or a fraction, gives
    // 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("angle");
    QTest::newRow("plain") << QStringLiteral("12") << 12;
    QTest::newRow("negative") << QStringLiteral("-45") << -45;
    QTest::newRow("explicit plus") << QStringLiteral("+5") << 5;
    QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
    QTest::newRow("surrounding blanks ignored") << QStringLiteral(" 7 ") << 7;
    QTest::newRow("upper limit") << QStringLiteral("360") << 360;
    QTest::newRow("above the range") << QStringLiteral("400") << 360;
    QTest::newRow("below the range") << QStringLiteral("-361") << -360;
    QTest::newRow("too long for any integer") << QStringLiteral("99999999999999999999") << 360;
    QTest::newRow("too long, negative") << QStringLiteral("-99999999999999999999") << -360;
    QTest::newRow("lone minus") << QStringLiteral("-") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0;
    QTest::newRow("trailing letters") << QStringLiteral("12a") << 0;
    QTest::newRow("fraction") << QStringLiteral("1.5") << 0;
    QTest::newRow("blank inside") << QStringLiteral("1 2") << 0;
}

void TstEffects::rotationText()
{
    QFETCH(QString, text);
    QFETCH(int, angle);
    QCOMPARE(clampRotationText(text), angle);
}

// Each effect of the table reads and writes its own field of the settings and no other, and
// starts at the table's initial value.
void TstEffects::tableFields_data()
{
    QTest::addColumn<Effect>("effect");
    // One row per entry of the Effects group, named by its key; entries of other groups are
    // skipped.
    for (const EffectRow& s : EffectTable) {
        if (s.group == EffectGroup::Effects)
            QTest::newRow(s.key) << s.effect;
    }
}

void TstEffects::tableFields()
{
    QFETCH(Effect, effect);
    const EffectRow& row = effectRow(effect);
    const EffectSettings initial;
    // A default EffectSettings must hold the table's initial value for this effect.
    QCOMPARE(initial.value(effect), row.initial);
    // Both ends of the range are written; each must read back unchanged and leave every other
    // Effects field at its initial value.
    for (const int v : {row.lower, row.upper}) {
        EffectSettings s;
        s.setValue(effect, v);
        QCOMPARE(s.value(effect), v);
        for (const EffectRow& other : EffectTable) {
            if (other.group == EffectGroup::Effects && other.effect != effect)
                QVERIFY2(s.value(other.effect) == initial.value(other.effect), other.key);
        }
    }
    QVERIFY(row.lower <= row.initial && row.initial <= row.upper);
    // An effect is a switch exactly when its range is 0 to 1.
    QCOMPARE(row.isSwitch, row.lower == 0 && row.upper == 1);
}

// The names users type and files hold are unique within a group; the frosting's two are
// options of their own, never --effect names.
void TstEffects::tableNames()
{
    QSet<QString> keys;
    QSet<QString> fileKeys;
    QSet<QString> options;
    for (const EffectRow& s : EffectTable) {
        // The group number is put before each file key, so the same file key may appear in
        // different groups but not twice in one.
        const QString group = QString::number(int(s.group));
        QVERIFY2(!keys.contains(QLatin1String(s.key)), s.key);
        QVERIFY2(!fileKeys.contains(group + QLatin1String(s.fileKey)), s.fileKey);
        QVERIFY2(!options.contains(QLatin1String(s.option)), s.option);
        keys << QLatin1String(s.key);
        fileKeys << group + QLatin1String(s.fileKey);
        options << QLatin1String(s.option);
        // Only Frosting entries have options starting with "--".
        QCOMPARE(QByteArray(s.option).startsWith("--"), s.group == EffectGroup::Frosting);
    }
}

QTEST_MAIN(TstEffects)
#include "tst_effects.moc"
