// The design library: the row mapping, saving and loading designs with their questions.

#include "fakeprompts.h"
#include "librarytesting.h"
#include "testfaces.h"

#include "model/texttrim.h"
#include "session/sealsession.h"
#include "store/designlibrary.h"
#include "store/librarypicture.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace veve;

// Tests the design library, which maps a seal design's parameters to stored columns and back, and
// its save and load commands that ask the user questions. Before each test, init makes a new
// library file in a temporary directory. A test builds a SealSession with the test faces, saves it
// through saveSession or writes a raw row through the store, then loads into a second session and
// compares. Numbers come back rounded to one decimal, so comparisons go through afterLibrary.
// FakePrompts supplies the text and yes/no answers to the commands and records their inputs,
// questions and notices for checking.
Q_DECLARE_METATYPE(veve::KindItem)

namespace {

// What a design becomes on its way through the library: numbers to one decimal.
SealDesign afterLibrary(const SealDesign& design)
{
    // The copy keeps texts, faces and choices as they are, and only number-kind parameters are
    // replaced, for example 2.25 becomes 2.3.
    SealDesign out = design;
    for (const ParamSpec& s : paramTable()) {
        if (s.isNumber())
            out.setNumber(s.param, roundLibraryNumber(design.number(s.param)));
    }
    return out;
}

} // namespace

// Each private slot is one QtTest case, and a slot ending in _data supplies the rows for the test
// of the same name.
class TstLibrary : public QObject {
    Q_OBJECT
private slots:
    void init();
    void roundNumber_data();
    void roundNumber();
    void numbersThroughTheLibrary();
    void columnsFollowTheTable();
    void roundTrip_data();
    void roundTrip();
    void thumbnail();
    void nullColumnsLeaveValues();
    void blankFaceKeepsTheColumn();
    void saveCommand_data();
    void saveCommand();
    void figureKeptUnderStar();
    void customFigureWithoutPicture();
    void unreadableFigure_data();
    void unreadableFigure();
    void loadRemoved();
    void headless();

private:
    // A unique_ptr lets init replace the directory before every test. Destroying the old
    // QTemporaryDir removes its files, so no test sees a library left by another.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

void TstLibrary::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Only the path is set here, and each test's library.open creates the file.
    path_ = dir_->filePath(QStringLiteral("RUR.mb"));
}

void TstLibrary::roundNumber_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("read");
    // These rows fix the rounding rule. A half at the tenth goes away from zero, so 2.25 gives 2.3
    // and -1.05 gives -1.1, even when the double lies just below the half, as 1.45 does. 1.4499999
    // still goes down to 1.4.
    QTest::newRow("1.45, a hair below in binary") << 1.45 << 1.5;
    QTest::newRow("2.25") << 2.25 << 2.3;
    QTest::newRow("-1.04") << -1.04 << -1.0;
    QTest::newRow("-1.05 away from zero") << -1.05 << -1.1;
    QTest::newRow("12.34") << 12.34 << 12.3;
    QTest::newRow("12.36") << 12.36 << 12.4;
    QTest::newRow("0.15") << 0.15 << 0.2;
    QTest::newRow("39.6875") << 39.6875 << 39.7;
    QTest::newRow("0.05") << 0.05 << 0.1;
    // A small negative result must be plain zero, which only the signbit check in roundNumber can
    // tell apart.
    QTest::newRow("-0.04 is zero, not minus zero") << -0.04 << 0.0;
    QTest::newRow("1.4499999 stays below") << 1.4499999 << 1.4;
    QTest::newRow("whole") << 230.0 << 230.0;
    QTest::newRow("tiny") << 1e-20 << 0.0;
    // With nine whole digits the rounding still acts at the tenth.
    QTest::newRow("15 digits") << 123456789.25 << 123456789.3;
    // NaN is stored as zero, not carried through.
    QTest::newRow("not a number") << std::nan("") << 0.0;
}

void TstLibrary::roundNumber()
{
    QFETCH(double, stored);
    QFETCH(double, read);
    const double got = roundLibraryNumber(stored);
    QCOMPARE(got, read);
    // 0.0 and -0.0 compare equal as numbers, so the sign is checked on its own.
    QCOMPARE(std::signbit(got), std::signbit(read));
}

