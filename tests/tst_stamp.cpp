// veve-render --stamp, run as a program and checked with readers that are not qpdf: pdftoppm
// draws the stamped pages and the seal's red ink is found and measured, pdftotext reads the
// text, and qpdf --check looks for damage.

#include "pdfmaker.h"
#include "ringwidth.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

Q_DECLARE_METATYPE(TestPage)

namespace {

// 254 dots per inch: a pixel is a tenth of a millimetre.
constexpr double Dpi = 254;
constexpr double MmPerPixel = 25.4 / Dpi;
constexpr double A4W = 595.276, A4H = 841.89;

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run runProgram(const QString& program, const QStringList& args, const QByteArray& action = {})
{
    QProcess p;
    if (!action.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VEVE_DECODER_TEST_ACTION"), QString::fromLatin1(action));
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

Run render(const QStringList& args, const QByteArray& action = {})
{
    return runProgram(QStringLiteral(VEVE_RENDER_PATH), args, action);
}

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The box of the red ink on a rendered page, in millimetres from its top-left corner.
struct Ink {
    bool found = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
};

Ink inkOf(const QImage& page)
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (qRed(line[x]) > 150 && qGreen(line[x]) < 110 && qBlue(line[x]) < 110) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return {};
    return {true, x0 * MmPerPixel, y0 * MmPerPixel, (x1 + 1) * MmPerPixel, (y1 + 1) * MmPerPixel};
}

// Every page of a PDF as pdftoppm draws it.
QList<QImage> pagesOf(const QString& pdf, const QString& dir)
{
    const QString prefix = dir + QStringLiteral("/drawn");
    // As viewers show a page: its crop box, turned.
    const Run r = runProgram(tool("pdftoppm"),
                             {QStringLiteral("-r"), QString::number(Dpi),
                              QStringLiteral("-cropbox"), QStringLiteral("-png"), pdf, prefix});
    if (r.status != 0)
        return {};
    QList<QImage> pages;
    for (int i = 1;; ++i) {
        QImage page(QStringLiteral("%1-%2.png").arg(prefix).arg(i));
        if (page.isNull()) // pdftoppm pads the number when there are ten pages or more
            break;
        pages << page.convertToFormat(QImage::Format_RGB32);
        QFile::remove(QStringLiteral("%1-%2.png").arg(prefix).arg(i));
    }
    return pages;
}

QByteArray textOf(const QString& pdf)
{
    return runProgram(tool("pdftotext"), {pdf, QStringLiteral("-")}).out;
}

} // namespace

class TestStamp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void placement_data();
    void placement();
    void stampCarriesTheExactRing();
    void straddle();
    void largeSealStampedWhole_data();
    void largeSealStampedWhole();
    void batchColumns();
    void badInputs_data();
    void badInputs();

private:
    QTemporaryDir dir_;
    Ink seal_;               // the seal's own ink, from its true-size PDF
    double sealWidthMm_ = 0; // that PDF's page: what the straddle cuts into slices
    QString path(const QString& name) const { return dir_.filePath(name); }
};

void TestStamp::initTestCase()
{
    QVERIFY(dir_.isValid());
    if (tool("pdftoppm").isEmpty() || tool("pdftotext").isEmpty() || tool("qpdf").isEmpty())
        QSKIP("needs poppler-utils and qpdf (scripts/install-deps.sh)");
    const Run r = render({QStringLiteral("-o"), path(QStringLiteral("seal.pdf"))});
    QCOMPARE(r.status, 0);
    const QList<QImage> drawn = pagesOf(path(QStringLiteral("seal.pdf")), dir_.path());
    QCOMPARE(drawn.size(), 1);
    seal_ = inkOf(drawn.front());
    QVERIFY(seal_.found);
    sealWidthMm_ = drawn.front().width() * MmPerPixel;
    // The seal's page centre: the ink is measured from there.
    seal_.left -= drawn.front().width() * MmPerPixel / 2;
    seal_.right -= drawn.front().width() * MmPerPixel / 2;
    seal_.top -= drawn.front().height() * MmPerPixel / 2;
    seal_.bottom -= drawn.front().height() * MmPerPixel / 2;
    QVERIFY(seal_.width() > 20);
}

