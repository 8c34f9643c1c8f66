// The headless renderer, run as a separate program: options, exit statuses and the trace.

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject trace() const { return QJsonDocument::fromJson(out).object(); }
};

Run run(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VEVE_RENDER_PATH), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Runs with writes limited to a few kilobytes a file, as on a full disk (the write fails with
// EFBIG instead of ENOSPC, through the same paths).
Run runOnFullDisk(const QStringList& args)
{
    QProcess p;
    p.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2048, 2048};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(VEVE_RENDER_PATH), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Runs with extra environment entries; `loads` gets the dynamic loader's account of the files it
// mapped (LD_DEBUG=files) instead of the program's standard error.
Run runWith(const QStringList& args, const QStringList& env, bool loads = false)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : env)
        e.insert(entry.section('=', 0, 0), entry.section('=', 1));
    if (loads)
        e.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(VEVE_RENDER_PATH), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

Run trace(QStringList args)
{
    args << "--trace"
         << "-";
    return run(args);
}

} // namespace

class TstCli : public QObject {
    Q_OBJECT
private slots:
    void roundPresetAt96Dpi();
    void roundPresetAt120Dpi();
    void kindEntries_data();
    void kindEntries();
    void setsFollowTheirRules_data();
    void setsFollowTheirRules();
    void fixedOrderOfApplication();
    void unknownFaceWarns();
    void longTextsAreCut();
    void usageErrors_data();
    void usageErrors();
    void unwritableOutputs();
    void fullDiskIsAFailure_data();
    void fullDiskIsAFailure();
    void oversizedExportsAreRefused_data();
    void oversizedExportsAreRefused();
    void canvasPicture();
    void frostingOffsets();
    void zoomAndPreview_data();
    void zoomAndPreview();
    void exports_data();
    void exports();
    void exportsRecordTheirResolution_data();
    void exportsRecordTheirResolution();
    void figureAndEffects();
    void effectsModuleOnlyWhenUsed_data();
    void effectsModuleOnlyWhenUsed();
    void missingEffectsModule_data();
    void missingEffectsModule();
    void printPdf();
    void library();
    void templatesAreListed();
    void templateStandsWhereTheKindDoes();
    void creditCodeNotice_data();
    void creditCodeNotice();
    void designFiles();
};

void TstCli::roundPresetAt96Dpi()
{
    const Run r = trace({"--kind", "C0"});
    QCOMPARE(r.status, 0);
    const QJsonObject t = r.trace();
    QCOMPARE(t["mmPerPixel"].toDouble(), 25.4 / 96);
    QCOMPARE(t["drawStyle"].toInt(), 0);
    QCOMPARE(t["params"]["PLAN_H"].toDouble(), 39.6875);
    QCOMPARE(t["params"]["PLAN_W"].toDouble(), 39.6875);
    QCOMPARE(t["params"]["CODE_R"].toDouble(), 16.35125);
    QCOMPARE(t["params"]["SPE_JD"].toDouble(), 230.0);
    QCOMPARE(t["params"]["CODE_HEIGHT"].toDouble(), 145.0);
    QCOMPARE(t["frame"].toObject(),
             (QJsonObject{
                 {"left", 705}, {"top", 705}, {"width", 1500}, {"height", 1500}, {"border", 30}}));
    QCOMPARE(t["outputRect"].toArray(), (QJsonArray{675, 675, 2235, 2235}));
    QVERIFY(t["centreBox"].isNull());
    QCOMPARE(t["outline"].toObject(), (QJsonObject{{"shape", "ellipse"}, {"pen", 30}}));
    QCOMPARE(t["enabled"]["SPE_STAR"].toBool(), true);
    QCOMPARE(t["enabled"]["F1_L"].toBool(), false);
    QCOMPARE(t["outputSize"].toString(), QStringLiteral("当前输出:长41.3 x 宽41.3"));
}

void TstCli::roundPresetAt120Dpi()
{
    const QJsonObject t = trace({"--dpi", "120"}).trace();
    QCOMPARE(t["params"]["PLAN_H"].toDouble(), 31.75);
    QCOMPARE(t["params"]["CODE_R"].toDouble(), 13.081);
    // The same picture in work pixels on every screen.
    QCOMPARE(t["frame"]["height"].toInt(), 1500);
    QCOMPARE(t["outputRect"].toArray(), (QJsonArray{675, 675, 2235, 2235}));
}

