// The designer window's commands: colour, web page, exit, the figure import, the splitter
// rule, the text meaning of Ctrl+A and Ctrl+C inside text boxes, and the general error report.

#include "app/appsetup.h"
#include "app/colourdialog.h"
#include "app/mainwindow.h"
#include "app/messages.h"
#include "app/panelsplitter.h"
#include "app/picturefiledialog.h"
#include "app/previewimage.h"
#include "app/previewpane.h"
#include "app/urlopener.h"
#include "decode/figurereader.h"
#include "testfaces.h"
#include "windowtesting.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace veve;

using WindowAction = std::function<void(MainWindow&)>;
Q_DECLARE_METATYPE(WindowAction)

namespace {

// Returns the line edit that a focus target edits: the widget itself when it is one, otherwise the
// first QLineEdit among its children, as inside an editable combo box or a spin box. The result is
// null when neither holds, so the check box row of textBoxesKeepCtrlAC never asks for one.
QLineEdit* editOf(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    return w->findChild<QLineEdit*>();
}

// Brings the tab that holds `w` to the front.
void showTabOf(MainWindow& window, QWidget* w)
{
    // child() stops the whole run with qFatal when the tab container is missing, so no null check
    // follows.
    auto* tabs = child<QTabWidget>(window, "PageCont");
    for (int i = 0; i < tabs->count(); ++i) {
        // isAncestorOf walks the whole parent chain, so a widget nested in group boxes on a page
        // still matches its page. A widget on no page leaves the current tab as it was. The tab is
        // brought forward so that the widget is visible and can take the focus.
        if (tabs->widget(i)->isAncestorOf(w))
            tabs->setCurrentIndex(i);
    }
}

// The first inked pixel from the top of the preview's middle column.
QColor firstInk(const QImage& preview)
{
    // Any pixel that is not pure white counts as ink, so the result is the topmost non-white pixel
    // of the seal's middle column.
    const int x = preview.width() / 2;
    for (int y = 0; y < preview.height(); ++y) {
        if (preview.pixelColor(x, y) != QColor(Qt::white))
            return preview.pixelColor(x, y);
    }
    // An invalid QColor when the whole column is white; it equals no real ink, so the caller's
    // QCOMPARE fails.
    return {};
}

// Takes the export and copy commands' own handlers off (a modal dialog, the clipboard) and
// counts their runs instead: only the routing of their keys is under test.
struct CommandCount {
    int exports = 0;
    int copies = 0;
};

// disconnect() with no arguments drops every connection from each action's signals, including the
// window's own handler, before the counting lambdas are attached. The lambdas capture count by
// reference and use w as their context, so they go away with the window, and count must live at
// least as long as w.
void countCommands(MainWindow& w, CommandCount& count)
{
    QAction* exportCommand = action(w, "N18");
    QAction* copyCommand = action(w, "N11");
    exportCommand->disconnect();
    copyCommand->disconnect();
    QObject::connect(exportCommand, &QAction::triggered, &w, [&count] { ++count.exports; });
    QObject::connect(copyCommand, &QAction::triggered, &w, [&count] { ++count.copies; });
}

// The row of a file in a file dialog's list, whose model lies over the file system's.
QModelIndex listed(QTreeView* list, const QString& path)
{
    // QFileDialog's list may sit on a proxy over the QFileSystemModel. The cast yields null when
    // the view shows the file system model directly, and the index is then taken from it without
    // mapping. The view's indexes belong to the proxy, so the source index must be mapped before
    // setCurrentIndex can use it.
    auto* proxy = qobject_cast<QAbstractProxyModel*>(list->model());
    auto* files = qobject_cast<QFileSystemModel*>(proxy ? proxy->sourceModel() : list->model());
    return proxy ? proxy->mapFromSource(files->index(path)) : files->index(path);
}

// A single-coloured 8 x 6 picture, so any pixel, such as (0, 0) or (5, 5), reads back c, even
// after the preview has scaled it.
QImage figurePicture(QColor c)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

// QTest runs each private slot as a test function, in declaration order. A slot ending in _data
// supplies the rows for the slot of the same name, which then runs once per row.
class TestWindowCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void colourCommand_data();
    void colourCommand();
    void oversizedSealIsRefused_data();
    void oversizedSealIsRefused();
    void webCommands();
    void exitCommand();
    void figureImport_data();
    void figureImport();
    void figureFilter();
    void splitterRule_data();
    void splitterRule();
    void splitterDrag();
    void textBoxesKeepCtrlAC_data();
    void textBoxesKeepCtrlAC();
    void undoKeysWalkDesignHistory_data();
    void undoKeysWalkDesignHistory();
    void previewClickLeavesCtrlACToCommands_data();
    void previewClickLeavesCtrlACToCommands();
    void pictureDialogPreviews();
    void pictureDialogColumnsShowWhole();
    void pictureDialogFitsSmallScreen();
    void colourDialogFitsSmallScreen();
    void commandErrorIsReported();

private:
    // Every message the window reports, collected by the handler that initTestCase installs in
    // place of a message box. init() empties it before each run.
    QList<Message> messages_;
    // URLs the window asked to open. The handler only records them, so no browser starts.
    QList<QUrl> opened_;
    // One temporary directory for the whole run; figureImport rewrites its two files on every row.
    QTemporaryDir dir_;
};

