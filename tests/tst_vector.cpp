// True-size outputs: the SVG and the PDF, read back by independent renderers (rsvg-convert,
// pdftoppm), match the work canvas; their size is the seal's; the frame, centre box, star and
// figure lie at the design's millimetres, not at the canvas's whole pixels; glyphs are paths;
// pictures at a chosen resolution have the true size and record it.

#include "ringwidth.h"

#include "formats/engravingproof.h"
#include "formats/sealexport.h"
#include "formats/vectorexport.h"
#include "model/designmodel.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <cmath>

#include <memory>

using namespace veve;

namespace {

constexpr double kMm96 = 25.4 / 96;

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

bool runTool(const char* name, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(tool(name), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// One picture pixel per work pixel of the output rectangle.
QImage rasteriseSvg(const QString& svg, QSize size, const QString& dir)
{
    const QString png = dir + QStringLiteral("/svg.png");
    if (!runTool("rsvg-convert",
                 {QStringLiteral("-w"), QString::number(size.width()), QStringLiteral("-h"),
                  QString::number(size.height()), QStringLiteral("-o"), png, svg}))
        return {};
    return QImage(png).convertToFormat(QImage::Format_ARGB32);
}

QImage rasterisePdf(const QString& pdf, QSize size, const QString& dir)
{
    if (!runTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                              QStringLiteral("-scale-to-x"), QString::number(size.width()),
                              QStringLiteral("-scale-to-y"), QString::number(size.height()), pdf,
                              dir + QStringLiteral("/pdf")}))
        return {};
    return QImage(dir + QStringLiteral("/pdf.png")).convertToFormat(QImage::Format_ARGB32);
}

// Ink is what is neither paper nor transparent.
bool inkOnPaper(QRgb p)
{
    return qAlpha(p) >= 128 && std::min({qRed(p), qGreen(p), qBlue(p)}) < 160;
}

struct Agreement {
    double ink = 0;
    double paper = 0;
};

Agreement agreement(const QImage& canvas, const IntRect& r, const QImage& drawn)
{
    qint64 ink = 0, inkSame = 0, paper = 0, paperSame = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const bool want = (canvas.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            const bool got = inkOnPaper(drawn.pixel(x - r.left, y - r.top));
            (want ? ink : paper) += 1;
            (want ? inkSame : paperSame) += want == got ? 1 : 0;
        }
    }
    return {ink ? double(inkSame) / ink : 1.0, paper ? double(paperSame) / paper : 1.0};
}

std::unique_ptr<SealSession> session(KindItem kind, const QStringList& sets, int frost)
{
    auto s = std::make_unique<SealSession>(systemFaceCatalogue());
    DesignBatch batch(s->model());
    s->setMmPerPixel(kMm96);
    s->model().chooseKind(kind);
    for (const QString& set : sets) {
        const QString key = set.section(u'=', 0, 0);
        const QString value = set.section(u'=', 1);
        if (key == QLatin1String("FIGURE")) {
            QImage figure(40, 30, QImage::Format_RGB32);
            figure.fill(Qt::white);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    if ((x / 5 + y / 5) % 2 == 0)
                        figure.setPixel(x, y, qRgb(0, 0, 200));
            s->model().setFigure(figure);
            s->model().writeChoice(Param::CB_STYLE, 1);
        } else if (paramSpec(*paramByKey(key)).kind == ParamKind::Text) {
            s->model().writeText(*paramByKey(key), value);
        } else {
            s->model().writeNumberText(*paramByKey(key), value);
        }
    }
    s->setFrosting(frost, 2);
    return s;
}

// Renders a PDF at ten pixels a millimetre.
QImage pdfAt10PerMm(const QString& pdf, const QString& dir, const QString& stem)
{
    if (!runTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                              QStringLiteral("-r"), QStringLiteral("254"), pdf, dir + u'/' + stem}))
        return {};
    return QImage(dir + u'/' + stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool dark(QRgb p)
{
    return qGray(p) < 128;
}

qint64 inkCount(const QImage& img)
{
    qint64 n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += inkOnPaper(img.pixel(x, y));
    return n;
}

// Whether a picture has ink within one pixel of (x, y): the two documents round their edges
// to pixels independently.
template <typename Ink> bool inkNear(const QImage& img, int x, int y, Ink ink)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() &&
                ink(img.pixel(px, py)))
                return true;
        }
    return false;
}

// Pixels where the seal's ink and the proof's ink (dark, or light on a negative) disagree by
// more than a pixel, and the seal's ink count.
std::pair<qint64, qint64> disagreement(const QImage& seal, const QImage& proof, bool negative)
{
    const auto proofInk = [negative](QRgb p) { return dark(p) != negative; };
    qint64 differ = 0;
    qint64 ink = 0;
    for (int y = 0; y < seal.height(); ++y) {
        for (int x = 0; x < seal.width(); ++x) {
            const bool want = inkOnPaper(seal.pixel(x, y));
            const bool got = proofInk(proof.pixel(x, y));
            ink += want;
            if (want && !got)
                differ += !inkNear(proof, x, y, proofInk);
            else if (got && !want)
                differ += !inkNear(seal, x, y, inkOnPaper);
        }
    }
    return {differ, ink};
}