void TstCli::kindEntries_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("drawStyle");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QJsonArray>("outputRect");
    QTest::addColumn<bool>("centreBox");

    QTest::newRow("C0") << "C0" << 0 << "ellipse" << QJsonArray{675, 675, 2235, 2235} << false;
    QTest::newRow("C1") << "C1" << 1 << "ellipse" << QJsonArray{575, 775, 2335, 2135} << true;
    QTest::newRow("N1") << "N1" << 2 << "rectangle" << QJsonArray{925, 925, 1985, 1985} << false;
    QTest::newRow("NF_4") << "NF_4" << 2 << "rectangle" << QJsonArray{1055, 1055, 1855, 1855}
                          << false;
    QTest::newRow("N6") << "N6" << 2 << "rectangle" << QJsonArray{1055, 1055, 1855, 1855} << false;
    QTest::newRow("N7") << "n7" << 2 << "rectangle" << QJsonArray{1055, 1055, 1855, 1855} << false;
    QTest::newRow("N9") << "N9" << 2 << "rectangle" << QJsonArray{1055, 1055, 1855, 1855} << false;
    QTest::newRow("N10") << "N10" << 2 << "rectangle" << QJsonArray{1055, 1055, 1855, 1855}
                         << false;
    QTest::newRow("C3") << "C3" << 3 << "rectangle" << QJsonArray{1125, 1300, 1785, 1610} << false;
    QTest::newRow("C4") << "C4" << 4 << "diamond" << QJsonArray{585, 935, 2325, 1975} << true;
    QTest::newRow("C5") << "C5" << 5 << "triangle" << QJsonArray{575, 675, 2335, 2235} << true;
}

void TstCli::kindEntries()
{
    QFETCH(QString, item);
    const Run r = trace({"--kind", item});
    QCOMPARE(r.status, 0);
    const QJsonObject t = r.trace();
    QTEST(t["drawStyle"].toInt(), "drawStyle");
    QTEST(t["outline"]["shape"].toString(), "shape");
    QTEST(t["outputRect"].toArray(), "outputRect");
    QTEST(!t["centreBox"].isNull(), "centreBox");
    const bool star = t["drawStyle"].toInt() < 2;
    QCOMPARE(t["params"]["CB_STYLE"].toInt(), star ? 0 : 1);
    QCOMPARE(t["enabled"]["BTN_TH"].toBool(), !star);
}

void TstCli::setsFollowTheirRules_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");

    QTest::newRow("round coupling")
        << QStringList{"--set", "PLAN_H=50"} << "PLAN_W" << QJsonValue(50.0);
    QTest::newRow("oval: independent") << QStringList{"--kind", "C1", "--set", "PLAN_H=50"}
                                       << "PLAN_W" << QJsonValue(44.9791666666667);
    QTest::newRow("clamped, key in any case")
        << QStringList{"--set", "spe_w=150"} << "SPE_W" << QJsonValue(99.0);
    QTest::newRow("integer half to even")
        << QStringList{"--set", "SPE_JD=231.5"} << "SPE_JD" << QJsonValue(232.0);
    QTest::newRow("choice outside items")
        << QStringList{"--set", "CODE_STYLE=5"} << "CODE_STYLE" << QJsonValue(-1);
    QTest::newRow("text exact, split at first =")
        << QStringList{"--set", "LE_TXT= a=b "} << "LE_TXT" << QJsonValue(" a=b ");
    QTest::newRow("last write wins")
        << QStringList{"--set", "CL_W=10", "--set", "CL_W=20"} << "CL_W" << QJsonValue(20.0);
    QTest::newRow("face in any case") << QStringList{"--set", "FONT_CODE=dejavu sans"}
                                      << "FONT_CODE" << QJsonValue("DejaVu Sans");
}

void TstCli::setsFollowTheirRules()
{
    QFETCH(QStringList, args);
    QFETCH(QString, key);
    const Run r = trace(args);
    QCOMPARE(r.status, 0);
    const QJsonObject t = r.trace();
    QTEST(t["params"][key], "expected");
}

void TstCli::fixedOrderOfApplication()
{
    // The kind comes first whatever the order on the command line, so its preset does not
    // overwrite the --set; DRAWSTYLE changes the kind but applies no preset.
    const QJsonObject a =
        trace({"--set", "PLAN_W=30", "--set", "DRAWSTYLE=4", "--kind", "C1", "--dpi", "120"})
            .trace();
    const QJsonObject b =
        trace({"--dpi", "120", "--kind", "C1", "--set", "PLAN_W=30", "--set", "DRAWSTYLE=4"})
            .trace();
    QCOMPARE(a, b);
    QCOMPARE(a["params"]["PLAN_W"].toDouble(), 30.0);
    QCOMPARE(a["params"]["PLAN_H"].toDouble(), 27.5166666666667); // the oval preset's 130
    QCOMPARE(a["drawStyle"].toInt(), 4);
    QCOMPARE(a["outline"]["shape"].toString(), QStringLiteral("diamond"));
}