void TestWindowCommands::initTestCase()
{
    setUpApplication();
    // The handlers capture this. cleanupTestCase replaces them with empty functions, so they never
    // outlive the test object.
    Messages::setHandler([this](QWidget*, const Message& m) { messages_ << m; });
    UrlOpener::setHandler([this](const QUrl& url) {
        opened_ << url;
        // Returning true reports the page as opened, so the window goes on as if a browser had
        // shown it.
        return true;
    });
    // A failure in initTestCase makes QTest skip every test function.
    QVERIFY(dir_.isValid());
}

void TestWindowCommands::init()
{
    // Clearing both lists here means that each test function, and each data row, sees only what
    // its own window did.
    messages_.clear();
    opened_.clear();
}

void TestWindowCommands::cleanupTestCase()
{
    Messages::setHandler({});
    UrlOpener::setHandler({});
}
void TestWindowCommands::oversizedSealIsRefused_data()
{
    QTest::addColumn<QString>("command");
    // The action's object name, turned into Latin-1 for action() in the test.
    QTest::newRow("copy") << "N11";
    QTest::newRow("print preview") << "N_PRN";
}

void TestWindowCommands::oversizedSealIsRefused()
{
    // Inside every range, yet an 18483-pixel picture: refused with what to lower, before the
    // picture is made (a print preview would block the test).
    QFETCH(QString, command);
    auto w = shownWindow();
    {
        // The braces end the DesignBatch right after the three writes, so whatever it does at
        // construction and destruction brackets exactly them and is finished before the view size
        // is set.
        DesignBatch batch(w->session().model());
        w->session().model().writeNumber(Param::PLAN_W, 291);
        w->session().model().writeNumber(Param::PLAN_H, 291);
        w->session().model().writeNumber(Param::SPE_W, 99);
    }
    w->session().setViewSize(CanvasSize);
    // A marker on the clipboard. If the copy command put anything there before refusing, the last
    // comparison would fail.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // The temporary QByteArray from toLatin1 lives until the end of the full expression, which
    // covers the lookup.
    action(*w, command.toLatin1().constData())->trigger();
    QCOMPARE(messages_.size(), 1);
    // The message must contain 16384, and QVERIFY2 prints the actual text when it does not.
    QVERIFY2(messages_[0].text.contains(QStringLiteral("16384")), qPrintable(messages_[0].text));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestWindowCommands::colourCommand_data()
{
    // Whether the chooser answers OK, and the ink expected afterwards: the cancelled row keeps the
    // red the chooser was offered, and the confirmed row takes the blue it returns.
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("cancelled") << false << QColor(255, 0, 0);
    QTest::newRow("confirmed") << true << QColor(0, 0, 255);
}

void TestWindowCommands::colourCommand()
{
    QFETCH(bool, confirm);
    QFETCH(QColor, ink);
    auto w = shownWindow();
    QColor offered;
    // Replaces the colour dialog so that no modal dialog blocks the test. It records the colour it
    // was offered, then returns nullopt for a cancel or blue for OK.
    w->setColourChooser([&](QWidget*, QColor current) -> std::optional<QColor> {
        offered = current;
        if (!confirm)
            return std::nullopt;
        return QColor(0, 0, 255);
    });
    const int passes = w->session().passCount();
    action(*w, "N21")->trigger();
    QCOMPARE(offered, QColor(255, 0, 0));           // preselected with the current ink
    QCOMPARE(w->session().passCount(), passes + 1); // always redrawn
    QCOMPARE(w->session().settings().sealColour, ink);
    // Reading the ink back from the processed picture checks that the colour reached the drawing,
    // not only the settings.
    QCOMPARE(firstInk(w->session().processed()), ink);
}

void TestWindowCommands::webCommands()
{
    auto w = shownWindow();
    // The action and a click on the label must each open the page once, so opened_ ends up holding
    // it twice, in order.
    action(*w, "N22")->trigger();
    QTest::mouseClick(child(*w, "Label46"), Qt::LeftButton);
    const QUrl page(QString::fromLatin1(ProductWebPage));
    QCOMPARE(opened_, (QList<QUrl>{page, page}));
    // The label's text is the page address itself.
    QCOMPARE(child<QLabel>(*w, "Label46")->text(), page.toString());
}

void TestWindowCommands::exitCommand()
{
    auto w = shownWindow();
    QVERIFY(w->isVisible());
    // The action only has to hide the window. The unique_ptr still deletes it when the test ends.
    action(*w, "X1")->trigger();
    QVERIFY(!w->isVisible());
}

void TestWindowCommands::figureImport_data()
{
    QTest::addColumn<bool>("byChoice");
    QTest::addColumn<QString>("file"); // "" cancels; "bad.bmp" is not a bitmap; "good.png" is
    QTest::addColumn<bool>("replaced");
    // passes is the number of redraws expected. From the button, only a picture that was read
    // redraws. Picking the style item redraws once in every row, whatever the import's outcome.
    QTest::addColumn<int>("passes");
    QTest::newRow("button, cancelled") << false << "" << false << 0;
    QTest::newRow("button, unreadable") << false << "bad.bmp" << false << 0;
    QTest::newRow("button, read") << false << "good.png" << true << 1;
    QTest::newRow("choice, cancelled") << true << "" << false << 1;
    QTest::newRow("choice, unreadable") << true << "bad.bmp" << false << 1;
    QTest::newRow("choice, read") << true << "good.png" << true << 1;
}

void TestWindowCommands::figureImport()
{
    QFETCH(bool, byChoice);
    QFETCH(QString, file);
    QFETCH(bool, replaced);
    QFETCH(int, passes);
    const QString bad = dir_.filePath(QStringLiteral("bad.bmp"));
    const QString good = dir_.filePath(QStringLiteral("good.png"));
    {
        // The block closes the QFile, so the bytes are flushed to disk before the import tries to
        // read them.
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a bitmap");
    }
    // QImage::save picks the format from the suffix, so this writes a real blue PNG that the
    // import must accept.
    QVERIFY(figurePicture(Qt::blue).save(good));

    auto w = shownWindow();
    DesignModel& m = w->session().model();
    // A known green figure goes in first, so comparing with old tells a refused import from a
    // replaced one.
    const QImage old = figurePicture(Qt::green);
    m.setFigure(old);
    int asked = 0;
    // Replaces the file picker: it counts its calls and returns an empty string for a cancel, or a
    // path inside dir_.
    w->figureImport().setChooser([&](QWidget*) {
        ++asked;
        return file.isEmpty() ? QString() : dir_.filePath(file);
    });
    const int start = w->session().passCount();
    if (byChoice)
        pickWithKeyboard(child<QComboBox>(*w, "CB_Style"), 1); // although Btn_TH is disabled
    else
        w->importFigure();
    // Each path asks for a file exactly once.
    QCOMPARE(asked, 1);
    QCOMPARE(w->session().passCount() - start, passes);
    // QImage's == compares pixel data, so the figure must differ from old exactly when a picture
    // was read.
    QCOMPARE(m.figure() == old, !replaced);
    if (replaced)
        QCOMPARE(m.figure().pixelColor(0, 0), QColor(Qt::blue));
    if (file == QLatin1String("bad.bmp")) {
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].caption, QStringLiteral("提示"));
        QCOMPARE(messages_[0].icon, QMessageBox::Warning);
        // The warning text must equal what messageOf gives for the reader's own result on the same
        // file.
        QCOMPARE(messages_[0].text, messageOf(readFigure(bad)));
    } else {
        QVERIFY(messages_.isEmpty());
    }
}