// The sides of a picture without ink within `depth` pixels of their middle (a few rows or
// columns either way, for the frosting's holes). Faint ink counts when asked: a frosted seal
// drawn smaller than its work pixels is its ink spread thin.
QStringList bareSides(const QImage& img, int depth, bool faint)
{
    QStringList bare;
    const int w = img.width();
    const int h = img.height();
    const auto inkAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        const QRgb p = img.pixel(x, y);
        return faint ? qAlpha(p) > 20 && qRed(p) > qGreen(p) + 20 : inkOnPaper(p);
    };
    const auto side = [&](const char* name, auto at) {
        for (int d = 0; d < depth; ++d)
            for (int across = -4; across <= 4; ++across)
                if (at(d, across))
                    return;
        bare << QString::fromLatin1(name);
    };
    side("left", [&](int d, int a) { return inkAt(d, h / 2 + a); });
    side("right", [&](int d, int a) { return inkAt(w - 1 - d, h / 2 + a); });
    side("top", [&](int d, int a) { return inkAt(w / 2 + a, d); });
    side("bottom", [&](int d, int a) { return inkAt(w / 2 + a, h - 1 - d); });
    return bare;
}

// A reader's pixels a millimetre for the engraver's checks: 2400 dpi.
constexpr double kReaderPerMm = 2400 / 25.4;

// Millimetres about the canvas centre, y downwards.
QRectF aboutCentre(const QRectF& workPixels, double mmPerWorkPixel)
{
    return {(workPixels.left() - CanvasCentre) * mmPerWorkPixel,
            (workPixels.top() - CanvasCentre) * mmPerWorkPixel, workPixels.width() * mmPerWorkPixel,
            workPixels.height() * mmPerWorkPixel};
}

bool near(const QRectF& got, const QRectF& want, double tolerance)
{
    return std::abs(got.left() - want.left()) <= tolerance &&
           std::abs(got.top() - want.top()) <= tolerance &&
           std::abs(got.right() - want.right()) <= tolerance &&
           std::abs(got.bottom() - want.bottom()) <= tolerance;
}

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2) - (%3, %4)")
        .arg(r.left(), 0, 'f', 6)
        .arg(r.top(), 0, 'f', 6)
        .arg(r.right(), 0, 'f', 6)
        .arg(r.bottom(), 0, 'f', 6);
}

} // namespace

class TstVector : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void documentsMatchTheCanvas_data();
    void documentsMatchTheCanvas();
    void documentSizeIsTheSeal();
    void glyphsArePathsDefinedOnce();
    void trueSizePictures_data();
    void trueSizePictures();
    void failedWritesLeaveNothing();
    void heavyWeightsReachTheVectors();
    void engravingProofIsTheMirroredSeal_data();
    void engravingProofIsTheMirroredSeal();
    void engravingScaleBarIsTenMillimetres();
    void outerSizeText_data();
    void outerSizeText();
    void largeSealsAreWhole_data();
    void largeSealsAreWhole();
    void ringIsTheDesignsSize_data();
    void ringIsTheDesignsSize();
    void frameItemsAreExact_data();
    void frameItemsAreExact();
    void centreBoxIsExact_data();
    void centreBoxIsExact();
    void starIsExact();
    void figureBoxIsExact();
    void engravingProofRingIsExact();

private:
    QTemporaryDir dir_;
};

void TstVector::initTestCase()
{
    QVERIFY2(!tool("rsvg-convert").isEmpty(), "rsvg-convert (librsvg2-bin) is needed");
    QVERIFY2(!tool("pdftoppm").isEmpty(), "pdftoppm (poppler-utils) is needed");
}

void TstVector::documentsMatchTheCanvas_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<int>("frost");
    QTest::addColumn<double>("pdfInk"); // the share of ink pixels the PDF must keep
    for (const KindEntry& e : kindEntries())
        QTest::addRow("%s", e.name) << int(e.item) << QStringList() << 0 << 0.98;
    QTest::newRow("round, frosted") << int(KindItem::C0) << QStringList() << 4 << 0.98;
    QTest::newRow("oval with a figure")
        << int(KindItem::C1) << QStringList{"FIGURE=1", "SPB_W=20", "SPB_H=12"} << 0 << 0.98;
    // poppler smooths a picture's explicit mask, so single frosted pixels of the figure come
    // out pale; the paper must still agree.
    QTest::newRow("oval with a figure, frosted")
        << int(KindItem::C1) << QStringList{"FIGURE=1", "SPB_W=20", "SPB_H=12"} << 2 << 0.75;
    // Synthetic bold thickens the outlines themselves, so the vectors carry it.
    QTest::newRow("round, ring text at weight 8")
        << int(KindItem::C0) << QStringList{"SPE_F_B=8", "CODE_WT=10"} << 0 << 0.98;
    QTest::newRow("square with a centre box and its gap")
        << int(KindItem::N1) << QStringList{"CL_LW=1", "CL_H=8", "CL_W=30", "CL_JJ=10"} << 0
        << 0.98;
}

void TstVector::documentsMatchTheCanvas()
{
    QFETCH(int, kind);
    QFETCH(QStringList, sets);
    QFETCH(int, frost);
    QFETCH(double, pdfInk);
    const auto s = session(KindItem(kind), sets, frost);
    const IntRect r = s->result().outputRect;
    const QSize size(r.width(), r.height());
    const VectorSeal seal = s->vectorSeal();
    const QString svg = dir_.filePath(QStringLiteral("seal.svg"));
    const QString pdf = dir_.filePath(QStringLiteral("seal.pdf"));
    QVERIFY(writeSvg(seal, svg));
    QVERIFY(writeVectorPdf(seal, pdf));
    for (const auto& [name, drawn] : {std::pair{"svg", rasteriseSvg(svg, size, dir_.path())},
                                      std::pair{"pdf", rasterisePdf(pdf, size, dir_.path())}}) {
        QVERIFY2(drawn.size() == size, name);
        const Agreement a = agreement(s->canvas(), r, drawn);
        const double inkShare = QByteArray(name) == "pdf" ? pdfInk : 0.98;
        QVERIFY2(
            a.ink >= inkShare && a.paper >= 0.98,
            qPrintable(QStringLiteral("%1: ink %2, paper %3").arg(name).arg(a.ink).arg(a.paper)));
    }
}

