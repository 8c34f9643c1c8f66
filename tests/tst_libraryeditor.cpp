// The library editor window: the grid, its caption, delete, rename, open and close.

#include "fakeprompts.h"
#include "librarytesting.h"
#include "testfaces.h"
#include "windowtesting.h"

#include "app/libraryeditor.h"
#include "formats/designfile.h"
#include "session/designdocument.h"
#include "session/sealsession.h"
#include "store/librarypicture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace veve;

namespace {

// Caption shown when the editor opens on an empty library; caption() builds the form used whenever
// there are rows, e.g. caption(3, 12) for the third of twelve rows.
const QString Plain = QStringLiteral("编辑图单库");

QString caption(int row, int count)
{
    return QStringLiteral("编辑图单库   -   ( %1 / %2 )").arg(row).arg(count);
}

// Each index gives its own width and colour, so a preview read back from the grid can be matched
// to the row it came from; n = 2 gives a 32 x 20 image with red 255, green 20, blue 0.
QImage thumbnail(int n)
{
    QImage picture(30 + n, 20, QImage::Format_RGB32);
    picture.fill(QColor(255, 10 * n, 0));
    return picture;
}

// Matches the whole button text, the & mnemonic included, and returns nullptr when no button
// matches, so a changed label makes the following click dereference null instead of failing a
// comparison.
QPushButton* button(const LibraryEditor& editor, const QString& text)
{
    for (QPushButton* b : editor.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Collects column 1, the name column, of every grid row from top to bottom, so tests can compare
// the grid's order and contents in one step.
QStringList gridNames(const LibraryEditor& editor)
{
    QStringList names;
    for (int r = 0; r < editor.grid()->rowCount(); ++r)
        names.append(editor.grid()->item(r, 1)->text());
    return names;
}

} // namespace

class TstLibraryEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void grid();
    void caption();
    void emptyLibrary();
    void deleteOne_data();
    void deleteOne();
    void deleteOnly();
    void deleteAll_data();
    void deleteAll();
    void closing_data();
    void closing();
    void rename_data();
    void rename();
    void run_data();
    void run();
    void fitsSmallScreen();
    void designFilesOutAndIn();
    void importDrawsFromGivenGenerator();

private:
    // Writes one row per name in the given order; each row gets the thumbnail for its position and
    // a default design, and the returned ids follow the same order.
    QList<qint64> fill(const QStringList& names);
    std::unique_ptr<LibraryEditor> editor();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<DesignLibrary> library_;
    FakePrompts prompts_;
};

void TstLibraryEditor::init()
{
    // Every test function gets its own empty folder and library file, so rows written by one test
    // never reach another.
    dir_ = std::make_unique<QTemporaryDir>();
    library_ = std::make_unique<DesignLibrary>();
    QVERIFY(library_->open(dir_->filePath(QStringLiteral("RUR.mb"))));
    // Clears recorded questions and notices and any queued answers left over from the previous
    // test function.
    prompts_ = FakePrompts();
}

void TstLibraryEditor::cleanup()
{
    // The library is released before the folder holding its file is removed.
    library_.reset();
    dir_.reset();
}

QList<qint64> TstLibraryEditor::fill(const QStringList& names)
{
    QList<qint64> ids;
    for (const QString& name : names) {
        const StampRow row{name, 0, std::nullopt, encodeLibraryPicture(thumbnail(int(ids.size()))),
                           designColumns(SealDesign())};
        // The id comes from the store's answer to the write, so ids follow the store's numbering
        // and not the list position.
        ids.append(library_->store().write(row, false)->id);
    }
    return ids;
}

std::unique_ptr<LibraryEditor> TstLibraryEditor::editor()
{
    // The editor keeps references to library_ and prompts_, so it must be destroyed before init
    // replaces them; showing it lets visibility checks and key clicks act as they would on screen.
    auto e = std::make_unique<LibraryEditor>(*library_, prompts_);
    e->show();
    return e;
}

void TstLibraryEditor::grid()
{
    const QList<qint64> ids =
        fill({QStringLiteral("甲"), QStringLiteral("O'Brien"), QStringLiteral("丙 丁")});
    // Removing the first row before the editor opens means grid rows and store ids no longer line
    // up: row 0 shows ids[1], and row 1 carries thumbnail(2) because the thumbnail index follows
    // the fill position, not the grid row.
    QVERIFY(done(library_->store().remove(ids[0])));
    const auto e = editor();
    QTableWidget* g = e->grid();
    QCOMPARE(g->columnCount(), 3);
    QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("ID"));
    QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("名称"));
    QCOMPARE(g->horizontalHeaderItem(2)->text(), QStringLiteral("预览"));
    QCOMPARE(g->rowCount(), 2);
    // Rows have a fixed height of 115 pixels, room for the preview column.
    QCOMPARE(g->rowHeight(0), 115);
    QCOMPARE(g->item(0, 0)->text(), QString::number(ids[1]));
    QCOMPARE(gridNames(*e), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("丙 丁")}));
    QCOMPARE(g->item(1, 2)->data(Qt::DecorationRole).value<QPixmap>().toImage(), thumbnail(2));
    // Names cannot be edited in the cell; renaming goes through the text prompt that the rename
    // test drives.
    QVERIFY(!(g->item(0, 1)->flags() & Qt::ItemIsEditable));
    // The first remaining row is current as soon as the editor opens.
    QCOMPARE(e->selectedId(), ids[1]);
}

