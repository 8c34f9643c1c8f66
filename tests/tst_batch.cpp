// veve-render as a pipeline, run as a program: batches from a table, workers, resuming,
// varied impressions and strips across pages.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

struct Run {
    int status = -1;
    QByteArray err;
};

Run run(const QStringList& args, const QString& workingDir = QString())
{
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(VEVE_RENDER_PATH), args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> filesOf(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, contents(QDir(dir).filePath(name)));
    return files;
}

// A dozen rows as people and hostile tools write them: a byte order mark, CRLF, quoted
// commas, doubled quotes and line breaks, an unknown key, a bad number, a bad colour, names
// that would leave the folder or take another row's file.
const QByteArray HostileTable = "\xEF\xBB\xBFLE_TXT,spe_txt_2,file,colour,PLAN_H,NOSUCH\r\n"
                                "\"北京,某某有限公司\",合同专用章,r1,#0000FF,,\r\n"
                                "\"他说\"\"好\"\"\",,r2,,,\r\n"
                                "\"两行\r\n文字\",,r3,,,\r\n"
                                "甲,,r4,,abc,\r\n"
                                "乙,,r5,,,x\r\n"
                                "丙,,../evil,,,\r\n"
                                "丁,,,,,\r\n"
                                "戊,,R1,,,\r\n"
                                "己,,r9,#12345,,\r\n"
                                "庚,,r10,,35,\r\n"
                                "辛,,/tmp/evil,,,\r\n"
                                "壬,,r12.png,,,\r\n";

} // namespace

class TstBatch : public QObject {
    Q_OBJECT
private slots:
    void hostileTable();
    void workersGiveTheSameFiles_data();
    void workersGiveTheSameFiles();
    void rowsEqualRunsOfTheirOwn_data();
    void rowsEqualRunsOfTheirOwn();
    void designFileAsBase();
    void resumeSkipsFinishedRows();
    void killedBatchLeavesWholeFiles();
    void linksInTheFolderAreLeftAlone();
    void progress_data();
    void progress();
    void unreadableTables_data();
    void unreadableTables();
    void usageErrors_data();
    void usageErrors();
    void impressionsAreSeeded();
    void stripsJoinToTheWhole_data();
    void stripsJoinToTheWhole();
    void hostileRows_data();
    void hostileRows();
    void tableFromStandardInput();
    void hugeTableStaysInItsMemory();
};

void TstBatch::hostileTable()
{
    QTemporaryDir dir;
    const QString table = dir.filePath("rows.csv");
    writeFile(table, HostileTable);
    const QString out = dir.filePath("out");
    const Run r = run({"--batch", table, "--out-dir", out, "--trace", ".trace.json", "--quiet"});
    QCOMPARE(r.status, 1);
    QCOMPARE(QDir(out).entryList({"*.png"}, QDir::Files),
             (QStringList{"7.png", "r1.png", "r10.png", "r12.png", "r2.png", "r3.png"}));
    QVERIFY(!QFile::exists(dir.filePath("evil.png")));
    QVERIFY(!QFile::exists("/tmp/evil.png"));
    for (int bad : {4, 5, 6, 8, 9, 11})
        QVERIFY2(r.err.contains(QByteArray("row ") + QByteArray::number(bad) + ':'), r.err);
    for (int good : {1, 2, 3, 7, 10, 12})
        QVERIFY2(!r.err.contains(QByteArray("row ") + QByteArray::number(good) + ':'), r.err);
    QVERIFY2(r.err.contains("12 rows: 6 written, 0 skipped, 6 failed"), r.err);
    // The quoted fields arrive whole, each row from the same base.
    const auto param = [&](const char* name, const char* key) {
        const QByteArray json = contents(QDir(out).filePath(name));
        return QJsonDocument::fromJson(json).object()["params"][QLatin1String(key)];
    };
    QCOMPARE(param("r1.trace.json", "LE_TXT").toString(), QStringLiteral("北京,某某有限公司"));
    QCOMPARE(param("r1.trace.json", "SPE_TXT_2").toString(), QStringLiteral("合同专用章"));
    QCOMPARE(param("r2.trace.json", "LE_TXT").toString(), QStringLiteral("他说\"好\""));
    QCOMPARE(param("r2.trace.json", "SPE_TXT_2").toString(),
             param("7.trace.json", "SPE_TXT_2").toString());
    QCOMPARE(param("r3.trace.json", "LE_TXT").toString(), QStringLiteral("两行\r\n文字"));
    QCOMPARE(param("r10.trace.json", "PLAN_H").toDouble(), 35.0);
    QCOMPARE(param("7.trace.json", "PLAN_H").toDouble(), 39.6875);
    const QImage blue(QDir(out).filePath("r1.png"));
    const QImage red(QDir(out).filePath("7.png"));
    const QPoint apex(blue.width() / 2, blue.height() / 2);
    QCOMPARE(QColor(blue.pixel(apex)).name(), QString("#0000ff"));
    QCOMPARE(QColor(red.pixel(apex)).name(), QString("#ff0000"));
}