void TstVector::documentSizeIsTheSeal()
{
    // 42 mm plus the frame line on both sides.
    const auto s = session(KindItem::C0, {"PLAN_W=42", "PLAN_H=42", "SPE_W=1.2"}, 0);
    const VectorSeal seal = s->vectorSeal();
    const IntRect r = s->result().outputRect;
    const double mmW = r.width() * kMm96 / 10;
    QVERIFY(std::abs(mmW - 44.4) < 0.05); // the output rectangle is whole work pixels
    QCOMPARE(seal.sizeMm().width(), mmW);

    const QByteArray svg = svgDocument(seal);
    const QRegularExpression widthAttr(QStringLiteral("<svg [^>]*width=\"([0-9.]+)mm\" "
                                                      "height=\"([0-9.]+)mm\""));
    const auto m = widthAttr.match(QString::fromUtf8(svg));
    QVERIFY(m.hasMatch());
    QVERIFY(std::abs(m.captured(1).toDouble() - mmW) <= 0.005);
    QVERIFY(std::abs(m.captured(2).toDouble() - r.height() * kMm96 / 10) <= 0.005);

    const QString pdf = dir_.filePath(QStringLiteral("size.pdf"));
    QVERIFY(writeVectorPdf(seal, pdf));
    QByteArray info;
    QVERIFY(runTool("pdfinfo", {QStringLiteral("-box"), pdf}, &info));
    const QRegularExpression mediaBox(
        QStringLiteral("MediaBox:\\s+([0-9.]+)\\s+([0-9.]+)\\s+([0-9.]+)\\s+([0-9.]+)"));
    const auto box = mediaBox.match(QString::fromUtf8(info));
    QVERIFY2(box.hasMatch(), info.constData());
    QVERIFY(std::abs(box.captured(3).toDouble() * 25.4 / 72 - mmW) <= 0.01);
    QVERIFY(std::abs(box.captured(4).toDouble() * 25.4 / 72 - r.height() * kMm96 / 10) <= 0.01);
}

void TstVector::glyphsArePathsDefinedOnce()
{
    // "www.veve.cn" repeats its letters: each outline is kept once and placed many times.
    const auto s = session(KindItem::C0, {}, 0);
    const QByteArray svg = svgDocument(s->vectorSeal());
    QVERIFY(!svg.contains("<text"));
    QVERIFY(!svg.contains("font"));
    QVERIFY2(svg.size() < 60 * 1024, QByteArray::number(svg.size()).constData());
    const qsizetype uses = svg.count("<use ");
    const qsizetype defined = svg.count("<path id=\"g");
    qsizetype drawnGlyphs = 0;
    QSet<QString> distinct;
    for (const Glyph& g : s->result().trace.glyphs) {
        if (g.character.trimmed().isEmpty())
            continue;
        ++drawnGlyphs;
        distinct.insert(g.face + g.character + QString::number(g.weight));
    }
    QCOMPARE(uses, drawnGlyphs);
    QCOMPARE(defined, qsizetype(distinct.size()));
    QVERIFY(defined < uses);

    // A file that needs no font: the PDF embeds none.
    const QString pdf = dir_.filePath(QStringLiteral("fonts.pdf"));
    QVERIFY(writeVectorPdf(s->vectorSeal(), pdf));
    QByteArray fonts;
    QVERIFY(runTool("pdffonts", {pdf}, &fonts));
    QCOMPARE(fonts.count('\n'), 2); // the two header lines, no font
}

void TstVector::trueSizePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dpi");
    // 42 mm plus twice the 1.2 mm line, at 600 dpi: 1049 pixels.
    QTest::newRow("png at 600 dpi") << "a.png" << 600;
    QTest::newRow("bmp at 300 dpi") << "a.bmp" << 300;
    QTest::newRow("jpg at 1200 dpi") << "a.jpg" << 1200;
    QTest::newRow("gif at 72 dpi") << "a.gif" << 72;
}

void TstVector::trueSizePictures()
{
    QFETCH(QString, name);
    QFETCH(int, dpi);
    const auto s = session(KindItem::C0, {"PLAN_W=42", "PLAN_H=42", "SPE_W=1.2"}, 0);
    const QString path = dir_.filePath(name);
    QVERIFY(exportSeal(*s, path, *exportTypeFor(path), dpi));
    const QImage back(path);
    // The output rectangle is whole work pixels: within a pixel of its size in millimetres,
    // and within one of the nominal 44.4 mm at 600 dpi.
    const IntRect r = s->result().outputRect;
    const int expected = qRound(r.width() * kMm96 / 10 / 25.4 * dpi);
    QVERIFY2(std::abs(back.width() - expected) <= 1, qPrintable(QString::number(back.width())));
    QVERIFY(std::abs(back.height() - expected) <= 1);
    if (dpi == 600)
        QVERIFY2(std::abs(back.width() - 1049) <= 1, qPrintable(QString::number(back.width())));
    if (!name.endsWith(QLatin1String(".gif")))
        QCOMPARE(qRound(back.dotsPerMeterX() * 0.0254), dpi);
    // Ink on the frame's left edge (within its first 2 mm), paper (or nothing) in the corner.
    bool inked = false;
    for (int x = 0; x < qRound(2 / 25.4 * dpi); ++x) {
        const QRgb p = back.pixel(x, back.height() / 2);
        inked = inked || (qRed(p) > 200 && qGreen(p) < 80 && qAlpha(p) > 200);
    }
    QVERIFY(inked);
    const QRgb corner = back.pixel(1, 1);
    QVERIFY(qAlpha(corner) == 0 || (corner & 0xFFFFFF) == 0xFFFFFF);
}