void TstLibraryEditor::caption()
{
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names.append(QStringLiteral("design %1").arg(i));
    const QList<qint64> ids = fill(names);
    const auto e = editor();
    // The caption counts rows from one: the editor opens on row 0 and shows 1 / 12;
    // setCurrentCell(2, 1) gives 3 / 12, and a Down key moves to 4 / 12 together with the selected
    // id.
    QCOMPARE(e->windowTitle(), ::caption(1, 12));
    e->grid()->setCurrentCell(2, 1);
    QCOMPARE(e->windowTitle(), ::caption(3, 12));
    QCOMPARE(e->selectedId(), ids[2]);
    QTest::keyClick(e->grid(), Qt::Key_Down);
    QCOMPARE(e->windowTitle(), ::caption(4, 12));
    QCOMPARE(e->selectedId(), ids[3]);
}

void TstLibraryEditor::emptyLibrary()
{
    const auto e = editor();
    QCOMPARE(e->windowTitle(), Plain);
    QVERIFY(!e->selectedId());
    // With no rows, the delete button, the delete-all button and the Delete key must do nothing:
    // no question is asked and the window stays open with the plain caption.
    button(*e, QStringLiteral("删除(&D)"))->click();
    button(*e, QStringLiteral("全部删除"))->click();
    QTest::keyClick(e->grid(), Qt::Key_Delete);
    QVERIFY(prompts_.questions.isEmpty());
    QVERIFY(e->isVisible());
    QCOMPARE(e->windowTitle(), Plain);
    // Open still closes the window as accepted, but there is no selected id to load.
    button(*e, QStringLiteral("打开(&O)"))->click();
    QCOMPARE(e->result(), int(QDialog::Accepted));
    QVERIFY(!e->selectedId());
}

void TstLibraryEditor::deleteOne_data()
{
    // key picks the Delete key over the button, yes is the answer queued for the confirmation.
    QTest::addColumn<bool>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("button, yes") << false << true;
    QTest::newRow("button, no") << false << false;
    QTest::newRow("Delete key, yes") << true << true;
    QTest::newRow("Delete key, no") << true << false;
}

