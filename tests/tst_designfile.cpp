// Design files: the round trip to the pixel, strict reading of bad files, clamping with notices,
// figures that cannot be decoded, writing.

#include "testfaces.h"

#include "formats/designfile.h"
#include "render/random.h"
#include "session/designdocument.h"
#include "session/sealsession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace veve;

// Registers KindItem with Qt's meta-type system so it can be a QTest data column in roundTrip_data
// and be read back with QFETCH.
Q_DECLARE_METATYPE(veve::KindItem)

namespace {

// Builds a 60 by 40 picture with two filled rectangles on white, so the round trip compares a
// figure whose pixels are not all one colour.
QImage figurePicture()
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.fillRect(5, 5, 30, 20, QColor(10, 20, 200));
    // Drawn after the blue rectangle, so black covers their overlap, x 30 to 34 and y 15 to 24.
    p.fillRect(30, 15, 25, 20, Qt::black);
    return picture;
}

// A design with every part a file holds: figure, frosting, effects that draw random numbers.
void decorate(SealSession& s)
{
    // The batch object exists on the model for the whole function, so every change below is made
    // while it is alive.
    DesignBatch batch(s.model());
    s.model().writeChoice(Param::CB_STYLE, 1);
    s.model().setFigure(figurePicture());
    s.model().writeText(Param::LE_TXT, QStringLiteral("印章测试文字"));
    s.setSealColour(QColor(0x10, 0x30, 0xc0));
    s.setFrosting(3, 2);
    EffectSettings e;
    e.sponge = 4;
    e.blur = 2;
    e.rotation = 30;
    e.hflip = true;
    s.setEffects(e);
}

// Makes a C0 design with default settings in a fresh session, writes it with designJson and parses
// it back, so badFiles and clamped start from JSON the writer itself produced and change one
// member at a time.
QJsonObject validJson()
{
    SealSession s(testFaces());
    s.model().chooseKind(KindItem::C0);
    return QJsonDocument::fromJson(designJson(documentOf(s))).object();
}

// Sets or removes (an undefined value) the member at a path such as "parameters/PLAN_H".
void change(QJsonObject& root, const QStringList& path, const QJsonValue& value)
{
    // The recursion ends at the last path element; for {"parameters", "PLAN_H"} it goes one level
    // into "parameters" and sets or removes "PLAN_H" there.
    if (path.size() == 1) {
        if (value.isUndefined())
            root.remove(path[0]);
        else
            root[path[0]] = value;
        return;
    }
    // toObject returns a copy, or an empty object if the member is absent, so the changed inner
    // object must be stored back into root afterwards; a path through a missing object creates it.
    QJsonObject inner = root[path[0]].toObject();
    change(inner, path.mid(1), value);
    root[path[0]] = inner;
}

} // namespace

// Each private slot is a Qt Test function; a slot ending in _data supplies the rows for the test
// of the same name, which runs once per row.
class TstDesignFile : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void badFiles_data();
    void badFiles();
    void clamped_data();
    void clamped();
    void undecodableFigure_data();
    void undecodableFigure();
    void fileLimits();
    void unreadablePaths_data();
    void unreadablePaths();
    void failedWrite();
};

// One row per entry of kindEntries(), named after the entry, so every kind goes through the round
// trip.
void TstDesignFile::roundTrip_data()
{
    QTest::addColumn<KindItem>("item");
    for (const KindEntry& k : kindEntries())
        QTest::newRow(k.name) << k.item;
}

