// The designer window: start-up, the menus, the parameter tabs generated from the parameter
// table and their binding to the model, and the kind menu's check marks.

#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "app/messages.h"
#include "app/numberbox.h"
#include "app/panelsplitter.h"
#include "app/parametertabs.h"
#include "app/screenfit.h"
#include "render/systemfaces.h"
#include "testfaces.h"
#include "windowtesting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <memory>
#include <tuple>

using namespace veve;

using WindowAction = std::function<void(MainWindow&)>;
// Registers the std::function type with Qt's meta-type system so a QTest data column can hold one
// lambda per row. QFETCH in onePassPerChange needs this.
Q_DECLARE_METATYPE(WindowAction)

namespace {

// What a menu shows, separators as empty captions.
QStringList captions(const QMenu* menu)
{
    QStringList out;
    // A submenu's entry contributes its own title, not the items inside it; those are read by
    // calling captions on that entry's menu.
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QString() : a->text());
    return out;
}

// Brings the tab that holds `w` to the front.
void showTabOf(MainWindow& window, QWidget* w)
{
    // The tab widget is looked up by object name on each call. If no page contains w, the current
    // tab stays as it was.
    auto* tabs = child<QTabWidget>(window, "PageCont");
    for (int i = 0; i < tabs->count(); ++i) {
        // isAncestorOf follows the whole parent chain. A box nested inside a page's scroll area is
        // therefore found from the page itself.
        if (tabs->widget(i)->isAncestorOf(w))
            tabs->setCurrentIndex(i);
    }
}

// Replaces the whole text through real key events: focus, select all, one Backspace to clear, then
// the new text one keystroke at a time. The box's validation and edit handlers see each step as
// they would from a user. With an empty text, only the clearing happens, which is what the
// empty-box rows rely on.
void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Plain text fields are line edits themselves and are returned as they are. For a NumberBox the
// first QLineEdit among its descendants is returned, or null if it has none.
QLineEdit* editOf(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    return w->findChild<QLineEdit*>();
}

// Sends a focus-out straight to w and waits for it to be handled, without moving the focus to
// another widget. The box's own leave handling runs, and no second control is touched.
void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Reads what the model holds for p, not what the box shows. Tests compare the two to tell the
// rounded display apart from the exact stored value.
double number(MainWindow& w, Param p)
{
    return w.session().model().design().number(p);
}

} // namespace

// Qt Test runs each private slot as one test function. A slot with a _data twin runs once per row
// added there and fetches that row's columns by name. initTestCase runs once before all of them.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void startUp();
    void showingAgainStartsNothing();
    void menus();
    void commandShortcuts_data();
    void commandShortcuts();
    void onePassPerChange_data();
    void onePassPerChange();
    void enablingFollowsChoices_data();
    void enablingFollowsChoices();
    void kindMenuChecks();
    void presetValueKeptExactly();
    void emptyNumberBoxReadsLowerBound_data();
    void emptyNumberBoxReadsLowerBound();
    void modelWritesShowWithoutEcho();
    void outputSizeText();
    void largeSealIsNoted_data();
    void largeSealIsNoted();
    void outputSizeInLocale_data();
    void outputSizeInLocale();
    void numberBoxRefusesLetters_data();
    void numberBoxRefusesLetters();
    void typedNumberIsClamped_data();
    void typedNumberIsClamped();
    void numberBoxShowsTypedValueWhole_data();
    void numberBoxShowsTypedValueWhole();
    void wheelScrollsPanelPastBoxes_data();
    void wheelScrollsPanelPastBoxes();
    void faceListNamesEachFamilyOnce();
    void linkLabelIsUnderlined();
    void fitFrame_data();
    void fitFrame();
    void opensWholeOnSmallScreen();
    void libraryWarningIsCentred();
};

void TestMainWindow::initTestCase()
{
    // Application-wide setup, done before any window is built. libraryWarningIsCentred calls this
    // method again to restore the handler below.
    setUpApplication();
    // Any message the window would show becomes a warning in the log instead of a dialog, so an
    // unexpected one cannot stall the run waiting for a click.
    Messages::setHandler(
        [](QWidget*, const Message& m) { qWarning() << "unexpected message" << m.text; });
}