void TestWindowCommands::figureFilter()
{
    const QString filter = FigureImport::fileFilter();
    // For a suffix png, the filter must contain "*.png " with its trailing space and "*.PNG"
    // anywhere. The space keeps one suffix from being matched inside a longer one that starts with
    // it.
    for (const QString& suffix : figureSuffixes()) {
        QVERIFY2(filter.contains(QStringLiteral("*.") + suffix + QLatin1Char(' ')),
                 qPrintable(suffix));
        QVERIFY2(filter.contains(QStringLiteral("*.") + suffix.toUpper()), qPrintable(suffix));
    }
}

void TestWindowCommands::splitterRule_data()
{
    QTest::addColumn<int>("proposed");
    QTest::addColumn<int>("width");
    // Proposals from 3 to 208 end at 209, while 2 or less collapse the panel to 0 and wider ones
    // are kept. For example, 150 gives 209, 2 gives 0 and 250 gives 250.
    QTest::newRow("between, refused") << 150 << 209;
    QTest::newRow("just below, refused") << 208 << 209;
    QTest::newRow("3, refused") << 3 << 209;
    QTest::newRow("2, collapses") << 2 << 0;
    QTest::newRow("0, collapses") << 0 << 0;
    QTest::newRow("wider") << 250 << 250;
}