void TstBatch::workersGiveTheSameFiles_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("filesPerRow");
    QTest::newRow("frosting and sponge draw from the generator")
        << QStringList{"--frost", "3", "--effect", "sponge=4"} << 1;
    QTest::newRow("impressions, labels, traces")
        << QStringList{"--impression", "11", "--labels", "--trace", ".trace.json"} << 3;
}

void TstBatch::workersGiveTheSameFiles()
{
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    const QString table = dir.filePath("rows.csv");
    QByteArray rows = "LE_TXT,SPE_TXT_2,kind\n";
    const char* const kinds[] = {"C0", "C1", "N1", "C4", "C5"};
    for (int i = 0; i < 10; ++i)
        rows +=
            QByteArray("某某公司第") + QByteArray::number(i) + "号,专用章," + kinds[i % 5] + '\n';
    writeFile(table, rows);
    const QStringList common = options + QStringList{"--batch", table, "--quiet"};
    QCOMPARE(run(common + QStringList{"--out-dir", dir.filePath("one"), "--jobs", "1"}).status, 0);
    QCOMPARE(run(common + QStringList{"--out-dir", dir.filePath("two"), "--jobs", "2"}).status, 0);
    const auto one = filesOf(dir.filePath("one"));
    QFETCH(int, filesPerRow);
    QCOMPARE(one.size(), 10 * filesPerRow);
    QVERIFY(one == filesOf(dir.filePath("two")));
}

void TstBatch::rowsEqualRunsOfTheirOwn_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("type");

    QTest::newRow("plain PNG") << QStringList{} << "png";
    QTest::newRow("frosted JPEG") << QStringList{"--frost", "4", "--block", "2"} << "jpg";
    QTest::newRow("sponge GIF") << QStringList{"--effect", "sponge=5"} << "gif";
    QTest::newRow("impression BMP, zoomed")
        << QStringList{"--impression", "100", "--zoom", "250"} << "bmp";
    QTest::newRow("labelled strips") << QStringList{"--labels", "--strips", "3"} << "png";
}

void TstBatch::rowsEqualRunsOfTheirOwn()
{
    QFETCH(QStringList, options);
    QFETCH(QString, type);
    QTemporaryDir dir;
    const QString table = dir.filePath("rows.csv");
    writeFile(table, "file,LE_TXT,colour,CODE_STYLE\n"
                     "a,上海某某科技有限公司,#1030C0,1\n"
                     "b,某某市人民政府,,\n");
    const QString out = dir.filePath("out");
    // One worker, so the second row follows the first on the same thread.
    QCOMPARE(run(options + QStringList{"--batch", table, "--out-dir", out, "-o", "x." + type,
                                       "--jobs", "1", "--quiet"})
                 .status,
             0);
    // Each row alone: the batch's options, then the row's cells as options; a batch's seed
    // counts on by the row number.
    const QList<QStringList> alone = {
        {"--colour", "#1030C0", "--set", "LE_TXT=上海某某科技有限公司", "--set", "CODE_STYLE=1"},
        {"--set", "LE_TXT=某某市人民政府"}};
    for (int row = 1; row <= 2; ++row) {
        QStringList args = options;
        const qsizetype seed = args.indexOf("--impression");
        if (seed >= 0)
            args[seed + 1] = QString::number(args[seed + 1].toInt() + row);
        const QString own = dir.filePath(QStringLiteral("own%1.%2").arg(row).arg(type));
        QCOMPARE(run(args + alone[row - 1] + QStringList{"-o", own}).status, 0);
        const QString name = row == 1 ? "a" : "b";
        const auto compare = [&](const QString& suffix) {
            const QString mine = dir.filePath(QStringLiteral("own%1%2").arg(row).arg(suffix));
            const QString batch = QDir(out).filePath(name + suffix);
            QVERIFY2(!contents(batch).isEmpty(), qPrintable(batch));
            QVERIFY2(contents(mine) == contents(batch), qPrintable(batch));
        };
        if (options.contains("--strips")) {
            for (int s = 1; s <= 3; ++s)
                compare(QStringLiteral("-%1.%2").arg(s).arg(type));
            compare(".json");
        } else {
            compare("." + type);
        }
    }
}