void TestMainWindow::startUp()
{
    QCOMPARE(applicationTitle(), QStringLiteral("Kesto图章制作"));
    QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));

    // Built but not yet shown, so the checks up to show() see the state before the first showing.
    MainWindow w(testFaces());
    QCOMPARE(w.windowTitle(), QStringLiteral("Tavrin图章制作"));
    QCOMPARE(w.size(), QSize(552, 426));
    QCOMPARE(w.session().passCount(), 0); // nothing is drawn before the pixel density is known
    QCOMPARE(child<QLabel>(w, "ST_MJ")->text(), QStringLiteral("当前输出:长350 x 宽150"));

    // The first showing starts exactly one pass; showingAgainStartsNothing checks that later
    // showings start none.
    w.show();
    QCOMPARE(w.session().passCount(), 1);
    auto* tabs = child<QTabWidget>(w, "PageCont");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    // Five pages in this fixed order, with the first one in front and the panel at the splitter's
    // designed width.
    QCOMPARE(titles, (QStringList{"外框", "文本1", "文本2", "文本3", "特效"}));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->width(), PanelSplitter::PanelWidth);

    // Only the first kind entry is checked at start. NF_4 is among the unchecked ones;
    // kindMenuChecks shows that picking it checks C2.
    QVERIFY(action(w, "C0")->isChecked());
    for (const char* other : {"C1", "C2", "C3", "C4", "C5", "N1", "NF_4"})
        QVERIFY2(!action(w, other)->isChecked(), other);
    QCOMPARE(child<QComboBox>(w, "CB_View")->currentText(), QStringLiteral("100"));
    QVERIFY(action(w, "N1001")->isChecked());
    QVERIFY(action(w, "NS100")->isChecked());

    // The round preset at the screen's density (the offscreen screen has 96 dpi).
    QCOMPARE(w.session().model().mmPerPixel(), 25.4 / 96);
    // 39.6875 is exactly 150 × 25.4 / 96. presetValueKeptExactly shows the box displaying it
    // rounded to 39.7 while keeping this value.
    QCOMPARE(number(w, Param::PLAN_H), 39.6875);
    QCOMPARE(w.session().model().drawStyle(), 0);
    // The processed image is 291 pixels square. The same 291 appears as the height's clamp in
    // typedNumberIsClamped.
    QCOMPARE(w.session().processed().size(), QSize(291, 291));
}

void TestMainWindow::showingAgainStartsNothing()
{
    auto w = shownWindow();
    auto* plan = child<NumberBox>(*w, "PLAN_H");
    // Writing the box writes the model; the final check reads 50 back from the model.
    plan->setValue(50);
    // Counted after the change, so only passes started by hiding and showing again are compared.
    const int passes = w->session().passCount();
    w->hide();
    w->show();
    QCOMPARE(w->session().passCount(), passes);
    QCOMPARE(number(*w, Param::PLAN_H), 50.0); // the round preset was not applied again
}

void TestMainWindow::menus()
{
    // Not shown: the menu bar and its actions exist from construction.
    MainWindow w(testFaces());
    const QList<QAction*> top = w.menuBar()->actions();
    QCOMPARE(top.size(), 4);
    QCOMPARE(top[0]->text(), QStringLiteral("文件(&F)"));
    QCOMPARE(top[1]->text(), QStringLiteral("编辑(&E)"));
    QCOMPARE(top[2]->text(), QStringLiteral("选项(&O)"));
    QCOMPARE(top[3]->text(), QStringLiteral("帮助(&H)"));
    QCOMPARE(captions(top[1]->menu()), (QStringList{"撤销", "重做"}));
    // With no history yet, undo and redo are disabled while keeping their shortcuts, as
    // commandShortcuts checks.
    QVERIFY(!action(w, "N_Undo")->isEnabled());
    QVERIFY(!action(w, "N_Redo")->isEnabled());
    // The design-file commands come first; the commands after the first separator keep their
    // order.
    QCOMPARE(captions(top[0]->menu()),
             (QStringList{"新建", "从模板新建…", "打开…", "保存", "另存为…", "最近打开", "",
                          "导出为图像", "存入印章库", "复制到剪贴板", "盖章到PDF…", "", "缩放预览",
                          "打印预览", "", "退出(&X)"}));
    // Six kind entries, a separator, then two more commands.
    QCOMPARE(captions(top[2]->menu()),
             (QStringList{"圆形章", "椭圆章", "方形章", "扁形章", "菱形章", "三角章", "",
                          "设定颜色", "编辑印章库"}));
    // C2 carries its own submenu, so it is both a checkable kind entry and the parent of further
    // entries.
    QCOMPARE(captions(action(w, "C2")->menu()),
             (QStringList{"财务专用章", "", "四字方章", "左一右二方章", "左二右一方章",
                          "上一下二方章", "上二下一方章"}));
    // Issue 14 added the language menu at the end of the help menu.
    QCOMPARE(captions(top[3]->menu()),
             (QStringList{"使用说明", "", "关于", "", "语言 / Language"}));
    QCOMPARE(captions(action(w, "N_Language")->menu()),
             (QStringList{"中文", "English", "", "跟随系统"}));

    // Fourteen zoom steps, from 500% down to 10%.
    QStringList steps{"500%", "400%", "300%", "200%", "100%", "90%", "80%",
                      "70%",  "60%",  "50%",  "40%",  "30%",  "20%", "10%"};
    QCOMPARE(captions(action(w, "NZoom")->menu()), steps);
    // The menu named PopupM repeats the zoom steps, then a separator and the copy command.
    steps << QString() << QStringLiteral("复制到剪贴板");
    QCOMPARE(captions(child<QMenu>(w, "PopupM")), steps);
}