void TestWindowCommands::splitterRule()
{
    QFETCH(int, proposed);
    QFETCH(int, width);
    auto w = shownWindow();
    w->splitter().proposePanelWidth(proposed);
    // The splitter's first size is the panel's width.
    QCOMPARE(w->splitter().sizes().at(0), width);
}

void TestWindowCommands::splitterDrag()
{
    auto w = shownWindow();
    QSplitterHandle* handle = w->splitter().handle(1);
    // Four pixels into the handle at half its height, so the press lands on the handle itself.
    const QPoint grab(4, handle->height() / 2);
    auto drag = [&](int panelWidth) {
        const QPoint from = handle->mapToGlobal(grab);
        // The target puts the grab point at panelWidth + 4 in splitter coordinates, so the
        // handle's left edge, and therefore the panel's width, would be panelWidth if the drag
        // were taken as it is. drag(150), for example, aims at x = 154.
        const QPoint to = w->splitter().mapToGlobal(QPoint(panelWidth + grab.x(), grab.y()));
        QMouseEvent press(QEvent::MouseButtonPress, handle->mapFromGlobal(from), from,
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(to), to, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, handle->mapFromGlobal(to), to,
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // The events go straight to the handle, so the press, move and release form one drag
        // without passing through the window system.
        QApplication::sendEvent(handle, &press);
        QApplication::sendEvent(handle, &move);
        QApplication::sendEvent(handle, &release);
        return w->splitter().sizes().at(0);
    };
    // The drags run in turn on the same window: 150 is raised to 209, 260 is kept and 0 collapses
    // the panel, the same results splitterRule gets for proposed widths.
    QCOMPARE(drag(150), 209);
    QCOMPARE(drag(260), 260);
    QCOMPARE(drag(0), 0);
}

void TestWindowCommands::textBoxesKeepCtrlAC_data()
{
    QTest::addColumn<QString>("focus");
    // The four editing rows name a line edit or a widget that holds one. The check box holds none,
    // so in that row the keys fall through to the window's actions.
    QTest::addColumn<bool>("textBox");
    QTest::newRow("text box") << "LE_TXT" << true;
    QTest::newRow("face list") << "FontD" << true;
    QTest::newRow("zoom box") << "CB_View" << true;
    QTest::newRow("number box") << "PLAN_H" << true;
    QTest::newRow("check box") << "CB_Embossed" << false;
}

void TestWindowCommands::textBoxesKeepCtrlAC()
{
    QFETCH(QString, focus);
    QFETCH(bool, textBox);
    auto w = shownWindow();
    // Key sequences reach a window's actions only while it is the active window, hence the wait
    // before any key is sent.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Only the routing of the keys is under test: the commands' own handlers (a modal
    // dialog, the clipboard) are taken off.
    QAction* exportCommand = action(*w, "N18");
    QAction* copyCommand = action(*w, "N11");
    exportCommand->disconnect();
    copyCommand->disconnect();
    int exports = 0;
    int copies = 0;
    // The lambdas capture locals by reference, with this as their context. The actions die with w
    // at the end of the function and take the connections with them, before the locals go.
    connect(exportCommand, &QAction::triggered, this, [&] { ++exports; });
    connect(copyCommand, &QAction::triggered, this, [&] { ++copies; });

    QWidget* target = child(*w, focus.toLatin1().constData());
    showTabOf(*w, target);
    target->setFocus();
    // The focus arrives through the event loop, so QTRY_VERIFY polls for it instead of checking
    // once.
    QTRY_VERIFY(target->hasFocus());
    QLineEdit* edit = textBox ? editOf(target) : nullptr;
    if (edit) {
        // Setting the text and then deselecting it means a later selection of "123" can only have
        // come from Ctrl+A.
        edit->setText(QStringLiteral("123"));
        edit->deselect();
    }
    // Keys go to the widget that really holds the focus, which for a combo box or a spin box is
    // its inner line edit rather than target.
    QWidget* receiver = QApplication::focusWidget();
    QTest::keyClick(receiver, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(receiver, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(exports, textBox ? 0 : 1);
    QCOMPARE(copies, textBox ? 0 : 1);
    if (edit)
        QCOMPARE(edit->selectedText(), QStringLiteral("123")); // Ctrl+A selected the text
}

void TestWindowCommands::undoKeysWalkDesignHistory_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // One key each: a step of its own however slowly the machine types.
    QTest::newRow("number box") << "PLAN_H"
                                << "7";
    QTest::newRow("text box") << "LE_TXT"
                              << "A";
    QTest::newRow("face box") << "FontD"
                              << "X";
}

// With the focus in a box, Ctrl+Z and Ctrl+Shift+Z undo and redo design steps (the box's own
// undo would swallow them), and the box shows the design it went back to.
void TestWindowCommands::undoKeysWalkDesignHistory()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    auto w = shownWindow();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QWidget* target = child(*w, box.toLatin1().constData());
    showTabOf(*w, target);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QLineEdit* edit = editOf(target);
    // The box's text and the design are kept, so that the undo can be checked against both.
    const QString shownBefore = edit->text();
    const SealDesign before = w->session().model().design();
    // With everything selected, the typed key replaces the whole text, which makes one change to
    // the design.
    edit->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), typed);
    const SealDesign after = w->session().model().design();
    // Typing must have made a design step, or the undo below would prove nothing.
    QVERIFY(after != before);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->session().model().design(), before);
    QCOMPARE(edit->text(), shownBefore);
    // The undo must not move the focus out of the box.
    QVERIFY(target->hasFocus());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    // Redo must bring back exactly the design the typing made.
    QCOMPARE(w->session().model().design(), after);
}