void TstLibrary::numbersThroughTheLibrary()
{
    DesignLibrary library;
    QVERIFY(library.open(path_));
    StampRow row = plainRow(QStringLiteral("n"));
    // The values are written straight into a store row and skip the model, so any rounding seen
    // after load comes from the load side.
    row.parameters = {{QStringLiteral("SPE_W"), 2.25},
                      {QStringLiteral("F1_L"), -1.04},
                      {QStringLiteral("CODE_R"), 12.36},
                      {QStringLiteral("SPE_F_H"), 1.45},
                      {QStringLiteral("SPE_JD"), 230.45}};
    const Expected<StoreAnswer> saved = library.store().write(row, false);
    QVERIFY(done(saved));
    SealSession session(testFaces());
    QVERIFY(done(library.load(session.model(), saved->id)));
    const SealDesign& d = session.model().design();
    QCOMPARE(d.number(Param::SPE_W), 2.3);
    QCOMPARE(d.number(Param::F1_L), -1.0);
    QCOMPARE(d.number(Param::CODE_R), 12.4);
    QCOMPARE(d.number(Param::SPE_F_H), 1.5);
    QCOMPARE(d.number(Param::SPE_JD), 230.0); // 230.5 then the whole-number rule: even 230
}

void TstLibrary::columnsFollowTheTable()
{
    SealDesign design;
    // A face made only of blanks counts as blank and gets no column.
    design.setString(Param::FONT_CODE, QStringLiteral("   "));
    design.setChoice(Param::CODE_STYLE, 1);
    const QList<ColumnValue> columns = designColumns(design);
    QCOMPARE(columns.size(), ParamCount - 1); // the blank face is left out
    // Columns come out in parameter-table order, so i walks them in step and skips the face that
    // was left out.
    int i = 0;
    for (const ParamSpec& s : paramTable()) {
        if (s.param == Param::FONT_CODE)
            continue;
        const ColumnValue& c = columns.at(i++);
        QCOMPARE(c.column, QString::fromLatin1(s.key));
        // A choice maps to Int, a length or integer to Double, and a text or face to QString.
        const QMetaType::Type type = s.kind == ParamKind::Choice ? QMetaType::Int
                                     : s.isNumber()              ? QMetaType::Double
                                                                 : QMetaType::QString;
        QCOMPARE(c.value.typeId(), int(type));
    }
    // The minus one assumes FONT_CODE comes before CODE_STYLE in the table, so the dropped column
    // shifts CODE_STYLE down by one.
    QCOMPARE(columns.at(int(Param::CODE_STYLE) - 1).value, QVariant(1));
}

void TstLibrary::roundTrip_data()
{
    QTest::addColumn<KindItem>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("figure");
    // The figure flag alternates from kind to kind, so across the kinds both the figure and
    // no-figure paths are saved and loaded.
    bool figure = false;
    for (const KindEntry& e : kindEntries()) {
        // CJK text and apostrophes check that quoting and non-Latin text survive the store.
        QTest::newRow(e.name) << e.item << QStringLiteral("中华人民共和国 O'Brien's 印") << figure;
        figure = !figure;
    }
    QTest::newRow("round with a figure") << KindItem::C0 << QStringLiteral("'") << true;
    // Empty texts also give TXT_CODE an empty value in roundTrip, not the sample code.
    QTest::newRow("empty texts") << KindItem::C3 << QString() << false;
}