void TestMainWindow::commandShortcuts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("export") << "N18" << QKeySequence("Ctrl+A") << true;
    QTest::newRow("save") << "O1" << QKeySequence("Ctrl+S") << true;
    QTest::newRow("copy") << "N11" << QKeySequence("Ctrl+C") << true;
    // An empty key sequence in a row checks that the action has no shortcut at all.
    QTest::newRow("popup copy") << "N_Copy" << QKeySequence() << true;
    QTest::newRow("print") << "N_PRN" << QKeySequence("Ctrl+P") << true;
    QTest::newRow("exit") << "X1" << QKeySequence() << true;
    QTest::newRow("new design") << "N_New" << QKeySequence("Ctrl+N") << true;
    QTest::newRow("undo, nothing yet") << "N_Undo" << QKeySequence("Ctrl+Z") << false;
    QTest::newRow("redo, nothing yet") << "N_Redo" << QKeySequence("Ctrl+Shift+Z") << false;
    QTest::newRow("open design") << "N_Open" << QKeySequence("Ctrl+O") << true;
    QTest::newRow("save design file") << "N_SaveFile" << QKeySequence() << true;
    QTest::newRow("save design as") << "N_SaveAs" << QKeySequence("Ctrl+Shift+S") << true;
    QTest::newRow("colour") << "N21" << QKeySequence("Ctrl+Y") << true;
    QTest::newRow("library") << "N17" << QKeySequence("Ctrl+D") << true;
    QTest::newRow("help") << "N_HowUse" << QKeySequence("F1") << true;
    QTest::newRow("about") << "N22" << QKeySequence("Ctrl+H") << true;
}

void TestMainWindow::commandShortcuts()
{
    QFETCH(QString, name);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, enabled);
    MainWindow w(testFaces());
    // The action helper takes a char pointer; the names in the rows are plain ASCII, so Latin-1
    // keeps them intact.
    QAction* a = action(w, name.toLatin1().constData());
    QCOMPARE(a->shortcut(), shortcut);
    QCOMPARE(a->isEnabled(), enabled);
}

void TestMainWindow::onePassPerChange_data()
{
    QTest::addColumn<WindowAction>("change");
    QTest::addColumn<int>("passes");
    // A step on the height also moves the coupled width (see presetValueKeptExactly). The two
    // writes together must start one pass, not two.
    QTest::newRow("spin step, coupled sizes")
        << WindowAction([](MainWindow& w) { child<NumberBox>(w, "PLAN_H")->stepUp(); }) << 1;
    QTest::newRow("integer step") << WindowAction([](MainWindow& w) {
        child<NumberBox>(w, "SPE_JD")->stepDown();
    }) << 1;
    QTest::newRow("typed digit") << WindowAction([](MainWindow& w) {
        auto* edit = editOf(child(w, "SPE_F_H"));
        edit->setFocus();
        // Moves the cursor to the end without selecting, so the single Backspace removes only the
        // last character, a one-keystroke edit.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
    }) << 1;
    QTest::newRow("text") << WindowAction([](MainWindow& w) {
        QTest::keyClicks(child<QLineEdit>(w, "SPE_TXT_2"), QStringLiteral("A"));
    }) << 1;
    QTest::newRow("choice") << WindowAction([](MainWindow& w) {
        pickWithKeyboard(child<QComboBox>(w, "CB_F1_Style"), 1);
    }) << 1;
    QTest::newRow("face") << WindowAction([](MainWindow& w) {
        child<QComboBox>(w, "Font_Code")->setCurrentIndex(0);
    }) << 1;
    QTest::newRow("frosting") << WindowAction([](MainWindow& w) {
        child<QAbstractSlider>(w, "TB_MS")->setValue(2);
    }) << 1;
    // Effect sliders and switches are expected to start no pass; these rows check that the count
    // stays the same.
    QTest::newRow("effect slider, no pass") << WindowAction([](MainWindow& w) {
        child<QAbstractSlider>(w, "TB_Gaussianblur")->setValue(3);
    }) << 0;
    QTest::newRow("effect switch, no pass")
        << WindowAction([](MainWindow& w) { child<QCheckBox>(w, "CB_GrayScale")->click(); }) << 0;
}

void TestMainWindow::onePassPerChange()
{
    QFETCH(WindowAction, change);
    QFETCH(int, passes);
    auto w = shownWindow();
    // Snapshot taken before the change, for the design comparison at the end.
    const SealDesign before = w->session().model().design();
    const int start = w->session().passCount();
    change(*w);
    QCOMPARE(w->session().passCount() - start, passes);
    // A counted pass must come with a changed design. The comparison is skipped whenever frosting
    // is non-zero after the change, so a row whose pass comes from that setting still passes.
    if (passes > 0 && w->session().settings().frosting == 0)
        QVERIFY(!(w->session().model().design() == before));
}

void TestMainWindow::enablingFollowsChoices_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    // Each row picks one item in a choice box. Every control in the first list must become
    // enabled, and every control in the second must end up disabled.
    QTest::newRow("text 1 flat") << "CB_F1_Style" << 1 << QStringList{"F1_L", "F1_T"}
                                 << QStringList{"SPE_JD", "SPE_F_R"};
    QTest::newRow("text 3 flat") << "Code_Style" << 1 << QStringList{"Code_L", "Code_T"}
                                 << QStringList{"Code_JD", "Code_R"};
    QTest::newRow("custom figure")
        << "CB_Style" << 1 << QStringList{"SPB_H", "SPB_W", "SPB_L", "SPB_T", "Btn_TH"}
        << QStringList{"SPE_Star"};
}