void TstBatch::designFileAsBase()
{
    QTemporaryDir dir;
    const QString design = dir.filePath("base.veve");
    QCOMPARE(run({"--kind", "C1", "--frost", "2", "--effect", "sponge=3", "--save-design", design})
                 .status,
             0);
    const QString table = dir.filePath("rows.csv");
    writeFile(table, "file,SPE_TXT_2\none,发票专用章\n");
    const QString out = dir.filePath("out");
    QCOMPARE(run({"--batch", table, "--out-dir", out, "--design", design, "--quiet"}).status, 0);
    const QString own = dir.filePath("own.png");
    QCOMPARE(run({"--design", design, "--set", "SPE_TXT_2=发票专用章", "-o", own}).status, 0);
    QCOMPARE(contents(QDir(out).filePath("one.png")), contents(own));
    // The kind comes from the design file, so a kind column has no place beside it.
    writeFile(table, "kind\nC0\n");
    const Run r = run({"--batch", table, "--out-dir", out, "--design", design});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("kind"));
}

void TstBatch::resumeSkipsFinishedRows()
{
    QTemporaryDir dir;
    const QString table = dir.filePath("rows.csv");
    writeFile(table, "LE_TXT\n一\n二\n三\n");
    const QString out = dir.filePath("out");
    QCOMPARE(run({"--batch", table, "--out-dir", out, "--labels", "--quiet"}).status, 0);
    const QByteArray second = contents(QDir(out).filePath("2.png"));
    writeFile(QDir(out).filePath("1.png"), "kept");
    QFile::remove(QDir(out).filePath("2.png"));
    QFile::remove(QDir(out).filePath("3.json")); // a row with a file missing runs again
    writeFile(QDir(out).filePath("3.png"), "stale");
    const Run r = run({"--batch", table, "--out-dir", out, "--labels", "--resume"});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.contains("3 rows: 2 written, 1 skipped, 0 failed"), r.err);
    QCOMPARE(contents(QDir(out).filePath("1.png")), QByteArray("kept"));
    QCOMPARE(contents(QDir(out).filePath("2.png")), second);
    QVERIFY(QImage(QDir(out).filePath("3.png")).width() > 0);
    QVERIFY(QFile::exists(QDir(out).filePath("3.json")));
    // No temporary file is left beside them.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

void TstBatch::killedBatchLeavesWholeFiles()
{
    QTemporaryDir dir;
    const QString table = dir.filePath("rows.csv");
    QByteArray rows = "LE_TXT\n";
    for (int i = 0; i < 400; ++i)
        rows += QByteArray("某某公司") + QByteArray::number(i) + '\n';
    writeFile(table, rows);
    const QStringList args{"--batch", table, "--zoom", "200", "--labels", "--quiet"};
    const QString out = dir.filePath("out");
    QProcess p;
    p.start(QStringLiteral(VEVE_RENDER_PATH), args + QStringList{"--out-dir", out});
    QVERIFY(p.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QDir(out).entryList({"*.png"}, QDir::Files).size() >= 8, 60000);
    p.kill();
    p.waitForFinished();
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    const QStringList written = QDir(out).entryList({"*.png"}, QDir::Files);
    QVERIFY(written.size() < 400);
    for (const QString& name : written)
        QVERIFY2(!QImage(QDir(out).filePath(name)).isNull(), qPrintable(name));
    // Resumed, the batch ends as one that ran through.
    QCOMPARE(run(args + QStringList{"--out-dir", out, "--resume"}).status, 0);
    QCOMPARE(QDir(out).entryList({"*.png"}, QDir::Files).size(), 400);
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 800);
}