void TstVector::failedWritesLeaveNothing()
{
    const auto s = session(KindItem::C0, {}, 0);
    const QString missing = dir_.filePath(QStringLiteral("no/such/folder/seal"));
    for (const char* ext : {".svg", ".pdf", ".png"}) {
        const QString path = missing + QLatin1String(ext);
        const Expected<void> written = exportSeal(*s, path, *exportTypeFor(path), 600);
        QVERIFY(!written);
        QVERIFY2(written.error().message.contains(path), qPrintable(messageOf(written)));
        QVERIFY(!QFile::exists(path));
    }
    // Too large at the resolution: refused with the reason, nothing written.
    const auto big = session(KindItem::C0, {"PLAN_W=250", "PLAN_H=250"}, 0);
    const QString huge = dir_.filePath(QStringLiteral("huge.png"));
    const Expected<void> written = exportSeal(*big, huge, ExportType::Png, 2400);
    QVERIFY(!written);
    QVERIFY2(written.error().message.contains(QStringLiteral("2400")),
             qPrintable(messageOf(written)));
    QVERIFY(!QFile::exists(huge));
}

// Weights above normal thicken the strokes in the PDF as on the canvas.
void TstVector::heavyWeightsReachTheVectors()
{
    qint64 ink[2] = {};
    int i = 0;
    for (const char* weight : {"SPE_F_B=4", "SPE_F_B=8"}) {
        const auto s = session(KindItem::C0, {weight}, 0);
        const QString pdf = dir_.filePath(QStringLiteral("w%1.pdf").arg(i));
        QVERIFY(writeVectorPdf(s->vectorSeal(), pdf));
        const QImage drawn = pdfAt10PerMm(pdf, dir_.path(), QStringLiteral("w%1").arg(i));
        QVERIFY(!drawn.isNull());
        ink[i++] = inkCount(drawn);
    }
    // The rim alone stays; the ring text gains markedly.
    QVERIFY2(ink[1] > ink[0] * 11 / 10,
             qPrintable(QStringLiteral("%1 %2").arg(ink[0]).arg(ink[1])));
}

void TstVector::engravingProofIsTheMirroredSeal_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<int>("frost");
    QTest::addColumn<bool>("negative");
    QTest::newRow("round") << int(KindItem::C0) << QStringList() << 0 << false;
    QTest::newRow("round, negative") << int(KindItem::C0) << QStringList() << 0 << true;
    QTest::newRow("oval with a figure")
        << int(KindItem::C1) << QStringList{"FIGURE=1", "SPB_W=20", "SPB_H=12"} << 0 << false;
    // poppler smooths the frosting's stencil at this scale, so a frosted seal is compared on
    // the canvas's own scale by documentsMatchTheCanvas, not here.
    QTest::newRow("square, negative") << int(KindItem::N1) << QStringList() << 0 << true;
}

// pdftoppm draws the proof's seal box as the seal's own PDF turned left to right (dark ink
// on a positive, light on a negative), and the SVG proof as the PDF proof.
void TstVector::engravingProofIsTheMirroredSeal()
{
    QFETCH(int, kind);
    QFETCH(QStringList, sets);
    QFETCH(int, frost);
    QFETCH(bool, negative);
    const auto s = session(KindItem(kind), sets, frost);
    const VectorSeal seal = s->vectorSeal();
    const QString sealPdf = dir_.filePath(QStringLiteral("own.pdf"));
    QVERIFY(writeVectorPdf(seal, sealPdf));
    const QImage own = pdfAt10PerMm(sealPdf, dir_.path(), QStringLiteral("own"));
    QVERIFY(!own.isNull());

    const EngravingProof proof = engravingProof(seal, QStringLiteral("x"), negative);
    const QString proofPdf = dir_.filePath(QStringLiteral("proof.pdf"));
    QVERIFY(writeWholeFile(pdfDocument(proof.seal, proof.page), proofPdf));
    const QImage page = pdfAt10PerMm(proofPdf, dir_.path(), QStringLiteral("proof"));
    QVERIFY(!page.isNull());
    // The page is the layout's, to the pixel pdftoppm rounds to.
    const QSize pageSize = (proof.layout.page * 10).toSize();
    QVERIFY2(std::abs(page.width() - pageSize.width()) <= 1 &&
                 std::abs(page.height() - pageSize.height()) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    const QRectF box = proof.layout.seal;
    const QImage cut =
        page.copy(QRect(qRound(box.x() * 10), qRound(box.y() * 10), own.width(), own.height()));

    const auto [differ, ink] = disagreement(own, cut.mirrored(true, false), negative);
    const auto [unturned, _] = disagreement(own, cut, negative);
    const QString msg =
        QStringLiteral("ink %1, differ %2, differ unturned %3").arg(ink).arg(differ).arg(unturned);
    QVERIFY2(ink > 1000, qPrintable(msg));
    QVERIFY2(differ * 100 < ink * 5, qPrintable(msg));
    QVERIFY2(unturned > differ * 4, qPrintable(msg)); // a seal is no mirror image of itself
    // Black on a positive: no pixel in the seal's box has a colour.
    for (int y = 0; y < cut.height(); y += 3)
        for (int x = 0; x < cut.width(); x += 3) {
            const QRgb p = cut.pixel(x, y);
            QVERIFY2(std::abs(qRed(p) - qBlue(p)) < 40 && std::abs(qRed(p) - qGreen(p)) < 40,
                     qPrintable(QString::number(p, 16)));
        }

    const QString proofSvg = dir_.filePath(QStringLiteral("proof.svg"));
    QVERIFY(writeWholeFile(svgDocument(proof.seal, proof.page), proofSvg));
    QImage svgPage(page.size(), QImage::Format_RGB32);
    svgPage.fill(Qt::white); // the proof leaves the paper unpainted, as a PDF page is
    {
        const QImage drawn = rasteriseSvg(proofSvg, page.size(), dir_.path());
        QVERIFY(!drawn.isNull());
        QPainter(&svgPage).drawImage(0, 0, drawn);
    }
    qint64 svgDiffer = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const bool a = dark(page.pixel(x, y));
            if (a != dark(svgPage.pixel(x, y)))
                svgDiffer += !inkNear(a ? svgPage : page, x, y, dark);
        }
    QVERIFY2(svgDiffer * 100 < ink * 3, qPrintable(QString::number(svgDiffer)));
}