void TstCli::longTextsAreCut()
{
    // As a design file or the library reads them: the first 1000 characters, with a notice.
    const Run r = trace({"--set", "LE_TXT=" + QString(1500, u'印')});
    QCOMPARE(r.status, 0);
    const QJsonObject t = r.trace();
    QCOMPARE(t["params"]["LE_TXT"].toString(), QString(1000, u'印'));
    QVERIFY2(r.err.contains("warning: \"LE_TXT\" has 1500 characters; the first 1000 are read"),
             r.err.constData());
}

void TstCli::unknownFaceWarns()
{
    const Run r = trace({"--set", "FONTD=No Such Face Anywhere"});
    QCOMPARE(r.status, 0);
    const QJsonObject t = r.trace();
    QCOMPARE(t["params"]["FONTD"].toString(), QString());
    QVERIFY(r.err.contains("No Such Face Anywhere"));
}

void TstCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("culprit");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << QByteArray("--bogus");
    QTest::newRow("unknown key") << QStringList{"--set", "NOPE=1"} << QByteArray("NOPE");
    QTest::newRow("no equals sign") << QStringList{"--set", "PLAN_H"} << QByteArray("PLAN_H");
    QTest::newRow("not a number") << QStringList{"--set", "PLAN_H=abc"} << QByteArray("abc");
    QTest::newRow("choice not whole") << QStringList{"--set", "CB_STYLE=0.5"} << QByteArray("0.5");
    QTest::newRow("drawstyle not a number")
        << QStringList{"--set", "DRAWSTYLE=x"} << QByteArray("DRAWSTYLE");
    QTest::newRow("drawstyle 999") << QStringList{"--set", "DRAWSTYLE=999"}
                                   << QByteArray("DRAWSTYLE takes a whole number from 0 to 5");
    QTest::newRow("drawstyle 11") << QStringList{"--set", "DRAWSTYLE=11"}
                                  << QByteArray("from 0 to 5, got \"11\"");
    QTest::newRow("drawstyle -1") << QStringList{"--set", "drawstyle=-1"}
                                  << QByteArray("drawstyle takes a whole number from 0 to 5");
    QTest::newRow("escape sequence in a key")
        << QStringList{"--set", "\x1b]0;owned\x07=1"} << QByteArray("\\x1b]0;owned\\x07");
    QTest::newRow("unknown kind") << QStringList{"--kind", "C9"} << QByteArray("C9");
    QTest::newRow("zero dpi") << QStringList{"--dpi", "0"} << QByteArray("--dpi");
    QTest::newRow("bad colour") << QStringList{"--colour", "red"} << QByteArray("red");
    QTest::newRow("canvas not png")
        << QStringList{"--canvas", "seal.jpg"} << QByteArray("seal.jpg");
    QTest::newRow("missing value") << QStringList{"--kind"} << QByteArray("--kind");
    QTest::newRow("zoom not a number") << QStringList{"--zoom", "abc"} << QByteArray("abc");
    QTest::newRow("frost not whole") << QStringList{"--frost", "1.5"} << QByteArray("1.5");
    QTest::newRow("unknown export type")
        << QStringList{"-o", "seal.tiff"} << QByteArray("seal.tiff");
    QTest::newRow("design file not .veve")
        << QStringList{"--save-design", "seal.json"} << QByteArray("seal.json");
    QTest::newRow("print page not pdf")
        << QStringList{"--print-pdf", "page.png"} << QByteArray("page.png");
    QTest::newRow("save without library") << QStringList{"--save", "x"} << QByteArray("--library");
    QTest::newRow("load not an ID")
        << QStringList{"--library", "l.mb", "--load", "one"} << QByteArray("one");
    QTest::newRow("preview not png") << QStringList{"--preview", "p.bmp"} << QByteArray("p.bmp");
    QTest::newRow("unknown effect") << QStringList{"--effect", "glow=1"} << QByteArray("glow");
    QTest::newRow("switch not 0 or 1") << QStringList{"--effect", "hflip=2"} << QByteArray("hflip");
    QTest::newRow("colour with a line break")
        << QStringList{"--colour", "#1030c0\n"} << QByteArray("--colour");
    QTest::newRow("zoom infinite") << QStringList{"--zoom", "inf"} << QByteArray("inf");
    QTest::newRow("frost infinite") << QStringList{"--frost", "inf"} << QByteArray("inf");
    QTest::newRow("block infinite") << QStringList{"--block", "-inf"} << QByteArray("-inf");
    QTest::newRow("set infinite") << QStringList{"--set", "PLAN_H=inf"} << QByteArray("inf");
    QTest::newRow("dpi too small") << QStringList{"--dpi", "4.9e-324"} << QByteArray("--dpi");
    QTest::newRow("dpi too large") << QStringList{"--dpi", "1e300"} << QByteArray("--dpi");
    QTest::newRow("export dpi too small") << QStringList{"--export-dpi", "71"} << QByteArray("71");
    QTest::newRow("export dpi not whole")
        << QStringList{"--export-dpi", "300.5"} << QByteArray("300.5");
    QTest::newRow("vector type unknown") << QStringList{"-o", "seal.eps"} << QByteArray("seal.eps");
    QTest::newRow("effect not a number")
        << QStringList{"--effect", "blur=x"} << QByteArray("blur=x");
    QTest::newRow("unknown template") << QStringList{"--template", "nope"} << QByteArray("nope");
    QTest::newRow("unknown template lists the IDs")
        << QStringList{"--template", "nope"} << QByteArray("invoice");
    QTest::newRow("kind and template")
        << QStringList{"--kind", "C1", "--template", "invoice"} << QByteArray("--template");
    QTest::newRow("engrave without -o") << QStringList{"--engrave"} << QByteArray("--engrave");
    QTest::newRow("design and load")
        << QStringList{"--library", "l.mb", "--design", "a.veve", "--load", "1"}
        << QByteArray("--design and --load");
    QTest::newRow("engrave to a picture")
        << QStringList{"--engrave", "-o", "seal.png"} << QByteArray("--engrave needs -o");
    QTest::newRow("negative to a picture")
        << QStringList{"--engrave-negative", "-o", "seal.bmp"} << QByteArray("--engrave needs -o");
    QTest::newRow("engrave at a resolution")
        << QStringList{"--engrave", "-o", "seal.pdf", "--export-dpi", "300"}
        << QByteArray("--export-dpi");
}

void TstCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, culprit);
    QTemporaryDir dir;
    const QString canvas = dir.filePath("c.png");
    const QString traceFile = dir.filePath("t.json");
    args << "--canvas" << canvas << "--trace" << traceFile;
    if (args.first() == "--kind" && args.size() == 5)
        args = QStringList{"--canvas", canvas, "--trace", traceFile, "--kind"};
    const Run r = run(args);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(culprit), r.err.constData());
    QVERIFY2(!r.err.contains('\x1b'), r.err.constData()); // quoted, never acted on
    QVERIFY(!QFile::exists(canvas));
    QVERIFY(!QFile::exists(traceFile));
}

void TstCli::unwritableOutputs()
{
    QTemporaryDir dir;
    const Run r = run({"--canvas", dir.filePath("missing/dir/c.png")});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("c.png"));
    const Run t = run({"--trace", dir.filePath("missing/t.json")});
    QCOMPARE(t.status, 1);
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TstCli::fullDiskIsAFailure_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << QStringList{"--zoom", "1000", "-o"} << "seal.png";
    QTest::newRow("jpg") << QStringList{"--zoom", "1000", "-o"} << "seal.jpg";
    QTest::newRow("bmp") << QStringList{"--zoom", "1000", "-o"} << "seal.bmp";
    QTest::newRow("gif") << QStringList{"--zoom", "1000", "-o"} << "seal.gif";
    QTest::newRow("svg") << QStringList{"-o"} << "seal.svg";
    QTest::newRow("pdf") << QStringList{"--frost", "2", "-o"} << "seal.pdf";
    QTest::newRow("png at 600 dpi") << QStringList{"--export-dpi", "600", "-o"} << "big.png";
    QTest::newRow("trace") << QStringList{"--trace"} << "trace.json";
    QTest::newRow("canvas") << QStringList{"--canvas"} << "canvas.png";
    QTest::newRow("print page") << QStringList{"--zoom", "1000", "--print-pdf"} << "page.pdf";
}

void TstCli::fullDiskIsAFailure()
{
    QFETCH(QStringList, args);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    // An older file of that name stays whole.
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const Run r = runOnFullDisk(args << file);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(file.toUtf8()), r.err.constData());
    QVERIFY2(r.err.contains("File too large"), r.err.constData()); // the system's reason
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TstCli::oversizedExportsAreRefused_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << "-o"
                         << "big.bmp";
    QTest::newRow("png") << "-o"
                         << "big.png";
    QTest::newRow("print page") << "--print-pdf"
                                << "page.pdf";
}

