// The pipeline's parts in process: the table reader, strips, impressions and the labels of
// pictures for recognition data, checked against the ink of the pictures themselves.

#include "formats/exporter.h"
#include "formats/picturestrips.h"
#include "pipeline/csvtable.h"
#include "pipeline/renderoptions.h"
#include "pipeline/sealbuild.h"
#include "pipeline/sealwriter.h"
#include "pipeline/tablereader.h"
#include "pipeline/workercount.h"
#include "render/systemfaces.h"
#include "session/impression.h"
#include "session/sealsession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPolygonF>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace veve;

namespace {

// Built on the first call only and kept for the whole run, so every seal written by the tests
// draws on the same catalogue of system faces.
const FaceCatalogue& faces()
{
    static const FaceCatalogue f = systemFaceCatalogue();
    return f;
}

// One written seal: the picture converted to ARGB32, so that alpha can be read per pixel, and the
// labels file parsed as one JSON object.
struct Written {
    QImage picture;
    QJsonObject labels;
};

// Runs the options as veve-render would, writing into a temporary folder.
Written writeSeal(QStringList args, const QTemporaryDir& dir)
{
    const QString picture = dir.filePath(QStringLiteral("seal.png"));
    // The picture always goes to seal.png inside the folder, and the labels are then read from
    // seal.json beside it. A second call with the same folder overwrites both, which the label
    // tests rely on after they have loaded the first seal.
    args << "-o" << picture << "--labels";
    // qFatal below stops the whole test run rather than failing one row, since no later check
    // could mean anything without a seal.
    const auto parsed = parseRenderOptions(args);
    if (!parsed)
        qFatal("bad options: %s", qPrintable(parsed.error().message));
    const RenderOptions& o = (*parsed);
    SealSession session(faces()); // its own generator, as a fresh veve-render's
    QStringList warnings;
    const BuildInputs inputs;
    // The writer runs only when the build succeeds, through the short-circuit; a failure of either
    // ends the run.
    if (!buildSeal(session, nullptr, o, inputs, warnings) || !SealWriter().writePicture(session, o))
        qFatal("the seal was not written");
    QFile labels(dir.filePath(QStringLiteral("seal.json")));
    if (!labels.open(QIODevice::ReadOnly))
        qFatal("no labels");
    // The picture is read back from disk rather than taken from the session, so the checks see
    // exactly the file that was written.
    return {QImage(picture).convertToFormat(QImage::Format_ARGB32),
            QJsonDocument::fromJson(labels.readAll()).object()};
}

// Dark but nearly transparent pixels are not ink: (0, 0, 0, 100) fails the alpha test, and so does
// any pixel at alpha 128 or less.
bool isInk(QRgb p)
{
    return qAlpha(p) > 128 && qGray(p) < 200;
}

// A box is a JSON array of [x, y] corners. A value that is not an array gives an empty polygon,
// which contains no point, so no pixel touches it.
QPolygonF polygonOf(const QJsonValue& box)
{
    QPolygonF polygon;
    for (const QJsonValue& corner : box.toArray())
        polygon << QPointF(corner[0].toDouble(), corner[1].toDouble());
    return polygon;
}

// A pixel counts as in the box when any part of it is: the box is measured on the work
// canvas, ten times finer than a picture at 100 %.
bool touches(const QPolygonF& box, int x, int y)
{
    // For example, a box edge running through pixel (10, 4) at x = 10.8, with the box to its
    // right, misses the centre (10.5, 4.5) but contains the corners (11, 4) and (11, 5), so the
    // pixel counts.
    for (const QPointF& p : {QPointF(x + 0.5, y + 0.5), QPointF(x, y), QPointF(x + 1, y),
                             QPointF(x, y + 1), QPointF(x + 1, y + 1)}) {
        if (box.containsPoint(p, Qt::OddEvenFill))
            return true;
    }
    return false;
}

// Walks every pixel of the picture for each box, so its cost grows with the picture's area times
// the number of characters checked.
int inkInside(const QImage& picture, const QPolygonF& box)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += isInk(picture.pixel(x, y)) && touches(box, x, y);
    return n;
}