// Saves a decorated design to a temporary file, opens it in a second session, and requires the
// read document to reproduce the saved design, figure, effects, frosting trace and both images
// exactly.
void TstDesignFile::roundTrip()
{
    QFETCH(KindItem, item);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seal.veve"));
    SealSession saved(testFaces());
    saved.model().chooseKind(item);
    decorate(saved);
    saved.redraw(); // the generator moves on; the file keeps where it stood for this picture
    QVERIFY(writeDesignFile(documentOf(saved), path));

    SealSession opened(testFaces());
    // The second session is set to N7 and has drawn before the file is applied, so for the other
    // kinds equal results show that applying replaces that state.
    opened.model().chooseKind(KindItem::N7);
    opened.redraw();
    const auto read = readDesignFile(path);
    QVERIFY2(read.has_value(), qPrintable(messageOf(read)));
    // A file just written by writeDesignFile must read back with no clamping or decoding notices.
    QCOMPARE((*read).notices, QStringList());
    const int passes = opened.passCount();
    applyDesignDocument((*read), opened);

    // Applying the whole document must add exactly one pass to the count taken just before it.
    QCOMPARE(opened.passCount(), passes + 1);
    QCOMPARE(opened.model().design(), saved.model().design());
    QCOMPARE(opened.model().drawStyle(), saved.model().drawStyle());
    QCOMPARE(opened.model().checkedTopLevel(), saved.model().checkedTopLevel());
    QCOMPARE(opened.model().figure(), saved.model().figure());
    QCOMPARE(opened.effects(), saved.effects());
    QCOMPARE(opened.result().trace.frosting, saved.result().trace.frosting);
    // The effects draw random numbers, so equal canvas and processed images also require the same
    // numbers to be drawn after the file is applied.
    QCOMPARE(opened.canvas(), saved.canvas());
    QCOMPARE(opened.processed(), saved.processed());
}

// Each row either gives raw bytes, with an empty path, or a path and value to change in validJson,
// plus a piece of the expected error message.
void TstDesignFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes"); // used when path is empty
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("message");
    // An undefined value makes change() remove the member instead of setting it.
    const QJsonValue gone(QJsonValue::Undefined);
    QTest::newRow("not JSON") << QByteArray("PK\x03\x04 not json") << QStringList() << gone
                              << "is not JSON (error at byte 1)";
    QTest::newRow("cut short") << QByteArray("{\"format\": \"veve-design\", \"vers")
                               << QStringList() << gone << "is not JSON";
    QTest::newRow("a number beyond a double (found by fuzzing)")
        << QByteArray(R"({"format": "veve-design", "version": 1, "drawStyle": 1e400})")
        << QStringList() << gone << "holds a number too large to read";
    QTest::newRow("an array") << QByteArray("[1, 2]") << QStringList() << gone
                              << "is not a veve design file";
    // 100000 opening brackets and no closing one; reading is expected to fail with a nesting
    // message.
    QTest::newRow("nested without end")
        << QByteArray(100000, '[') << QStringList() << gone << "nested too deeply";
    QTest::newRow("another format") << QByteArray() << QStringList{"format"} << QJsonValue("svg")
                                    << "is not a veve design file";
    QTest::newRow("newer version") << QByteArray() << QStringList{"version"} << QJsonValue(2)
                                   << "has format version 2; this veve reads version 1";
    QTest::newRow("version as text") << QByteArray() << QStringList{"version"} << QJsonValue("1")
                                     << "\"version\" must be a number";
    QTest::newRow("no parameters")
        << QByteArray() << QStringList{"parameters"} << gone << "lacks \"parameters\"";
    QTest::newRow("one parameter missing")
        << QByteArray() << QStringList{"parameters", "CODE_HEIGHT"} << gone
        << "lacks \"parameters.CODE_HEIGHT\"";
    QTest::newRow("length as text") << QByteArray() << QStringList{"parameters", "PLAN_H"}
                                    << QJsonValue("42") << "\"parameters.PLAN_H\" must be a number";
    QTest::newRow("text as number") << QByteArray() << QStringList{"parameters", "LE_TXT"}
                                    << QJsonValue(5) << "\"parameters.LE_TXT\" must be a text";
    QTest::newRow("choice not whole")
        << QByteArray() << QStringList{"parameters", "CB_STYLE"} << QJsonValue(0.5)
        << "\"parameters.CB_STYLE\" must be a whole number";
    QTest::newRow("colour by name") << QByteArray() << QStringList{"colour"} << QJsonValue("red")
                                    << "\"colour\" must be a colour written #RRGGBB";
    QTest::newRow("switch as number") << QByteArray() << QStringList{"effects", "hflip"}
                                      << QJsonValue(1) << "\"effects.hflip\" must be true or false";
    QTest::newRow("frosting not an object") << QByteArray() << QStringList{"frosting"}
                                            << QJsonValue(3) << "\"frosting\" must be an object";
    // -1 lies below the range named in the message, which is the span of an unsigned 32-bit value.
    QTest::newRow("generator state negative")
        << QByteArray() << QStringList{"frosting", "random"} << QJsonValue(-1)
        << "\"frosting.random\" must be a whole number from 0 to 4294967295";
}