void TstBatch::linksInTheFolderAreLeftAlone()
{
    QTemporaryDir dir;
    const QString table = dir.filePath("rows.csv");
    writeFile(table, "file\nlinked\nplain\n");
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    const QString outside = dir.filePath("outside.png");
    writeFile(outside, "not to be touched");
    QVERIFY(QFile::link(outside, QDir(out).filePath("linked.png")));
    const Run r = run({"--batch", table, "--out-dir", out, "--quiet"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("row 1:"), r.err);
    QCOMPARE(contents(outside), QByteArray("not to be touched"));
    QVERIFY(QImage(QDir(out).filePath("plain.png")).width() > 0);
}

void TstBatch::progress_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::newRow("lines") << false;
    QTest::newRow("quiet") << true;
}

void TstBatch::progress()
{
    QFETCH(bool, quiet);
    QTemporaryDir dir;
    const QString table = dir.filePath("rows.csv");
    QByteArray rows = "SPE_JD\n";
    for (int i = 0; i < 150; ++i)
        rows += QByteArray::number(200 + i % 100) + '\n';
    writeFile(table, rows);
    QStringList args{"--batch", table, "--out-dir", dir.filePath("out"),
                     "--zoom",  "5",   "-o",        "x.bmp"};
    if (quiet)
        args << "--quiet";
    const Run r = run(args);
    QCOMPARE(r.status, 0);
    // Not a terminal: one line per hundred rows and one at the end, then the summary; the
    // platform's own notices aside.
    QList<QByteArray> lines;
    for (const QByteArray& line : r.err.split('\n'))
        if (line.startsWith("veve-render:"))
            lines << line;
    if (quiet) {
        QCOMPARE(lines, QList<QByteArray>());
        return;
    }
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith("veve-render: 100/150 rows"), lines[0]);
    QVERIFY2(lines[1].startsWith("veve-render: 150/150 rows"), lines[1]);
    QVERIFY2(lines[2].contains("150 rows: 150 written, 0 skipped, 0 failed"), lines[2]);
}

void TstBatch::unreadableTables_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("culprit");
    QTest::newRow("quote never closed") << QByteArray("LE_TXT\n\"open\n") << QByteArray("line 2");
    QTest::newRow("column twice") << QByteArray("LE_TXT,le_txt\na,b\n") << QByteArray("twice");
    QTest::newRow("not UTF-8") << QByteArray("LE_TXT\n\xC0\xC0\n") << QByteArray("UTF-8");
}

void TstBatch::unreadableTables()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString table = dir.filePath("rows.csv");
    writeFile(table, bytes);
    const Run r = run({"--batch", table, "--out-dir", dir.filePath("out")});
    QCOMPARE(r.status, 1);
    QFETCH(QByteArray, culprit);
    QVERIFY2(r.err.contains(culprit), r.err);
    QVERIFY(filesOf(dir.filePath("out")).isEmpty());
}

void TstBatch::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("culprit");
    QTest::newRow("batch without folder")
        << QStringList{"--batch", "t.csv"} << QByteArray("--out-dir");
    QTest::newRow("jobs without batch") << QStringList{"--jobs", "2"} << QByteArray("--batch");
    QTest::newRow("no jobs") << QStringList{"--batch", "t.csv", "--out-dir", "o", "--jobs", "0"}
                             << QByteArray("--jobs");
    QTest::newRow("batch and canvas")
        << QStringList{"--batch", "t.csv", "--out-dir", "o", "--canvas", "c.png"}
        << QByteArray("--canvas");
    QTest::newRow("batch trace a path")
        << QStringList{"--batch", "t.csv", "--out-dir", "o", "--trace", "../t.json"}
        << QByteArray("--trace");
    QTest::newRow("one strip") << QStringList{"-o", "s.png", "--strips", "1"}
                               << QByteArray("--strips");
    QTest::newRow("21 strips") << QStringList{"-o", "s.png", "--strips", "21"}
                               << QByteArray("--strips");
    QTest::newRow("labels of a vector")
        << QStringList{"-o", "s.svg", "--labels"} << QByteArray("--labels");
    QTest::newRow("impression at a resolution")
        << QStringList{"-o", "s.png", "--export-dpi", "300", "--impression", "1"}
        << QByteArray("--export-dpi");
    QTest::newRow("labels without picture") << QStringList{"--labels"} << QByteArray("-o");
    QTest::newRow("seed not a number")
        << QStringList{"-o", "s.png", "--impression", "-3"} << QByteArray("-3");
}

