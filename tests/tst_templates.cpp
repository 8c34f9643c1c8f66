// The standard seals: the table, what a template draws, its ring text for any length, and the
// unified social credit code check.

#include "model/creditcode.h"
#include "model/sealtemplate.h"
#include "render/pixelmath.h"
#include "render/systemfaces.h"
#include "render/textengine.h"
#include "session/designhistory.h"
#include "session/sealsession.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <set>

using namespace veve;

namespace {

// Converts the atan2 radians in ringKeepsItsSpan to degrees, so they can be compared with the
// template's ring span.
constexpr double Pi = 3.14159265358979323846;

// Every face the templates name, drawn by faces every test machine has.
FaceCatalogue templateFaces()
{
    // The installed families come first, then alias pairs. Each face name the templates ask for
    // maps to one of the two installed families, so a trace's face names can be checked against
    // the table without depending on other fonts.
    return FaceCatalogue({QStringLiteral("AR PL UMing CN"), QStringLiteral("DejaVu Sans")},
                         {{QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")},
                          {QStringLiteral("仿宋"), QStringLiteral("AR PL UMing CN")},
                          {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}});
}

// Aborts the whole run through qFatal on an unknown id instead of returning null, so callers can
// take the reference without a check.
const SealTemplate& byId(const char* id)
{
    const SealTemplate* t = findTemplate(QLatin1String(id));
    if (!t)
        qFatal("no template %s", id);
    return *t;
}

// Keeps the glyphs of one text block (1 to 3 in these tests) in the order the trace lists them, so
// front() and back() are that block's first and last listed characters.
std::vector<Glyph> glyphsOf(const RenderTrace& trace, int text)
{
    std::vector<Glyph> out;
    for (const Glyph& g : trace.glyphs) {
        if (g.text == text)
            out.push_back(g);
    }
    return out;
}

// Rounds the millimetre-to-pixel conversion at the model's scale, so sizes and positions in the
// trace can be compared as exact integers.
int workPx(double mm, const SealSession& s)
{
    return rnd(px(mm, s.model().mmPerPixel()));
}

// A name of n characters, none repeated next to its neighbour.
QString nameOf(int n)
{
    // The pool is 25 characters long, so nameOf(25) is the whole pool and no row asks for more
    // than it holds.
    const QString pool = QStringLiteral("杭州明远科技股份有限公司西湖区文具国际贸易集团实业");
    return pool.left(n);
}

} // namespace

// Each private slot is a QtTest case; a slot ending in _data fills the table that the slot of the
// same name then runs once per row.
class TstTemplates : public QObject {
    Q_OBJECT
private slots:
    void tableIsWellFormed();
    void figuresInTheTrace_data();
    void figuresInTheTrace();
    void ringKeepsItsSpan_data();
    void ringKeepsItsSpan();
    void invoiceLayout();
    void invoiceDigits();
    void invoiceFromTheCommandLine();
    void textEditRefitsInOnePass();
    void handEditEndsTheFit();
    void fitFollowsUndo();
    void kindEntryEndsTheTemplate();
    void creditCodes_data();
    void creditCodes();
};

void TstTemplates::tableIsWellFormed()
{
    std::set<QString> ids;
    for (const SealTemplate& t : sealTemplates()) {
        const QString id = QLatin1String(t.id);
        // insert().second is false for a repeated id, which fails the check with that id as the
        // message.
        QVERIFY2(ids.insert(id).second, t.id);
        QVERIFY2(id == id.toLower() && !id.contains(u' ') && !id.isEmpty(), t.id);
        QVERIFY2(qstrlen(t.source) > 0 && qstrlen(t.nameZh) > 0 && qstrlen(t.nameEn) > 0, t.id);
        // Comparing addresses shows that lookup ignores case and returns the table's own entry.
        QVERIFY2(findTemplate(id.toUpper()) == &t, t.id);
    }
    // These are the ids the other tests and data rows use, so each must be present.
    for (const char* required :
         {"shares", "llc", "private", "contract", "finance22", "finance25", "financeround",
          "financeoval", "invoice", "foreign", "name18", "name20"})
        QVERIFY2(ids.count(QLatin1String(required)), required);
    // An unknown id gives null, which byId turns into a fatal error.
    QCOMPARE(findTemplate(QStringLiteral("nope")), nullptr);
    const SealTemplate& invoice = byId("invoice");
    // The invoice template names SPE_TXT_2 as its credit-code field; invoiceLayout and the
    // window's marking test read that field.
    QCOMPARE(invoice.creditCode, std::optional<Param>(Param::SPE_TXT_2));
    QCOMPARE(QString::fromUtf8(invoice.source).contains(QStringLiteral("2011年第7号")), true);
}

void TstTemplates::figuresInTheTrace_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("faces"); // texts 1 to 3
    const QString song = QStringLiteral("宋体");
    const QString fangSong = QStringLiteral("仿宋");
    const QString arial = QStringLiteral("Arial");
    // The official seals' code line is in the Arial-metric face; the invoice seal is in FangSong.
    QTest::newRow("shares") << "shares" << QStringList{song, song, arial};
    QTest::newRow("llc") << "llc" << QStringList{song, song, arial};
    QTest::newRow("private") << "private" << QStringList{song, song, arial};
    QTest::newRow("contract") << "contract" << QStringList{song, song, arial};
    QTest::newRow("contractllc") << "contractllc" << QStringList{song, song, arial};
    QTest::newRow("finance22") << "finance22" << QStringList{song, song, song};
    QTest::newRow("finance25") << "finance25" << QStringList{song, song, song};
    QTest::newRow("financeround") << "financeround" << QStringList{song, song, arial};
    QTest::newRow("financeoval") << "financeoval" << QStringList{song, song, arial};
    // Only in the invoice row is text 2 the number line in the third face, with texts 1 and 3 both
    // in 仿宋.
    QTest::newRow("invoice") << "invoice" << QStringList{fangSong, arial, fangSong};
    QTest::newRow("foreign") << "foreign" << QStringList{song, song, arial};
    QTest::newRow("name18") << "name18" << QStringList{song, song, song};
    QTest::newRow("name20") << "name20" << QStringList{song, song, song};
}