void TestMainWindow::enablingFollowsChoices()
{
    QFETCH(QString, choice);
    QFETCH(int, item);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    auto w = shownWindow();
    // The figure chooser is replaced by one that returns an empty string at once, so the
    // custom-figure row needs no answer from anyone.
    w->figureImport().setChooser([](QWidget*) { return QString(); });
    for (const QString& name : enabled) // the round preset's choices: ring, ring, star
        QVERIFY2(!child(*w, name.toLatin1().constData())->isEnabled(), qPrintable(name));
    // Picked through the keyboard helper rather than by setting the index directly.
    pickWithKeyboard(child<QComboBox>(*w, choice.toLatin1().constData()), item);
    for (const QString& name : enabled)
        QVERIFY2(child(*w, name.toLatin1().constData())->isEnabled(), qPrintable(name));
    for (const QString& name : disabled)
        QVERIFY2(!child(*w, name.toLatin1().constData())->isEnabled(), qPrintable(name));
}

void TestMainWindow::kindMenuChecks()
{
    auto w = shownWindow();
    // Picking NF_4 checks it and its parent kind C2, unchecks C0, and sets draw style 2.
    action(*w, "NF_4")->trigger();
    QVERIFY(action(*w, "NF_4")->isChecked());
    QVERIFY(action(*w, "C2")->isChecked());
    QVERIFY(!action(*w, "C0")->isChecked());
    QCOMPARE(w->session().model().drawStyle(), 2);

    // Picking another kind clears both NF_4 and C2.
    action(*w, "C1")->trigger();
    QVERIFY(!action(*w, "NF_4")->isChecked());
    QVERIFY(action(*w, "C1")->isChecked());
    QVERIFY(!action(*w, "C2")->isChecked());
    QVERIFY(!action(*w, "C0")->isChecked());
    QCOMPARE(w->session().model().drawStyle(), 1);

    // Choosing the checked entry again keeps its mark.
    action(*w, "C1")->trigger();
    QVERIFY(action(*w, "C1")->isChecked());
}

void TestMainWindow::presetValueKeptExactly()
{
    auto w = shownWindow();
    auto* box = child<NumberBox>(*w, "PLAN_H");
    // The box displays one decimal but holds the preset exactly: "39.7" is shown while the value
    // is 39.6875.
    QCOMPARE(box->text(), QStringLiteral("39.7"));
    QCOMPARE(box->value(), 39.6875);

    // Passing through the box without typing keeps the exact value.
    leave(box);
    // Enter over the unchanged "39.7" must not commit 39.7; the exact value survives.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(number(*w, Param::PLAN_H), 39.6875);
    QCOMPARE(box->value(), 39.6875);

    // A step moves from the exact value.
    box->stepUp();
    // 39.6875 + 0.1 = 39.7875, so the step is taken from the held value, not from the shown 39.7.
    // The coupled width takes the same value.
    QCOMPARE(number(*w, Param::PLAN_H), 39.7875);
    QCOMPARE(number(*w, Param::PLAN_W), 39.7875);

    // Typing writes the model; the coupled width box follows.
    retype(editOf(box), QStringLiteral("50.25"));
    QCOMPARE(number(*w, Param::PLAN_H), 50.25);
    QCOMPARE(number(*w, Param::PLAN_W), 50.25);
    // The width box rounds the written 50.25 to one decimal, giving "50.3", while the box being
    // typed in keeps the user's text.
    QCOMPARE(child<NumberBox>(*w, "PLAN_W")->text(), QStringLiteral("50.3"));
    QCOMPARE(box->text(), QStringLiteral("50.25")); // the typed text is left alone
}

void TestMainWindow::emptyNumberBoxReadsLowerBound_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("param");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("held");
    // A cleared box reads as its lower bound: 1 for this size, −291 for the offset, 0 for the
    // integer box. A lone minus sign is read the same way as an empty box.
    QTest::newRow("cleared size") << "SPE_F2_W" << int(Param::SPE_F2_W) << "" << 1.0;
    QTest::newRow("cleared offset") << "CL_T" << int(Param::CL_T) << "" << -291.0;
    QTest::newRow("lone minus") << "CL_T" << int(Param::CL_T) << "-" << -291.0;
    QTest::newRow("cleared integer") << "SPE_JD" << int(Param::SPE_JD) << "" << 0.0;
}

void TestMainWindow::emptyNumberBoxReadsLowerBound()
{
    QFETCH(QString, box);
    QFETCH(int, param);
    QFETCH(QString, typed);
    QFETCH(double, held);
    auto w = shownWindow();
    auto* spin = child<NumberBox>(*w, box.toLatin1().constData());
    // An empty typed text only clears the box: select all, then one Backspace.
    retype(editOf(spin), typed);
    QCOMPARE(number(*w, Param(param)), held);
    QCOMPARE(editOf(spin)->text(), typed); // not rewritten while the user is typing
    leave(spin);
    QCOMPARE(spin->value(), held); // on leaving, the box shows what the model holds
}