void TstBatch::usageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const Run r = run(args);
    QCOMPARE(r.status, 2);
    QFETCH(QByteArray, culprit);
    QVERIFY2(r.err.contains(culprit), r.err);
    QVERIFY(filesOf(dir.path()).isEmpty());
}

void TstBatch::impressionsAreSeeded()
{
    QTemporaryDir dir;
    const auto impression = [&](const QString& seed, const QString& name) {
        const QString path = dir.filePath(name);
        if (run({"--set", "SPE_TXT_2=合同专用章", "--impression", seed, "-o", path}).status != 0)
            return QByteArray();
        return contents(path);
    };
    const QByteArray first = impression("1", "a.png");
    QVERIFY(!first.isEmpty());
    QCOMPARE(impression("1", "b.png"), first);
    QVERIFY(impression("2", "c.png") != first);
    QVERIFY(impression("18446744073709551615", "d.png") != first);
    const QString plain = dir.filePath("plain.png");
    QCOMPARE(run({"--set", "SPE_TXT_2=合同专用章", "-o", plain}).status, 0);
    QVERIFY(contents(plain) != first);
}

void TstBatch::stripsJoinToTheWhole_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("type");
    QTest::newRow("two halves") << QStringList{} << 2 << "png";
    QTest::newRow("three, remainder") << QStringList{} << 3 << "bmp";
    QTest::newRow("twenty at 300 %") << QStringList{"--zoom", "300"} << 20 << "png";
    QTest::newRow("an impression in seven")
        << QStringList{"--impression", "9", "--kind", "C4"} << 7 << "png";
}

void TstBatch::stripsJoinToTheWhole()
{
    QFETCH(QStringList, options);
    QFETCH(int, n);
    QFETCH(QString, type);
    QTemporaryDir dir;
    const QString whole = dir.filePath("whole." + type);
    QCOMPARE(run(options + QStringList{"-o", whole}).status, 0);
    QCOMPARE(run(options +
                 QStringList{"-o", dir.filePath("seal." + type), "--strips", QString::number(n)})
                 .status,
             0);
    const QImage expected = QImage(whole).convertToFormat(QImage::Format_ARGB32);
    QImage joined(expected.size(), QImage::Format_ARGB32);
    joined.fill(Qt::transparent);
    int x = 0;
    for (int i = 1; i <= n; ++i) {
        const QImage strip(dir.filePath(QStringLiteral("seal-%1.%2").arg(i).arg(type)));
        QCOMPARE(strip.height(), expected.height());
        QCOMPARE(strip.width(), i < n ? expected.width() / n : expected.width() - x);
        QCOMPARE(strip.dotsPerMeterX(), expected.dotsPerMeterX());
        QPainter p(&joined);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(x, 0, strip);
        x += strip.width();
    }
    QCOMPARE(x, expected.width());
    QCOMPARE(joined, expected);
    QVERIFY(!QFile::exists(dir.filePath("seal." + type)));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("seal-%1.%2").arg(n + 1).arg(type))));
}