void TstTemplates::figuresInTheTrace()
{
    QFETCH(QString, id);
    QFETCH(QStringList, faces);
    const SealTemplate& t = *findTemplate(id);
    SealSession session(templateFaces());
    session.model().applyTemplate(t);
    const RenderTrace& trace = session.result().trace;
    const double mm = session.model().mmPerPixel();

    // The rim's centre line runs on the frame box: the outer edge lies half a rim outside it.
    QCOMPARE(trace.frame.width, workPx(t.width - t.rim, session));
    // Height follows the same rule as width: the outer size less one whole rim, half of it on each
    // side.
    QCOMPARE(trace.frame.height, workPx(t.height - t.rim, session));
    QCOMPARE(trace.frame.border, workPx(t.rim, session));
    // Frame width plus one rim, converted back to millimetres through mmPerPixel()/10, must be
    // within 0.05 mm of the table width, so the two rounded parts cannot drift apart.
    QVERIFY(std::abs((trace.frame.width + trace.frame.border) * mm / 10 - t.width) < 0.05);
    QVERIFY(trace.outline);
    if (t.star > 0) {
        QVERIFY(trace.star);
        // The star's third point lies half the star size above the canvas centre (y grows
        // downward), so the table's star figure is read as its outer diameter.
        QCOMPARE(CanvasCentre - (*trace.star)[2].y(), rnd(px(t.star, mm) / 2));
    } else {
        QVERIFY(!trace.star);
    }
    // No template in the table draws a centre box.
    QVERIFY(!trace.centreBox);

    // Every character's reference point inside the rim's inner edge.
    const double a = px(t.width / 2 - t.rim, mm);
    const double b = px(t.height / 2 - t.rim, mm);
    // Kinds C0 and C1 are checked against the ellipse dx²+dy² ≤ 1, and every other kind against
    // the box |dx|, |dy| ≤ 1.
    const bool square = t.kind != KindItem::C0 && t.kind != KindItem::C1;
    for (int text = 1; text <= 3; ++text) {
        const std::vector<Glyph> glyphs = glyphsOf(trace, text);
        const double height = t.textHeights[text - 1];
        // A zero height in the table means that text is absent; a non-zero height means it draws
        // glyphs.
        QCOMPARE(glyphs.empty(), height == 0);
        for (const Glyph& g : glyphs) {
            QCOMPARE(g.height, workPx(height, session));
            QCOMPARE(g.face, faces.at(text - 1));
            const double dx = (g.x - CanvasCentre) / a;
            const double dy = (g.y - CanvasCentre) / b;
            QVERIFY2(square ? std::abs(dx) <= 1 && std::abs(dy) <= 1 : dx * dx + dy * dy <= 1,
                     qPrintable(QStringLiteral("text %1 at %2, %3").arg(text).arg(g.x).arg(g.y)));
        }
    }
}