// The bar under the scale is ten millimetres of ink, and the proof's page holds it.
void TstVector::engravingScaleBarIsTenMillimetres()
{
    const auto s = session(KindItem::C0, {"PLAN_W=42", "PLAN_H=42"}, 0);
    const EngravingProof proof = engravingProof(s->vectorSeal(), QStringLiteral("Ø42.0 mm"), false);
    QCOMPARE(proof.layout.scaleBar.width(), 10.0);
    const QString pdf = dir_.filePath(QStringLiteral("bar.pdf"));
    QVERIFY(writeWholeFile(pdfDocument(proof.seal, proof.page), pdf));
    const QImage page = pdfAt10PerMm(pdf, dir_.path(), QStringLiteral("bar"));
    QVERIFY(!page.isNull());
    const QRectF bar = proof.layout.scaleBar;
    const int y = qRound(bar.center().y() * 10);
    int first = -1;
    int last = -1;
    for (int x = qRound(bar.left() * 10) - 30; x < qRound(bar.right() * 10) + 30; ++x) {
        if (!dark(page.pixel(x, y)))
            continue;
        first = first < 0 ? x : first;
        last = x;
    }
    QVERIFY(first >= 0);
    QVERIFY2(std::abs(last + 1 - first - 100) <= 2, qPrintable(QString::number(last + 1 - first)));
    // Crop marks stand outside the seal's box, on its edges' lines.
    const QRectF box = proof.layout.seal;
    QVERIFY(dark(page.pixel(qRound(box.left() * 10) - 40, qRound(box.top() * 10))));
    QVERIFY(dark(page.pixel(qRound(box.left() * 10), qRound(box.top() * 10) - 40)));
    QVERIFY(!dark(page.pixel(qRound(box.left() * 10) - 5, qRound(box.top() * 10) - 5)));
    // The size is printed under the seal.
    qint64 label = 0;
    for (int yy = qRound(box.bottom() * 10) + 80; yy < page.height(); ++yy)
        for (int x = qRound(box.left() * 10); x < qRound(box.right() * 10); ++x)
            label += dark(page.pixel(x, yy));
    QVERIFY2(label > 200, qPrintable(QString::number(label)));
}

void TstVector::outerSizeText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("text");
    QTest::newRow("round") << int(KindItem::C0) << QStringList{"PLAN_W=42", "PLAN_H=42"}
                           << QStringLiteral("Ø42.0 mm");
    QTest::newRow("oval") << int(KindItem::C1) << QStringList{"PLAN_W=40", "PLAN_H=30"}
                          << QStringLiteral("40.0 × 30.0 mm");
    QTest::newRow("square") << int(KindItem::N1) << QStringList{"PLAN_W=22.5", "PLAN_H=22.5"}
                            << QStringLiteral("22.5 × 22.5 mm");
}

void TstVector::outerSizeText()
{
    QFETCH(int, kind);
    QFETCH(QStringList, sets);
    QFETCH(QString, text);
    const auto s = session(KindItem(kind), sets, 0);
    QCOMPARE(veve::outerSizeText(s->model().design(), s->model().drawStyle()), text);
}

void TstVector::largeSealsAreWhole_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<double>("mm");
    QTest::addColumn<int>("frost");
    // The work canvas holds about 77 mm at 96 dpi; these were cut to corner arcs, or to
    // nothing from 150 mm on.
    for (const char* output : {"svg", "pdf", "png at 100 dpi", "engraving proof"}) {
        for (double mm : {100.0, 200.0})
            QTest::addRow("%s, %g mm", output, mm) << QString::fromLatin1(output) << mm << 0;
    }
    // pdftoppm smooths the frosting's stencil at this scale into pale ink: a frosted PDF is
    // compared on the canvas's own scale by documentsMatchTheCanvas.
    QTest::newRow("svg, 150 mm, frosted") << "svg" << 150.0 << 1;
    QTest::newRow("png at 100 dpi, 150 mm, frosted") << "png at 100 dpi" << 150.0 << 1;
}