void TestWindowCommands::previewClickLeavesCtrlACToCommands_data()
{
    QTest::addColumn<WindowAction>("then"); // what the user does after clicking the seal
    QTest::addColumn<bool>("commands");     // Ctrl+A exports and Ctrl+C copies the seal
    // Only the rows that leave the zoom box untouched after the click keep the commands. Typing,
    // moving the cursor, clicking into the box and refocusing it all give Ctrl+A and Ctrl+C back
    // to the text.
    QTest::newRow("nothing more") << WindowAction([](MainWindow&) {}) << true;
    QTest::newRow("a zoom from the popup menu")
        << WindowAction([](MainWindow& w) { action(w, "NS200")->trigger(); }) << true;
    QTest::newRow("a digit typed") << WindowAction([](MainWindow&) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    }) << false;
    QTest::newRow("the cursor moved") << WindowAction([](MainWindow&) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    }) << false;
    QTest::newRow("a click into the box") << WindowAction([](MainWindow& w) {
        QLineEdit* edit = w.preview().zoomBox()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    }) << false;
    QTest::newRow("the focus away and back") << WindowAction([](MainWindow& w) {
        child(w, "PLAN_H")->setFocus(Qt::TabFocusReason);
        w.preview().zoomBox()->setFocus(Qt::TabFocusReason); // its text selected again
    }) << false;
}

