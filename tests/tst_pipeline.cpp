// The pipeline's parts in process: the table reader, strips, impressions and the labels of
// pictures for recognition data, checked against the ink of the pictures themselves.

#include "formats/picturestrips.h"
#include "pipeline/csvtable.h"
#include "pipeline/renderoptions.h"
#include "pipeline/sealbuild.h"
#include "pipeline/sealwriter.h"
#include "render/random.h"
#include "render/systemfaces.h"
#include "session/impression.h"
#include "session/sealsession.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPolygonF>
#include <QTemporaryDir>
#include <QTest>

using namespace veve;

namespace {

const FaceCatalogue& faces()
{
    static const FaceCatalogue f = systemFaceCatalogue();
    return f;
}

struct Written {
    QImage picture;
    QJsonObject labels;
};

// Runs the options as veve-render would, writing into a temporary folder.
Written writeSeal(QStringList args, const QTemporaryDir& dir)
{
    const QString picture = dir.filePath(QStringLiteral("seal.png"));
    args << "-o" << picture << "--labels";
    const auto parsed = parseRenderOptions(args);
    if (const auto* e = std::get_if<UsageError>(&parsed))
        qFatal("bad options: %s", qPrintable(e->message));
    const RenderOptions& o = std::get<RenderOptions>(parsed);
    processRandom().setState(0);
    SealSession session(faces());
    QStringList warnings;
    const BuildInputs inputs;
    if (buildSeal(session, nullptr, o, inputs, warnings) || SealWriter().writePicture(session, o))
        qFatal("the seal was not written");
    QFile labels(dir.filePath(QStringLiteral("seal.json")));
    if (!labels.open(QIODevice::ReadOnly))
        qFatal("no labels");
    return {QImage(picture).convertToFormat(QImage::Format_ARGB32),
            QJsonDocument::fromJson(labels.readAll()).object()};
}

bool isInk(QRgb p)
{
    return qAlpha(p) > 128 && qGray(p) < 200;
}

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
    for (const QPointF& p : {QPointF(x + 0.5, y + 0.5), QPointF(x, y), QPointF(x + 1, y),
                             QPointF(x, y + 1), QPointF(x + 1, y + 1)}) {
        if (box.containsPoint(p, Qt::OddEvenFill))
            return true;
    }
    return false;
}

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
    out[at] = QChar(0x3000); // an ideographic space keeps the layout and draws nothing
    return out;
}

} // namespace

class TstPipeline : public QObject {
    Q_OBJECT
private slots:
    void csvAsPeopleWriteIt_data();
    void csvAsPeopleWriteIt();
    void malformedCsv_data();
    void malformedCsv();
    void stripsCoverThePicture_data();
    void stripsCoverThePicture();
    void stripNames();
    void impressionsAreSeeded();
    void impressionsStayInTheirRanges();
    void labelsLandOnInk_data();
    void labelsLandOnInk();
    void labelsDescribeThePicture();
};

void TstPipeline::csvAsPeopleWriteIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("lines");

    using Rows = QList<QStringList>;
    QTest::newRow("plain") << QByteArray("a,b\n1,2\n3,4\n") << QStringList{"a", "b"}
                           << Rows{{"1", "2"}, {"3", "4"}} << QList<int>{2, 3};
    QTest::newRow("BOM and CRLF") << QByteArray("\xEF\xBB\xBFLE_TXT,b\r\n1,2\r\n")
                                  << QStringList{"LE_TXT", "b"} << Rows{{"1", "2"}}
                                  << QList<int>{2};
    QTest::newRow("quoted comma, quote, line break")
        << QByteArray("t,u\n\"a,b\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",x\n")
        << QStringList{"t", "u"} << Rows{{"a,b", "say \"hi\""}, {"two\r\nlines", "x"}}
        << QList<int>{2, 3};
    QTest::newRow("no final line break, empty fields")
        << QByteArray("a,b,c\n,,\n1,,3") << QStringList{"a", "b", "c"}
        << Rows{{"", "", ""}, {"1", "", "3"}} << QList<int>{2, 3};
    QTest::newRow("blank lines left out")
        << QByteArray("\r\na\r\n\r\n1\n\n") << QStringList{"a"} << Rows{{"1"}} << QList<int>{4};
    QTest::newRow("Chinese text") << QByteArray("文字\n合同专用章\n") << QStringList{"文字"}
                                  << Rows{{"合同专用章"}} << QList<int>{2};
    QTest::newRow("stray quote inside a field kept")
        << QByteArray("a\n5\"x\n") << QStringList{"a"} << Rows{{"5\"x"}} << QList<int>{2};
}