void TstTemplates::ringKeepsItsSpan_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("n");
    // Five templates times six lengths gives 30 rows, from a name with room to spare up to the
    // full pool.
    for (const char* id : {"shares", "private", "contract", "invoice", "financeoval"}) {
        for (int n : {4, 8, 12, 16, 20, 25})
            QTest::addRow("%s, %d characters", id, n) << QString::fromLatin1(id) << n;
    }
}

void TstTemplates::ringKeepsItsSpan()
{
    QFETCH(QString, id);
    QFETCH(int, n);
    const SealTemplate& t = *findTemplate(id);
    SealSession session(templateFaces());
    DesignModel& model = session.model();
    model.applyTemplate(t);
    // The name goes into text 1, the ring, which the model refits while the template is active.
    model.writeText(Param::LE_TXT, nameOf(n));
    const std::vector<Glyph> ring = glyphsOf(session.result().trace, 1);
    QCOMPARE(int(ring.size()), n);

    const bool round = t.kind == KindItem::C0;
    const double mm = model.mmPerPixel();
    // Kind C0 takes SPE_F_R as the radius of both axes; the other kinds take half of F1_W and
    // F1_H.
    const double a = round ? px(model.design().number(Param::SPE_F_R), mm)
                           : px(model.design().number(Param::F1_W), mm) / 2;
    const double b = round ? a : px(model.design().number(Param::F1_H), mm) / 2;
    const auto angleOf = [&](const Glyph& g) {
        // Angle in degrees, counter-clockwise from +x, with y flipped because canvas y grows
        // downward and each axis normalised by its own semi-axis.
        return std::atan2((CanvasCentre - g.y) / b, (g.x - CanvasCentre) / a) * 180 / Pi;
    };
    // The trace's width field is half a full-width character's advance; invoiceLayout relies on
    // the same doubling.
    const double fullWidth = 2.0 * ring.front().width; // a full-width character
    // The characters' middles run half a text height inside the mean of the two semi-axes.
    const double meanRadius = (a + b) / 2 - px(t.textHeights[0], mm) / 2;
    // One character's arc in degrees: 40 px at a radius of 200 px is 0.2 rad, about 11.5°.
    const double charSpan = fullWidth / meanRadius * 180 / Pi;
    // Front minus back is the sweep between the outer characters' centres, read clockwise. It is
    // wrapped into 0 to 360 when it crosses the ±180° seam. Adding one charSpan adds half a
    // character at each end.
    double covered = angleOf(ring.front()) - angleOf(ring.back());
    if (covered < 0)
        covered += 360;
    covered += charSpan;
    // The table's span range is allowed 1° of slack on each side.
    QVERIFY2(covered <= t.ring->spanTo + 1, qPrintable(QString::number(covered)));
    QVERIFY2(covered >= t.ring->spanFrom - 1, qPrintable(QString::number(covered)));

    // Never wider than the natural width, and never into the neighbour.
    QVERIFY(fullWidth * mm / 10 <= t.ring->width + 0.02);
    for (size_t i = 0; i < ring.size(); ++i) {
        QCOMPARE(ring[i].height, workPx(t.textHeights[0], session));
        // Every character keeps the first one's width, so a fit shrinks all of them alike.
        QCOMPARE(ring[i].width, ring.front().width);
        if (i == 0)
            continue;
        // Measured at the characters' middles where the ring is tightest.
        const double gap = std::hypot(ring[i].x - ring[i - 1].x, ring[i].y - ring[i - 1].y);
        const double inner = std::min(a, b);
        QVERIFY2(gap * (inner - px(t.textHeights[0], mm) / 2) / inner >= fullWidth,
                 qPrintable(QStringLiteral("%1 between %2 and %3").arg(gap).arg(i - 1).arg(i)));
    }
    // Four characters fit within the span at the natural ring width.
    if (n == 4) // room enough: the natural width
        QVERIFY(std::abs(fullWidth * mm / 10 - t.ring->width) < 0.05);
}

