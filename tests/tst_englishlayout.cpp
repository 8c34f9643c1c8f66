// The English window holds its layout: at the default size on a 1280 x 800 screen (and, run a
// second time by ctest, at QT_SCALE_FACTOR=2 on a 2560 x 1600 screen), no text of the main
// window (every tab), the export dialog, the library editor or the help window is wider or
// taller than its widget, no widget is cut by its parent or needs a sideways scroll, and no
// two sibling widgets overlap. Screenshots of every window in both languages go to
// $VEVE_SCREENSHOTS, or to screenshots/ in the test's working folder.

#include "fakeprompts.h"
#include "languagetesting.h"
#include "librarytesting.h"
#include "windowtesting.h"

#include "app/appsetup.h"
#include "app/exportdialog.h"
#include "app/helpwindow.h"
#include "app/libraryeditor.h"
#include "app/panelsplitter.h"
#include "app/previewpane.h"
#include "formats/printpage.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace veve;

namespace {

QString screenshotFolder()
{
    QString folder = qEnvironmentVariable("VEVE_SCREENSHOTS");
    if (folder.isEmpty())
        folder = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

void saveScreenshot(QWidget& w, const QString& name)
{
    const QString path = QDir(screenshotFolder())
                             .filePath(name + qEnvironmentVariable("VEVE_SCREENSHOT_SUFFIX") +
                                       QStringLiteral(".png"));
    if (!w.grab().save(path))
        qWarning("cannot write %s", qPrintable(path));
}

QString shown(const QString& text)
{
    QString out = text;
    return out.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

QString name(const QWidget* w)
{
    QString out = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        out += u'"' + w->objectName() + u'"';
    if (const auto* label = qobject_cast<const QLabel*>(w))
        out += QStringLiteral(" \"") + label->text().left(40) + u'"';
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        out += QStringLiteral(" \"") + button->text() + u'"';
    else if (const auto* group = qobject_cast<const QGroupBox*>(w))
        out += QStringLiteral(" \"") + group->title() + u'"';
    return out;
}

QString size(const QSize& s)
{
    return QString::number(s.width()) + u'x' + QString::number(s.height());
}

// Parents whose children overlap by design: a tab widget's bar lies on its pane's frame, a scroll
// area's bars and corner on its viewport, a box's editor and buttons inside it.
bool overlapsByDesign(const QWidget* parent)
{
    return qobject_cast<const QTabWidget*>(parent) ||
           qobject_cast<const QAbstractScrollArea*>(parent) ||
           qobject_cast<const QComboBox*>(parent) ||
           qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QTabBar*>(parent) ||
           parent->objectName() == QLatin1String("page"); // the help window's notes
}

// What is wrong with the layout of one window as it is shown now.
QStringList layoutProblems(QWidget& window)
{
    QStringList problems;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(&window) || (w->isWindow() && w != &window))
            continue;
        const QString what = name(w);
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty() && label->pixmap().isNull()) {
                const QSize need = label->wordWrap()
                                       ? QSize(0, label->heightForWidth(label->width()))
                                       : label->minimumSizeHint();
                if (need.width() > label->width() || need.height() > label->height())
                    problems << what + QStringLiteral(": text needs ") + size(need) +
                                    QStringLiteral(", has ") + size(label->size());
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            if (check->sizeHint().width() > check->width())
                problems << what + QStringLiteral(": needs width ") +
                                QString::number(check->sizeHint().width()) +
                                QStringLiteral(", has ") + QString::number(check->width());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            const int need = fm.horizontalAdvance(shown(button->text())) + 8;
            if (!button->text().isEmpty() && need > button->width())
                problems << what + QStringLiteral(": text needs width ") + QString::number(need) +
                                QStringLiteral(", has ") + QString::number(button->width());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->minimumSizeHint().width() > group->width())
                problems << what + QStringLiteral(": needs width ") +
                                QString::number(group->minimumSizeHint().width()) +
                                QStringLiteral(", has ") + QString::number(group->width());
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            if (!box->isEditable()) {
                QStyleOptionComboBox option;
                option.initFrom(box);
                option.editable = false;
                const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                 QStyle::SC_ComboBoxEditField, box);
                for (int i = 0; i < box->count(); ++i) {
                    if (fm.horizontalAdvance(box->itemText(i)) > field.width())
                        problems << what + QStringLiteral(": item \"") + box->itemText(i) +
                                        QStringLiteral("\" wider than ") +
                                        QString::number(field.width());
                }
            }
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (QToolButton* scroll : bar->findChildren<QToolButton*>()) {
                if (scroll->isVisibleTo(bar))
                    problems << what + QStringLiteral(": the tabs do not fit, it scrolls");
            }
            for (int i = 0; i < bar->count(); ++i) {
                const QRect tab = bar->tabRect(i);
                if (tab.right() >= bar->width() ||
                    fm.horizontalAdvance(shown(bar->tabText(i))) > tab.width() - 2)
                    problems << what + QStringLiteral(": tab \"") + bar->tabText(i) +
                                    QStringLiteral("\" cut");
            }
        } else if (auto* menuBar = qobject_cast<QMenuBar*>(w)) {
            for (QToolButton* more : menuBar->findChildren<QToolButton*>()) {
                if (more->isVisibleTo(menuBar))
                    problems << what + QStringLiteral(": menus hidden behind the extension");
            }
        } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
            for (int i = 0; i < grid->columnCount(); ++i) {
                const QString text = grid->horizontalHeaderItem(i)->text();
                if (fm.horizontalAdvance(text) + 8 > grid->columnWidth(i))
                    problems << what + QStringLiteral(": header \"") + text +
                                    QStringLiteral("\" wider than its column");
            }
        }
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->horizontalScrollBar()->isVisibleTo(&window))
                problems << what + QStringLiteral(": its content is wider, it scrolls sideways");
        }

        // Cut by its parent (a scroll area's content may be longer than its viewport).
        QWidget* parent = w->parentWidget();
        if (w != &window && parent && !qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
            !parent->rect().contains(w->geometry()))
            problems << what + QStringLiteral(": lies outside its parent ") + name(parent);

        // Siblings overlapping.
        if (overlapsByDesign(w))
            continue;
        QList<QWidget*> children;
        for (QObject* o : w->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (c && !c->isWindow() && c->isVisibleTo(&window))
                children << c;
        }
        for (int i = 0; i < children.size(); ++i) {
            for (int j = i + 1; j < children.size(); ++j) {
                if (children[i]->geometry().intersects(children[j]->geometry()))
                    problems << name(children[i]) + QStringLiteral(" overlaps ") +
                                    name(children[j]) + QStringLiteral(" in ") + what;
            }
        }
    }
    return problems;
}