void TstPipeline::csvAsPeopleWriteIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, lines);
    const auto parsed = CsvTable::parse(bytes);
    if (const QString* error = std::get_if<QString>(&parsed))
        QFAIL(qPrintable(*error));
    const CsvTable& table = std::get<CsvTable>(parsed);
    QTEST(table.header(), "header");
    QCOMPARE(table.rows().size(), size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(table.rows()[size_t(i)].fields, rows[i]);
        QCOMPARE(table.rows()[size_t(i)].line, lines[i]);
    }
}

void TstPipeline::malformedCsv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("quote never closed") << QByteArray("a\n1\n\"open\n2\n") << "line 3";
    QTest::newRow("text after a closing quote") << QByteArray("a\n\"x\"y\n") << "line 2";
    QTest::newRow("not UTF-8") << QByteArray("a\n\xFF\xFE\n") << "UTF-8";
    QTest::newRow("nothing at all") << QByteArray("\r\n\r\n") << "no header";
}

void TstPipeline::malformedCsv()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const auto parsed = CsvTable::parse(bytes);
    QVERIFY(std::holds_alternative<QString>(parsed));
    QVERIFY2(std::get<QString>(parsed).contains(message), qPrintable(std::get<QString>(parsed)));
}

void TstPipeline::stripsCoverThePicture_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("last");

    QTest::newRow("even") << 100 << 4 << 25;
    QTest::newRow("remainder to the last") << 157 << 3 << 53;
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
        if (&s != &strips.back())
            QCOMPARE(s.width(), width / n);
        x += s.width();
    }
    QCOMPARE(x, width);
    QTEST(strips.back().width(), "last");
    QVERIFY(stripRects(QSize(n - 1, 40), n).empty());
}

void TstPipeline::stripNames()
{
    QCOMPARE(stripPath("out/seal.png", 1), QString("out/seal-1.png"));
    QCOMPARE(stripPath("out/a.b.jpeg", 12), QString("out/a.b-12.jpeg"));
}

void TstPipeline::impressionsAreSeeded()
{
    QCOMPARE(Impression::fromSeed(42), Impression::fromSeed(42));
    QVERIFY(!(Impression::fromSeed(42) == Impression::fromSeed(43)));
    // Pinned, so that a generator or mapping that differs between machines shows here.
    const Impression i = Impression::fromSeed(1);
    QCOMPARE(i.rotation, -3);
    QCOMPARE(i.frosting, 1);
    QCOMPARE(i.block, 1);
    QCOMPARE(i.lightness, 6);
    QCOMPARE(i.blur, 0.28071849102633556);
    QCOMPARE(i.offsetX, 0.0082271609582235377);
    QCOMPARE(i.offsetY, -0.00058495735019535242);
    QCOMPARE(i.frostingRandom, 319653113u);
    QCOMPARE(i.effectsRandom, 2447474867u);
}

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
    QTest::newRow("oval, turned") << QStringList{
        "--kind", "C1", "--set", "LE_TXT=某某股份有限公司", "--effect", "rotate=-30"};
    QTest::newRow("square") << QStringList{"--kind",          "N1",     "--set",
                                           "LE_TXT=王大明印", "--zoom", "200"};
}

void TstPipeline::labelsLandOnInk()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const Written seal = writeSeal(args, dir);
    QCOMPARE(seal.labels["width"].toInt(), seal.picture.width());
    const QJsonObject ring = seal.labels["texts"][0].toObject();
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
                if (!isInk(seal.picture.pixel(x, y)) || isInk(gone.picture.pixel(x, y)))
                    continue;
                ++own;
                inside += touches(box, x, y);
            }
        }
        QVERIFY2(own > 0, qPrintable(text.mid(i, 1)));
        QVERIFY2(
            inside >= own * 9 / 10,
            qPrintable(
                QStringLiteral("%1: %2 of %3 inside").arg(text.mid(i, 1)).arg(inside).arg(own)));
    }
}

void TstPipeline::labelsDescribeThePicture()
{
    QTemporaryDir dir;
    const Written seal =
        writeSeal({"--set", "SPE_TXT_2=财务专用章", "--colour", "#1020C0", "--zoom", "150"}, dir);
    const QJsonObject& l = seal.labels;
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
    QVERIFY(std::abs(star.center().x() - seal.picture.width() / 2.0) < 1);
    QRectF ink;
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