void TestMainWindow::modelWritesShowWithoutEcho()
{
    auto w = shownWindow();
    DesignModel& m = w->session().model();
    int writes = 0;
    // Counts every change signal from the model. If a control wrote a shown value back, the count
    // would exceed the four writes below.
    connect(&m, &DesignModel::parameterChanged, this, [&] { ++writes; });
    m.writeNumber(Param::SPE_F2_H, 12.5);
    m.writeText(Param::LE_TXT, QStringLiteral("样章"));
    m.writeChoice(Param::CODE_STYLE, 1);
    m.writeFace(Param::FONTD2, QStringLiteral("DejaVu Sans"));
    QCOMPARE(writes, 4); // the controls showed the values without writing them back
    QCOMPARE(child<NumberBox>(*w, "SPE_F2_H")->value(), 12.5);
    QCOMPARE(child<QLineEdit>(*w, "LE_TXT")->text(), QStringLiteral("样章"));
    QCOMPARE(child<QComboBox>(*w, "Code_Style")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(*w, "FontD2")->currentText(), QStringLiteral("DejaVu Sans"));

    // An unknown face leaves the face box with no text rather than keeping the previous one. An
    // out-of-range choice leaves the choice box at index −1.
    m.writeFace(Param::FONTD2, QStringLiteral("No Such Face"));
    QCOMPARE(child<QComboBox>(*w, "FontD2")->currentText(), QString());
    m.writeChoice(Param::CODE_STYLE, 5);
    QCOMPARE(child<QComboBox>(*w, "Code_Style")->currentIndex(), -1);
}

void TestMainWindow::outputSizeText()
{
    auto w = shownWindow();
    auto* label = child<QLabel>(*w, "ST_MJ");
    // Recomputes the expected label from the last result's trace, through the same conversion the
    // window uses, with the system locale.
    const auto shown = [&] {
        return ParameterTabs::outputSizeIn(w->session().result().trace.outputSize,
                                           QLocale::system());
    };
    const QString first = label->text();
    QCOMPARE(first, shown());
    QVERIFY(first.startsWith(QStringLiteral("当前输出:长")));
    // A new line width changes the output size, so the label must follow after the pass.
    child<NumberBox>(*w, "SPE_W")->setValue(5);
    QCOMPARE(label->text(), shown());
    QVERIFY(label->text() != first);
}

void TestMainWindow::largeSealIsNoted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("noted");
    // The canvas holds 2910 work pixels, 77 mm at 96 dpi, line included (1 mm on each side).
    QTest::newRow("round, 42 mm") << "C0" << 42.0 << 42.0 << false;
    QTest::newRow("round, 74 mm") << "C0" << 74.0 << 74.0 << false;
    // 76 mm plus 1 mm of line on each side is 78 mm, past the 77 mm canvas, so it is noted. 74 mm
    // gives 76 mm and fits. The 70 × 40 oval gives 72 × 42 and fits. 100 mm wide gives 102 mm and
    // 150 mm high gives 152 mm, so both are noted.
    QTest::newRow("round, 76 mm") << "C0" << 76.0 << 76.0 << true;
    QTest::newRow("round, 200 mm") << "C0" << 200.0 << 200.0 << true;
    QTest::newRow("oval, 100 mm wide, 20 mm high") << "C1" << 100.0 << 20.0 << true;
    QTest::newRow("oval, 20 mm wide, 150 mm high") << "C1" << 20.0 << 150.0 << true;
    QTest::newRow("oval, 70 mm wide, 40 mm high") << "C1" << 70.0 << 40.0 << false;
}

// The output size says once when the seal is larger than the preview can show; the trace's
// text stays as it is.
void TestMainWindow::largeSealIsNoted()
{
    QFETCH(QString, kind);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, noted);
    auto w = shownWindow();
    action(*w, kind.toLatin1().constData())->trigger();
    // The line width is set to 1 before the sizes, matching the 1 mm per side in the row
    // arithmetic.
    child<NumberBox>(*w, "SPE_W")->setValue(1);
    child<NumberBox>(*w, "PLAN_W")->setValue(width);
    child<NumberBox>(*w, "PLAN_H")->setValue(height);
    // The sizes must be taken unclamped, or the rows would test other sizes than the ones named.
    QCOMPARE(w->session().model().design().number(Param::PLAN_W), width);
    QCOMPARE(w->session().model().design().number(Param::PLAN_H), height);
    const QString text = w->session().result().trace.outputSize;
    QVERIFY(text.startsWith(QStringLiteral("当前输出:长")));
    // The note is added by the window only; the trace text never carries it.
    QVERIFY(!text.contains(QStringLiteral("超出")));
    const QString size = ParameterTabs::outputSizeIn(text, QLocale::system());
    const QString note = QStringLiteral("（超出预览）");
    // When noted, the label is the localized size followed by the note; otherwise it is the size
    // alone.
    QCOMPARE(child<QLabel>(*w, "ST_MJ")->text(), noted ? size + note : size);
}

void TestMainWindow::outputSizeInLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");
    // The C and Chinese locales keep the point in 41.3; German and French turn it into a comma.
    QTest::newRow("C") << QLocale::c() << "当前输出:长41.3 x 宽41.3";
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China)
                             << "当前输出:长41.3 x 宽41.3";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << "当前输出:长41,3 x 宽41,3";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France)
                            << "当前输出:长41,3 x 宽41,3";
}