void TestStamp::placement_data()
{
    QTest::addColumn<TestPage>("page");
    QTest::addColumn<QStringList>("at");   // empty: the default
    QTest::addColumn<QPointF>("centreMm"); // of the seal, on the page as shown

    const double a4w = A4W * 25.4 / 72, a4h = A4H * 25.4 / 72;
    QTest::newRow("A4 portrait, default place")
        << TestPage{} << QStringList() << QPointF(a4w - 40, a4h - 50);
    TestPage turned;
    turned.rotate = 90;
    QTest::newRow("A4 shown turned a quarter")
        << turned << QStringList{QStringLiteral("--at"), QStringLiteral("200,60")}
        << QPointF(200, 60);
    TestPage letter;
    letter.media = QRectF(0, 0, 612, 792);
    QTest::newRow("Letter, default place")
        << letter << QStringList() << QPointF(612 * 25.4 / 72 - 40, 792 * 25.4 / 72 - 50);
    TestPage cropped;
    cropped.crop = QRectF(72, 100, 400, 600); // x 72..472, y 100..700 points
    QTest::newRow("crop box inside the media box")
        << cropped << QStringList{QStringLiteral("--at"), QStringLiteral("50,70")}
        << QPointF(50, 70);
}

void TestStamp::placement()
{
    QFETCH(TestPage, page);
    QFETCH(QStringList, at);
    QFETCH(QPointF, centreMm);
    const QString in = path(QStringLiteral("in.pdf"));
    const QString out = path(QStringLiteral("out.pdf"));
    writeFile(in, makeTestPdf({page, page}));
    const Run r = render(QStringList{QStringLiteral("--stamp"), in, QStringLiteral("-o"), out,
                                     QStringLiteral("--pages"), QStringLiteral("2")} +
                         at);
    QVERIFY2(r.status == 0, r.err.constData());

    const QList<QImage> drawn = pagesOf(out, dir_.path());
    QCOMPARE(drawn.size(), 2);
    QVERIFY(!inkOf(drawn[0]).found); // only the page asked for
    const Ink ink = inkOf(drawn[1]);
    QVERIFY(ink.found);
    QVERIFY2(
        std::abs(ink.width() - seal_.width()) <= 0.2,
        qPrintable(QStringLiteral("width %1, the seal's %2").arg(ink.width()).arg(seal_.width())));
    const double x = centreMm.x() + (seal_.left + seal_.right) / 2;
    const double y = centreMm.y() + (seal_.top + seal_.bottom) / 2;
    QVERIFY2(std::abs(ink.centreX() - x) <= 0.2 && std::abs(ink.centreY() - y) <= 0.2,
             qPrintable(QStringLiteral("centre %1,%2, asked %3,%4")
                            .arg(ink.centreX())
                            .arg(ink.centreY())
                            .arg(x)
                            .arg(y)));
    QCOMPARE(textOf(out), textOf(in));
    const Run check = runProgram(tool("qpdf"), {QStringLiteral("--check"), out});
    QVERIFY2(check.status == 0, check.out.constData());
}