// AddressSanitizer reserves terabytes of address space for its shadow memory at start and
// cannot start under a 1 GiB limit on it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

void TstCli::oversizedExportsAreRefused()
{
    // Inside every range, yet an 18483-pixel picture: refused before it is allocated (the run
    // has 1 GiB of address space, far below what the picture would take). Under the sanitizers
    // only that limit is left out: the refusal and the missing file are still asserted.
    QFETCH(QString, option);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    QProcess p;
    if (!AddressSanitizer) {
        p.setChildProcessModifier([] {
            const rlimit limit{1ull << 30, 1ull << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
    p.start(QStringLiteral(VEVE_RENDER_PATH),
            {"--set", "PLAN_H=291", "--set", "PLAN_W=291", "--set", "SPE_W=99", "--zoom", "1000",
             option, file});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.contains("16384") && err.contains("Lower the zoom"), err.constData());
    QVERIFY(!QFile::exists(file));
}

void TstCli::canvasPicture()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("seal.png");
    const Run r = run({"--kind", "C3", "--colour", "#1234aB", "--canvas", file});
    QCOMPARE(r.status, 0);
    QImage img(file);
    QCOMPARE(img.size(), QSize(2910, 2910));
    // The flat seal's rectangle: 1155..1755 x 1330..1580, a 30 pixel line.
    QCOMPARE(img.pixel(1455, 1330) & 0xFFFFFF, 0x1234ABu);
    QCOMPARE(img.pixel(1155, 1455) & 0xFFFFFF, 0x1234ABu);
    QCOMPARE(img.pixel(1455, 1455) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(img.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

void TstCli::frostingOffsets()
{
    // A fresh process: the frosting is the generator's first user.
    QCOMPARE(trace({"--frost", "3"}).trace()["frosting"].toArray(),
             (QJsonArray{QJsonArray{0, 0}, QJsonArray{25, 6}, QJsonArray{8, 20}}));
    QCOMPARE(trace({"--frost", "20", "--block", "9"}).trace()["frosting"].toArray().size(), 10);
    QCOMPARE(trace({}).trace()["frosting"].toArray().size(), 0);
}

void TstCli::zoomAndPreview_data()
{
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<int>("viewSize");
    QTest::newRow("100") << "100" << 291;
    QTest::newRow("5000 clamps") << "5000" << 2910;
    QTest::newRow("0") << "0" << 3;
    QTest::newRow("-20") << "-20" << 3;
    QTest::newRow("50") << "50" << 146;
}

void TstCli::zoomAndPreview()
{
    QFETCH(QString, zoom);
    QFETCH(int, viewSize);
    QTemporaryDir dir;
    const QString file = dir.filePath("p.png");
    const Run r = trace({"--zoom", zoom, "--preview", file});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.trace()["viewSize"].toInt(), viewSize);
    QCOMPARE(QImage(file).size(), QSize(viewSize, viewSize));
}

void TstCli::exports_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparentCorner");
    // The round seal's OutputRect is 1560 pixels: 156 preview pixels at 100 %, plus one.
    QTest::newRow("bmp") << "印章.bmp"
                         << "100" << QSize(157, 157) << false;
    QTest::newRow("jpg") << "seal.JPG"
                         << "100" << QSize(157, 157) << false;
    QTest::newRow("jpeg") << "seal.jpeg"
                          << "100" << QSize(157, 157) << false;
    QTest::newRow("png") << "a.b.png"
                         << "100" << QSize(157, 157) << true;
    QTest::newRow("png at 200 %") << "big.png"
                                  << "200" << QSize(313, 313) << true;
    QTest::newRow("gif") << "seal.gif"
                         << "100" << QSize(157, 157) << true;
}

void TstCli::exports()
{
    QFETCH(QString, name);
    QFETCH(QString, zoom);
    QFETCH(QSize, size);
    QFETCH(bool, transparentCorner);
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    const Run r = run({"--zoom", zoom, "-o", file});
    QCOMPARE(r.status, 0);
    const QImage img(file);
    QCOMPARE(img.size(), size);
    QCOMPARE(qAlpha(img.pixel(2, 2)) == 0, transparentCorner);
    if (!transparentCorner)
        QCOMPARE(img.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    // The frame's left edge crosses the middle row in ink (red enough through JPEG's blur).
    const QRgb edge = img.pixel(size.width() / 40 + 1, size.height() / 2);
    QVERIFY2(qRed(edge) > qGreen(edge) + 80 && qRed(edge) > qBlue(edge) + 80 && qAlpha(edge) == 255,
             qPrintable(QString::number(edge, 16)));
    if (name.endsWith("jpeg", Qt::CaseInsensitive) || name.endsWith("jpg", Qt::CaseInsensitive)) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains(QByteArray("\xFF\xC0", 2)));  // baseline frame
        QVERIFY(!bytes.contains(QByteArray("\xFF\xC2", 2))); // not progressive
        QCOMPARE(img.depth(), 32);
        QVERIFY(!img.isGrayscale());
    }
}

void TstCli::exportsRecordTheirResolution_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("dpi");
    // A preview pixel is a tenth of a work pixel at 100 %: D x Z / 100 dots per inch.
    QTest::newRow("png at 1000 %") << "a.png" << QStringList{"--zoom", "1000"} << 960;
    QTest::newRow("bmp at 100 %") << "a.bmp" << QStringList{"--zoom", "100"} << 96;
    QTest::newRow("jpg at 200 %") << "a.jpg" << QStringList{"--zoom", "200"} << 192;
    QTest::newRow("png at 120 dpi") << "b.png" << QStringList{"--dpi", "120"} << 120;
    QTest::newRow("bmp at 120 dpi, 500 %")
        << "b.bmp" << QStringList{"--dpi", "120", "--zoom", "500"} << 600;
}

void TstCli::exportsRecordTheirResolution()
{
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    QFETCH(int, dpi);
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    QCOMPARE(run(args << "-o" << file).status, 0);
    const QImage img(file);
    QVERIFY(!img.isNull());
    QCOMPARE(qRound(img.dotsPerMeterX() * 0.0254), dpi);
    QCOMPARE(qRound(img.dotsPerMeterY() * 0.0254), dpi);
}

void TstCli::printPdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    QCOMPARE(run({"--kind", "C3", "--print-pdf", pdf}).status, 0);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    QCOMPARE(run({"--print-pdf", dir.filePath("no/such/page.pdf")}).status, 1);
}