// The renderer's trace writes a point; the window writes the separator of the user's system.
void TestMainWindow::outputSizeInLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, shown);
    QCOMPARE(ParameterTabs::outputSizeIn(QStringLiteral("当前输出:长41.3 x 宽41.3"), locale),
             shown);
}

void TestMainWindow::numberBoxRefusesLetters_data()
{
    QTest::addColumn<bool>("pasted"); // else typed key by key over the selected text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("held");
    // Typed over the selection, every letter of "seal" is refused, so "39.7" stays. In "seal12"
    // the letters are dropped and the first digit replaces the selection, giving "12". In "1e3"
    // the "1" replaces the selection, the "e" is refused and the "3" is appended, giving "13".
    // Pasted as a whole, "1e3" and "abc" are refused outright.
    QTest::newRow("letters alone") << false << "seal"
                                   << "39.7" << 39.6875;
    QTest::newRow("letters, then digits") << false << "seal12"
                                          << "12" << 12.0;
    QTest::newRow("an exponent") << false << "1e3"
                                 << "13" << 13.0;
    QTest::newRow("an exponent pasted") << true << "1e3"
                                        << "39.7" << 39.6875;
    QTest::newRow("a word pasted") << true << "abc"
                                   << "39.7" << 39.6875;
}

// A letter in a number box is refused: the text and the value stay as they were, and leaving
// the box does not turn them into the lower bound.
void TestMainWindow::numberBoxRefusesLetters()
{
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(double, held);
    auto w = shownWindow();
    auto* spin = child<NumberBox>(*w, "PLAN_H");
    QLineEdit* edit = editOf(spin);
    edit->setFocus();
    // The text is selected first, so the first accepted character replaces it rather than being
    // added to "39.7".
    edit->selectAll();
    if (pasted)
        edit->insert(text);
    else
        QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(number(*w, Param::PLAN_H), held);
    leave(spin);
    // Leaving the box must not turn the refused or partial text into the lower bound.
    QCOMPARE(number(*w, Param::PLAN_H), held);
    QCOMPARE(spin->value(), held);
}

void TestMainWindow::typedNumberIsClamped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("param");
    QTest::addColumn<bool>("pasted"); // else typed key by key over the selected text
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("held");
    QTest::addColumn<QString>("committed"); // what the box shows after Enter
    // The model is clamped while typing: 500 becomes 291, line widths stay within 0 to 99, the
    // offset stops at −291, and the angle stops at 360. The weight row expects 10 from 10.5. The
    // last row is in range, held exactly at 12.25 and shown rounded to "12.3" after Enter.
    QTest::newRow("500 typed into the height")
        << "PLAN_H" << int(Param::PLAN_H) << false << "500" << 291.0 << "291.0";
    QTest::newRow("150 pasted into the line width")
        << "SPE_W" << int(Param::SPE_W) << true << "150" << 99.0 << "99.0";
    QTest::newRow("-5 pasted into the line width")
        << "SPE_W" << int(Param::SPE_W) << true << "-5" << 0.0 << "0.0";
    QTest::newRow("-400 pasted into an offset")
        << "CL_T" << int(Param::CL_T) << true << "-400" << -291.0 << "-291.0";
    QTest::newRow("400 typed into an angle")
        << "SPE_JD" << int(Param::SPE_JD) << false << "400" << 360.0 << "360";
    QTest::newRow("10.5 pasted into a weight")
        << "SPE_F_B" << int(Param::SPE_F_B) << true << "10.5" << 10.0 << "10";
    QTest::newRow("in range, typed")
        << "SPE_F_H" << int(Param::SPE_F_H) << false << "12.25" << 12.25 << "12.3";
}

// A number beyond the range is taken and clamped at once, never refused: no keystroke is
// dropped, the pass draws the clamped value, and the box shows it once the edit is committed.
void TestMainWindow::typedNumberIsClamped()
{
    QFETCH(QString, box);
    QFETCH(int, param);
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(double, held);
    QFETCH(QString, committed);
    auto w = shownWindow();
    auto* spin = child<NumberBox>(*w, box.toLatin1().constData());
    QLineEdit* edit = editOf(spin);
    if (pasted) {
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
    } else {
        retype(edit, text);
    }
    // While typing, the box keeps the text exactly as entered, even past the range.
    QCOMPARE(edit->text(), text);
    QCOMPARE(number(*w, Param(param)), held);
    // Enter commits the edit and rewrites the text in the box's own format, such as one decimal
    // for sizes and none for the angle.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), committed);
    QCOMPARE(spin->value(), held);
    QCOMPARE(number(*w, Param(param)), held);
}

void TestMainWindow::numberBoxShowsTypedValueWhole_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // Seven boxes from different pages, each with a long positive text and a negative text with
    // trailing zeros: fourteen rows.
    for (const char* box : {"PLAN_H", "SPB_L", "CL_T", "CL_JJ", "SPE_F_R", "SPE_F2_T", "Code_L"}) {
        for (const char* text : {"12.3456", "-291.00"})
            QTest::addRow("%s, %s", box, text) << box << text;
    }
}