// Drawn back by rsvg-convert, pdftoppm and Qt's reader, the true-size outputs of a seal
// larger than the canvas show its whole ring: ink at the middle of every side, paper in the
// corners, the size the frame's; frosted, the wear reaches the ring beyond the canvas (the
// ink left there is well under what the unfrosted seal has).
void TstVector::largeSealsAreWhole()
{
    QFETCH(QString, output);
    QFETCH(double, mm);
    QFETCH(int, frost);
    const QString size = QString::number(mm);
    const auto s = session(KindItem::C0, {"PLAN_W=" + size, "PLAN_H=" + size, "SPE_W=1.2"}, frost);
    const VectorSeal seal = s->vectorSeal();
    QVERIFY(!onCanvas(seal.outputRect()));
    // The output rectangle is the frame and its line on both sides, in whole work pixels.
    QVERIFY2(std::abs(seal.sizeMm().width() - (mm + 2.4)) < 0.05,
             qPrintable(QString::number(seal.sizeMm().width())));
    QCOMPARE(seal.sizeMm().height(), seal.sizeMm().width());
    constexpr double PerMm = 4;
    const int side = qRound(seal.sizeMm().width() * PerMm);
    QImage drawn;
    if (output == QLatin1String("svg")) {
        const QString svg = dir_.filePath(QStringLiteral("large.svg"));
        QVERIFY(writeSvg(seal, svg));
        const QRegularExpression sizeAttr(QStringLiteral("<svg [^>]*width=\"([0-9.]+)mm\" "
                                                         "height=\"([0-9.]+)mm\""));
        QFile f(svg);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto m = sizeAttr.match(QString::fromUtf8(f.read(1000)));
        QVERIFY(m.hasMatch());
        QVERIFY(std::abs(m.captured(1).toDouble() - seal.sizeMm().width()) <= 0.005);
        QVERIFY(std::abs(m.captured(2).toDouble() - seal.sizeMm().height()) <= 0.005);
        drawn = rasteriseSvg(svg, QSize(side, side), dir_.path());
    } else if (output == QLatin1String("pdf")) {
        const QString pdf = dir_.filePath(QStringLiteral("large.pdf"));
        QVERIFY(writeVectorPdf(seal, pdf));
        drawn = rasterisePdf(pdf, QSize(side, side), dir_.path());
    } else if (output == QLatin1String("png at 100 dpi")) {
        const QString png = dir_.filePath(QStringLiteral("large.png"));
        QVERIFY(exportSeal(*s, png, ExportType::Png, 100));
        drawn = QImage(png).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(std::abs(drawn.width() - seal.sizeMm().width() * 100 / 25.4) <= 1);
    } else {
        // The proof's seal box, mirrored: a ring is its own mirror image.
        const EngravingProof proof = engravingProof(seal, QStringLiteral("x"), false);
        const QString pdf = dir_.filePath(QStringLiteral("proof.pdf"));
        QVERIFY(writeWholeFile(pdfDocument(proof.seal, proof.page), pdf));
        const QImage page = pdfAt10PerMm(pdf, dir_.path(), QStringLiteral("proof"));
        const QRectF box = proof.layout.seal;
        drawn = page.copy(QRect(qRound(box.x() * 10), qRound(box.y() * 10),
                                qRound(box.width() * 10), qRound(box.height() * 10)))
                    .convertToFormat(QImage::Format_ARGB32);
    }
    QVERIFY(!drawn.isNull());
    const double perMm = drawn.width() / seal.sizeMm().width();
    // Within the frame's line and a millimetre of the edge.
    const QStringList bare = bareSides(drawn, qCeil(2.2 * perMm), frost > 0);
    QVERIFY2(bare.isEmpty(), qPrintable(bare.join(u',')));
    QVERIFY(!inkOnPaper(drawn.pixel(2, 2)));
    QVERIFY(!inkOnPaper(drawn.pixel(drawn.width() - 3, drawn.height() - 3)));
    if (frost == 0)
        return;
    // The ring's left side lies beyond the canvas: worn as the ring on the canvas is.
    const auto unfrosted =
        session(KindItem::C0, {"PLAN_W=" + size, "PLAN_H=" + size, "SPE_W=1.2"}, 0);
    const QString plain = dir_.filePath(QStringLiteral("plain.svg"));
    QVERIFY(writeSvg(unfrosted->vectorSeal(), plain));
    const QImage whole = rasteriseSvg(plain, drawn.size(), dir_.path());
    const auto alphaIn = [](const QImage& img) {
        qint64 sum = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                sum += qAlpha(img.pixel(x, y));
        return sum;
    };
    const QRect strip(0, 0, qCeil(3 * perMm), drawn.height());
    const qint64 worn = alphaIn(drawn.copy(strip));
    const qint64 full = alphaIn(whole.copy(strip));
    QVERIFY2(full > 100 * 255 && worn * 100 < full * 80,
             qPrintable(QStringLiteral("%1 of %2").arg(worn).arg(full)));
}

void TstVector::ringIsTheDesignsSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<bool>("widthAtTop"); // the triangle is widest along its top edge
    QTest::newRow("round, 42 mm") << int(KindItem::C0)
                                  << QStringList{"PLAN_W=42", "PLAN_H=42", "SPE_W=1.2"} << false;
    QTest::newRow("oval, 40 x 30 mm")
        << int(KindItem::C1) << QStringList{"PLAN_W=40", "PLAN_H=30", "SPE_W=1"} << false;
    QTest::newRow("finance square, 22.5 mm")
        << int(KindItem::N1) << QStringList{"PLAN_W=22.5", "PLAN_H=22.5", "SPE_W=1"} << false;
    QTest::newRow("flat, 40.3 x 20.7 mm")
        << int(KindItem::C3) << QStringList{"PLAN_W=40.3", "PLAN_H=20.7", "SPE_W=0.9"} << false;
    QTest::newRow("diamond, 40 x 30 mm")
        << int(KindItem::C4) << QStringList{"PLAN_W=40", "PLAN_H=30", "SPE_W=1.1"} << false;
    // Its preset's texts reach across the top edge and the apex: without them.
    QTest::newRow("triangle, 40 x 30 mm")
        << int(KindItem::C5)
        << QStringList{"PLAN_W=40", "PLAN_H=30", "SPE_W=1.1", "LE_TXT=", "SPE_TXT_2=", "TXT_CODE="}
        << true;
}

