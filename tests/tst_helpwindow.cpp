// The help window: caption and frame, the notes exactly as shown (with the lines that had to
// become true for this program), carriage returns shown as line breaks, Enter and Esc, moving
// the window by its text and seal, and a fresh window for every help command.

#include "app/helptexts.h"
#include "app/helpwindow.h"
#include "windowtesting.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace veve;

namespace {

// The lines of the first help text; helpText1 must equal them joined with carriage returns.
const QStringList kText1 = {
    QStringLiteral("外框:"),
    QStringLiteral("　图章、椭圆章、方章、菱形章、三角章等都是通过外框效果形成。"),
    QStringLiteral("　外框粗细通边[线宽]做调整(为0时无边框)。"),
    QStringLiteral("　图符为[五星]时，由圆心位置按半径伸缩显示正五角星；改为自定义方"),
    QStringLiteral("　式时，可自由载入用户自定图形(如邮储、党徽、国徽等)来做效果。"),
    QStringLiteral("　图符的高、宽、水平及垂直偏移等可做调整。"),
    QStringLiteral("　中心线/框：程序通过方形及[线宽、高度、宽度、偏移、间距]等"),
    QStringLiteral("　设置中心框。"),
    QStringLiteral("　当[线宽]、[高度]设为一定值时则为中心线(直线)。"),
    QStringLiteral("文本1、2、3："),
    QStringLiteral("　分别控制三种文本显示方式。"),
    QStringLiteral("　通过调整字体、字宽、字高、平环排列方式、环排半径、角度、水平及"),
    QStringLiteral("　垂直偏移来做效果。"),
    QStringLiteral("特效："),
    QStringLiteral("　通过调整各种属性来实现图章的各种特效。"),
    QStringLiteral("　包含特效：翻转、透明、灰度、浮雕、反相、高斯模糊、任意角度旋转"),
    QStringLiteral("　、亮度/对比度/饱和度/锐化/海绵/磨砂效果等特效。"),
    QStringLiteral("印章库："),
    QStringLiteral("　程序采用SQLite做印章库数据存储媒介，将各项设置及缩略图保存到印"),
    QStringLiteral("　章库中。"),
    QStringLiteral("　当保存的[图章名称]已存在时，您可选择是否覆盖原图章方案。"),
    QStringLiteral("　删除图章方案可通过[编辑印章库]实现。"),
};

// The first nine lines; the three contact lines follow with their fixed prefixes.
const QStringList kText2 = {
    QStringLiteral("缩放："),
    QStringLiteral("　程序支持理论缩放无穷倍，如果您的爱机可以承受的话，您可以缩放∞"),
    QStringLiteral("　倍，安全起见，程序仅开放1%—1000%倍的放大效果！"),
    QStringLiteral("导出图象："),
    QStringLiteral("　程序默认四种导出图像格式(BMP/JPG/GIF/PNG)。"),
    QStringLiteral("　用户可在导出图象对话框中做选择来实现。"),
    QStringLiteral("　导出的图像大小按[缩放]比例生成!"),
    QStringLiteral("　若要生成透明图章，请选择Gif或PNG文件格式。"),
    QStringLiteral("联系方式:"),
};
// Only these prefixes are compared: each contact line must start with one and carry more text
// after it.
const QStringList kContactPrefixes = {QStringLiteral("　Email："), QStringLiteral("　ＱＱ："),
                                      QStringLiteral("　程序开发：")};

QLabel* block(const HelpWindow& w, const char* name)
{
    // Looks a child up by object name and returns null when none matches, so callers verify the
    // result before using it.
    return w.findChild<QLabel*>(QLatin1String(name));
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void captionAndFrame();
    void texts();
    void textBlocks_data();
    void textBlocks();
    void carriageReturnBreaksLines();
    void pictures();
    void sealLiesOverTextAsInk();
    void closeKeys_data();
    void closeKeys();
    void pressStartsMove_data();
    void pressStartsMove();
    void newWindowPerCall();
    void centredOnScreen();
    void smallScreenScrollsToCloseButton();
    void additionsPage();

private:
    // The windows handed to the move starter, in call order, so a test can count the moves and
    // check which window started one.
    QList<QWindow*> moves_;
};

void TestHelpWindow::init()
{
    moves_.clear();
    HelpWindow::setMoveStarter([this](QWindow* w) {
        moves_ << w;
        return true;
    });
}

void TestHelpWindow::cleanup()
{
    // An empty starter removes the capture of this, so nothing can call into the hook after the
    // test ends.
    HelpWindow::setMoveStarter({});
}

void TestHelpWindow::captionAndFrame()
{
    HelpWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("使用说明"));
    QCOMPARE(w.size(), QSize(435, 462)); // where the screen has room for it
    // A maximum equal to the size keeps the window from being enlarged.
    QCOMPARE(w.maximumSize(), QSize(435, 462));
    QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    const auto* close = w.findChild<QPushButton*>(QStringLiteral("closeButton"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("关闭(&X)"));
    // As the default button, the close button answers Return and Enter.
    QVERIFY(close->isDefault());
    QCOMPARE(close->geometry(), QRect(363, 425, 64, 25));
}

void TestHelpWindow::texts()
{
    // Line breaks in the texts are carriage returns only. The check below also rules out line
    // feeds.
    QCOMPARE(helpText1(), kText1.join(QChar(u'\r')));
    const QStringList text2 = helpText2().split(QChar(u'\r'));
    // Nine fixed lines plus three contact lines.
    QCOMPARE(text2.size(), kText2.size() + kContactPrefixes.size());
    QCOMPARE(text2.mid(0, kText2.size()), kText2);
    for (int i = 0; i < kContactPrefixes.size(); ++i) {
        const QString line = text2.at(kText2.size() + i);
        QVERIFY2(line.startsWith(kContactPrefixes.at(i)) &&
                     line.size() > kContactPrefixes.at(i).size(),
                 qPrintable(line));
    }
    QVERIFY(!helpText1().contains(QChar(u'\n')));
    QVERIFY(!helpText2().contains(QChar(u'\n')));
}

void TestHelpWindow::textBlocks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("minimumSize");
    QTest::newRow("text 1") << "textBlock1" << helpText1() << QPoint(24, 35) << QSize(390, 304);
    QTest::newRow("text 2") << "textBlock2" << helpText2() << QPoint(24, 300) << QSize(259, 112);
}