// Side by side in the panel of its designed width, a box still shows a typed "12.3456" whole,
// not scrolled to "2.3456".
void TestMainWindow::numberBoxShowsTypedValueWhole()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    auto w = shownWindow();
    // The panel must be at its designed width, or the fit would be tested at some other width.
    QCOMPARE(child<QTabWidget>(*w, "PageCont")->width(), PanelSplitter::PanelWidth);
    auto* spin = child<NumberBox>(*w, box.toLatin1().constData());
    // Brings the box's page to the front so the box is laid out at its real size.
    showTabOf(*w, spin);
    QLineEdit* edit = editOf(spin);
    edit->setText(text);
    edit->end(false);
    // With the cursor after the last character, nothing was scrolled out at the front.
    const int cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    QVERIFY2(
        cursor >= edit->fontMetrics().horizontalAdvance(text),
        qPrintable(QStringLiteral("box %1 wide, cursor at %2").arg(spin->width()).arg(cursor)));
    // And the panel did not grow a horizontal scroll bar for it.
    auto* page = qobject_cast<QScrollArea*>(child<QTabWidget>(*w, "PageCont")->currentWidget());
    QVERIFY(page);
    QVERIFY(!page->horizontalScrollBar()->isVisible());
}

void TestMainWindow::wheelScrollsPanelPastBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("notch"); // a turn that moves the box from its value at start
    QTest::newRow("number box") << "SPE_W" << 1;
    QTest::newRow("choice box") << "CB_Style" << -1;
    QTest::newRow("face box") << "FontD" << 1;
    QTest::newRow("rotation box") << "SP_rotate" << 1;
    // Each of the eight effect sliders is its own row, all turned by one positive notch.
    for (const char* slider : {"TB_Gaussianblur", "TB_Lightness", "TB_Contrast", "TB_Saturation",
                               "TB_Sharpen", "TB_Sponge", "TB_MS", "TB_Block"})
        QTest::addRow("slider %s", slider) << slider << 1;
}

// Turned over a box without the focus, the wheel scrolls the panel and leaves the box alone
// (and without the focus); once the box has the focus, the wheel turns it.
void TestMainWindow::wheelScrollsPanelPastBoxes()
{
    QFETCH(QString, box);
    QFETCH(int, notch);
    MainWindow w(testFaces());
    w.resize(552, 200); // short, so that every tab scrolls
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Turning CB_Style can land on the custom figure (item 1 in enablingFollowsChoices), so the
    // chooser must return at once.
    w.figureImport().setChooser([](QWidget*) { return QString(); });
    QWidget* target = child(w, box.toLatin1().constData());
    showTabOf(w, target);
    auto* page = qobject_cast<QScrollArea*>(child<QTabWidget>(w, "PageCont")->currentWidget());
    QVERIFY(page);
    QScrollBar* bar = page->verticalScrollBar();
    // Without a page that scrolls, the first half of the test would prove nothing.
    QVERIFY(bar->maximum() > 0);
    child(w, "PLAN_H")->setFocus(); // somewhere else
    // Everything the boxes and sliders of the panel can change.
    const auto state = [&w] {
        const RenderSettings& s = w.session().settings();
        return std::tuple(w.session().model().design(), w.session().effects(), s.frosting, s.block);
    };
    // Snapshot of the design, the effects, frosting and block, compared after each turn of the
    // wheel.
    const auto before = state();

    wheelOver(target, -1);
    // Without the focus, the turn moves the page and leaves both the focus and all values
    // untouched.
    QVERIFY(bar->value() > 0);
    QVERIFY(!target->hasFocus());
    QVERIFY(state() == before);

    const int scrolled = bar->value();
    target->setFocus();
    wheelOver(target, notch);
    // With the focus, the same box takes the turn: the page stays put and some value changes.
    QCOMPARE(bar->value(), scrolled);
    QVERIFY(state() != before);
}

void TestMainWindow::faceListNamesEachFamilyOnce()
{
    const QString longName = QStringLiteral("A Family Name Far Too Long For The Box");
    const FaceCatalogue faces({QStringLiteral("C059 [UKWN]"), QStringLiteral("C059 [urw]"),
                               QStringLiteral("DejaVu Sans"), longName},
                              {{QStringLiteral("宋体"), QStringLiteral("DejaVu Sans")}});
    MainWindow w(faces);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* box = child<QComboBox>(w, "FontD");
    showTabOf(w, box);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // The two C059 entries with bracketed suffixes appear once, as plain C059. The long name, last
    // in the input, comes first.
    QCOMPARE(items, (QStringList{longName, "C059", "DejaVu Sans", "宋体"}));

    // The list opens wide enough to read the longest name whole.
    box->showPopup();
    QAbstractItemView* list = box->view();
    // The popup becomes visible asynchronously, so the check is retried until it holds or times
    // out.
    QTRY_VERIFY(list->isVisible());
    const QModelIndex longest = box->model()->index(0, 0);
    QVERIFY(list->visualRect(longest).width() >= list->fontMetrics().horizontalAdvance(longName));
    // The viewport must be at least as wide as the widest item's hint, so no item is cut at the
    // right.
    QVERIFY(list->viewport()->width() >= list->sizeHintForColumn(0));
    box->hidePopup();
}