void TstLibraryEditor::deleteOne()
{
    QFETCH(bool, key);
    QFETCH(bool, yes);
    const QList<qint64> ids = fill({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const auto e = editor();
    // Column 0 is made current, so deleting works from any cell of the row, not just the name.
    e->grid()->setCurrentCell(1, 0);
    // One answer is queued for the single confirmation; the fake records each question as a
    // (caption, text) pair.
    prompts_.yesAnswers = {yes};
    if (key)
        QTest::keyClick(e->grid(), Qt::Key_Delete);
    else
        button(*e, QStringLiteral("删除(&D)"))->click();
    QCOMPARE(prompts_.questions,
             (QList<QPair<QString, QString>>{{Notice, QStringLiteral("确定删除?")}}));
    const QStringList left =
        yes ? QStringList{QStringLiteral("a"), QStringLiteral("c")}
            : QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QCOMPARE(gridNames(*e), left);
    QCOMPARE(library_->list()->size(), left.size());
    // The row after the deleted one becomes current.
    QCOMPARE(e->selectedId(), yes ? ids[2] : ids[1]);
    // The caption stays at row 2 either way: after yes, "c" moves up into the deleted row's place
    // among two rows; after no, "b" is still there among three.
    QCOMPARE(e->windowTitle(), ::caption(2, int(left.size())));
    QVERIFY(e->isVisible());
}

void TstLibraryEditor::deleteOnly()
{
    fill({QStringLiteral("only")});
    const auto e = editor();
    prompts_.yesAnswers = {true};
    button(*e, QStringLiteral("删除(&D)"))->click();
    // Deleting the last row leaves the caption at -1 / 0 and nothing selected, which differs from
    // the plain caption shown when the library was already empty at opening.
    QCOMPARE(e->windowTitle(), ::caption(-1, 0));
    QVERIFY(!e->selectedId());
    QVERIFY(library_->list()->isEmpty());
}

void TstLibraryEditor::deleteAll_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TstLibraryEditor::deleteAll()
{
    QFETCH(bool, yes);
    fill({QStringLiteral("a"), QStringLiteral("b")});
    const auto e = editor();
    // The spy tells whether the dialog closed and with which result.
    QSignalSpy finished(e.get(), &QDialog::finished);
    prompts_.yesAnswers = {yes};
    button(*e, QStringLiteral("全部删除"))->click();
    QCOMPARE(prompts_.questions,
             (QList<QPair<QString, QString>>{{Notice, QStringLiteral("确定全部删除?")}}));
    QCOMPARE(library_->list()->size(), yes ? 0 : 2);
    if (yes) {
        QCOMPARE(finished.size(), 1);
        // After everything is deleted the window closes as rejected; it stays open when the answer
        // is no.
        QCOMPARE(finished[0][0].toInt(), int(QDialog::Rejected)); // nothing is opened
    } else {
        QCOMPARE(finished.size(), 0);
        QVERIFY(e->isVisible());
    }
}

void TstLibraryEditor::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("open button") << QStringLiteral("打开(&O)") << int(QDialog::Accepted);
    QTest::newRow("Enter") << QStringLiteral("Enter") << int(QDialog::Accepted);
    QTest::newRow("close button") << QStringLiteral("关闭(&X)") << int(QDialog::Rejected);
    QTest::newRow("Esc") << QStringLiteral("Esc") << int(QDialog::Rejected);
}

void TstLibraryEditor::closing()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    const QList<qint64> ids = fill({QStringLiteral("a"), QStringLiteral("b")});
    const auto e = editor();
    // Row 1 is made current first; whichever way the window closes, it still reports that row's id
    // and no row is deleted.
    e->grid()->setCurrentCell(1, 0);
    QSignalSpy finished(e.get(), &QDialog::finished);
    // Enter and Esc are sent to the grid, so the grid must pass them on for the dialog to accept
    // or reject.
    if (how == u"Enter")
        QTest::keyClick(e->grid(), Qt::Key_Return);
    else if (how == u"Esc")
        QTest::keyClick(e->grid(), Qt::Key_Escape);
    else
        button(*e, how)->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), result);
    QCOMPARE(e->selectedId(), ids[1]);
    QCOMPARE(library_->list()->size(), 2);
}

void TstLibraryEditor::rename_data()
{
    QTest::addColumn<QString>("answer"); // null: the box is cancelled
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("taken");
    // names is the expected list after the attempt, taken whether the name-exists notice must
    // appear, current the row that ends up current.
    QTest::addColumn<int>("current");
    const QString a = QStringLiteral("Alpha");
    const QString g = QStringLiteral("Gamma");
    // Leading and trailing blanks are stripped before the name is stored, while inner spaces and
    // letters outside ASCII stay as typed.
    QTest::newRow("new name, trimmed")
        << QStringLiteral("  Delta 四 ") << QStringList{a, QStringLiteral("Delta 四"), g} << false
        << 1;
    QTest::newRow("apostrophes") << QStringLiteral("O'Neil's")
                                 << QStringList{a, QStringLiteral("O'Neil's"), g} << false << 1;
    QTest::newRow("own name") << QStringLiteral("Beta") << QStringList{a, QStringLiteral("Beta"), g}
                              << false << 1;
    // A cancelled prompt and an all-blank answer both leave the name unchanged without any notice.
    QTest::newRow("cancelled") << QString() << QStringList{a, QStringLiteral("Beta"), g} << false
                               << 1;
    QTest::newRow("blank") << QStringLiteral("   ") << QStringList{a, QStringLiteral("Beta"), g}
                           << false << 1;
    // Tab and ASCII spaces are trimmed, but the ideographic space before the word survives and
    // becomes part of the stored name.
    QTest::newRow("ideographic space kept, blanks trimmed")
        << QStringLiteral(" \t　Delta ") << QStringList{a, QStringLiteral("　Delta"), g} << false
        << 1;
    // Another design's name, compared without regard to letter case, is refused with a notice and
    // the grid moves to that design: "Gamma" makes row 2 current, "alpha" row 0.
    QTest::newRow("another design's")
        << g << QStringList{a, QStringLiteral("Beta"), g} << true << 2;
    QTest::newRow("another design's, letter case")
        << QStringLiteral("alpha") << QStringList{a, QStringLiteral("Beta"), g} << true << 0;
    // The design's own name in another letter case counts as a new name and is stored as typed.
    QTest::newRow("own name, letter case")
        << QStringLiteral("BETA") << QStringList{a, QStringLiteral("BETA"), g} << false << 1;
}