// The problems of a window with each page of every tab widget shown in turn.
QStringList problemsOnEveryTab(QWidget& window, const QString& screenshot)
{
    QStringList problems;
    const QList<QTabWidget*> tabs = window.findChildren<QTabWidget*>();
    if (tabs.isEmpty()) {
        saveScreenshot(window, screenshot);
        return layoutProblems(window);
    }
    for (QTabWidget* t : tabs) {
        const int current = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(); // the layouts settle before they are checked
            saveScreenshot(window, screenshot + QStringLiteral("-tab") + QString::number(i + 1));
            for (const QString& p : layoutProblems(window))
                problems << t->tabText(i) + QStringLiteral(": ") + p;
        }
        t->setCurrentIndex(current);
    }
    problems.removeDuplicates();
    return problems;
}

QString report(const QStringList& lines)
{
    return lines.join(u'\n');
}

void settle(QWidget& w)
{
    if (!QTest::qWaitForWindowExposed(&w))
        qFatal("the window was not shown");
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TstEnglishLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindow_data();
    void mainWindow();
    void exportDialog_data();
    void exportDialog();
    void libraryEditor_data();
    void libraryEditor();
    void helpWindow();
    void wholeScreen_data();
    void wholeScreen();
    void printPage();

private:
    QTemporaryDir dir_;
    std::unique_ptr<DesignLibrary> library_;
};