QString blanked(const QString& text, qsizetype at)
{
    QString out = text;
    // Only one UTF-16 unit is replaced, so index i matches the i-th entry of the labels' chars
    // only while each character is one unit, as for the Chinese text used here.
    out[at] = QChar(0x3000); // an ideographic space keeps the layout and draws nothing
    return out;
}

} // namespace

// Tests of the pipeline parts that need no window: CSV parsing and cutting, worker counts, reading
// and writing files, strips, impressions, and the seal labels checked against the written picture.
class TstPipeline : public QObject {
    Q_OBJECT
private slots:
    void csvAsPeopleWriteIt_data();
    void csvAsPeopleWriteIt();
    void malformedCsv_data();
    void malformedCsv();
    void cellsAreCutWhenRead_data();
    void cellsAreCutWhenRead();
    void workersFitTheMachine_data();
    void workersFitTheMachine();
    void tableSources_data();
    void tableSources();
    void writerNeverFollowsALink_data();
    void writerNeverFollowsALink();
    void renameReplacesALinkItself();
    void stripsCoverThePicture_data();
    void stripsCoverThePicture();
    void stripNames();
    void impressionsAreSeeded();
    void impressionsStayInTheirRanges();
    void labelsLandOnInk_data();
    void labelsLandOnInk();
    void labelsDescribeThePicture();
};

// The lines column holds, for each row, the line of the source on which that row begins, counted
// from 1 and including blank lines.
void TstPipeline::csvAsPeopleWriteIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("lines");

    using Rows = QList<QStringList>;
    QTest::newRow("plain") << QByteArray("a,b\n1,2\n3,4\n") << QStringList{"a", "b"}
                           << Rows{{"1", "2"}, {"3", "4"}} << QList<int>{2, 3};
    // The byte-order mark is dropped before the header is read, so the first name is LE_TXT with
    // nothing before it.
    QTest::newRow("BOM and CRLF") << QByteArray("\xEF\xBB\xBFLE_TXT,b\r\n1,2\r\n")
                                  << QStringList{"LE_TXT", "b"} << Rows{{"1", "2"}}
                                  << QList<int>{2};
    QTest::newRow("quoted comma, quote, line break")
        << QByteArray("t,u\n\"a,b\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",x\n")
        << QStringList{"t", "u"} << Rows{{"a,b", "say \"hi\""}, {"two\r\nlines", "x"}}
        << QList<int>{2, 3};
    // A trailing line without a line break is still a row, and a line of two commas gives three
    // empty fields.
    QTest::newRow("no final line break, empty fields")
        << QByteArray("a,b,c\n,,\n1,,3") << QStringList{"a", "b", "c"}
        << Rows{{"", "", ""}, {"1", "", "3"}} << QList<int>{2, 3};
    QTest::newRow("blank lines left out")
        << QByteArray("\r\na\r\n\r\n1\n\n") << QStringList{"a"} << Rows{{"1"}} << QList<int>{4};
    QTest::newRow("Chinese text") << QByteArray("文字\n合同专用章\n") << QStringList{"文字"}
                                  << Rows{{"合同专用章"}} << QList<int>{2};
    // A quote that does not open the field is kept as plain text, unlike a quote after a closing
    // quote, which fails in malformedCsv.
    QTest::newRow("stray quote inside a field kept")
        << QByteArray("a\n5\"x\n") << QStringList{"a"} << Rows{{"5\"x"}} << QList<int>{2};
}