void TstCli::templatesAreListed()
{
    const Run r = run({"--templates"});
    QCOMPARE(r.status, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() >= 12);
    for (const QString& line : lines) {
        const QStringList cells = line.split(u'\t');
        QCOMPARE(cells.size(), 3);
        QVERIFY2(cells[0] == cells[0].toLower() && !cells[0].isEmpty(), qPrintable(line));
        QVERIFY(!cells[1].isEmpty() && !cells[2].isEmpty());
    }
    QVERIFY(lines.contains(QStringLiteral("invoice\t发票专用章\tInvoice seal")));
}

void TstCli::templateStandsWhereTheKindDoes()
{
    // --set comes after the template whatever the order given.
    const Run r = trace({"--set", "SPE_W=2", "--template", "invoice"});
    QCOMPARE(r.status, 0);
    const QJsonObject params = r.trace()["params"].toObject();
    QCOMPARE(r.trace()["drawStyle"].toInt(), 1);
    QCOMPARE(params["PLAN_W"].toDouble(), 39.0);
    QCOMPARE(params["PLAN_H"].toDouble(), 29.0);
    QCOMPARE(params["SPE_W"].toDouble(), 2.0);
    QCOMPARE(params["SPE_TXT_2"].toString(), QStringLiteral("91350100M000100Y43"));
    QCOMPARE(params["TXT_CODE"].toString(), QStringLiteral("发票专用章"));
    QVERIFY2(!r.err.contains("veve-render:"), r.err.constData());
    // A longer name: the span and the width follow it.
    const Run longer = trace({"--template", "invoice", "--set",
                              "LE_TXT=杭州明远科技股份有限公司西湖区文具国际贸易集团"});
    const QJsonObject fitted = longer.trace()["params"].toObject();
    QVERIFY(fitted["SPE_JD"].toDouble() > params["SPE_JD"].toDouble());
    QVERIFY(fitted["SPE_F_W"].toDouble() < params["SPE_F_W"].toDouble());
}

void TstCli::creditCodeNotice_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("notice"); // empty: none
    QTest::newRow("right") << "91350100M000100Y43" << QByteArray();
    QTest::newRow("wrong check character")
        << "91350100M000100Y44"
        << QByteArray("notice: character 18 of the credit code, \"4\", is wrong: the check "
                      "character of the first 17 is \"3\"");
    QTest::newRow("forbidden letter")
        << "91350100O000100Y43" << QByteArray("character 9 of the credit code, \"O\"");
    QTest::newRow("not 18 characters: not a code yet") << "91350100" << QByteArray();
}