// The invoice number in the faces the program draws with: its digits are Arial-metric ones,
// 3.7 mm high, centred on the centre line, advancing 1.3 mm.
void TstTemplates::invoiceDigits()
{
    // Unlike the other tests, this one uses the system catalogue, so the digit face is the family
    // actually resolved on the machine.
    const FaceCatalogue faces = systemFaceCatalogue();
    SealSession session(faces);
    session.model().applyTemplate(byId("invoice"));
    const double mm = session.model().mmPerPixel();
    const Glyph g = glyphsOf(session.result().trace, 2).front();
    QCOMPARE(faces.family(g.face), QStringLiteral("Liberation Sans"));
    TextEngine engine(faces);
    // A digit without overshoot, drawn as the face's own figure, not a borrowed full-width one.
    const QRectF one = engine.inkBounds(g.face, g.height, g.width, g.weight, QStringLiteral("１"));
    QCOMPARE(one, engine.inkBounds(g.face, g.height, g.width, g.weight, QStringLiteral("1")));
    // The digit's ink height, converted to millimetres, must be 3.7 mm within 0.05 mm.
    QVERIFY2(std::abs(one.height() * mm / 10 - 3.7) < 0.05,
             qPrintable(QString::number(one.height())));
    // The glyph's y plus the centre offset of its ink box is where the digit's middle lands; it
    // must lie on the canvas centre line within 0.05 mm.
    QVERIFY(std::abs((g.y + one.center().y() - CanvasCentre) * mm / 10) < 0.05);
    QFont arial(faces.family(g.face));
    // A 1000 px size keeps the metric ratio precise. The glyph's width field is taken as the
    // face's average character width, so the digit advance is that width times the '0'-to-average
    // ratio.
    arial.setPixelSize(1000);
    const QFontMetricsF m(arial);
    const double advance = m.horizontalAdvance(QLatin1Char('0')) / m.averageCharWidth() * g.width;
    QVERIFY2(std::abs(advance * mm / 10 - 1.3) < 0.03, qPrintable(QString::number(advance)));
}

// veve-render registers FandolFang ahead of Qt, on the faces' thread, and the designer through
// Qt: the invoice seal, set in 仿宋, is the same picture either way.
void TstTemplates::invoiceFromTheCommandLine()
{
    // The directory and the picture in it are removed when the test returns.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("invoice.png"));
    QProcess render;
    // VEVE_RENDER_PATH is a build-time macro holding the path of the command-line renderer.
    render.start(QStringLiteral(VEVE_RENDER_PATH),
                 {QStringLiteral("--template"), QStringLiteral("invoice"),
                  QStringLiteral("--canvas"), file});
    // A renderer still running after 60 s fails the test instead of blocking it.
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    SealSession session(systemFaceCatalogue());
    session.model().applyTemplate(byId("invoice"));
    // Confirms the design asks for 仿宋, so the comparison covers the face the two programs register
    // differently.
    QCOMPARE(session.model().design().string(Param::FONTD), QStringLiteral("仿宋"));
    // Both images are converted to RGB32, so the comparison is pixel for pixel whatever format the
    // PNG loads as.
    QCOMPARE(QImage(file).convertToFormat(QImage::Format_RGB32),
             session.canvas().convertToFormat(QImage::Format_RGB32));
}