void TstLibraryEditor::rename()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, names);
    QFETCH(bool, taken);
    QFETCH(int, current);
    const QList<qint64> ids =
        fill({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    const auto e = editor();
    // A null answer queues nothing, which the fake treats as a cancelled prompt.
    if (!answer.isNull())
        prompts_.textAnswers = {answer};
    QTableWidget* g = e->grid();
    // Double-clicking the centre of row 1's name cell, "Beta", opens the rename prompt.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                       g->visualItemRect(g->item(1, 1)).center());

    // The prompt gets a title, a label and the design's current name as its starting text.
    QCOMPARE(prompts_.inputs,
             (QList<QStringList>{{QStringLiteral("修改图章方案名称"),
                                  QStringLiteral("请输入新名称　　"), QStringLiteral("Beta")}}));
    QCOMPARE(gridNames(*e), names);
    QStringList stored;
    // Reading the names back from the library shows the rename reached the store and was not only
    // drawn in the grid.
    for (const LibraryEntry& entry : library_->list().value())
        stored.append(entry.name);
    QCOMPARE(stored, names);
    if (taken)
        QCOMPARE(prompts_.notices, (QList<QPair<QString, QString>>{
                                       {Notice, QStringLiteral("该图章方案名称已存在!")}}));
    else
        QVERIFY(prompts_.notices.isEmpty());
    QCOMPARE(e->selectedId(), ids[current]);
    // The caption follows the current row, counted from one out of the three designs.
    QCOMPARE(e->windowTitle(), ::caption(current + 1, 3));
}

void TstLibraryEditor::run_data()
{
    QTest::addColumn<bool>("designs");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("open") << true << true << true;
    QTest::newRow("close") << true << false << false;
    QTest::newRow("open an empty library") << false << true << false;
}

void TstLibraryEditor::run()
{
    QFETCH(bool, designs);
    QFETCH(bool, open);
    QFETCH(bool, loaded);
    // The source design is kind C3 with its own text; saved as "second", it lands in row 1 after
    // "first".
    SealSession source(testFaces());
    source.model().chooseKind(KindItem::C3);
    source.model().writeText(Param::LE_TXT, QStringLiteral("打开我"));
    if (designs) {
        fill({QStringLiteral("first")});
        QVERIFY(done(saveSession(*library_, source, QStringLiteral("second"))));
    }
    SealSession target(testFaces());
    // The target starts as kind C0, so a successful load shows up as draw style 3 and the source's
    // text.
    target.model().chooseKind(KindItem::C0);
    const SealDesign before = target.model().design();
    bool shown = false;
    // Answers the modal window once its loop runs.
    QTimer::singleShot(0, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* e = qobject_cast<LibraryEditor*>(w);
            if (!e || !e->isVisible())
                continue;
            shown = true;
            if (e->grid()->rowCount() > 1)
                e->grid()->setCurrentCell(1, 0);
            open ? e->accept() : e->reject();
        }
    });
    Random random;
    LibraryEditor::run(*library_, target.model(), random, prompts_);
    QVERIFY(shown);
    QVERIFY(prompts_.notices.isEmpty());
    // Opening an empty library accepts with nothing selected, so the design must stay as it was,
    // with no notice.
    if (loaded) {
        QCOMPARE(target.model().design().string(Param::LE_TXT), QStringLiteral("打开我"));
        QCOMPARE(target.model().drawStyle(), 3);
    } else {
        QCOMPARE(target.model().design(), before);
    }
}