void TstEnglishLayout::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("veve"));
    QFile::remove(languageSettingsPath());
    setUpApplication();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(screen, QSize(1280, 800)); // logical pixels, also at 200 %
    qInfo("screenshots in %s, device pixel ratio %g", qPrintable(screenshotFolder()),
          QGuiApplication::primaryScreen()->devicePixelRatio());
    library_ = std::make_unique<DesignLibrary>();
    QVERIFY(library_->open(dir_.filePath(QStringLiteral("RUR.mb"))));
    QVERIFY(done(library_->store().write(plainRow(QStringLiteral("Acme Trading Co.")), false)));
    QVERIFY(done(library_->store().write(plainRow(QStringLiteral("杭州明远文化公司")), false)));
}

void TstEnglishLayout::cleanupTestCase()
{
    applyLanguage(Language::Chinese);
    library_.reset();
}

void TstEnglishLayout::mainWindow_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("switched"); // made in the other language, then switched
    QTest::newRow("en") << true << false;
    QTest::newRow("zh") << false << false;
    QTest::newRow("en, switched from zh") << true << true;
    QTest::newRow("zh, switched from en") << false << true;
}

void TstEnglishLayout::mainWindow()
{
    QFETCH(bool, english);
    QFETCH(bool, switched);
    applyLanguage(english != switched ? Language::English : Language::Chinese);
    auto w = shownWindow();
    settle(*w);
    if (switched) {
        applyLanguage(english ? Language::English : Language::Chinese);
        settle(*w);
    }
    // Chinese keeps the designed panel.
    if (!english)
        QCOMPARE(child<QTabWidget>(*w, "PageCont")->width(), PanelSplitter::PanelWidth);
    QCOMPARE(w->height(), 426); // and as wide as the English panel needs
    const QString lang = QString::fromLatin1(english ? "en" : "zh") +
                         QString::fromLatin1(switched ? "-switched" : "");
    const QStringList problems = problemsOnEveryTab(*w, QStringLiteral("main-") + lang);
    if (english)
        QVERIFY2(problems.isEmpty(), qPrintable(report(problems)));
    else if (!problems.isEmpty())
        qInfo("Chinese (not checked): %s", qPrintable(report(problems)));
}

void TstEnglishLayout::exportDialog_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("en") << true;
    QTest::newRow("zh") << false;
}

void TstEnglishLayout::exportDialog()
{
    QFETCH(bool, english);
    applyLanguage(english ? Language::English : Language::Chinese);
    auto w = shownWindow();
    ExportDialog& dialog = w->exportDialog();
    dialog.show();
    settle(dialog);
    saveScreenshot(dialog, QStringLiteral("export-") + QString::fromLatin1(english ? "en" : "zh"));
    const QStringList problems = layoutProblems(dialog);
    if (english)
        QVERIFY2(problems.isEmpty(), qPrintable(report(problems)));
    else if (!problems.isEmpty())
        qInfo("Chinese (not checked): %s", qPrintable(report(problems)));
}

void TstEnglishLayout::libraryEditor_data()
{
    exportDialog_data();
}

void TstEnglishLayout::libraryEditor()
{
    QFETCH(bool, english);
    applyLanguage(english ? Language::English : Language::Chinese);
    FakePrompts prompts;
    LibraryEditor editor(*library_, prompts);
    editor.show();
    settle(editor);
    saveScreenshot(editor, QStringLiteral("library-") + QString::fromLatin1(english ? "en" : "zh"));
    const QStringList problems = layoutProblems(editor);
    if (english)
        QVERIFY2(problems.isEmpty(), qPrintable(report(problems)));
    else if (!problems.isEmpty())
        qInfo("Chinese (not checked): %s", qPrintable(report(problems)));
}