void TstPipeline::csvAsPeopleWriteIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, lines);
    const auto parsed = CsvTable::parse(bytes);
    if (!parsed)
        QFAIL(qPrintable(parsed.error().message));
    const CsvTable& table = (*parsed);
    // QTEST fetches the expected header from the current row by column name, so it needs no QFETCH
    // of its own.
    QTEST(table.header(), "header");
    QCOMPARE(table.rowCount(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The whole fields, uncut, are compared. fieldCount is checked separately so that a row of
        // empty fields still shows its width.
        QCOMPARE(table.wholeFields(i), rows[i]);
        QCOMPARE(table.fieldCount(i), rows[i].size());
        QCOMPARE(table.line(i), lines[i]);
    }
}

// The length column is the cell's full length in UTF-16 units as read; the text column is what is
// kept after cutting to MaxStoredTextLength.
void TstPipeline::cellsAreCutWhenRead_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("text");
    const QString han(1000, u'印');
    QTest::newRow("short") << QByteArray("abc") << qsizetype(3) << "abc";
    QTest::newRow("1001 Chinese") << QString(1001, u'印').toUtf8() << qsizetype(1001) << han;
    // 3000 inner quotes undouble to 1500, so 1500 is reported while only the first 1000 characters
    // are kept.
    QTest::newRow("quoted, doubled quotes") << QByteArray("\"") + QByteArray(3000, '"') + "\""
                                            << qsizetype(1500) << QString(1000, u'"');
    // A pair of surrogates is two units; the cut never leaves half of one.
    QString emoji = QStringLiteral("a");
    for (int i = 0; i < 600; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    // "a" and 600 emoji make 1 + 1200 = 1201 units. A cut at 1000 would fall inside a pair, so the
    // text stops at 999 units: "a" and 499 emoji.
    QTest::newRow("surrogate pairs") << emoji.toUtf8() << qsizetype(1201) << emoji.left(999);
}

void TstPipeline::cellsAreCutWhenRead()
{
    QFETCH(QByteArray, cell);
    QFETCH(qsizetype, length);
    QFETCH(QString, text);
    // A one-column header is put in front so that the cell under test is the first field of row 0.
    const auto parsed = CsvTable::parse("a\n" + cell + "\n");
    QVERIFY(parsed.has_value());
    const auto fields = (*parsed).fields(0, 1, MaxStoredTextLength);
    QCOMPARE(fields.size(), size_t(1));
    QCOMPARE(fields[0].length, length);
    QCOMPARE(fields[0].text, text);
}

// An empty notice means none is expected. Any other notice must appear as a substring of the one
// produced.
void TstPipeline::workersFitTheMachine_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cores");
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<int>("workers");
    QTest::addColumn<QString>("notice");
    constexpr qint64 GiB = qint64(1) << 30;
    QTest::newRow("default: one per core") << 0 << 100 << 4 << 8 * GiB << 4 << "";
    // Asking for 256 workers on two cores gives 2, and the notice names the request and the
    // reason.
    QTest::newRow("the most asked, two cores")
        << 256 << 1000 << 2 << 8 * GiB << 2 << "--jobs 256: this machine can use 2 (2 cores";
    // 100 MiB free at 30 MiB a worker allows 100 / 30 = 3 workers, below both the 16 asked for and
    // the 64 cores.
    QTest::newRow("memory for three") << 16 << 1000 << 64 << 100 * (qint64(1) << 20) << 3
                                      << "100 MiB free at 30 MiB a worker); 3 run";
    // No free memory at all still leaves one worker, so a run is never given zero.
    QTest::newRow("no memory still one") << 0 << 10 << 8 << qint64(0) << 1 << "";
    // A memory of -1 takes no part in the count: the 3 asked for are kept.
    QTest::newRow("memory unknown") << 3 << 10 << 8 << qint64(-1) << 3 << "";
    // Workers never outnumber rows: 8 asked on 8 cores, but only 2 rows, gives 2.
    QTest::newRow("fewer rows than workers") << 8 << 2 << 8 << 8 * GiB << 2 << "";
}