// Each block shows its text line for line, at its place, large enough for all of it, inside
// the window and behind the pictures.
void TestHelpWindow::textBlocks()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, minimumSize);
    HelpWindow w;
    const QLabel* label = block(w, qPrintable(name));
    QVERIFY(label);
    // The label shows line feeds where the text has carriage returns, line for line.
    QCOMPARE(label->text().split(QChar(u'\n')), text.split(QChar(u'\r')));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->pos(), topLeft);
    QVERIFY(label->width() >= minimumSize.width() && label->height() >= minimumSize.height());
    // expandedTo changes nothing only if the label is already at least its size hint in both
    // directions, so no text is cut off.
    QVERIFY(label->geometry().size().expandedTo(label->sizeHint()) == label->size());
    QVERIFY(w.rect().contains(label->geometry()));
    const QObjectList& page = label->parentWidget()->children();
    QVERIFY(page.contains(block(w, "sealPicture")));
    // An earlier sibling is painted beneath a later one, so the text must come before the seal for
    // the seal to lie on top.
    QCOMPARE(page.indexOf(label) < page.indexOf(block(w, "sealPicture")), true);
}

void TestHelpWindow::carriageReturnBreaksLines()
{
    // Each of \r, \r\n and \n becomes one line feed, so "b\r\n" yields a single break, not two.
    QCOMPARE(withLineFeeds(QStringLiteral("a\rb\r\nc\nd\r")), QStringLiteral("a\nb\nc\nd\n"));
    HelpWindow w;
    const QLabel* label = block(w, "textBlock1");
    const QFontMetrics fm(label->font());
    // 22 lines stacked, none wider than the widest line: the returns break the lines.
    QVERIFY(label->sizeHint().height() >= kText1.size() * fm.lineSpacing());
    int widest = 0;
    for (const QString& line : kText1)
        widest = std::max(widest, fm.horizontalAdvance(line));
    QVERIFY(label->sizeHint().width() <= widest + 2);
}