// With a path, the bytes are valid JSON with one member changed; without one, the row's bytes are
// used as they are. Reading must fail with a message that names the file in quotes and contains
// the row's text.
void TstDesignFile::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, message);
    if (!path.isEmpty()) {
        QJsonObject root = validJson();
        change(root, path, value);
        bytes = QJsonDocument(root).toJson();
    }
    // Reads from memory; the name given here is what the error is expected to quote.
    const auto read = readDesignJson(bytes, QStringLiteral("bad.veve"));
    QVERIFY(!read.has_value());
    const QString error = messageOf(read);
    QVERIFY2(error.contains(QStringLiteral("\"bad.veve\"")) && error.contains(message),
             qPrintable(error));
}

// Rows where reading succeeds but one value is replaced by a value in range: 10.5 for SPE_JD
// becomes 10, 7 for CB_STYLE becomes -1, drawStyle -5 becomes 0, and both 11 and 999 become 5.
void TstDesignFile::clamped_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("notice");
    QTest::newRow("length above")
        << QStringList{"parameters", "PLAN_H"} << QJsonValue(500)
        << "\"parameters.PLAN_H\" = 500 is out of range and is read as 291";
    QTest::newRow("length below") << QStringList{"parameters", "SPE_F_H"} << QJsonValue(-3)
                                  << "\"parameters.SPE_F_H\" = -3 is out of range and is read as 1";
    QTest::newRow("integer with a fraction")
        << QStringList{"parameters", "SPE_JD"} << QJsonValue(10.5)
        << "\"parameters.SPE_JD\" = 10.5 is out of range and is read as 10";
    QTest::newRow("choice beyond its items")
        << QStringList{"parameters", "CB_STYLE"} << QJsonValue(7)
        << "\"parameters.CB_STYLE\" = 7 is out of range and is read as -1";
    QTest::newRow("frosting") << QStringList{"frosting", "repeats"} << QJsonValue(20)
                              << "\"frosting.repeats\" = 20 is out of range and is read as 10";
    QTest::newRow("effect") << QStringList{"effects", "blur"} << QJsonValue(99)
                            << "\"effects.blur\" = 99 is out of range and is read as 20";
    QTest::newRow("kind below") << QStringList{"drawStyle"} << QJsonValue(-5)
                                << "\"drawStyle\" = -5 is out of range and is read as 0";
    QTest::newRow("kind just above") << QStringList{"drawStyle"} << QJsonValue(11)
                                     << "\"drawStyle\" = 11 is out of range and is read as 5";
    QTest::newRow("kind far above") << QStringList{"drawStyle"} << QJsonValue(999)
                                    << "\"drawStyle\" = 999 is out of range and is read as 5";
    // 5000 characters exceed the stored limit, and the notice reports that only the first 1000 are
    // kept.
    QTest::newRow("long text") << QStringList{"parameters", "LE_TXT"}
                               << QJsonValue(QString(5000, u'印'))
                               << "\"parameters.LE_TXT\" has 5000 characters; the first 1000";
    // 999 characters, then a surrogate pair at units 999 and 1000, then 10 more: 1011 UTF-16
    // units. A cut at 1000 would keep only the high half of the pair.
    QTest::newRow("long text, a pair across the cut")
        << QStringList{"parameters", "LE_TXT"}
        << QJsonValue(QString(999, u'印') + QString::fromUcs4(U"\U0001F600") + QString(10, u'印'))
        << "\"parameters.LE_TXT\" has 1011 characters";
}

// Each row must give exactly one notice containing the expected text, and the read document must
// then hold values in range.
void TstDesignFile::clamped()
{
    QFETCH(QStringList, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, notice);
    QJsonObject root = validJson();
    change(root, path, value);
    const auto read = readDesignJson(QJsonDocument(root).toJson(), QStringLiteral("wide.veve"));
    QVERIFY2(read.has_value(), qPrintable(messageOf(read)));
    const DesignDocument& d = (*read);
    QCOMPARE(d.notices.size(), 1);
    QVERIFY2(d.notices[0].contains(notice), qPrintable(d.notices[0]));
    const QString text = d.design.string(Param::LE_TXT);
    // Checked for every row, including those that leave the text unchanged.
    QCOMPARE(text.size() <= MaxStoredTextLength, true);
    QVERIFY2(text.isEmpty() || !text.back().isHighSurrogate(), "a surrogate pair was cut");
    // The bounds match the clamped values in the rows: frosting at most 10, blur at most 20,
    // drawStyle from 0 to 5.
    QVERIFY(d.frosting <= 10 && d.effects.blur <= 20);
    QVERIFY(d.drawStyle >= 0 && d.drawStyle <= 5);
}