void TstTemplates::invoiceLayout()
{
    SealSession session(templateFaces());
    session.model().applyTemplate(byId("invoice"));
    const RenderTrace& trace = session.result().trace;
    const int c = CanvasCentre;

    // The taxpayer number: 18 cells whose digits stand 3.7 mm (see invoiceDigits), each 1.3 mm
    // wide, 26 mm in all, centred.
    const std::vector<Glyph> number = glyphsOf(trace, 2);
    QCOMPARE(int(number.size()), 18);
    for (const Glyph& g : number) {
        // 6.0 mm and 1.36 mm are the glyph box fields, not the 3.7 mm ink height or the 1.3 mm
        // advance.
        QCOMPARE(g.height, workPx(6.0, session));
        QCOMPARE(g.width, workPx(1.36, session));
        // Every digit's y lies 3.02 mm above the centre line.
        QCOMPARE(g.y, c - workPx(3.02, session));
    }
    const int left = number.front().x;
    // From the first cell's x to the end of the last digit's 1.3 mm advance must be 26 mm within 2
    // px. The pitch is therefore (26 − 1.3)/17 ≈ 1.45 mm.
    const int right = number.back().x + workPx(1.3, session);
    QVERIFY2(std::abs(right - left - workPx(26, session)) <= 2,
             qPrintable(QString::number(right - left)));
    // The line's midpoint must be within 2 px of the canvas centre.
    QVERIFY(std::abs((left + right) / 2 - c) <= 2);

    // 发票专用章: 4.6 mm high, 3 mm wide, its top 4.2 mm below the centre line, centred.
    const std::vector<Glyph> purpose = glyphsOf(trace, 3);
    QCOMPARE(int(purpose.size()), 5);
    QCOMPARE(purpose.front().character, QStringLiteral("发"));
    for (const Glyph& g : purpose) {
        QCOMPARE(g.height, workPx(4.6, session));
        // Twice the half-width field is the 3 mm character width, allowing 1 px of rounding.
        QVERIFY(std::abs(2 * g.width - workPx(3.0, session)) <= 1);
        QCOMPARE(g.y, c + workPx(4.2, session));
    }
    const int pLeft = purpose.front().x;
    // The right edge adds one full width, twice the half-width field, to the last character's x.
    const int pRight = purpose.back().x + 2 * purpose.back().width;
    QVERIFY(std::abs((pLeft + pRight) / 2 - c) <= 2);

    // The name 4.2 mm high in FangSong, its top 0.5 mm inside the 1 mm rim.
    const std::vector<Glyph> name = glyphsOf(trace, 1);
    QVERIFY(!name.empty());
    // The inner frame is 30 − 2·1 − 2·0.5 = 27 mm high: the outer size less the 1 mm rim on each
    // side less 0.5 mm of clearance on each side. The width works the same way, 40 → 37.
    QCOMPARE(session.model().design().number(Param::F1_H), 30 - 2 * 1.0 - 2 * 0.5);
    QCOMPARE(session.model().design().number(Param::F1_W), 40 - 2 * 1.0 - 2 * 0.5);
    // The template brings in a sample code that the creditCodes rows pass as right, so a fresh
    // invoice starts unmarked.
    QCOMPARE(session.model().design().string(Param::SPE_TXT_2),
             QStringLiteral("91350100M000100Y43"));
}

void TstTemplates::textEditRefitsInOnePass()
{
    SealSession session(templateFaces());
    DesignModel& model = session.model();
    model.applyTemplate(byId("shares"));
    const double shortSpan = model.design().number(Param::SPE_JD);
    const double shortWidth = model.design().number(Param::SPE_F_W);
    // passCount() counts render passes, which shows how many renders one edit costs.
    const int passes = session.passCount();
    model.writeText(Param::LE_TXT, nameOf(25));
    // Exactly one more pass means the refit and the render happen together, not as a render
    // followed by a second, refitted render.
    QCOMPARE(session.passCount(), passes + 1);
    // The longer name widens the ring's span and narrows its characters.
    QVERIFY(model.design().number(Param::SPE_JD) > shortSpan);
    QVERIFY(model.design().number(Param::SPE_F_W) < shortWidth);
    QVERIFY(model.ringFitted());
}

// Undo and redo put back the template the design follows: the ring fits the next edit again,
// and undoing the template itself ends the fit.
void TstTemplates::fitFollowsUndo()
{
    SealSession session(templateFaces());
    DesignHistory history(session);
    DesignModel& model = session.model();
    // Choosing the kind before restart() keeps it out of the undo stack, so undoing everything
    // lands on a design with no template.
    model.chooseKind(KindItem::C0);
    history.restart();
    model.applyTemplate(byId("shares"));
    model.writeText(Param::LE_TXT, nameOf(8));
    const double span8 = model.design().number(Param::SPE_JD);
    QTest::qWait(DesignHistory::MergeMs + 100); // the next edit is a step of its own
    model.writeText(Param::LE_TXT, nameOf(20));
    QVERIFY(model.design().number(Param::SPE_JD) != span8);
    // This undoes only the second text edit, leaving the 8-character name.
    history.stack().undo();
    QCOMPARE(model.design().string(Param::LE_TXT), nameOf(8));
    // Undo restores the active template together with the text, so the fit is still on.
    QCOMPARE(model.activeTemplate(), &byId("shares"));
    QVERIFY(model.ringFitted());
    model.writeText(Param::LE_TXT, nameOf(25));
    // The ring refits the edit made after the undo.
    QVERIFY(model.design().number(Param::SPE_JD) > span8);

    // Undoing to the bottom goes back past applyTemplate, where no template is active.
    while (history.stack().canUndo())
        history.stack().undo();
    QCOMPARE(model.activeTemplate(), nullptr);
    QVERIFY(!model.ringFitted());
    // Redo of the first step applies the template again.
    history.stack().redo();
    QCOMPARE(model.activeTemplate(), &byId("shares"));
}