// The stamped page carries the seal's exact vectors: pdftoppm draws the 42 mm seal's rim at
// 2400 dpi with its outer edge at the design's 43.2 mm, within a hundredth of a millimetre.
void TestStamp::stampCarriesTheExactRing()
{
    const QString in = path(QStringLiteral("exact-in.pdf"));
    const QString out = path(QStringLiteral("exact-out.pdf"));
    writeFile(in, makeTestPdf({TestPage{}}));
    const Run r =
        render({QStringLiteral("--set"), QStringLiteral("PLAN_W=42"), QStringLiteral("--set"),
                QStringLiteral("PLAN_H=42"), QStringLiteral("--set"), QStringLiteral("SPE_W=1.2"),
                QStringLiteral("--stamp"), in, QStringLiteral("-o"), out, QStringLiteral("--pages"),
                QStringLiteral("1"), QStringLiteral("--at"), QStringLiteral("100,120")});
    QVERIFY2(r.status == 0, r.err.constData());
    // Only the 50 mm about the seal's centre, at 2400 dpi.
    constexpr double PerMm = 2400 / 25.4;
    const QRect crop(qFloor(75 * PerMm), qFloor(95 * PerMm), qCeil(50 * PerMm), qCeil(50 * PerMm));
    const QString stem = path(QStringLiteral("exact"));
    const Run drawn =
        runProgram(tool("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                    QStringLiteral("2400"), QStringLiteral("-x"), QString::number(crop.x()),
                    QStringLiteral("-y"), QString::number(crop.y()), QStringLiteral("-W"),
                    QString::number(crop.width()), QStringLiteral("-H"),
                    QString::number(crop.height()), out, stem});
    QCOMPARE(drawn.status, 0);
    const QImage page =
        QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!page.isNull());
    const double w = rowSpans(page, qFloor(120 * PerMm) - crop.y()).outer / PerMm;
    QVERIFY2(std::abs(w - 43.2) <= 0.01, qPrintable(QString::number(w, 'f', 4)));
}

void TestStamp::straddle()
{
    const int pages = 3;
    const QString in = path(QStringLiteral("three.pdf"));
    writeFile(in, makeTestPdf(std::vector<TestPage>(pages)));
    // OUT is IN: written beside it, then renamed over it.
    const Run r =
        render({QStringLiteral("--stamp"), in, QStringLiteral("-o"), in, QStringLiteral("--pages"),
                QStringLiteral("none"), QStringLiteral("--straddle"), QStringLiteral("right")});
    QVERIFY2(r.status == 0, r.err.constData());
    const QList<QImage> drawn = pagesOf(in, dir_.path());
    QCOMPARE(drawn.size(), pages);
    const double slice = sealWidthMm_ / pages;
    double total = 0;
    for (const QImage& page : drawn) {
        const Ink ink = inkOf(page);
        QVERIFY(ink.found);
        const double edge = page.width() * MmPerPixel;
        QVERIFY2(
            ink.left >= edge - slice - 0.2 && ink.right <= edge + 0.05,
            qPrintable(
                QStringLiteral("ink %1 to %2, edge %3").arg(ink.left).arg(ink.right).arg(edge)));
        QVERIFY(std::abs(ink.centreY() - page.height() * MmPerPixel / 2) <= 0.2 + slice / 2);
        total += ink.width();
    }
    QVERIFY2(std::abs(total - seal_.width()) <= 0.3,
             qPrintable(QStringLiteral("slices %1, seal %2").arg(total).arg(seal_.width())));
}

// A table stamps a document per row, each with its own pages, place and straddle; a row
// naming a page beyond its document fails alone.
void TestStamp::largeSealStampedWhole_data()
{
    QTest::addColumn<double>("mm");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<double>("tolerance"); // mm
    // The work canvas holds about 77 mm: these were stamped as corner arcs, or not at all.
    QTest::newRow("100 mm") << 100.0 << QStringList() << 0.3;
    QTest::newRow("200 mm") << 200.0 << QStringList() << 0.3;
    QTest::newRow("150 mm, flattened at 100 dpi")
        << 150.0 << QStringList{QStringLiteral("--flatten"), QStringLiteral("100")} << 0.8;
}