void TstLibrary::roundTrip()
{
    QFETCH(KindItem, kind);
    QFETCH(QString, text);
    QFETCH(bool, figure);
    DesignLibrary library;
    QVERIFY(library.open(path_));
    SealSession source(testFaces());
    DesignModel& m = source.model();
    m.chooseKind(kind);
    {
        // All writes happen inside one DesignBatch whose scope ends before the save.
        DesignBatch batch(m);
        m.writeText(Param::LE_TXT, text);
        // Whatever the model holds for the padded text must come back exactly, since afterLibrary
        // leaves strings unchanged.
        m.writeText(Param::SPE_TXT_2, QStringLiteral("  ") + text + QStringLiteral("  "));
        m.writeText(Param::TXT_CODE, text.isEmpty() ? text : QStringLiteral("No.1'2 "));
        // Negative values with hundredths exercise rounding on load: -12.34 gives -12.3 and -0.05
        // gives -0.1.
        m.writeNumber(Param::F1_L, -12.34);
        m.writeNumber(Param::SPE_F2_T, -7.25);
        m.writeNumber(Param::CODE_L, -1.04);
        m.writeNumber(Param::SPB_T, -0.05);
        m.writeFace(Param::FONTD2, QStringLiteral("Noto Sans CJK SC"));
        m.writeFace(Param::FONT_CODE, QStringLiteral("DejaVu Sans"));
        if (figure) {
            m.writeChoice(Param::CB_STYLE, 1);
            m.setFigure(testPicture());
        }
    }
    const Expected<StoreAnswer> saved =
        saveSession(library, source, QStringLiteral("方案 ") + text);
    QVERIFY2(done(saved), qPrintable(said(saved)));

    SealSession target(testFaces());
    // The target starts from a different kind and the opposite figure state, so any field the load
    // failed to set would differ.
    target.model().chooseKind(kind == KindItem::C4 ? KindItem::C5 : KindItem::C4);
    target.model().setFigure(figure ? QImage() : testPicture());
    const int passes = target.passCount();
    const Expected<StoreAnswer> loaded = library.load(target.model(), saved->id);
    QVERIFY(done(loaded));
    QVERIFY(loaded->notice.isEmpty());
    // One load must cause exactly one pass of the target session.
    QCOMPARE(target.passCount(), passes + 1);
    QCOMPARE(target.model().design(), afterLibrary(m.design()));
    QCOMPARE(target.model().drawStyle(), m.drawStyle());
    // The checked top-level entry must follow the loaded draw style.
    QCOMPARE(target.model().checkedTopLevel(), m.drawStyle());
    if (figure)
        QCOMPARE(target.model().figure(), testPicture());
    else
        QVERIFY(target.model().figure().isNull());
}

void TstLibrary::thumbnail()
{
    DesignLibrary library;
    QVERIFY(library.open(path_));
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C1);
    session.setViewSize(582); // 200 %: the thumbnail keeps the 100 % size
    const Expected<StoreAnswer> saved = saveSession(library, session, QStringLiteral("t"));
    QVERIFY(done(saved));
    // The BrowPIC column holds the thumbnail as raw bitmap bytes.
    const QByteArray bytes =
        library.store().read(saved->id)->row.value(QStringLiteral("BrowPIC")).toByteArray();
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(int(quint8(bytes.at(28))), 24); // bits per pixel: plain opaque pixels
    const Expected<QImage> picture = decodeLibraryPicture(bytes, QStringLiteral("BrowPIC"));
    QVERIFY(picture.has_value());
    const QImage expected = session.outputBitmap(OutputSizeRule::Thumbnail);
    const IntRect r = session.result().outputRect;
    // Each side is the output rect divided by ten, using integer division, plus one. A rect 305
    // wide gives 31.
    QCOMPARE(picture->size(), QSize(r.width() / 10 + 1, r.height() / 10 + 1));
    // The stored bitmap has 24 bits per pixel and no alpha, so the expected image is converted to
    // RGB32 before comparing.
    QCOMPARE((*picture), expected.convertToFormat(QImage::Format_RGB32));
}

void TstLibrary::nullColumnsLeaveValues()
{
    DesignLibrary library;
    QVERIFY(library.open(path_));
    // The row has a name and draw style 3 but no parameter columns and no figure.
    const Expected<StoreAnswer> saved =
        library.store().write({QStringLiteral("bare"), 3, {}, {}, {}}, false);
    QVERIFY(done(saved));
    SealSession session(testFaces());
    DesignModel& m = session.model();
    // Non-default values are set first so the loop can tell a reset from a kept value.
    m.chooseKind(KindItem::C0);
    m.writeText(Param::LE_TXT, QStringLiteral("x"));
    m.writeChoice(Param::CB_F1_STYLE, 1);
    m.writeFace(Param::FONT_CODE, QStringLiteral("DejaVu Sans"));
    m.setFigure(testPicture());
    const SealDesign before = m.design();
    QVERIFY(done(library.load(m, saved->id)));
    QCOMPARE(m.drawStyle(), 3);
    QVERIFY(m.figure().isNull());
    // Where a column is missing, the expectations are: texts clear, faces keep their value,
    // choices go to 0, and numbers become the normalised zero for their spec.
    for (const ParamSpec& s : paramTable()) {
        const SealDesign& d = m.design();
        switch (s.kind) {
        case ParamKind::Text:
            QVERIFY2(d.string(s.param).isEmpty(), s.key);
            break;
        case ParamKind::Face:
            QVERIFY2(d.string(s.param) == before.string(s.param), s.key);
            break;
        case ParamKind::Choice:
            QVERIFY2(d.choice(s.param) == 0, s.key);
            break;
        case ParamKind::Length:
        case ParamKind::Integer:
            QVERIFY2(d.number(s.param) == normaliseNumber(s, 0), s.key);
            break;
        }
    }
}