void TstPipeline::workersFitTheMachine()
{
    QFETCH(int, asked);
    QFETCH(int, rows);
    QFETCH(int, cores);
    QFETCH(qint64, memory);
    QFETCH(QString, notice);
    const WorkerCount count = workerCount(asked, rows, cores, memory);
    QTEST(count.workers, "workers");
    QVERIFY2(notice.isEmpty() ? count.notice.isEmpty() : count.notice.contains(notice),
             qPrintable(count.notice));
}

void TstPipeline::tableSources_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("a device") << "/dev/zero"
                              << "is not a regular file";
    QTest::newRow("a folder") << "/"
                              << "is not a regular file";
    QTest::newRow("a FIFO without a writer") << "fifo"
                                             << "is not a regular file";
    QTest::newRow("past the bound") << "big.csv"
                                    << "is larger than";
    QTest::newRow("missing") << "nothing.csv"
                             << "cannot read";
}

// Absolute paths are used as they are. Any other path is made inside a fresh temporary folder and
// given its content there.
void TstPipeline::tableSources()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QTemporaryDir dir;
    if (!path.startsWith(u'/')) {
        path = dir.filePath(path);
        if (path.endsWith(QLatin1String("fifo")))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (path.endsWith(QLatin1String("big.csv"))) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte past the 2 MiB bound, the smallest file that must be refused.
            f.write(QByteArray((qint64(2) << 20) + 1, 'a'));
        }
    }
    // A bound of 2 MiB stands for the real one; what is read is bounded, not what is reported.
    const auto read = readTableFile(path, qint64(2) << 20);
    QVERIFY(!read.has_value());
    QVERIFY2(messageOf(read).contains(message), qPrintable(messageOf(read)));
}

void TstPipeline::writerNeverFollowsALink_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("a link to a file") << "outside.png";
    QTest::newRow("a dangling link") << "missing.png";
    QTest::newRow("a link to a folder") << "folder";
}

// The link sits at the very name the writer is told to write. The writer must refuse it, and must
// leave the link, its target and the output folder as they were.
void TstPipeline::writerNeverFollowsALink()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("out") && QDir(dir.path()).mkpath("folder"));
    QFile outside(dir.filePath("outside.png"));
    QVERIFY(outside.open(QIODevice::WriteOnly) && outside.write("untouched") == 9);
    outside.close();
    // Planted after any plan, at the very name the writer is given.
    const QString name = dir.filePath("out/r1.png");
    // Each row's target lies in the same temporary folder: an existing file, a name that does not
    // exist, or a folder.
    QVERIFY(QFile::link(dir.filePath(target), name));
    const Expected<void> written = writeWholeFile("picture", name);
    QVERIFY(!written);
    QVERIFY2(written.error().message.contains("link"), qPrintable(written.error().message));
    // The refusal leaves the link in place and still pointing where it did.
    QVERIFY(QFileInfo(name).isSymLink());
    QCOMPARE(QFileInfo(name).symLinkTarget(), dir.filePath(target));
    QFile check(dir.filePath("outside.png"));
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("untouched"));
    // A dangling link's target must not come into being through the refused write.
    QVERIFY(!QFile::exists(dir.filePath("missing.png")));
    QCOMPARE(QDir(dir.filePath("folder")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
    // Nothing is left beside it, and a plain name beside the link is written.
    QCOMPARE(QDir(dir.filePath("out"))
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList{"r1.png"});
    // A name beginning with a colon, beside the link, is still written as an ordinary file.
    QVERIFY(writeWholeFile("picture", dir.filePath("out/:r2.png")));
    QVERIFY(QFile::exists(dir.filePath("out/:r2.png")));
}

void TstPipeline::renameReplacesALinkItself()
{
    // What the writer leans on when a link is planted between its check and its rename: the
    // rename replaces the link, and what the link pointed at stays as it was.
    QTemporaryDir dir;
    QFile outside(dir.filePath("outside"));
    QVERIFY(outside.open(QIODevice::WriteOnly) && outside.write("untouched") == 9);
    outside.close();
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("name")));
    QFile fresh(dir.filePath("fresh"));
    QVERIFY(fresh.open(QIODevice::WriteOnly) && fresh.write("new") == 3);
    fresh.close();
    // POSIX rename replaces the directory entry at the new name. When that entry is a symbolic
    // link, the link itself is replaced, and its target is not written through.
    QCOMPARE(::rename(QFile::encodeName(dir.filePath("fresh")).constData(),
                      QFile::encodeName(dir.filePath("name")).constData()),
             0);
    QVERIFY(!QFileInfo(dir.filePath("name")).isSymLink());
    QFile name(dir.filePath("name"));
    QVERIFY(name.open(QIODevice::ReadOnly));
    QCOMPARE(name.readAll(), QByteArray("new"));
    // The same QFile is reopened after close to read the link's old target.
    QVERIFY(outside.open(QIODevice::ReadOnly));
    QCOMPARE(outside.readAll(), QByteArray("untouched"));
}