// A seal larger than the work canvas is stamped whole: its ring's ink is as wide and high as
// the frame and its line, centred where asked.
void TestStamp::largeSealStampedWhole()
{
    QFETCH(double, mm);
    QFETCH(QStringList, args);
    QFETCH(double, tolerance);
    const QString in = path(QStringLiteral("in.pdf"));
    const QString out = path(QStringLiteral("out.pdf"));
    writeFile(in, makeTestPdf({TestPage()}));
    const QString size = QString::number(mm);
    const Run r = render(QStringList{QStringLiteral("--stamp"), in, QStringLiteral("-o"), out,
                                     QStringLiteral("--at"), QStringLiteral("105,148"),
                                     QStringLiteral("--set"), QStringLiteral("SPE_W=1.2"),
                                     QStringLiteral("--set"), QStringLiteral("PLAN_W=") + size,
                                     QStringLiteral("--set"), QStringLiteral("PLAN_H=") + size} +
                         args);
    QVERIFY2(r.status == 0, r.err.constData());
    const QList<QImage> drawn = pagesOf(out, dir_.path());
    QCOMPARE(drawn.size(), 1);
    const Ink ink = inkOf(drawn[0]);
    QVERIFY(ink.found);
    const QString msg = QStringLiteral("ink %1..%2 x %3..%4")
                            .arg(ink.left)
                            .arg(ink.right)
                            .arg(ink.top)
                            .arg(ink.bottom);
    // The ring's line is centred on the frame: half of it lies outside.
    QVERIFY2(std::abs(ink.width() - (mm + 1.2)) <= tolerance, qPrintable(msg));
    QVERIFY2(std::abs(ink.bottom - ink.top - (mm + 1.2)) <= tolerance, qPrintable(msg));
    QVERIFY2(std::abs(ink.centreX() - 105) <= tolerance, qPrintable(msg));
    QVERIFY2(std::abs(ink.centreY() - 148) <= tolerance, qPrintable(msg));
}

void TestStamp::batchColumns()
{
    writeFile(path(QStringLiteral("one.pdf")), makeTestPdf({TestPage{}}));
    writeFile(path(QStringLiteral("three.pdf")), makeTestPdf(std::vector<TestPage>(3)));
    const QString table = path(QStringLiteral("rows.csv"));
    writeFile(table, "file,stamp,pages,at,straddle\n"
                     "a," +
                         path(QStringLiteral("one.pdf")).toUtf8() +
                         ",1,\"50,60\",\n"
                         "b," +
                         path(QStringLiteral("three.pdf")).toUtf8() +
                         ",none,,left\n"
                         "c," +
                         path(QStringLiteral("three.pdf")).toUtf8() + ",9,,\n");
    const QString out = path(QStringLiteral("rows"));
    const Run r =
        render({QStringLiteral("--batch"), table, QStringLiteral("--out-dir"), out,
                QStringLiteral("-o"), QStringLiteral("x.pdf"), QStringLiteral("--quiet")});
    QCOMPARE(r.status, 1);
    QVERIFY2(
        r.err.contains("row 3: --pages names page 9, beyond the last page of the 3-page document"),
        r.err.constData());
    QVERIFY(!QFile::exists(out + QStringLiteral("/c.pdf")));

    const QList<QImage> a = pagesOf(out + QStringLiteral("/a.pdf"), dir_.path());
    QCOMPARE(a.size(), 1);
    const Ink ink = inkOf(a.front());
    QVERIFY(std::abs(ink.centreX() - 50 - (seal_.left + seal_.right) / 2) <= 0.2);
    QVERIFY(std::abs(ink.centreY() - 60 - (seal_.top + seal_.bottom) / 2) <= 0.2);
    const QList<QImage> b = pagesOf(out + QStringLiteral("/b.pdf"), dir_.path());
    QCOMPARE(b.size(), 3);
    for (const QImage& page : b) {
        const Ink slice = inkOf(page);
        QVERIFY(slice.found);
        QVERIFY(slice.right <= sealWidthMm_ / 3 + 0.2); // at the left edge
    }
}

