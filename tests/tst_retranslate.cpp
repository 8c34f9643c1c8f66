// Switching languages in 帮助 > 语言 / Language: every open window speaks the new language at
// once, nothing Chinese is left in English, the design and its undo history survive, and
// switching back gives every text exactly as it was. The choice is kept.

#include "fakeprompts.h"
#include "languagetesting.h"
#include "windowtesting.h"

#include "app/appsetup.h"
#include "app/exportdialog.h"
#include "app/helpwindow.h"
#include "app/libraryeditor.h"
#include "app/numberbox.h"
#include "app/panelsplitter.h"
#include "app/parametertabs.h"
#include "app/previewpane.h"
#include "session/designhistory.h"

#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace veve;

namespace {

// Joins the failure lines with newlines, so a QVERIFY2 message lists each offending text on its
// own line.
QString report(const QStringList& lines)
{
    return lines.join(u'\n');
}

// Collects the tab captions of the "PageCont" tab widget in display order, so a test can compare
// them with one QStringList.
QStringList tabTexts(const MainWindow& w)
{
    const auto* tabs = child<QTabWidget>(w, "PageCont");
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// The accelerator letters used twice in one menu (the menu bar counts as one), in lower case.
QStringList clashingAccelerators(const QWidget& w)
{
    // Captures the character after an ampersand when that character is neither another ampersand
    // nor whitespace; only the first match in a text counts, so "&Export as Image…" yields "e".
    // The expression is static and is built once.
    static const QRegularExpression accelerator(QStringLiteral("&([^&\\s])"));
    QStringList clashes;
    // Each QMenu and the menu bar form separate groups, so the same letter in two different menus
    // is not reported; only repeats inside one group count.
    QList<const QWidget*> menus{w.findChild<QMenuBar*>()};
    for (const QMenu* m : w.findChildren<QMenu*>())
        menus << m;
    for (const QWidget* menu : menus) {
        QSet<QString> seen;
        for (const QAction* a : menu->actions()) {
            const QRegularExpressionMatch m = accelerator.match(a->text());
            // Actions whose text has no accelerator, and separators, take no part in the check.
            if (!m.hasMatch() || a->isSeparator())
                continue;
            const QString letter = m.captured(1).toLower();
            // Only the second and later actions with a letter are reported. For example, "&Round
            // seal" and "&Oval seal" give "r" and "o" and do not clash.
            if (seen.contains(letter))
                clashes << a->text();
            seen.insert(letter);
        }
    }
    return clashes;
}

// Reads the menu bar's top-level action texts in order, accelerator ampersands included.
QStringList menuTitles(const MainWindow& w)
{
    QStringList out;
    for (const QAction* a : w.menuBar()->actions())
        out << a->text();
    return out;
}

} // namespace

// QtTest runs the private slots in declaration order. It calls cleanup after each test function,
// so every test starts from the system choice with no stored file.
class TstRetranslate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void mainWindowFollows();
    void openWindowsFollow();
    void typedNameStays();
    void startsInTheChosenLanguage();
};

void TstRetranslate::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("veve"));
    // Removing the file before setUpApplication lets the application start from the system choice,
    // which is Chinese in the test environment.
    QFile::remove(languageSettingsPath()); // no choice left from earlier runs
    setUpApplication();
    QCOMPARE(currentLanguage(), Language::Chinese);
}

void TstRetranslate::cleanup()
{
    // Going back to System and deleting the stored file undoes what each test chose; the check
    // confirms that the next test starts in Chinese.
    chooseLanguage(LanguageChoice::System);
    QFile::remove(languageSettingsPath());
    QCOMPARE(currentLanguage(), Language::Chinese);
}