void TstPipeline::malformedCsv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("quote never closed") << QByteArray("a\n1\n\"open\n2\n") << "line 3";
    QTest::newRow("text after a closing quote") << QByteArray("a\n\"x\"y\n") << "line 2";
    QTest::newRow("not UTF-8") << QByteArray("a\n\xFF\xFE\n") << "UTF-8";
    // Only blank lines means there is no header, which is an error rather than an empty table.
    QTest::newRow("nothing at all") << QByteArray("\r\n\r\n") << "no header";
    // 1000 commas make 1001 columns, one past the limit of 1000.
    QTest::newRow("1001 columns") << QByteArray(1000, ',') + "\n1\n"
                                  << "at most 1000";
}

void TstPipeline::malformedCsv()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const auto parsed = CsvTable::parse(bytes);
    QVERIFY(!parsed.has_value());
    QVERIFY2(messageOf(parsed).contains(message), qPrintable(messageOf(parsed)));
}

void TstPipeline::stripsCoverThePicture_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("last");

    QTest::newRow("even") << 100 << 4 << 25;
    // Every strip but the last is width / n wide, and the last takes the rest: 157 / 3 = 52, so
    // 157 - 2 * 52 = 53.
    QTest::newRow("remainder to the last") << 157 << 3 << 53;
    // 1561 / 20 = 78, so the last strip is 1561 - 19 * 78 = 79.
    QTest::newRow("twenty") << 1561 << 20 << 79;
    QTest::newRow("one pixel each") << 2 << 2 << 1;
}

void TstPipeline::stripsCoverThePicture()
{
    QFETCH(int, width);
    QFETCH(int, n);
    const std::vector<QRect> strips = stripRects(QSize(width, 40), n);
    QCOMPARE(strips.size(), size_t(n));
    int x = 0;
    for (const QRect& s : strips) {
        QCOMPARE(s.left(), x);
        QCOMPARE(s.top(), 0);
        QCOMPARE(s.height(), 40);
        // The last strip is skipped here because it may be wider, and its width is checked through
        // the last column.
        if (&s != &strips.back())
            QCOMPARE(s.width(), width / n);
        x += s.width();
    }
    QCOMPARE(x, width);
    QTEST(strips.back().width(), "last");
    // A picture narrower than the strip count, with fewer pixels than strips, gives no strips at
    // all.
    QVERIFY(stripRects(QSize(n - 1, 40), n).empty());
}

void TstPipeline::stripNames()
{
    QCOMPARE(stripPath("out/seal.png", 1), QString("out/seal-1.png"));
    // The number goes before the last dot only, so earlier dots stay in the base name.
    QCOMPARE(stripPath("out/a.b.jpeg", 12), QString("out/a.b-12.jpeg"));
}