// rsvg-convert and pdftoppm at 2400 dpi draw the rim's outer edge at the design's size, the
// frame plus its line, within a hundredth of a millimetre: measured by coverage, since a
// reader's pixel is itself 0.0106 mm.
void TstVector::ringIsTheDesignsSize()
{
    QFETCH(int, kind);
    QFETCH(QStringList, sets);
    QFETCH(bool, widthAtTop);
    const auto s = session(KindItem(kind), sets, 0);
    const SealDesign& d = s->model().design();
    const double outerW = d.number(Param::PLAN_W) + d.number(Param::SPE_W);
    const double outerH = d.number(Param::PLAN_H) + d.number(Param::SPE_W);
    const VectorSeal seal = s->vectorSeal();
    const QSizeF mm = seal.sizeMm();
    const QSize size(qRound(mm.width() * kReaderPerMm), qRound(mm.height() * kReaderPerMm));
    // The frame's centre on the page, and the line its width is measured along.
    const IntRect r = seal.outputRect();
    const double cx = (CanvasCentre - r.left) * seal.mmPerWorkPixel();
    const double cy = (CanvasCentre - r.top) * seal.mmPerWorkPixel();
    const double rowMm = widthAtTop ? cy - d.number(Param::PLAN_H) / 2 : cy;

    const QString svg = dir_.filePath(QStringLiteral("ring.svg"));
    const QString pdf = dir_.filePath(QStringLiteral("ring.pdf"));
    QVERIFY(writeSvg(seal, svg));
    QVERIFY(writeVectorPdf(seal, pdf));
    for (const auto& [name, drawn] : {std::pair{"svg", rasteriseSvg(svg, size, dir_.path())},
                                      std::pair{"pdf", rasterisePdf(pdf, size, dir_.path())}}) {
        QVERIFY2(drawn.size() == size, name);
        const double perMmX = size.width() / mm.width();
        const double perMmY = size.height() / mm.height();
        const double w = rowSpans(drawn, int(rowMm * perMmY)).outer / perMmX;
        const double h = columnSpans(drawn, int(cx * perMmX)).outer / perMmY;
        QVERIFY2(std::abs(w - outerW) <= 0.01 && std::abs(h - outerH) <= 0.01,
                 qPrintable(QStringLiteral("%1: %2 x %3 mm, the design %4 x %5")
                                .arg(name)
                                .arg(w, 0, 'f', 4)
                                .arg(h, 0, 'f', 4)
                                .arg(outerW)
                                .arg(outerH)));
    }
}

void TstVector::frameItemsAreExact_data()
{
    QTest::addColumn<int>("kind");
    for (const KindEntry& e : kindEntries())
        QTest::addRow("%s", e.name) << int(e.item);
}

// The frame's strokes themselves: their outline is the design's box about the canvas centre,
// their pen the design's line, whatever the whole pixels the canvas rounds them to.
void TstVector::frameItemsAreExact()
{
    QFETCH(int, kind);
    // No centre box: every stroke is the frame's.
    const auto s =
        session(KindItem(kind), {"PLAN_W=38.7", "PLAN_H=27.9", "SPE_W=1.13", "CL_LW=0"}, 0);
    const SealDesign& d = s->model().design();
    const double w = d.number(Param::PLAN_W);
    const double h = d.number(Param::PLAN_H);
    const double b = d.number(Param::SPE_W);
    const VectorSeal seal = s->vectorSeal();
    const double k = seal.mmPerWorkPixel();
    QRectF outline;
    QRectF ink;
    std::vector<QPolygonF> rims;
    for (const VectorItem& item : seal.items()) {
        if (item.kind != VectorItem::Kind::Stroke)
            continue;
        QVERIFY2(std::abs(item.penWidth * k - b) < 1e-9,
                 qPrintable(QString::number(item.penWidth)));
        outline |= item.path.boundingRect();
        const QPainterPath filled = seal.filledPath(item);
        ink |= filled.boundingRect();
        for (const QPolygonF& p : filled.toSubpathPolygons())
            rims.push_back(p);
    }
    QVERIFY(!outline.isNull());
    const QRectF o = aboutCentre(outline, k);
    QVERIFY2(near(o, QRectF(-w / 2, -h / 2, w, h), 1e-6), qPrintable(describe(o)));
    // The rim's outer edge half a line outside; the stroker's curves are near, not exact.
    const QRectF outer = aboutCentre(ink, k);
    QVERIFY2(near(outer, QRectF(-(w + b) / 2, -(h + b) / 2, w + b, h + b), 1e-3),
             qPrintable(describe(outer)));
    if (kind == int(KindItem::C4) || kind == int(KindItem::C5))
        return; // their inner corners are sharp where the strokes cross
    // A ring or a box: its inner edge half a line inside.
    QCOMPARE(rims.size(), size_t(2));
    QRectF inner = rims[0].boundingRect();
    if (rims[1].boundingRect().width() < inner.width())
        inner = rims[1].boundingRect();
    const QRectF in = aboutCentre(inner, k);
    QVERIFY2(near(in, QRectF(-(w - b) / 2, -(h - b) / 2, w - b, h - b), 1e-3),
             qPrintable(describe(in)));
}

void TstVector::centreBoxIsExact_data()
{
    QTest::addColumn<double>("gap");
    QTest::newRow("closed") << 0.0;
    QTest::newRow("with a gap") << 10.1;
}