void TstCli::creditCodeNotice()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, notice);
    const Run r = trace({"--template", "invoice", "--set", "SPE_TXT_2=" + code});
    QCOMPARE(r.status, 0); // a draft may use a made-up number: drawn all the same
    QCOMPARE(r.trace()["params"].toObject()["SPE_TXT_2"].toString(), code);
    if (notice.isEmpty())
        QVERIFY2(!r.err.contains("credit code"), r.err.constData());
    else
        QVERIFY2(r.err.contains(notice), r.err.constData());
}

void TstCli::library()
{
    QTemporaryDir dir;
    const QString lib = dir.filePath("RUR.mb");
    // Saving creates the library; a name with an apostrophe is stored as it is.
    QCOMPARE(
        run({"--library", lib, "--kind", "C4", "--set", "LE_TXT=O'Brien 科技", "--save", "甲'方"})
            .status,
        0);
    QCOMPARE(run({"--library", lib, "--kind", "C1", "--save", "second"}).status, 0);
    // Saving under a name again replaces that design.
    QCOMPARE(run({"--library", lib, "--kind", "C3", "--save", "SECOND"}).status, 0);
    const Run listed = run({"--library", lib, "--list"});
    QCOMPARE(listed.status, 0);
    const QStringList lines = QString::fromUtf8(listed.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].endsWith(QStringLiteral("\t甲'方")));
    QVERIFY(lines[1].endsWith(QStringLiteral("\tSECOND")));

    // Loading comes after the kind and before the sets.
    const QString id = lines[0].section('\t', 0, 0);
    const QJsonObject t =
        trace({"--library", lib, "--kind", "C0", "--load", id, "--set", "SPE_W=1"}).trace();
    QCOMPARE(t["drawStyle"].toInt(), 4);
    QCOMPARE(t["params"]["LE_TXT"].toString(), QStringLiteral("O'Brien 科技"));
    QCOMPARE(t["params"]["SPE_W"].toDouble(), 1.0);

    // One design, one line: controls in names are printed as escapes.
    QCOMPARE(run({"--library", lib, "--save", "a\nb\x1b[31mred\u2028\\x"}).status, 0);
    const QStringList third =
        QString::fromUtf8(run({"--library", lib, "--list"}).out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(third.size(), 3);
    QVERIFY2(third[2].endsWith(QStringLiteral("\ta\\nb\\x1b[31mred\\u2028\\\\x")),
             qPrintable(third[2]));

    const Run missing = run({"--library", lib, "--load", "999"});
    QCOMPARE(missing.status, 1);
    QVERIFY(missing.err.contains(QStringLiteral("此图章方案已先移除!").toUtf8()));

    // A file that is no library is refused and left as it was; listing creates nothing.
    const QString junk = dir.filePath("junk.mb");
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    QCOMPARE(run({"--library", junk, "--list"}).status, 1);
    QCOMPARE(QFileInfo(junk).size(), qint64(14));
    QCOMPARE(run({"--library", dir.filePath("none.mb"), "--list"}).status, 1);
    QVERIFY(!QFile::exists(dir.filePath("none.mb")));
}

void TstCli::designFiles()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("seal.veve");
    const QString saved = dir.filePath("saved.png");
    QCOMPARE(
        run({"--kind", "C1", "--set", "LE_TXT=设计文件", "--frost", "3", "--block", "2", "--effect",
             "sponge=6", "--colour", "#1030c0", "--save-design", file, "--preview", saved})
            .status,
        0);
    // The file alone gives the same picture; options given beside it replace the file's.
    const QString opened = dir.filePath("opened.png");
    QCOMPARE(run({"--design", file, "--preview", opened}).status, 0);
    QCOMPARE(QImage(opened), QImage(saved));
    const QJsonObject t = trace({"--design", file, "--frost", "1", "--set", "SPE_W=2"}).trace();
    QCOMPARE(t["drawStyle"].toInt(), 1);
    QCOMPARE(t["params"]["LE_TXT"].toString(), QStringLiteral("设计文件"));
    QCOMPARE(t["params"]["SPE_W"].toDouble(), 2.0);
    QCOMPARE(t["frosting"].toArray().size(), 1);

    // A bad file: its message, exit 1, nothing written.
    QFile bad(dir.filePath("bad.veve"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"format": "veve-design", "version": 1, "drawStyle": "round"})");
    bad.close();
    const QString out = dir.filePath("out.png");
    const Run refused = run({"--design", bad.fileName(), "-o", out});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(R"("drawStyle" must be a number)"), refused.err.constData());
    QVERIFY(!QFile::exists(out));
    QCOMPARE(run({"--design", dir.filePath("none.veve")}).status, 1);
}