void TstPipeline::impressionsAreSeeded()
{
    // The same seed gives an equal impression, and a neighbouring seed gives a different one.
    QCOMPARE(Impression::fromSeed(42), Impression::fromSeed(42));
    QVERIFY(!(Impression::fromSeed(42) == Impression::fromSeed(43)));
    // Pinned, so that a generator or mapping that differs between machines shows here.
    const Impression i = Impression::fromSeed(1);
    QCOMPARE(i.rotation, -3);
    QCOMPARE(i.frosting, 1);
    QCOMPARE(i.block, 1);
    QCOMPARE(i.lightness, 6);
    // QCOMPARE compares doubles with qFuzzyCompare, so these values must match to about twelve
    // significant digits rather than to the last bit.
    QCOMPARE(i.blur, 0.28071849102633556);
    QCOMPARE(i.offsetX, 0.0082271609582235377);
    QCOMPARE(i.offsetY, -0.00058495735019535242);
    QCOMPARE(i.frostingRandom, 319653113u);
    QCOMPARE(i.effectsRandom, 2447474867u);
}

// The first 2000 seeds are checked against each bound. The blur's upper bound is exclusive, unlike
// the others.
void TstPipeline::impressionsStayInTheirRanges()
{
    QSet<int> turns;
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        const Impression i = Impression::fromSeed(seed);
        QVERIFY(std::abs(i.rotation) <= Impression::MaxTurn);
        QVERIFY(i.frosting >= Impression::MinFrosting && i.frosting <= Impression::MaxFrosting);
        QVERIFY(i.block >= 1 && i.block <= Impression::MaxBlock);
        QVERIFY(i.lightness >= 0 && i.lightness <= Impression::MaxLightness);
        QVERIFY(i.blur >= 0 && i.blur < Impression::MaxBlur);
        QVERIFY(std::abs(i.offsetX) <= Impression::MaxOffset);
        QVERIFY(std::abs(i.offsetY) <= Impression::MaxOffset);
        turns.insert(i.rotation);
    }
    // Every turn of the range comes up: the mapping reaches both ends.
    QCOMPARE(turns.size(), 2 * Impression::MaxTurn + 1);
}

// Every row must carry an LE_TXT= argument, since labelsLandOnInk finds it by index in order to
// blank one character at a time.
void TstPipeline::labelsLandOnInk_data()
{
    QTest::addColumn<QStringList>("args");

    const QStringList ring{"--set", "LE_TXT=上海市某某有限公司", "--set", "SPE_TXT_2=合同专用章"};
    QTest::newRow("round, 100 %") << ring;
    QTest::newRow("round, 300 %") << ring + QStringList{"--zoom", "300"};
    QTest::newRow("turned 17 degrees") << ring + QStringList{"--effect", "rotate=17"};
    QTest::newRow("quarter turn, mirrored")
        << ring + QStringList{"--effect", "rotate=90", "--effect", "hflip=1"};
    QTest::newRow("upside down") << ring + QStringList{"--effect", "vflip=1"};
    QTest::newRow("impression") << ring + QStringList{"--impression", "7", "--zoom", "200"};
    // The kinds C1 and N1 replace the default round seal, so the labels are checked on an oval and
    // a square seal too.
    QTest::newRow("oval, turned") << QStringList{
        "--kind", "C1", "--set", "LE_TXT=某某股份有限公司", "--effect", "rotate=-30"};
    QTest::newRow("square") << QStringList{"--kind",          "N1",     "--set",
                                           "LE_TXT=王大明印", "--zoom", "200"};
}