void TestHelpWindow::pictures()
{
    HelpWindow w;
    for (const char* name : {"titlePicture", "sealPicture"}) {
        const QLabel* picture = block(w, name);
        QVERIFY2(picture, name);
        const QImage image = picture->pixmap().toImage();
        QCOMPARE(image.size(), picture->size());
        // A transparent top-left pixel shows the picture was drawn on a transparent ground.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // drawn on a transparent ground
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) > 100 &&
                        qRed(image.pixel(x, y)) > 2 * qGreen(image.pixel(x, y));
        QVERIFY2(inked, name);
    }
}

// The seal covers the end of several lines of text 2, as a stamp would: it may only darken
// what lies beneath, so the black text under it stays black.
void TestHelpWindow::sealLiesOverTextAsInk()
{
    HelpWindow w;
    w.show();
    QWidget* seal = w.findChild<QWidget*>(QStringLiteral("sealPicture"));
    const QRect area = seal->geometry();
    const QImage with = w.grab(area).toImage();
    seal->hide();
    const QImage without = w.grab(area).toImage();
    QCOMPARE(with.size(), without.size());
    int lighter = 0, inked = 0, textBeneath = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            // A tolerance of 1 per channel allows for rounding in blending; any larger rise means
            // the seal lightened what lies beneath it.
            lighter +=
                qRed(a) > qRed(b) + 1 || qGreen(a) > qGreen(b) + 1 || qBlue(a) > qBlue(b) + 1;
            // Green falling by more than 40 marks a pixel tinted by the seal's red.
            inked += qGreen(a) + 40 < qGreen(b);
            textBeneath += qGray(b) < 80;
        }
    }
    QCOMPARE(lighter, 0);
    QVERIFY(inked > 1000);
    // Enough dark text must lie under the seal for the no-lightening check to mean anything.
    QVERIFY(textBeneath > 100);
}

void TestHelpWindow::closeKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

// The close button has the focus in a shown window; keys it ignores reach the window.
void TestHelpWindow::closeKeys()
{
    QFETCH(int, key);
    HelpWindow w;
    w.show();
    auto* close = w.findChild<QPushButton*>(QStringLiteral("closeButton"));
    QTest::keyClick(close, Qt::Key(key));
    QVERIFY(!w.isVisible());
    // Esc must give Accepted as well, unlike QDialog's usual reject on Esc.
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TestHelpWindow::pressStartsMove_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    const int left = Qt::LeftButton;
    QTest::newRow("text 1") << "textBlock1" << QPoint(30, 100) << left << true;
    QTest::newRow("text 2") << "textBlock2" << QPoint(20, 30) << left << true;
    QTest::newRow("seal") << "sealPicture" << QPoint(78, 78) << left << true;
    QTest::newRow("title") << "titlePicture" << QPoint(100, 20) << left << false;
    QTest::newRow("close button") << "closeButton" << QPoint(30, 12) << left << false;
    // An empty name targets the window itself, at a spot that is not covered by any block.
    QTest::newRow("window") << "" << QPoint(430, 10) << left << false;
    QTest::newRow("text 1, right button")
        << "textBlock1" << QPoint(30, 100) << int(Qt::RightButton) << false;
}

void TestHelpWindow::pressStartsMove()
{
    QFETCH(QString, widget);
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(bool, moves);
    HelpWindow w;
    w.show();
    QWidget* target = widget.isEmpty() ? &w : w.findChild<QWidget*>(widget);
    QVERIFY(target);
    // Only the press should start a move. The release just completes the click.
    QTest::mousePress(target, Qt::MouseButton(button), {}, at);
    QTest::mouseRelease(target, Qt::MouseButton(button), {}, at);
    QCOMPARE(moves_.size(), moves ? 1 : 0);
    if (moves)
        QCOMPARE(moves_.first(), w.windowHandle());
}