// The two figure texts fail at different stages: one when base64 is decoded, the other when the
// decoded bytes are read as a picture.
void TstDesignFile::undecodableFigure_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("notice");
    QTest::newRow("not base64") << "@@@@"
                                << "is not base64";
    QTest::newRow("not a PNG") << QString::fromLatin1(QByteArray("GIF89a....").toBase64())
                               << "is left out: Cannot read the picture";
}

// A figure that cannot be decoded does not fail the read; the document comes back with a null
// figure and exactly one notice.
void TstDesignFile::undecodableFigure()
{
    QFETCH(QString, figure);
    QFETCH(QString, notice);
    QJsonObject root = validJson();
    root[QStringLiteral("figure")] = figure;
    const auto read = readDesignJson(QJsonDocument(root).toJson(), QStringLiteral("f.veve"));
    QVERIFY(read.has_value());
    const DesignDocument& d = (*read);
    QVERIFY(d.figure.isNull());
    QCOMPARE(d.notices.size(), 1);
    QVERIFY2(d.notices[0].contains(notice), qPrintable(d.notices[0]));
}

// A file one byte over MaxDesignFileBytes must be refused as too large; a directory and a missing
// file must also fail, and the missing file's name must appear in the message.
void TstDesignFile::fileLimits()
{
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.veve"));
    {
        QFile f(large);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the file's size matters to this check, not its contents.
        QVERIFY(f.resize(MaxDesignFileBytes + 1)); // sparse: nothing is written
    }
    auto read = readDesignFile(large);
    QVERIFY(!read.has_value());
    QVERIFY2(messageOf(read).contains(QStringLiteral("too large")), qPrintable(messageOf(read)));
    read = readDesignFile(dir.path());
    QVERIFY(!read.has_value());
    read = readDesignFile(dir.filePath(QStringLiteral("missing.veve")));
    QVERIFY(!read.has_value());
    QVERIFY(messageOf(read).contains(QStringLiteral("missing.veve")));
}

// Each row names a kind of path that unreadablePaths sets up, and the reason its error message
// must contain.
void TstDesignFile::unreadablePaths_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
    QTest::newRow("dangling link") << "dangling"
                                   << "No such file or directory";
    QTest::newRow("a link to itself") << "loop"
                                      << "Too many levels of symbolic links";
    QTest::newRow("a folder") << "folder"
                              << "it is not a file";
    QTest::newRow("a pipe without writer") << "fifo"
                                           << "it is not a file"; // must not block
}

// Makes one unreadable thing named a.veve in a fresh temporary directory ("missing" makes
// nothing). The error must name the path and the reason, and must never read "Unknown error".
void TstDesignFile::unreadablePaths()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.veve"));
    // The dangling link points at "nowhere", which is never created.
    if (kind == u"dangling")
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), path));
    else if (kind == u"loop")
        QCOMPARE(::symlink("a.veve", QFile::encodeName(path).constData()), 0);
    else if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a.veve")));
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const auto read = readDesignFile(path);
    QVERIFY(!read.has_value());
    const QString error = messageOf(read);
    QVERIFY2(error.contains(path) && error.contains(says), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("Unknown error")), qPrintable(error));
}

// An ordinary file named "file" sits where the target's parent directory should be, so the write
// must fail and report the full path in both the message and the error's file field.
void TstDesignFile::failedWrite()
{
    QTemporaryDir dir;
    SealSession s(testFaces());
    s.model().chooseKind(KindItem::C0);
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("file/seal.veve"));
    const Expected<void> written = writeDesignFile(documentOf(s), path);
    QVERIFY(!written);
    QVERIFY2(written.error().message.contains(path), qPrintable(written.error().message));
    QCOMPARE(written.error().file, path);
    // After the failed write the directory holds no file but the blocker.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file")});
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is defined
// in this source file.
QTEST_MAIN(TstDesignFile)
#include "tst_designfile.moc"