// On a 1024 x 768 screen at 2x the editor opens whole and smaller, its buttons in sight.
void TstLibraryEditor::fitsSmallScreen()
{
    fill({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")});
    QScreen* screen = smallScreen();
    LibraryEditor e(*library_, prompts_);
    // smallScreen and placeOn put the window on a 1024 x 768 screen at scale 2.
    placeOn(&e, screen);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // The whole window must lie on that screen.
    QVERIFY(whollyOn(e, screen));
    const QList<QPushButton*> buttons = e.findChildren<QPushButton*>();
    // The window has four buttons; a button whose visible region's bounding box equals its own
    // rectangle is not clipped by the smaller window.
    QCOMPARE(buttons.size(), 4);
    for (QPushButton* b : buttons)
        QVERIFY2(b->visibleRegion().boundingRect() == b->rect(), qPrintable(b->text()));
}

void TstLibraryEditor::designFilesOutAndIn()
{
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C4);
    session.model().writeText(Param::LE_TXT, QStringLiteral("出入"));
    // Kind C4 gives draw style 4, which the exported file must carry.
    const Expected<StoreAnswer> saved = saveSession(*library_, session, QStringLiteral("菱形"));
    QVERIFY(done(saved));
    // The design as the library gives it back (numbers to one decimal).
    DesignModel stored(testFaces());
    QVERIFY(done(library_->load(stored, saved->id)));
    const auto e = editor();
    // Without faces to draw with, the grid's menu offers nothing.
    QVERIFY(!child<QAction>(*e->grid(), "ExportDesign")->isVisible());
    Random random;
    // Giving the editor faces and a generator is what makes the export action available.
    e->setFaces(testFaces(), random);
    QVERIFY(child<QAction>(*e->grid(), "ExportDesign")->isVisible());

    const QString file = dir_->filePath(QStringLiteral("菱形.veve"));
    QString suggested;
    // The chooser is static, so it stays in place until it is reset with an empty function; for an
    // export it is called with save true and a suggested path, which must end in the design's name
    // plus .veve.
    LibraryEditor::setFileChooser([&](QWidget*, bool save, const QString& near) {
        if (save)
            suggested = near;
        return QStringList{file};
    });
    child<QAction>(*e->grid(), "ExportDesign")->trigger();
    QVERIFY(suggested.endsWith(QStringLiteral("/菱形.veve")));
    const auto read = readDesignFile(file);
    QVERIFY(read.has_value());
    // The file holds the design as the library stores it, not the unsaved session's, so it is
    // compared with the version loaded back.
    QCOMPARE((*read).design, stored.design());
    QCOMPARE((*read).drawStyle, 4);

    // Imported twice beside the original: the names stay apart.
    const QString bad = dir_->filePath(QStringLiteral("bad.veve"));
    QFile junk(bad);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a design");
    junk.close();
    // The same file twice with an unreadable one between: each good import gets the next free
    // suffix, giving "(2)" and "(3)", while the bad file adds one notice naming it and does not
    // stop the rest.
    LibraryEditor::setFileChooser([&](QWidget*, bool, const QString&) {
        return QStringList{file, bad, file};
    });
    child<QAction>(*e->grid(), "ImportDesigns")->trigger();
    LibraryEditor::setFileChooser({});
    QCOMPARE(gridNames(*e), (QStringList{"菱形", "菱形 (2)", "菱形 (3)"}));
    QCOMPARE(prompts_.notices.size(), 1);
    QVERIFY(prompts_.notices[0].second.contains(QStringLiteral("bad.veve")));
    DesignModel loaded(testFaces());
    // The last imported design becomes current, row 2, and loads back equal to the stored
    // original.
    QVERIFY(done(library_->load(loaded, e->selectedId().value())));
    QCOMPARE(loaded.design(), stored.design());
    QCOMPARE(e->grid()->currentRow(), 2);
}

// An imported design's thumbnail is drawn from the generator the editor is given (the
// designer's own), as a session given it would draw: the window's next frosting goes on from
// where the import left it.
void TstLibraryEditor::importDrawsFromGivenGenerator()
{
    DesignDocument d;
    // Non-zero frosting and sponge settings with fixed seeds make drawing the thumbnail take
    // numbers from a generator.
    d.frosting = 3;
    d.effects.sponge = 2;
    d.frostingRandom = 1234;
    d.effectsRandom = 5678;
    const QString file = dir_->filePath(QStringLiteral("frosted.veve"));
    QVERIFY(writeDesignFile(d, file));

    Random expected;
    // The reference session applies the same document with generator "expected", giving the state
    // the editor's generator must end in.
    SealSession reference(testFaces(), expected);
    applyDesignDocument(d, reference);

    Random random;
    // Starting from state 7, a state that moves away from 7 shows the import drew from the
    // generator handed to setFaces.
    random.setState(7);
    const auto e = editor();
    e->setFaces(testFaces(), random);
    LibraryEditor::setFileChooser(
        [&](QWidget*, bool, const QString&) { return QStringList{file}; });
    child<QAction>(*e->grid(), "ImportDesigns")->trigger();
    LibraryEditor::setFileChooser({});
    QCOMPARE(gridNames(*e), QStringList{QStringLiteral("frosted")});
    QVERIFY(random.state() != 7u);
    // Ending equal to the reference means the import drew exactly as many numbers as a session
    // applying the document would.
    QCOMPARE(random.state(), expected.state());
}

QTEST_MAIN(TstLibraryEditor)
#include "tst_libraryeditor.moc"