// Each row a table, or a command line, a stranger could hand the pipeline, and what must
// come of it: the exit status, a piece of the message, the files in the out folder.
void TstBatch::hostileRows_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("files");
    const QStringList none;
    QTest::newRow("names starting with a colon stay in the folder")
        << QByteArray("file\n:evil\n:\n:/x\n") << none << 1
        << QByteArray("row 3: the file name \":/x\" would leave the output folder")
        << QStringList{":.png", ":evil.png"};
    QTest::newRow("a colon and labels")
        << QByteArray("file\n:evil\n") << QStringList{"--labels"} << 0 << QByteArray()
        << QStringList{":evil.json", ":evil.png"};
    QTest::newRow("control characters are escaped in messages")
        << QByteArray("file,colour\nx,\x1b]0;owned\x07\x1b[2K\n") << none << 1
        << QByteArray("got \"\\x1b]0;owned\\x07\\x1b[2K\"") << none;
    QTest::newRow("a key with a control character") << QByteArray("\"NO\rKEY\"\n1\n") << none << 1
                                                    << QByteArray("unknown key: NO\\rKEY") << none;
    QTest::newRow("DRAWSTYLE out of range in a column")
        << QByteArray("DRAWSTYLE,file\n999,a\n11,b\n-1,c\n5,d\n") << none << 1
        << QByteArray("row 1: DRAWSTYLE takes a whole number from 0 to 5, got \"999\"")
        << QStringList{"d.png"};
    QTest::newRow("a text cut to 1000 characters")
        << QByteArray("LE_TXT\n") + QString(5000, u'印').toUtf8() + "\n"
        << none << 0
        << QByteArray("row 1: warning: \"LE_TXT\" has 5000 characters; the first 1000 are read")
        << QStringList{"1.png"};
    QTest::newRow("a number too long to be one")
        << QByteArray("PLAN_H\n") + QByteArray(5000, '1') + "\n"
        << none << 1 << QByteArray("the PLAN_H cell has 5000 characters") << none;
    QTest::newRow("a row of commas")
        << QByteArray("LE_TXT\n") + QByteArray(100000, ',') + "\n"
        << none << 1 << QByteArray("row 1: 100001 fields, the header has 1") << none;
    QTest::newRow("too many columns")
        << QByteArray(5000, ',') + "\n1\n"
        << none << 1 << QByteArray("the header has 5001 columns") << none;
    QTest::newRow("more workers than cores")
        << QByteArray("LE_TXT\na\n") << QStringList{"--jobs", "256"} << 0
        << QByteArray("--jobs 256: this machine can use") << QStringList{"1.png"};
}

void TstBatch::hostileRows()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    writeFile(dir.filePath("rows.csv"), table);
    const QString out = dir.filePath("out");
    // From the table's own folder, where a resource-like name would have landed.
    const Run r = run(QStringList{"--batch", "rows.csv", "--out-dir", "out", "--zoom", "20"} + args,
                      dir.path());
    QTEST(r.status, "status");
    QFETCH(QByteArray, message);
    QVERIFY2(r.err.contains(message), r.err);
    QVERIFY2(!r.err.contains('\x1b') && !r.err.contains('\x07'), r.err);
    QTEST(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name), "files");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rows.csv"});
}

void TstBatch::tableFromStandardInput()
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral(VEVE_RENDER_PATH),
            {"--batch", "-", "--out-dir", dir.filePath("out"), "--zoom", "20", "--quiet"});
    QVERIFY(p.waitForStarted());
    p.write("file\nfrom-a-pipe\n");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFile::exists(dir.filePath("out/from-a-pipe.png")));
    // A pipe named as a file is no file: only "-" reads one.
    const Run r = run({"--batch", "/dev/stdin", "--out-dir", dir.filePath("out2")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("is not a regular file; give - to read standard input"), r.err);
}

// A table just under the size limit with one row of 40 million commas: planned within a
// memory limit of a few times its size, and refused with a message instead of an abort.
// AddressSanitizer cannot start under an address-space limit, so it is not set there.
void TstBatch::hugeTableStaysInItsMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("an address-space limit keeps AddressSanitizer from starting");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("an address-space limit keeps AddressSanitizer from starting");
#endif
#endif
    QTemporaryDir dir;
    {
        QFile f(dir.filePath("rows.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("LE_TXT\n");
        const QByteArray commas(1 << 20, ',');
        for (int i = 0; i < 40; ++i)
            QCOMPARE(f.write(commas), commas.size());
        f.write("\n");
    }
    QProcess p;
    p.setChildProcessModifier([] {
        // The program and its libraries take a few hundred megabytes of addresses; the
        // table 40 MB. The parser used to take 27 times the table's size.
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = rlim_t(1200) << 20;
        ::setrlimit(RLIMIT_AS, &limit);
    });
    p.start(QStringLiteral(VEVE_RENDER_PATH),
            {"--batch", dir.filePath("rows.csv"), "--out-dir", dir.filePath("out"), "--jobs", "1"});
    QVERIFY(p.waitForFinished(300000));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains("row 1: 41943041 fields, the header has 1"), err);
}

QTEST_MAIN(TstBatch)
#include "tst_batch.moc"