// A click on the seal puts the focus in the zoom box with its text selected for digits; the box
// is no text box for Ctrl+A and Ctrl+C then, which run the window's commands. Once the user
// works in the box it is a text box again and the keys keep their text meaning.
void TestWindowCommands::previewClickLeavesCtrlACToCommands()
{
    QFETCH(WindowAction, then);
    QFETCH(bool, commands);
    auto w = shownWindow();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    CommandCount count;
    countCommands(*w, count);
    // A click at (20, 20) on the preview image is the click on the seal.
    QTest::mouseClick(w->preview().image(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QLineEdit* edit = w->preview().zoomBox()->lineEdit();
    // The focus reaches the zoom box through the event loop, so the test polls for it.
    QTRY_VERIFY(w->preview().zoomBox()->hasFocus());
    then(*w);
    // The text is taken after the row's step, because some steps change it.
    const QString text = edit->text();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(count.exports, commands ? 1 : 0);
    QCOMPARE(count.copies, commands ? 1 : 0);
    // Neither the commands nor the text keys may change what the box shows.
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->selectedText(), text); // selected by the click, or by Ctrl+A in the text
    if (commands) {
        // Still ready for digits, and the commands run again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        // Two copies: the one from before, and this second Ctrl+C, which must also reach the
        // command.
        QCOMPARE(count.copies, 2);
    }
}

// The picture-open dialog is Qt's own, with a preview of the picture the cursor is on, read as
// the import reads it; a file that is no picture shows none.
void TestWindowCommands::pictureDialogPreviews()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("seal.png"));
    // A 4:1 red picture wider than the pane, so the preview must shrink it.
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(QColor(200, 0, 0));
    QVERIFY(wide.save(picture));
    const QString broken = dir.filePath(QStringLiteral("broken.bmp"));
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a bitmap");
    }
    PictureFileDialog dialog(nullptr, QStringLiteral("打开图片"), FigureImport::fileFilter());
    // The preview label lives in Qt's own dialog widgets, so the native dialog must be off.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    dialog.setDirectory(dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLabel* preview = dialog.preview();
    QVERIFY(preview->isVisible());
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(list);
    // The file system model lists the directory asynchronously, so the test polls until both files
    // appear.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2); // listed, so it can be picked

    // Picked in the list: shrunk to the pane, whole.
    list->setCurrentIndex(listed(list, picture));
    QVERIFY(!preview->pixmap().isNull());
    // Shrunk to the pane means as wide as the label's contents rectangle.
    QCOMPARE(preview->pixmap().width(), preview->contentsRect().width());
    const QImage shown = preview->pixmap().toImage();
    QVERIFY(shown.width() <= preview->contentsRect().width());
    // The picture is 400 x 100, so the shown width should be about four times the height. Rounding
    // the scaled height is allowed for: a pane 250 wide gives a height of 62 or 63, which is 2
    // off.
    QVERIFY(std::abs(shown.width() - 4 * shown.height()) <= 4); // shrunk whole, not cut
    QCOMPARE(shown.pixelColor(shown.rect().center()), QColor(200, 0, 0));

    // A small picture grows to the pane.
    const QString small = dir.filePath(QStringLiteral("small.png"));
    QVERIFY(figurePicture(Qt::blue).save(small));
    // The new file shows up in the list only after the model notices it.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 3);
    list->setCurrentIndex(listed(list, small));
    // The 8-pixel-wide picture is enlarged until it is as wide as the pane.
    QCOMPARE(preview->pixmap().width(), preview->contentsRect().width());
    QCOMPARE(preview->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));

    // Named in the file name box.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->clear();
    // Typing a name into the file name box, without any click in the list, must update the
    // preview.
    QTest::keyClicks(name, QStringLiteral("broken.bmp"));
    // A file that does not read as a picture clears the preview.
    QVERIFY(preview->pixmap().isNull());
    name->clear();
    QTest::keyClicks(name, QStringLiteral("seal.png"));
    QVERIFY(!preview->pixmap().isNull());
}