void TstRetranslate::mainWindowFollows()
{
    auto w = shownWindow();
    // Two undoable steps are made before any switch: the oval seal, then one line-width step. The
    // Undo text names the later one.
    action(*w, "C1")->trigger();
    child<NumberBox>(*w, "SPE_W")->stepUp();
    const QUndoStack& stack = w->history().stack();
    const int steps = stack.count();
    const SealDesign design = w->session().model().design();
    QCOMPARE(action(*w, "N_Undo")->text(), QStringLiteral("撤销 修改 线宽"));
    // Every interface text is captured in Chinese so that, after the switch back, each one can be
    // compared with its earlier value.
    const QMap<QString, QString> chinese = interfaceTexts(*w);
    const QSize size = w->size();
    const int previewWidth = w->preview().width();
    auto* tabs = child<QTabWidget>(*w, "PageCont");
    QCOMPARE(tabs->width(), PanelSplitter::PanelWidth);
    QVERIFY(action(*w, "N_LanguageSystem")->isChecked());

    // Accelerators are checked in Chinese here and again in English below, because each language
    // has its own letters.
    QVERIFY2(clashingAccelerators(*w).isEmpty(), qPrintable(report(clashingAccelerators(*w))));
    action(*w, "N_LanguageEnglish")->trigger();
    QCOMPARE(currentLanguage(), Language::English);
    QCOMPARE(storedLanguageChoice(), LanguageChoice::English);
    QVERIFY(action(*w, "N_LanguageEnglish")->isChecked());
    const QMap<QString, QString> english = interfaceTexts(*w);
    QVERIFY2(chineseTexts(english).isEmpty(), qPrintable(report(chineseTexts(english))));
    // "[*]" is Qt's placeholder for the window-modified mark, so it stays in the title text.
    QCOMPARE(w->windowTitle(), QStringLiteral("Tavrin Seal Maker[*]"));
    QCOMPARE(menuTitles(*w), (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                          QStringLiteral("&Options"), QStringLiteral("&Help")}));
    QCOMPARE(tabTexts(*w), (QStringList{QStringLiteral("Frame"), QStringLiteral("Text 1"),
                                        QStringLiteral("Text 2"), QStringLiteral("Text 3"),
                                        QStringLiteral("Effects")}));
    QCOMPARE(action(*w, "N18")->text(), QStringLiteral("&Export as Image…"));
    QCOMPARE(action(*w, "O1")->text(), QStringLiteral("Save to &Library"));
    QCOMPARE(action(*w, "N17")->text(), QStringLiteral("Seal &Library…"));
    QCOMPARE(action(*w, "C0")->text(), QStringLiteral("&Round seal"));
    QCOMPARE(action(*w, "C1")->text(), QStringLiteral("&Oval seal"));
    QCOMPARE(action(*w, "N_Undo")->text(), QStringLiteral("&Undo Change Line width"));
    QVERIFY2(clashingAccelerators(*w).isEmpty(), qPrintable(report(clashingAccelerators(*w))));
    QCOMPARE(child<QComboBox>(*w, "CB_Style")->itemText(0), QStringLiteral("Star"));
    QVERIFY2(child<QLabel>(*w, "ST_MJ")->text().startsWith(QStringLiteral("Output: ")),
             qPrintable(child<QLabel>(*w, "ST_MJ")->text()));
    // The panel widens for the longer texts, the window with it: the preview keeps its width.
    QVERIFY(tabs->width() > PanelSplitter::PanelWidth);
    QCOMPARE(w->preview().width(), previewWidth);
    // The design and its history are the same.
    QCOMPARE(w->session().model().design(), design);
    QCOMPARE(stack.count(), steps);

    // After switching back, differences must find no text that changed. The panel must return to
    // PanelWidth and the window to its first size.
    action(*w, "N_LanguageChinese")->trigger();
    QCOMPARE(currentLanguage(), Language::Chinese);
    QCOMPARE(storedLanguageChoice(), LanguageChoice::Chinese);
    const QStringList changed = differences(chinese, interfaceTexts(*w));
    QVERIFY2(changed.isEmpty(), qPrintable(report(changed)));
    QCOMPARE(tabs->width(), PanelSplitter::PanelWidth);
    QCOMPARE(w->size(), size);

    // Undo still takes back the steps made before the switches.
    action(*w, "N_Undo")->trigger();
    action(*w, "N_Undo")->trigger();
    QCOMPARE(w->session().model().drawStyle(), 0);
    QVERIFY(!action(*w, "N_Undo")->isEnabled());

    // The System choice is stored as such rather than as the language it resolves to.
    action(*w, "N_LanguageSystem")->trigger();
    QCOMPARE(storedLanguageChoice(), LanguageChoice::System);
    QCOMPARE(currentLanguage(), Language::Chinese); // the test environment's language
}