void TstTemplates::handEditEndsTheFit()
{
    SealSession session(templateFaces());
    DesignModel& model = session.model();
    model.applyTemplate(byId("invoice"));
    // Writing the span by hand turns the fit off, though the template stays active.
    model.writeNumber(Param::SPE_JD, 150);
    QVERIFY(!model.ringFitted());
    model.writeText(Param::LE_TXT, nameOf(20));
    // The next text edit leaves the hand-set 150 untouched.
    QCOMPARE(model.design().number(Param::SPE_JD), 150.0);
    QCOMPARE(model.activeTemplate(), &byId("invoice")); // the code is still checked
}

void TstTemplates::kindEntryEndsTheTemplate()
{
    SealSession session(templateFaces());
    DesignModel& model = session.model();
    model.applyTemplate(byId("invoice"));
    // Choosing a kind drops the template entirely.
    model.chooseKind(KindItem::C1);
    QCOMPARE(model.activeTemplate(), nullptr);
    const double span = model.design().number(Param::SPE_JD);
    model.writeText(Param::LE_TXT, nameOf(20));
    // With no template active, a longer name does not refit the span.
    QCOMPARE(model.design().number(Param::SPE_JD), span);
}

void TstTemplates::creditCodes_data()
{
    using Pr = CreditCodeCheck::Problem;
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("message");
    // position is the 1-based character the problem is at, or 0 when the code is right or has the
    // wrong length. message is a substring the problem's text must contain.
    QTest::newRow("right") << "91350100M000100Y43" << int(Pr::None) << 0 << "";
    QTest::newRow("right, a letter checks") << "91110000600037341L" << int(Pr::None) << 0 << "";
    QTest::newRow("right, check value 31 is 0") << "913301060000000000" << int(Pr::None) << 0 << "";
    QTest::newRow("right, check value 30 is Y") << "9133010600000000AY" << int(Pr::None) << 0 << "";
    // Position 18 is the check character; the message names both the written character and the one
    // expected.
    QTest::newRow("wrong check character")
        << "91350100M000100Y44" << int(Pr::CheckCharacter) << 18
        << "character 18 of the credit code, \"4\", is wrong: the check character of the first "
           "17 is \"3\"";
    // Changing one digit of the first 17 changes the check character the code expects.
    QTest::newRow("a digit changed") << "91350100M000200Y43" << int(Pr::CheckCharacter) << 18
                                     << "the check character of the first 17 is \"T\"";
    QTest::newRow("forbidden letter I")
        << "91350100I000100Y43" << int(Pr::Forbidden) << 9
        << "character 9 of the credit code, \"I\", is none of the digits and capital letters "
           "without I, O, S, V and Z";
    // The check place is held to the same forbidden set as the other seventeen.
    QTest::newRow("forbidden letter in the check place")
        << "91350100M000100Y4O" << int(Pr::Forbidden) << 18 << "character 18";
    // A small letter counts as forbidden and is not raised to a capital.
    QTest::newRow("small letter") << "91350100m000100Y43" << int(Pr::Forbidden) << 9 << "\"m\"";
    // Length is checked before any character, so these rows report position 0.
    QTest::newRow("too short") << "91350100M000100Y4" << int(Pr::Length) << 0
                               << "the credit code has 17 characters, not 18";
    QTest::newRow("too long") << "91350100M000100Y430" << int(Pr::Length) << 0
                              << "has 19 characters";
}

void TstTemplates::creditCodes()
{
    QFETCH(QString, code);
    QFETCH(int, problem);
    QFETCH(int, position);
    QFETCH(QString, message);
    const CreditCodeCheck check = checkCreditCode(code);
    QCOMPARE(int(check.problem), problem);
    QCOMPARE(check.position, position);
    // ok() must hold exactly when the row expects no message.
    QCOMPARE(check.ok(), message.isEmpty());
    // An empty expectation requires message() itself to be empty; otherwise the message must
    // contain the expected text.
    if (message.isEmpty())
        QVERIFY(check.message().isEmpty());
    else
        QVERIFY2(check.message().contains(message), qPrintable(check.message()));
}

QTEST_MAIN(TstTemplates)
#include "tst_templates.moc"