void TstLibrary::blankFaceKeepsTheColumn()
{
    DesignLibrary library;
    QVERIFY(library.open(path_));
    SealSession session(testFaces());
    DesignModel& m = session.model();
    m.chooseKind(KindItem::C0);
    // A blank face is saved as a null FONTD2 column.
    m.writeText(Param::FONTD2, QString());
    const qint64 id = saveSession(library, session, QStringLiteral("f"))->id;
    QVERIFY(library.store().read(id)->row.value(QStringLiteral("FONTD2")).isNull());

    m.writeFace(Param::FONTD2, QStringLiteral("宋体"));
    QVERIFY(done(saveSession(library, session, QStringLiteral("f"))));
    m.writeText(Param::FONTD2, QString());
    // Saving under the same name reuses the row id, and the blank face leaves the stored face in
    // that row.
    QCOMPARE(saveSession(library, session, QStringLiteral("f"))->id, id);
    QCOMPARE(library.store().read(id)->row.value(QStringLiteral("FONTD2")).toString(),
             QStringLiteral("宋体"));

    SealSession target(testFaces());
    target.model().writeFace(Param::FONTD2, QStringLiteral("DejaVu Sans"));
    QVERIFY(done(library.load(target.model(), id)));
    // Loading sets the stored face over the one the target already had.
    QCOMPARE(target.model().design().string(Param::FONTD2), QStringLiteral("宋体"));
}

void TstLibrary::saveCommand_data()
{
    QTest::addColumn<QString>("existing"); // saved first with SPE_W 3; empty for none
    QTest::addColumn<QString>("answer");
    // yes answers the overwrite question. stored lists the names expected in the library
    // afterwards. asked says whether that question must be posed.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced"); // the row holding the name has the new values
    const QString a = QStringLiteral("Alpha");
    // Leading and trailing blanks are trimmed before the name is used.
    QTest::newRow("new, trimmed") << QString() << QStringLiteral("  印章 A  ") << false
                                  << QStringList{QStringLiteral("印章 A")} << false << true;
    // An empty answer is treated as a cancel: nothing is stored and nothing is asked.
    QTest::newRow("cancelled") << QString() << QString() << false << QStringList{} << false
                               << false;
    QTest::newRow("blanks only") << QString() << QStringLiteral(" \t  ") << false << QStringList{}
                                 << false << false;
    // Names are trimmed by the one blank rule: an ideographic space is a character.
    QTest::newRow("ideographic space kept") << QString() << QStringLiteral(" 　 ") << false
                                            << QStringList{QStringLiteral("　")} << false << true;
    QTest::newRow("apostrophe") << QString() << QStringLiteral("a'b") << false
                                << QStringList{QStringLiteral("a'b")} << false << true;
    QTest::newRow("duplicate, yes") << a << a << true << QStringList{a} << true << true;
    // " Alpha " trims to the existing name, so the question is asked, and the answer no keeps the
    // old row.
    QTest::newRow("duplicate, no")
        << a << QStringLiteral(" Alpha ") << false << QStringList{a} << true << false;
    // The duplicate check ignores letter case. Saying yes replaces the row, and the row takes the
    // new spelling.
    QTest::newRow("duplicate by letter case, yes")
        << a << QStringLiteral("ALPHA") << true << QStringList{QStringLiteral("ALPHA")} << true
        << true;
    QTest::newRow("another name") << a << QStringLiteral("Beta") << false
                                  << QStringList{a, QStringLiteral("Beta")} << false << true;
}