void TstCli::figureAndEffects()
{
    QTemporaryDir dir;
    QImage pic(8, 4, QImage::Format_RGB32);
    pic.fill(qRgb(0, 128, 0));
    const QString figure = dir.filePath("logo.png");
    QVERIFY(pic.save(figure));

    // The figure shows only with the figure choice; the star kind keeps the star.
    const QJsonObject shown =
        trace({"--kind", "C1", "--set", "CB_STYLE=1", "--figure", figure}).trace();
    QCOMPARE(shown["figure"].toArray().size(), 4);
    QVERIFY(shown["star"].isNull());
    const QJsonObject star = trace({"--kind", "C1", "--figure", figure}).trace();
    QVERIFY(star["figure"].isNull());
    QCOMPARE(star["star"].toArray().size(), 10);

    const Run missing = run({"--figure", dir.filePath("none.png")});
    QCOMPARE(missing.status, 1);
    QVERIFY(missing.err.contains("none.png"));

    // Effects reach the preview and the export: inverted paper is black; a rotated oval
    // gets the rotation margin of 40 pixels at 100 %.
    const QString preview = dir.filePath("p.png");
    const QString out = dir.filePath("o.bmp");
    QCOMPARE(run({"--kind", "C1", "--effect", "invert=1", "--preview", preview}).status, 0);
    QCOMPARE(QImage(preview).pixel(0, 0) & 0xFFFFFF, 0x000000u);
    QCOMPARE(run({"--kind", "C1", "--effect", "rotate=30", "-o", out}).status, 0);
    QCOMPARE(run({"--kind", "C1", "-o", dir.filePath("plain.bmp")}).status, 0);
    // 40 more than the nominal size instead of 1 more.
    QCOMPARE(QImage(out).size(), QImage(dir.filePath("plain.bmp")).size() + QSize(39, 39));
}

void TstCli::effectsModuleOnlyWhenUsed_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("mapsOpenCv");
    QTest::newRow("plain PNG") << QStringList{"-o", "x.png"} << false;
    QTest::newRow("zoom 1000 BMP") << QStringList{"--zoom", "1000", "-o", "x.bmp"} << false;
    QTest::newRow("SVG") << QStringList{"-o", "x.svg"} << false;
    QTest::newRow("neutral effect") << QStringList{"--effect", "blur=0", "-o", "x.png"} << false;
    QTest::newRow("blur") << QStringList{"--effect", "blur=3", "-o", "x.png"} << true;
    QTest::newRow("invert, trace only")
        << QStringList{"--effect", "invert=1", "--trace", "x.json"} << true;
    // An impression turns and blurs the seal: effects the command line did not name.
    QTest::newRow("impression") << QStringList{"--impression", "7", "-o", "x.png"} << true;
}

void TstCli::effectsModuleOnlyWhenUsed()
{
    QFETCH(QStringList, args);
    QFETCH(bool, mapsOpenCv);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    const Run r = runWith(args, {}, true);
    QCOMPARE(r.status, 0);
    // The loader's account is there at all: the check below could fail.
    QVERIFY2(r.err.contains("file=libQt6Gui.so"), r.err.left(400).constData());
    QCOMPARE(r.err.contains("file=libopencv_core.so"), mapsOpenCv);
    QCOMPARE(r.err.contains("veve_effects.so"), mapsOpenCv);
    QCOMPARE(r.err.contains("file=libgfortran.so"), mapsOpenCv);
}

void TstCli::missingEffectsModule_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::newRow("blur") << QStringList{"--effect", "blur=3"} << 1;
    QTest::newRow("impression") << QStringList{"--impression", "7"} << 1;
    QTest::newRow("no effects") << QStringList{} << 0;
}

// Without its module an effect is a failure that names the file, and nothing is written; a
// run that asks for none does not notice.
void TstCli::missingEffectsModule()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString module = dir.filePath("gone/veve_effects.so");
    const QString out = dir.filePath("x.png");
    const Run r = runWith(args << "-o" << out, {"VEVE_EFFECTS_MODULE=" + module});
    QCOMPARE(r.status, status);
    QCOMPARE(QFile::exists(out), status == 0);
    if (status != 0)
        QVERIFY2(r.err.contains("the effects module " + module.toUtf8() + " cannot be loaded"),
                 r.err.constData());
}

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