// Each call builds its own window and frees it on closing: a change to one window is gone by
// the next call.
void TestHelpWindow::newWindowPerCall()
{
    QWidget parent;
    QList<QPointer<QDialog>> shown;
    QStringList firstLines;
    for (int call = 0; call < 2; ++call) {
        // showHelp blocks in a modal loop until the window closes, so this timer must be queued
        // first. It fires inside that loop.
        QTimer::singleShot(0, this, [&] {
            const auto windows = parent.findChildren<HelpWindow*>();
            QCOMPARE(windows.size(), 1);
            HelpWindow* w = windows.first();
            QCOMPARE(QApplication::activeModalWidget(), w);
            QLabel* text = block(*w, "textBlock1");
            // The first line is recorded before the text is overwritten, so the second call shows
            // whether the change carried over.
            firstLines << text->text().section(QChar(u'\n'), 0, 0);
            text->setText(QStringLiteral("changed"));
            shown << w;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        showHelp(&parent);
        QCOMPARE(shown.size(), call + 1);
        // The guarded pointer is null once showHelp returns, so the window was deleted on closing.
        QVERIFY(shown.last().isNull());
    }
    QCOMPARE(firstLines, QStringList({kText1.first(), kText1.first()}));
}

void TestHelpWindow::centredOnScreen()
{
    HelpWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect available = w.screen()->availableGeometry();
    const QPoint off = w.frameGeometry().center() - available.center();
    // Up to one pixel is allowed, for halving an odd difference.
    QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
             qPrintable(QStringLiteral("%1, %2 off").arg(off.x()).arg(off.y())));
    QCOMPARE(w.size(), QSize(435, 462));
}

// Taller than a 1024 x 768 screen at 2x: the window opens whole on it, smaller, and its page
// scrolls to the close button.
void TestHelpWindow::smallScreenScrollsToCloseButton()
{
    QScreen* screen = smallScreen();
    QWidget designer; // the window the help belongs to, on that screen
    placeOn(&designer, screen);
    designer.show();
    HelpWindow w(&designer);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(whollyOn(w, screen));
    // The window shrinks below its usual 462-pixel height to fit the screen.
    QVERIFY(w.height() < 462);
    auto* close = w.findChild<QPushButton*>(QStringLiteral("closeButton"));
    auto* scroll = w.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->ensureWidgetVisible(close);
    // After scrolling, the close button's whole rectangle must be visible, not just part of it.
    QCOMPARE(close->visibleRegion().boundingRect(), close->rect());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

// The macro only defines main, so slots defined after it still run through the moc include at the
// end of the file.
QTEST_MAIN(TestHelpWindow)
// A link beside the title, over no text and under no picture, turns to what this program adds,
// with its version at the foot; the notes' page stays as it is, and both pages close alike.
void TestHelpWindow::additionsPage()
{
    HelpWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* more = w.findChild<QPushButton*>(QStringLiteral("moreButton"));
    QVERIFY(more && more->isVisible());
    QVERIFY(!more->text().isEmpty());
    const QWidget* page = more->parentWidget();
    for (const char* name : {"textBlock1", "textBlock2", "sealPicture", "titlePicture"}) {
        const QRect other = block(w, name)->geometry();
        // block() is not checked for null here: every name must exist, or the test crashes instead
        // of failing.
        QVERIFY2(!more->geometry().intersects(other), name);
    }
    QVERIFY(page->rect().contains(more->geometry()));

    more->click();
    QVERIFY(!page->isVisible());
    const auto* additions = w.findChild<QLabel*>(QStringLiteral("additions"));
    QVERIFY(additions && additions->isVisible());
    QCOMPARE(additions->text(), helpAdditions());
    // The additions text has nine lines and no blank line between them.
    QCOMPARE(additions->text().split(QChar(u'\n')).size(), 9);
    QVERIFY(!additions->text().contains(QStringLiteral("\n\n")));
    const auto* version = w.findChild<QLabel*>(QStringLiteral("versionLine"));
    QVERIFY(version && version->isVisible());
    QVERIFY2(version->text().endsWith(QStringLiteral(VEVE_VERSION)), qPrintable(version->text()));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("additionsHeading"))->text(),
             helpAdditionsHeading());

    w.findChild<QPushButton*>(QStringLiteral("backButton"))->click();
    QVERIFY(page->isVisible());
    more->click();
    // Esc is pressed on the additions page, which must close the window with Accepted just as the
    // notes page does.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

#include "tst_helpwindow.moc"