void TstLibrary::saveCommand()
{
    QFETCH(QString, existing);
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QFETCH(QStringList, stored);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    DesignLibrary library;
    QVERIFY(library.open(path_));
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C3);
    if (!existing.isEmpty())
        QVERIFY(done(saveSession(library, session, existing)));
    // SPE_W as first saved, before it becomes 5, so a kept row shows this value and a replaced row
    // shows 5.
    const double presetWidth = session.model().design().number(Param::SPE_W);
    session.model().writeNumber(Param::SPE_W, 5);

    FakePrompts prompts;
    prompts.textAnswers = {answer};
    prompts.yesAnswers = {yes};
    saveCommandOf(library, session, prompts);

    // Exactly one text prompt, with this title, this label and an empty default.
    QCOMPARE(prompts.inputs,
             (QList<QStringList>{{QStringLiteral("保存图章方案"),
                                  QStringLiteral("请输入方案名称　　"), QString()}}));
    QCOMPARE(names(library), stored);
    if (asked)
        QCOMPARE(prompts.questions,
                 (QList<QPair<QString, QString>>{
                     {Notice, QStringLiteral("该图章方案已经存在，是否覆盖？")}}));
    else
        QVERIFY(prompts.questions.isEmpty());
    const QString name = trimBlanks(answer);
    // A row was written when its name is stored and either no question was asked or the answer was
    // yes. For "duplicate, no", Alpha is stored but asked is true and yes is false, so no success
    // notice is expected.
    const bool written = stored.contains(name) && (!asked || yes);
    if (written)
        QCOMPARE(prompts.notices,
                 (QList<QPair<QString, QString>>{
                     {Notice, name + QChar(13) + QStringLiteral("图章保存成功!")}}));
    else
        QVERIFY(prompts.notices.isEmpty());
    const Expected<StoreAnswer> row = library.store().findName(name);
    // A cancelled or blank answer leaves no name to look up, so the width check is skipped.
    if (!name.isEmpty() && done(row))
        QCOMPARE(library.store().read(row->id)->row.value(QStringLiteral("SPE_W")).toDouble(),
                 replaced ? 5.0 : presetWidth);
}

void TstLibrary::figureKeptUnderStar()
{
    DesignLibrary library;
    QVERIFY(library.open(path_));
    SealSession session(testFaces());
    DesignModel& m = session.model();
    m.chooseKind(KindItem::C0);
    m.writeChoice(Param::CB_STYLE, 1);
    m.setFigure(testPicture());
    const qint64 id = saveSession(library, session, QStringLiteral("fig"))->id;
    // Switching to the star and clearing the picture, then saving over the same name, must still
    // keep the old picture in the row.
    m.writeChoice(Param::CB_STYLE, 0);
    m.setFigure(QImage());
    QCOMPARE(saveSession(library, session, QStringLiteral("fig"))->id, id);

    SealSession target(testFaces());
    QVERIFY(done(library.load(target.model(), id)));
    QCOMPARE(target.model().figure(), testPicture());             // the row kept the old picture
    QCOMPARE(target.model().design().choice(Param::CB_STYLE), 0); // but the star is drawn
    // The loaded design draws a star even though the row still holds a picture.
    QVERIFY(target.result().trace.star.has_value());
}

void TstLibrary::customFigureWithoutPicture()
{
    DesignLibrary library;
    QVERIFY(library.open(path_));
    SealSession session(testFaces());
    // A custom figure kind with no picture is saved with a null PLAN_PIC column.
    session.model().chooseKind(KindItem::N1); // a custom figure, no picture
    const qint64 id = saveSession(library, session, QStringLiteral("empty figure"))->id;
    QVERIFY(library.store().read(id)->row.value(QStringLiteral("PLAN_PIC")).isNull());
    SealSession target(testFaces());
    target.model().setFigure(testPicture());
    QVERIFY(done(library.load(target.model(), id)));
    // Loading a row with no picture clears a figure the target already had.
    QVERIFY(target.model().figure().isNull());
}