// The centre box's outline is the design's box at its shift, the line the design's; the gap
// cuts it at the design's width.
void TstVector::centreBoxIsExact()
{
    QFETCH(double, gap);
    const auto s = session(KindItem::N1,
                           {"CL_LW=0.83", "CL_W=30.3", "CL_H=8.7", "CL_L=1.3", "CL_T=-2.1",
                            "CL_JJ=" + QString::number(gap)},
                           0);
    const VectorSeal seal = s->vectorSeal();
    const double k = seal.mmPerWorkPixel();
    QVERIFY(!seal.items().empty());
    const VectorItem& box = seal.items().front(); // drawn before the frame
    const QRectF design(1.3 - 30.3 / 2, -2.1 - 8.7 / 2, 30.3, 8.7);
    if (gap == 0) {
        QCOMPARE(box.kind, VectorItem::Kind::Stroke);
        QVERIFY(std::abs(box.penWidth * k - 0.83) < 1e-9);
        const QRectF o = aboutCentre(box.path.boundingRect(), k);
        QVERIFY2(near(o, design, 1e-6), qPrintable(describe(o)));
        return;
    }
    // The cut's sides at 1.3 -/+ 5.05 mm: no ink just inside them, ink just outside on the
    // box's top and bottom lines.
    const QPainterPath cut = seal.filledPath(box);
    const auto workRect = [&](double left, double top, double right, double bottom) {
        return QRectF(QPointF(CanvasCentre + left / k, CanvasCentre + top / k),
                      QPointF(CanvasCentre + right / k, CanvasCentre + bottom / k));
    };
    const double half = gap / 2;
    QVERIFY(!cut.intersects(workRect(1.3 - half + 0.005, -8, 1.3 + half - 0.005, 4)));
    for (const double y : {design.top(), design.bottom()}) {
        QVERIFY(cut.intersects(workRect(1.3 - half - 0.01, y - 0.1, 1.3 - half - 0.005, y + 0.1)));
        QVERIFY(cut.intersects(workRect(1.3 + half + 0.005, y - 0.1, 1.3 + half + 0.01, y + 0.1)));
    }
}

// The star's tips on the design's circle about the canvas centre.
void TstVector::starIsExact()
{
    const auto s = session(KindItem::C0, {"SPE_STAR=14.1", "CL_LW=0"}, 0);
    const VectorSeal seal = s->vectorSeal();
    const auto star =
        std::find_if(seal.items().begin(), seal.items().end(),
                     [](const VectorItem& i) { return i.kind == VectorItem::Kind::Fill; });
    QVERIFY(star != seal.items().end());
    const double R = 14.1 / 2;
    const double deg = M_PI / 180;
    const QRectF want(QPointF(-R * std::cos(18 * deg), -R),
                      QPointF(R * std::cos(18 * deg), R * std::sin(54 * deg)));
    const QRectF got = aboutCentre(star->path.boundingRect(), seal.mmPerWorkPixel());
    QVERIFY2(near(got, want, 1e-6), qPrintable(describe(got)));
}

// The figure is stretched into the design's box at its shift.
void TstVector::figureBoxIsExact()
{
    const auto s = session(KindItem::C1,
                           {"FIGURE=1", "SPB_W=20.3", "SPB_H=12.7", "SPB_L=3.3", "SPB_T=-1.9"}, 0);
    const VectorSeal seal = s->vectorSeal();
    const auto figure =
        std::find_if(seal.items().begin(), seal.items().end(),
                     [](const VectorItem& i) { return i.kind == VectorItem::Kind::Picture; });
    QVERIFY(figure != seal.items().end());
    const QRectF got = aboutCentre(figure->place, seal.mmPerWorkPixel());
    QVERIFY2(near(got, QRectF(3.3 - 20.3 / 2, -1.9 - 12.7 / 2, 20.3, 12.7), 1e-6),
             qPrintable(describe(got)));
}

// The engraver's proof carries the same exact ring: pdftoppm draws its seal box at 2400 dpi
// with the rim's outer edge at the design's 43.2 mm.
void TstVector::engravingProofRingIsExact()
{
    const auto s = session(KindItem::C0, {"PLAN_W=42", "PLAN_H=42", "SPE_W=1.2"}, 0);
    const VectorSeal seal = s->vectorSeal();
    const EngravingProof proof = engravingProof(seal, QStringLiteral("x"), false);
    const QString pdf = dir_.filePath(QStringLiteral("exact-proof.pdf"));
    QVERIFY(writeWholeFile(pdfDocument(proof.seal, proof.page), pdf));
    const QRectF box = proof.layout.seal;
    const QRect crop(qFloor(box.left() * kReaderPerMm), qFloor(box.top() * kReaderPerMm),
                     qCeil(box.width() * kReaderPerMm), qCeil(box.height() * kReaderPerMm));
    const QString stem = dir_.filePath(QStringLiteral("exact-proof"));
    QVERIFY(runTool("pdftoppm",
                    {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                     QStringLiteral("2400"), QStringLiteral("-x"), QString::number(crop.x()),
                     QStringLiteral("-y"), QString::number(crop.y()), QStringLiteral("-W"),
                     QString::number(crop.width()), QStringLiteral("-H"),
                     QString::number(crop.height()), pdf, stem}));
    const QImage drawn =
        QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!drawn.isNull());
    // The proof turns the seal left to right only: the ring's centre row is the seal's.
    const double cy = box.top() + (CanvasCentre - seal.outputRect().top) * seal.mmPerWorkPixel();
    const double w = rowSpans(drawn, qFloor(cy * kReaderPerMm) - crop.y()).outer / kReaderPerMm;
    QVERIFY2(std::abs(w - 43.2) <= 0.01, qPrintable(QString::number(w, 'f', 4)));
}

QTEST_MAIN(TstVector)
#include "tst_vector.moc"