// For each character of the LE_TXT text, its box must touch ink, and at least nine tenths of the
// ink that disappears when that character alone is blanked must touch the box. The seal is written
// again once per character, so the rows cost one render per character.
void TstPipeline::labelsLandOnInk()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const Written seal = writeSeal(args, dir);
    // The labels' width must match the picture's, so the box coordinates and the pixels share one
    // scale.
    QCOMPARE(seal.labels["width"].toInt(), seal.picture.width());
    const QJsonObject ring = seal.labels["texts"][0].toObject();
    // The first text entry is expected to be text 1, the LE_TXT ring, and its chars hold one box
    // per UTF-16 unit of its string.
    QCOMPARE(ring["text"].toInt(), 1);
    const QString text = ring["string"].toString();
    const QJsonArray chars = ring["chars"].toArray();
    QCOMPARE(chars.size(), text.size());
    const qsizetype at = args.indexOf(QRegularExpression("^LE_TXT=.*"));
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QPolygonF box = polygonOf(chars[i]["box"]);
        QVERIFY2(inkInside(seal.picture, box) > 0, qPrintable(text.mid(i, 1)));
        // The character's own ink: what goes when it alone is left out.
        QStringList without = args;
        without[at] = QStringLiteral("LE_TXT=") + blanked(text, i);
        const Written gone = writeSeal(without, dir);
        int own = 0;
        int inside = 0;
        for (int y = 0; y < seal.picture.height(); ++y) {
            for (int x = 0; x < seal.picture.width(); ++x) {
                // A pixel is the character's own ink when it is ink in the full seal and not ink
                // in the seal with that character blanked.
                if (!isInk(seal.picture.pixel(x, y)) || isInk(gone.picture.pixel(x, y)))
                    continue;
                ++own;
                inside += touches(box, x, y);
            }
        }
        QVERIFY2(own > 0, qPrintable(text.mid(i, 1)));
        // Integer division rounds the threshold down: with 25 own pixels, 25 * 9 / 10 = 22 must
        // touch the box.
        QVERIFY2(
            inside >= own * 9 / 10,
            qPrintable(
                QStringLiteral("%1: %2 of %3 inside").arg(text.mid(i, 1)).arg(inside).arg(own)));
    }
}

// Checks the labels' top-level fields against the written picture. It then checks that the star's
// box fits its ink to within 1.5 pixels on each side, with no more than one fully empty margin row
// or column.
void TstPipeline::labelsDescribeThePicture()
{
    QTemporaryDir dir;
    const Written seal =
        writeSeal({"--set", "SPE_TXT_2=财务专用章", "--colour", "#1020C0", "--zoom", "150"}, dir);
    const QJsonObject& l = seal.labels;
    // Kind 0 is the default when no --kind is given, and no figure is expected for it.
    QCOMPARE(l["kind"].toInt(), 0);
    QCOMPARE(l["width"].toInt(), seal.picture.width());
    QCOMPARE(l["height"].toInt(), seal.picture.height());
    QCOMPARE(l["colour"].toString(), QString("#1020C0"));
    QVERIFY(l["figure"].isNull());
    QStringList strings;
    for (const QJsonValue& t : l["texts"].toArray())
        strings << t["string"].toString();
    QVERIFY(strings.contains("财务专用章"));
    // The star's box: its ink reaches each of the box's sides, in the middle of the seal.
    const QRectF star = polygonOf(l["star"]["box"]).boundingRect();
    // The star sits on the picture's vertical centre line, to within one pixel.
    QVERIFY(std::abs(star.center().x() - seal.picture.width() / 2.0) < 1);
    QRectF ink;
    // Only ink whose pixel centre lies in the star's box is gathered, so ring text outside the box
    // does not widen the ink rectangle.
    for (int y = 0; y < seal.picture.height(); ++y)
        for (int x = 0; x < seal.picture.width(); ++x)
            if (isInk(seal.picture.pixel(x, y)) && star.contains(QPointF(x + 0.5, y + 0.5)))
                ink |= QRectF(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(std::abs(ink.left() - star.left()) <= 1.5 &&
                 std::abs(ink.right() - star.right()) <= 1.5 &&
                 std::abs(ink.top() - star.top()) <= 1.5 &&
                 std::abs(ink.bottom() - star.bottom()) <= 1.5,
             qPrintable(QStringLiteral("ink %1,%2 %3x%4 in box %5,%6 %7x%8")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(star.x())
                            .arg(star.y())
                            .arg(star.width())
                            .arg(star.height())));
}

QTEST_MAIN(TstPipeline)
#include "tst_pipeline.moc"