void TstLibrary::unreadableFigure_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A bitmap header whose fields claim the size in the row name, followed by only twenty zero
    // bytes.
    QByteArray huge("BM");
    huge.append(QByteArray::fromHex("36000000"
                                    "00000000"
                                    "36000000"
                                    "28000000"
                                    "a0860100"
                                    "a0860100"
                                    "0100"
                                    "1800"
                                    "00000000"));
    huge.append(QByteArray(20, '\0'));
    QTest::newRow("not a bitmap") << QByteArray("this is no picture");
    QTest::newRow("100000 x 100000 claimed") << huge;
}

void TstLibrary::unreadableFigure()
{
    QFETCH(QByteArray, bytes);
    DesignLibrary library;
    QVERIFY(library.open(path_));
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C3);
    session.model().writeText(Param::LE_TXT, QStringLiteral("读得到"));
    StampRow row = plainRow(QStringLiteral("broken"));
    row.drawStyle = 3;
    row.figure = bytes;
    row.parameters = designColumns(session.model().design());
    // The row is written straight to the store, so the broken figure bytes reach the library
    // unchanged.
    const qint64 id = library.store().write(row, false)->id;

    SealSession target(testFaces());
    target.model().setFigure(testPicture());
    FakePrompts prompts;
    // The expectations are one notice naming the design and a cleared figure, while texts and the
    // draw style still load.
    library.loadCommand(target.model(), id, prompts);
    QCOMPARE(prompts.notices.size(), 1);
    QCOMPARE(prompts.notices[0].first, Notice);
    QVERIFY(prompts.notices[0].second.contains(QStringLiteral("broken")));
    QVERIFY(target.model().figure().isNull());
    QCOMPARE(target.model().design().string(Param::LE_TXT), QStringLiteral("读得到"));
    QCOMPARE(target.model().drawStyle(), 3);
}

void TstLibrary::loadRemoved()
{
    DesignLibrary library;
    QVERIFY(library.open(path_));
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C1);
    const qint64 id = saveSession(library, session, QStringLiteral("gone"))->id;
    // After removal the id no longer names a row.
    QVERIFY(done(library.store().remove(id)));

    SealSession target(testFaces());
    target.model().chooseKind(KindItem::C5);
    const SealDesign before = target.model().design();
    const int passes = target.passCount();
    FakePrompts prompts;
    // Loading a removed design gives one notice, leaves the design and draw style as they were,
    // and runs no pass.
    library.loadCommand(target.model(), id, prompts);
    QCOMPARE(prompts.notices,
             (QList<QPair<QString, QString>>{{Notice, QStringLiteral("此图章方案已先移除!")}}));
    QCOMPARE(target.model().design(), before);
    QCOMPARE(target.model().drawStyle(), 5);
    QCOMPARE(target.passCount(), passes);
    // A new design never gets the removed design's ID.
    QVERIFY(saveSession(library, session, QStringLiteral("new"))->id > id);
    // Calling load directly reports the same case as a Missing outcome, not as an error.
    QCOMPARE(library.load(target.model(), id)->outcome, StoreAnswer::Outcome::Missing);
}

void TstLibrary::headless()
{
    DesignLibrary library;
    QVERIFY(library.open(path_));
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C0);
    const qint64 b = saveSession(library, session, QStringLiteral("b"))->id;
    const qint64 a = saveSession(library, session, QStringLiteral("a"))->id;
    // Ids grow with each save.
    QVERIFY(a > b);
    // The list gives b before a, which matches id order and not alphabetical order.
    QCOMPARE(names(library), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    QCOMPARE(library.list()->at(1).id, a);

    // With the last argument false, "B" clashes with "b" by letter case. The save returns
    // NameTaken with the existing id and a notice, and overwrites nothing.
    const Expected<StoreAnswer> taken = saveSession(library, session, QStringLiteral("B"), false);
    QCOMPARE(taken->outcome, StoreAnswer::Outcome::NameTaken);
    QCOMPARE(taken->id, b);
    QVERIFY(!taken->notice.isEmpty());
    // A name of blanks fails, and the list still holds only two rows.
    QVERIFY(!saveSession(library, session, QStringLiteral("  "), true));
    QCOMPARE(library.list()->size(), 2);
}

// QTEST_MAIN provides main and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstLibrary)
#include "tst_library.moc"