void TestStamp::badInputs_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("action"); // what the decoder does, standing for a hostile file

    const QByteArray one = makeTestPdf({TestPage{}});
    const QByteArray three = makeTestPdf(std::vector<TestPage>(3));
    QTest::newRow("not a PDF") << QByteArray("PK\x03\x04 not a document at all") << QStringList()
                               << 1 << QStringLiteral("it is not a PDF document") << QByteArray();
    QTest::newRow("damaged beyond repair")
        << one.left(40) << QStringList() << 1 << QStringLiteral("damaged beyond repair")
        << QByteArray();
    QTest::newRow("encrypted with a user password")
        << QByteArray("encrypt") << QStringList() << 1
        << QStringLiteral("encrypted with a password") << QByteArray();
    QTest::newRow("unwritable target")
        << one << QStringList{QStringLiteral("-o"), QStringLiteral("/nonexistent-folder/out.pdf")}
        << 1 << QStringLiteral("Cannot write /nonexistent-folder/out.pdf") << QByteArray();
    QTest::newRow("a selection naming no page")
        << one << QStringList{QStringLiteral("--pages"), QStringLiteral("even")} << 2
        << QStringLiteral("names no page of the 1-page document") << QByteArray();
    QTest::newRow("a page beyond the document")
        << three << QStringList{QStringLiteral("--pages"), QStringLiteral("2,5")} << 2
        << QStringLiteral("names page 5, beyond the last page of the 3-page document")
        << QByteArray();
    QTest::newRow("signed, without --force")
        << makeTestPdf({TestPage{}}, "/AcroForm << /Fields [] /SigFlags 3 >>") << QStringList() << 1
        << QStringLiteral("carries digital signatures") << QByteArray();
    QTest::newRow("a bad --at") << one << QStringList{QStringLiteral("--at"), QStringLiteral("12")}
                                << 2 << QStringLiteral("--at needs X,Y") << QByteArray();
    // Read whole, a device would never end: refused unread.
    QTest::newRow("a device, not a file")
        << QByteArray("device") << QStringList() << 1
        << QStringLiteral("/dev/zero is not a regular file") << QByteArray();
    // Found by fuzzing: qpdf reads this page tree and writes it without its pages.
    QFile lost(QStringLiteral(VEVE_HOSTILE_DATA "/stamp_pages_lost.pdf"));
    QVERIFY(lost.open(QIODevice::ReadOnly));
    QTest::newRow("a page tree that would be written without its pages")
        << lost.readAll() << QStringList{QStringLiteral("--pages"), QStringLiteral("all")} << 1
        << QStringLiteral("its page tree cannot be written again whole") << QByteArray();
    QTest::newRow("a document that crashes the decoder")
        << one << QStringList() << 1 << QStringLiteral("the decoder crashed")
        << QByteArray("crash");
}

void TestStamp::badInputs()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QByteArray, action);
    const bool device = document == "device";
    const QString in = device ? QStringLiteral("/dev/zero") : path(QStringLiteral("bad.pdf"));
    const QString out = path(QStringLiteral("bad-out.pdf"));
    QFile::remove(out);
    if (document == "encrypt") {
        writeFile(path(QStringLiteral("plain.pdf")), makeTestPdf({TestPage{}}));
        QFile::remove(in);
        const Run e =
            runProgram(tool("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("user"),
                                      QStringLiteral("owner"), QStringLiteral("256"),
                                      QStringLiteral("--"), path(QStringLiteral("plain.pdf")), in});
        QCOMPARE(e.status, 0);
    } else if (!device) {
        writeFile(in, document);
    }
    const QStringList target = args.contains(QStringLiteral("-o"))
                                   ? QStringList()
                                   : QStringList{QStringLiteral("-o"), out};
    const Run r = render(QStringList{QStringLiteral("--stamp"), in} + target + args, action);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QCOMPARE(r.status, status);
    QVERIFY(!QFile::exists(out));
    if (document != "encrypt" && !device)
        QCOMPARE(QFile(in).size(), qint64(document.size())); // the input untouched
}

QTEST_GUILESS_MAIN(TestStamp)
#include "tst_stamp.moc"