void TestWindowCommands::pictureDialogColumnsShowWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A long file name makes the name column's content wider than its default width.
    const QString name = QStringLiteral("一个名字很长的印章图片文件-seal-picture-2024.png");
    QVERIFY(figurePicture(Qt::red).save(dir.filePath(name)));
    PictureFileDialog dialog(nullptr, QStringLiteral("打开图片"), FigureImport::fileFilter());
    dialog.setDirectory(dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(list);
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
    QHeaderView* header = list->header();
    const QAbstractItemView* view = list;
    // Every column, heading included, as wide as what it shows.
    int shown = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        ++shown;
        // A column is wide enough when it fits both its widest cell and its heading.
        const int needed =
            std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        QVERIFY2(header->sectionSize(column) >= needed, qPrintable(QString::number(column)));
    }
    QCOMPARE(shown, 4); // name, size, type, date
}

void TestWindowCommands::pictureDialogFitsSmallScreen()
{
    QScreen* screen = smallScreen();
    PictureFileDialog dialog(nullptr, QStringLiteral("打开图片"), FigureImport::fileFilter());
    // The dialog is placed before it is shown, so that it opens on the small screen.
    placeOn(&dialog, screen);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(whollyOn(dialog, screen));
}

// On 1024 x 768 at 2x the colour dialog fits the screen with its OK and Cancel in view, and the
// picker scrolls; the colour chosen is the picker's.
void TestWindowCommands::colourDialogFitsSmallScreen()
{
    QScreen* screen = smallScreen();
    ColourDialog dialog(QColor(0, 0, 255));
    placeOn(&dialog, screen);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(whollyOn(dialog, screen));
    // The dialog's own rectangle, in its own coordinates, which the buttons are mapped into below.
    const QRect shown = dialog.rect();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->buttons().size(), 2);
    for (const QAbstractButton* b : buttons->buttons()) {
        QVERIFY(b->isVisible());
        // Each button's rectangle, mapped into the dialog, must lie wholly inside the dialog, so
        // that it is in view on the small screen.
        QVERIFY(shown.contains(QRect(b->mapTo(&dialog, QPoint(0, 0)), b->size())));
    }
    auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("ColourScroll"));
    QVERIFY(scroll);
    // A scroll bar with a maximum above zero means the picker is larger than its view and so
    // scrolls.
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0 ||
            scroll->horizontalScrollBar()->maximum() > 0);
    // With nothing chosen, the dialog returns the colour it was opened with.
    QCOMPARE(dialog.colour(), QColor(0, 0, 255));
}

void TestWindowCommands::commandErrorIsReported()
{
    auto w = shownWindow();
    bool fail = true;
    // Throws while fail is set. The flag is captured by reference, so the second trigger sees it
    // cleared.
    w->setColourChooser([&](QWidget*, QColor) -> std::optional<QColor> {
        if (fail)
            throw std::runtime_error("the colour dialog broke");
        return QColor(Qt::green);
    });
    // The exception leaves the chooser. The window must catch it and report what() as a critical
    // message, rather than let it end the run.
    action(*w, "N21")->trigger();
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].text, QStringLiteral("the colour dialog broke"));
    QCOMPARE(messages_[0].icon, QMessageBox::Critical);
    // The caption must be the one the window uses for its general error report.
    QCOMPARE(messages_[0].caption, QStringLiteral("Kesto图章制作"));

    // The window goes on working.
    fail = false;
    const int passes = w->session().passCount();
    action(*w, "N21")->trigger();
    // The second trigger must redraw and take the green, which shows that the error left no state
    // behind that blocks the command.
    QCOMPARE(w->session().passCount(), passes + 1);
    QCOMPARE(w->session().settings().sealColour, QColor(Qt::green));
}

// QTEST_MAIN supplies main(), which builds the application object and runs every test slot in
// order.
QTEST_MAIN(TestWindowCommands)
#include "tst_windowcommands.moc"