// The notes are laid out by hand: the English lines fit the blocks the Chinese ones were
// designed for, so nothing moves, grows or runs further under the seal.
void TstEnglishLayout::helpWindow()
{
    applyLanguage(Language::Chinese);
    HelpWindow chinese;
    chinese.show();
    settle(chinese);
    saveScreenshot(chinese, QStringLiteral("help-zh"));
    const QStringList blocks{QStringLiteral("textBlock1"), QStringLiteral("textBlock2")};
    QList<QRect> designed;
    QList<int> lines;
    for (const QString& b : blocks) {
        const auto* block = chinese.findChild<QLabel*>(b);
        designed << block->geometry();
        lines << int(block->text().count(u'\n'));
    }

    applyLanguage(Language::English);
    HelpWindow help;
    help.show();
    settle(help);
    saveScreenshot(help, QStringLiteral("help-en"));
    for (int i = 0; i < blocks.size(); ++i) {
        const auto* block = help.findChild<QLabel*>(blocks[i]);
        QCOMPARE(int(block->text().count(u'\n')), lines[i]);
        for (const QString& line : block->text().split(u'\n')) {
            QVERIFY2(block->fontMetrics().horizontalAdvance(line) <= designed[i].width(),
                     qPrintable(line));
        }
        QVERIFY(designed[i].contains(block->geometry()));
    }
    const QStringList problems = layoutProblems(help);
    QVERIFY2(problems.isEmpty(), qPrintable(report(problems)));
}

void TstEnglishLayout::wholeScreen_data()
{
    exportDialog_data();
}

// The designer filling the 1280 x 800 screen at 200 % zoom, as the README shows it.
void TstEnglishLayout::wholeScreen()
{
    QFETCH(bool, english);
    applyLanguage(english ? Language::English : Language::Chinese);
    auto w = shownWindow();
    w->resize(QGuiApplication::primaryScreen()->size());
    w->preview().zoomAction(PreviewPane::ZoomMenu::Main, 3)->trigger(); // 200 %
    settle(*w);
    QCOMPARE(w->size(), QSize(1280, 800));
    saveScreenshot(*w, QStringLiteral("designer-") + QString::fromLatin1(english ? "en" : "zh"));
    const QStringList problems = layoutProblems(*w);
    if (english)
        QVERIFY2(problems.isEmpty(), qPrintable(report(problems)));
}

// The print page's marks and lines are in the language's words: two words a row in English.
void TstEnglishLayout::printPage()
{
    QImage seal(120, 120, QImage::Format_RGB32);
    seal.fill(Qt::red);
    const auto draw = [&](Language language) {
        applyLanguage(language);
        QImage page(794, 1123, QImage::Format_RGB32); // A4 at 96 dpi
        page.fill(Qt::white);
        QPainter painter(&page);
        drawPrintPage(painter, seal);
        return page;
    };
    const QImage chinese = draw(Language::Chinese);
    const QImage english = draw(Language::English);
    chinese.save(QDir(screenshotFolder()).filePath(QStringLiteral("printpage-zh.png")));
    english.save(QDir(screenshotFolder()).filePath(QStringLiteral("printpage-en.png")));
    const double scale = english.logicalDpiX() * printpage::MmPerUnit / 25.4;
    const QTransform toPage = QTransform::fromScale(scale, scale);
    for (const QRect& box :
         {printpage::MarkBox1, printpage::MarkBox2, printpage::TextBox1, printpage::TextBox2}) {
        const QRect area = toPage.mapRect(box);
        QImage blank(area.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(english.copy(area) != blank); // something is written
        QVERIFY(english.copy(area) != chinese.copy(area));
    }
}

QTEST_MAIN(TstEnglishLayout)
#include "tst_englishlayout.moc"