// The link reads as one: blue, with a line under the whole address (the Song face puts its
// underline below the text's own box, where a label of the text's height cut it off).
void TestMainWindow::linkLabelIsUnderlined()
{
    // The system catalogue is used so the label is drawn with the faces actually installed.
    MainWindow w(systemFaceCatalogue());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* link = child<QLabel>(w, "Label46");
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QImage shown(link->size(), QImage::Format_RGB32);
    // A white background makes any blue pixel stand out against it.
    shown.fill(Qt::white);
    link->render(&shown);
    const int textWidth = link->fontMetrics().horizontalAdvance(link->text());
    int longestRun = 0;
    for (int y = 0; y < shown.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // A pixel counts as blue when its blue channel exceeds both red and green by more than
            // 80; any other pixel ends the run.
            run = c.blue() > c.red() + 80 && c.blue() > c.green() + 80 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    // Glyph strokes break runs, so only an unbroken underline can reach nine tenths of the text's
    // advance. With integer division, a 200-pixel text needs a run of 180.
    QVERIFY2(longestRun >= textWidth * 9 / 10, qPrintable(QString::number(longestRun)));
}

void TestMainWindow::fitFrame_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");
    const QRect small(0, 0, 512, 384);
    QTest::newRow("inside stays") << QRect(10, 20, 300, 200) << small << QRect(10, 20, 300, 200);
    QTest::newRow("past the top left")
        << QRect(-39, -22, 300, 200) << small << QRect(0, 0, 300, 200);
    // With 400 + 300 = 700 past 512, x becomes 512 − 300 = 212; likewise y becomes 384 − 200 =
    // 184.
    QTest::newRow("past the bottom right")
        << QRect(400, 300, 300, 200) << small << QRect(212, 184, 300, 200);
    QTest::newRow("larger: shrunk to the area")
        << QRect(-22, -23, 556, 430) << small << QRect(0, 0, 512, 384);
    // Only the width is reduced to the area's 512, with x moved to 0; y and the height are kept.
    QTest::newRow("only too wide") << QRect(50, 60, 600, 100) << small << QRect(0, 60, 512, 100);
    // The area spans x 800 to 1312 and y 40 to 384. x rises to the area's left edge at 800, and y
    // drops to 384 − 200 = 184.
    QTest::newRow("area beside another screen")
        << QRect(700, 500, 300, 200) << QRect(800, 40, 512, 344) << QRect(800, 184, 300, 200);
}

void TestMainWindow::fitFrame()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    QCOMPARE(ScreenFit::fitFrame(frame, available), fitted);
}

// On a 1024 x 768 screen at 2x the designer opens whole, title bar and menus in reach; its
// panels scroll where their contents are taller.
void TestMainWindow::opensWholeOnSmallScreen()
{
    QScreen* screen = smallScreen();
    // 1024 × 768 at 2x gives 512 × 384 logical pixels, the same area as fitFrame's small rows.
    QCOMPARE(screen->availableGeometry().size(), QSize(512, 384));
    MainWindow w(testFaces());
    w.setScreen(screen);
    w.centreOnScreen(); // as the program does before the first showing
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(whollyOn(w, screen), qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                                                 .arg(w.frameGeometry().x())
                                                 .arg(w.frameGeometry().y())
                                                 .arg(w.frameGeometry().width())
                                                 .arg(w.frameGeometry().height())));
    QVERIFY(w.menuBar()->isVisible());
    QVERIFY(screen->availableGeometry().contains(w.menuBar()->mapToGlobal(QPoint(0, 0))));
    auto* page = qobject_cast<QScrollArea*>(child<QTabWidget>(w, "PageCont")->currentWidget());
    QVERIFY(page->verticalScrollBar()->maximum() > 0);
    // Opening on another screen still starts a single pass.
    QCOMPARE(w.session().passCount(), 1);
}

// A library that cannot be opened is reported before the window shows, in the middle of the
// screen rather than over the window's corner that is not shown yet.
void TestMainWindow::libraryWarningIsCentred()
{
    // Clears the logging handler so the window's real message box appears and can be found as the
    // active modal widget.
    Messages::setHandler({});
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow w(testFaces());
    QRect warning;
    QString text;
    // A zero timer fires once the event loop runs, which happens inside the modal box's own loop.
    // It records the box's frame and text, then closes it so openLibrary can return.
    QTimer::singleShot(0, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        warning = box->frameGeometry();
        text = static_cast<QMessageBox*>(box)->text();
        box->close();
    });
    w.openLibrary(dir.path()); // a folder is no library
    // The fixed warning, then the reason in the window's language.
    QCOMPARE(text, QStringLiteral("连接图章库错误,程序将无法保存和提取图章方案!\n\n“%1”不是文件。")
                       .arg(dir.path()));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The warning's frame must contain the centre of the primary screen's available area.
    QVERIFY2(warning.contains(available.center()),
             qPrintable(QStringLiteral("warning at %1,%2").arg(warning.x()).arg(warning.y())));
    initTestCase(); // the message handler again
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