void TstRetranslate::openWindowsFollow()
{
    auto w = shownWindow();
    // The library file lives in a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    DesignLibrary library;
    QVERIFY(library.open(dir.filePath(QStringLiteral("RUR.mb"))));
    FakePrompts prompts;
    ExportDialog& exporter = w->exportDialog();
    exporter.show();
    LibraryEditor editor(library, prompts, w.get());
    editor.show();
    HelpWindow help(w.get());
    help.show();
    // The snapshots below are kept in the same order as this list, so index i pairs each window
    // with its own Chinese texts.
    const QList<QWidget*> windows{&exporter, &editor, &help};
    QList<QMap<QString, QString>> chinese;
    for (QWidget* window : windows)
        chinese << interfaceTexts(*window);

    // The language is chosen directly, without a menu action, to show that windows apart from the
    // main window follow it too.
    chooseLanguage(LanguageChoice::English);
    QCOMPARE(exporter.windowTitle(), QStringLiteral("Export as Image"));
    // The offered file name is translated too: the Chinese default "印章" becomes "seal".
    QCOMPARE(child<QLineEdit>(exporter, "Edit1")->text(), QStringLiteral("seal"));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Seal Library"));
    QCOMPARE(help.windowTitle(), QStringLiteral("How to Use"));
    QCOMPARE(child<QPushButton>(help, "closeButton")->text(), QStringLiteral("&Close"));
    for (QWidget* window : windows) {
        const QStringList left = chineseTexts(interfaceTexts(*window));
        QVERIFY2(left.isEmpty(), qPrintable(report(left)));
    }

    chooseLanguage(LanguageChoice::Chinese);
    for (int i = 0; i < windows.size(); ++i) {
        const QStringList changed = differences(chinese[i], interfaceTexts(*windows[i]));
        QVERIFY2(changed.isEmpty(), qPrintable(report(changed)));
    }
}

// A name the user wrote in the export dialog is not replaced by the offered one.
void TstRetranslate::typedNameStays()
{
    auto w = shownWindow();
    // The name starts as the offered default. Replacing it with another text marks it as the
    // user's own, and retranslation must keep it.
    auto* name = child<QLineEdit>(w->exportDialog(), "Edit1");
    QCOMPARE(name->text(), QStringLiteral("印章"));
    name->setText(QStringLiteral("合同章"));
    chooseLanguage(LanguageChoice::English);
    QCOMPARE(name->text(), QStringLiteral("合同章"));
}

// A window made after the choice speaks the chosen language from the start; the choice is read
// back from the configuration folder.
void TstRetranslate::startsInTheChosenLanguage()
{
    // The choice is stored before setUpApplication runs, so startup reads it back; cleanup deletes
    // it afterwards.
    storeLanguageChoice(LanguageChoice::English);
    setUpApplication();
    QCOMPARE(currentLanguage(), Language::English);
    auto w = shownWindow();
    QVERIFY(action(*w, "N_LanguageEnglish")->isChecked());
    const QStringList left = chineseTexts(interfaceTexts(*w));
    QVERIFY2(left.isEmpty(), qPrintable(report(left)));
    // A fresh window has no undo steps, so the Undo text carries no step name.
    QCOMPARE(action(*w, "N_Undo")->text(), QStringLiteral("&Undo"));
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstRetranslate)
#include "tst_retranslate.moc"
