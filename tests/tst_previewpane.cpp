// The preview side of the designer window: the zoom box and the two zoom menus, panning by a
// drag, the effects tab (labels, rotation write-back, passes) and the transparent background.

#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "app/messages.h"
#include "app/previewimage.h"
#include "app/previewpane.h"
#include "testfaces.h"
#include "windowtesting.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <memory>

using namespace veve;

namespace {

// The zoom step checked in each menu; -1 when none is.
QPair<int, int> checkedSteps(PreviewPane& pane)
{
    // Both menus are read, so a test can check that their marks agree, both on one step or both on
    // -1.
    QPair<int, int> out{-1, -1};
    for (int i = 0; i < ZoomStepCount; ++i) {
        if (pane.zoomAction(PreviewPane::ZoomMenu::Main, i)->isChecked())
            out.first = i;
        if (pane.zoomAction(PreviewPane::ZoomMenu::Popup, i)->isChecked())
            out.second = i;
    }
    return out;
}

// Replaces the whole text in one edit, as a paste over a selection does.
void pasteOver(QLineEdit* edit, const QString& text)
{
    // One insert gives the box the new text as a single change, where QTest::keyClicks would give
    // one change per character, as zoomBoxDigitByDigit shows.
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
}

void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               QPoint global)
{
    // The global point is mapped to the widget's own coordinates. held is the button state after
    // the event, so a release passes Qt::NoButton.
    QMouseEvent e(type, w->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    // sendEvent delivers at once, so each check after a call sees the effect of that event.
    QApplication::sendEvent(w, &e);
}

} // namespace

// Each test opens a fresh window with shownWindow and drives the preview through its widgets,
// checking the session's view size, effects and pass count. Zoom steps are numbered from 500 %
// down: step 0 is 500 %, 3 is 200 %, 4 is 100 %, 5 is 90 %, 6 is 80 %, 7 is 70 %, 9 is 50 % and 13
// is 10 %.
class TestPreviewPane : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void zoomBox_data();
    void zoomBox();
    void zoomBoxDigitByDigit();
    void zoomBoxEnterReapplies();
    void zoomBoxListPick();
    void zoomMenus_data();
    void zoomMenus();
    void outputSizeFollowsZoom();
    void panning();
    void rightButtonDoesNotPan();
    void clickFocusesZoomBox();
    void digitsAfterClickReplaceZoom();
    void rotationWriteBack_data();
    void rotationWriteBack();
    void rotationSteps_data();
    void rotationSteps();
    void effectSliders();
    void frostingSliders();
    void transparentBackground();
};

void TestPreviewPane::initTestCase()
{
    setUpApplication();
    // Any message the window raises during a test is logged as an unexpected warning, and the test
    // goes on.
    Messages::setHandler(
        [](QWidget*, const Message& m) { qWarning() << "unexpected message" << m.text; });
}

void TestPreviewPane::zoomBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("viewSize");
    QTest::addColumn<int>("checked"); // -1: the marks stay on 200 %, chosen before
    QTest::newRow("above the range") << "5000"
                                     << "1000" << 2910 << -1;
    QTest::newRow("letters") << "abc"
                             << "100" << 291 << 4;
    QTest::newRow("empty") << ""
                           << "100" << 291 << 4;
    QTest::newRow("lone minus") << "-"
                                << "100" << 291 << 4;
    QTest::newRow("zero") << "0"
                          << "1" << 3 << -1;
    QTest::newRow("negative") << "-20"
                              << "1" << 3 << -1;
    QTest::newRow("a step") << "50"
                            << "50" << 146 << 9;
    QTest::newRow("between steps") << "150"
                                   << "150" << 436 << -1;
}

void TestPreviewPane::zoomBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, viewSize);
    QFETCH(int, checked);
    auto w = shownWindow();
    PreviewPane& pane = w->preview();
    // Starting from 200 % means each row's result differs from the current zoom, so each row runs
    // exactly one pass. It also puts the menus' marks on step 3.
    action(*w, "NS200")->trigger();
    const int passes = w->session().passCount();

    pasteOver(pane.zoomBox()->lineEdit(), typed);
    QCOMPARE(pane.zoomBox()->currentText(), shown);
    QCOMPARE(w->session().settings().viewSize, viewSize);
    QCOMPARE(w->session().processed().size(), QSize(viewSize, viewSize));
    QCOMPARE(w->session().passCount(), passes + 1);
    const int expected = checked < 0 ? 3 : checked;
    // A zoom that matches a step moves both marks to it. One that matches none, such as 150 % or 1
    // %, leaves them on step 3.
    QCOMPARE(checkedSteps(pane), qMakePair(expected, expected));
}

void TestPreviewPane::zoomBoxDigitByDigit()
{
    auto w = shownWindow();
    QLineEdit* edit = w->preview().zoomBox()->lineEdit();
    QList<int> sizes;
    connect(&w->session(), &SealSession::rendered, this,
            [&] { sizes << w->session().settings().viewSize; });
    edit->setFocus();
    // Only the three typed digits are recorded, since clearing the box produces no render of its
    // own.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("250"));
    QCOMPARE(sizes, (QList<int>{6, 73, 728})); // 2 %, 25 %, 250 %
    QCOMPARE(edit->text(), QStringLiteral("250"));
}

void TestPreviewPane::zoomBoxEnterReapplies()
{
    auto w = shownWindow();
    QLineEdit* edit = w->preview().zoomBox()->lineEdit();
    const int passes = w->session().passCount();
    // Return with the same text, 100, still runs one pass, so a zoom can be applied again without
    // being changed.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w->session().passCount(), passes + 1);
    QCOMPARE(edit->text(), QStringLiteral("100"));
    QCOMPARE(w->session().settings().viewSize, 291);
}

void TestPreviewPane::zoomBoxListPick()
{
    auto w = shownWindow();
    QComboBox* box = w->preview().zoomBox();
    const int passes = w->session().passCount();
    // The list runs from large to small zoom, so Down moves from 100 % to 90 %: step 5, at a view
    // size of 262.
    QTest::keyClick(box, Qt::Key_Down); // from "100" to the next item, "90"
    QCOMPARE(box->currentText(), QStringLiteral("90"));
    QCOMPARE(w->session().settings().viewSize, 262);
    QCOMPARE(w->session().passCount(), passes + 1);
    QCOMPARE(checkedSteps(w->preview()), qMakePair(5, 5));
}

void TestPreviewPane::zoomMenus_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("viewSize");
    QTest::newRow("popup 200%") << "NS200" << 3 << 582;
    QTest::newRow("popup 10%") << "NS10" << 13 << 29;
    QTest::newRow("main 500%") << "N_SCroll" << 0 << 1455;
    QTest::newRow("main 70%") << "N701" << 7 << 204;
}

void TestPreviewPane::zoomMenus()
{
    QFETCH(QString, entry);
    QFETCH(int, step);
    QFETCH(int, viewSize);
    auto w = shownWindow();
    QLineEdit* edit = w->preview().zoomBox()->lineEdit();
    // The edit has the focus before the menu entry fires, so the focus-out sent below is a real
    // loss of focus with the new text in the box.
    edit->setFocus();
    const int passes = w->session().passCount();
    action(*w, entry.toLatin1().constData())->trigger();
    QCOMPARE(checkedSteps(w->preview()), qMakePair(step, step));
    // The box shows the step's percent as a bare number, with no percent sign.
    QCOMPARE(w->preview().zoomBox()->currentText(), QString::number(zoomSteps()[step].percent));
    QCOMPARE(w->session().settings().viewSize, viewSize);
    // One pass: the box's own reaction did not run on top of the menu's, neither now nor
    // when the box loses the focus with the new text in it.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    QCOMPARE(w->session().passCount(), passes + 1);
}

void TestPreviewPane::outputSizeFollowsZoom()
{
    auto w = shownWindow();
    auto* label = child<QLabel>(*w, "ST_MJ");
    const QString at100 = label->text();
    action(*w, "NS200")->trigger();
    // At 200 %, the label ST_MJ shows the output size from the latest result's trace, and this
    // differs from the size it showed at 100 %.
    QCOMPARE(label->text(), w->session().result().trace.outputSize);
    QVERIFY(label->text() != at100);
}

void TestPreviewPane::panning()
{
    auto w = shownWindow();
    // The area is scrolled to 300 on both axes so the drag can move either way.
    action(*w, "NS500")->trigger(); // 1455 pixels: room to scroll both ways
    QScrollArea* area = w->preview().scrollArea();
    PreviewImage* image = w->preview().image();
    area->horizontalScrollBar()->setValue(300);
    area->verticalScrollBar()->setValue(300);
    const QPoint start = image->mapToGlobal(QPoint(500, 500));

    sendMouse(image, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
    QVERIFY(image->isPanning());
    sendMouse(image, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start - QPoint(40, 0));
    // Dragging 40 pixels left scrolls 40 to the right, 300 + 40 = 340, so the picture follows the
    // mouse.
    QCOMPARE(area->horizontalScrollBar()->value(), 340);
    QCOMPARE(area->verticalScrollBar()->value(), 300);
    sendMouse(image, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + QPoint(-40, 25));
    QCOMPARE(area->horizontalScrollBar()->value(), 340);
    // This move goes 25 down from the last one with no change in x: the vertical bar drops to 300
    // - 25 = 275, and the horizontal bar stays at 340.
    QCOMPARE(area->verticalScrollBar()->value(), 275);
    sendMouse(image, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start);
    QVERIFY(!image->isPanning());

    // The scroll bars keep within their ranges.
    const QPoint again = image->mapToGlobal(QPoint(500, 500));
    sendMouse(image, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, again);
    sendMouse(image, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, again + QPoint(5000, 5000));
    // A drag far past the top left stops both bars at their minimum of 0 instead of going below
    // it.
    QCOMPARE(area->horizontalScrollBar()->value(), 0);
    QCOMPARE(area->verticalScrollBar()->value(), 0);
}

void TestPreviewPane::rightButtonDoesNotPan()
{
    auto w = shownWindow();
    action(*w, "NS500")->trigger();
    QScrollArea* area = w->preview().scrollArea();
    PreviewImage* image = w->preview().image();
    area->horizontalScrollBar()->setValue(300);
    const QPoint start = image->mapToGlobal(QPoint(500, 500));
    // A right-button drag starts no pan, and the horizontal bar stays where it was set.
    sendMouse(image, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, start);
    sendMouse(image, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, start - QPoint(40, 0));
    sendMouse(image, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton,
              start - QPoint(40, 0));
    QVERIFY(!image->isPanning());
    QCOMPARE(area->horizontalScrollBar()->value(), 300);
}

void TestPreviewPane::clickFocusesZoomBox()
{
    auto w = shownWindow();
    // The window is made active first, because focus moves only within the active window.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // The focus is put on PLAN_H, so the check below shows the click moving it to the zoom box.
    child(*w, "PLAN_H")->setFocus();
    QTest::mouseClick(w->preview().image(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // QTRY_VERIFY retries for a while, so a change of focus that arrives through the event loop is
    // still seen.
    QTRY_VERIFY(w->preview().zoomBox()->hasFocus());
}

// After a click on the seal the box's whole text is selected: a digit typed next replaces the
// zoom (8 at 50 % gives 8 %, not 508 %), the next one adds to it.
void TestPreviewPane::digitsAfterClickReplaceZoom()
{
    auto w = shownWindow();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    action(*w, "NS50")->trigger();
    QTest::mouseClick(w->preview().image(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QComboBox* box = w->preview().zoomBox();
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("50"));

    // Keys go to whichever widget has the focus, that is the box's line edit after the click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_8);
    QCOMPARE(box->currentText(), QStringLiteral("8"));
    QCOMPARE(w->session().settings().viewSize, viewSizeForZoom(8));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
    QCOMPARE(box->currentText(), QStringLiteral("80"));
    QCOMPARE(w->session().settings().viewSize, viewSizeForZoom(80));
    // 80 % is step 6, so both marks move there once the second digit is typed.
    QCOMPARE(checkedSteps(w->preview()), qMakePair(6, 6));
}

void TestPreviewPane::rotationWriteBack_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");  // typed key by key after `start`
    QTest::addColumn<QString>("pasted"); // or pasted over the whole text
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("angle");
    // Key by key after select all, "4" and "40" stay in range, and "400" is clamped to 360.
    QTest::newRow("400 typed") << ""
                               << "400"
                               << ""
                               << "360" << 360;
    // The spin box holds ±360: the cursor is put after "360", and the typed "0" would make 3600,
    // so 360 stays.
    QTest::newRow("a digit past 360") << "360"
                                      << "0"
                                      << ""
                                      << "360" << 360;
    QTest::newRow("-361 pasted") << ""
                                 << ""
                                 << "-361"
                                 << "-360" << -360;
    // Text that is no number sets the rotation to 0 and shows 0.
    QTest::newRow("lone minus") << ""
                                << ""
                                << "-"
                                << "0" << 0;
    QTest::newRow("letters") << ""
                             << ""
                             << "ab"
                             << "0" << 0;
    QTest::newRow("in range") << ""
                              << ""
                              << "-45"
                              << "-45" << -45;
}

void TestPreviewPane::rotationWriteBack()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(int, angle);
    auto w = shownWindow();
    auto* box = child<QSpinBox>(*w, "SP_rotate");
    QLineEdit* edit = box->findChild<QLineEdit*>();
    if (!start.isEmpty())
        pasteOver(edit, start);
    const int passes = w->session().passCount();
    if (!pasted.isEmpty()) {
        pasteOver(edit, pasted);
    } else {
        edit->setFocus();
        // The cursor goes to the end, so typed digits append to start, unless start is empty and
        // the whole text is selected and replaced.
        edit->end(false);
        if (start.isEmpty())
            edit->selectAll();
        QTest::keyClicks(edit, typed);
    }
    QCOMPARE(edit->text(), shown);
    QCOMPARE(w->session().effects().rotation, angle);
    // The rotation is applied to the last pass's picture, so no new pass is run.
    QCOMPARE(w->session().passCount(), passes); // effects are laid over the last pass
}

void TestPreviewPane::rotationSteps_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("angle");
    QTest::newRow("up arrow") << int(Qt::Key_Up) << 1;
    QTest::newRow("down arrow") << int(Qt::Key_Down) << -1;
    // Page Up moves a QSpinBox by ten single steps, so one press gives 10 degrees.
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 10;
}

// A step of the box (its buttons, the arrow keys, the wheel) turns the seal like typing does.
void TestPreviewPane::rotationSteps()
{
    QFETCH(int, key);
    QFETCH(int, angle);
    auto w = shownWindow();
    auto* box = child<QSpinBox>(*w, "SP_rotate");
    box->setFocus();
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->text(), QString::number(angle));
    QCOMPARE(w->session().effects().rotation, angle);
}

void TestPreviewPane::effectSliders()
{
    auto w = shownWindow();
    auto* saturation = child<QSlider>(*w, "TB_Saturation");
    auto* label = child<QLabel>(*w, "LB_Saturation");
    // Each label pads its name with ideographic spaces so the values line up, and it shows the
    // slider's value in brackets.
    QCOMPARE(label->text(), QStringLiteral("饱和度　　(0)"));
    QCOMPARE(child<QLabel>(*w, "LB_Gaussianblur")->text(), QStringLiteral("高斯模糊　(0)"));
    const int passes = w->session().passCount();
    saturation->setValue(saturation->minimum());
    QCOMPARE(label->text(), QStringLiteral("饱和度　　(-255)"));
    // Both ends are pinned as they stand: the label reads -255 and 255, while the session holds
    // -256 and 254.
    QCOMPARE(w->session().effects().saturation, -256);
    saturation->setValue(saturation->maximum());
    QCOMPARE(label->text(), QStringLiteral("饱和度　　(255)"));
    QCOMPARE(w->session().effects().saturation, 254);

    child<QSlider>(*w, "TB_Lightness")->setValue(40);
    QCOMPARE(child<QLabel>(*w, "LB_Lightness")->text(), QStringLiteral("亮度　　　(40)"));
    QCOMPARE(w->session().effects().lightness, 40);
    child<QCheckBox>(*w, "CB_Inverted")->click();
    QVERIFY(w->session().effects().invert);
    // Lightness, saturation and inversion are effects, so none of them runs a pass. The preview
    // shows the session's processed picture as it is.
    QCOMPARE(w->session().passCount(), passes);
    QVERIFY(w->preview().image()->shown() == w->session().processed());
}

void TestPreviewPane::frostingSliders()
{
    auto w = shownWindow();
    const int passes = w->session().passCount();
    child<QSlider>(*w, "TB_MS")->setValue(3);
    child<QSlider>(*w, "TB_Block")->setValue(2);
    QCOMPARE(child<QLabel>(*w, "LB_MS")->text(), QStringLiteral("磨砂　　　(3)"));
    QCOMPARE(child<QLabel>(*w, "LB_BLOCK")->text(), QStringLiteral("块　(2)"));
    QCOMPARE(w->session().settings().frosting, 3);
    QCOMPARE(w->session().settings().block, 2);
    // Frosting and block are settings rather than effects, and each slider change runs its own
    // pass: two changes, two passes.
    QCOMPARE(w->session().passCount(), passes + 2);
}

void TestPreviewPane::transparentBackground()
{
    auto w = shownWindow();
    const QImage before = w->session().processed();
    const int passes = w->session().passCount();
    child<QCheckBox>(*w, "CB_Transparent")->click();
    QVERIFY(w->session().effects().transparent);
    QCOMPARE(w->session().passCount(), passes);
    // The transparent background changes only what the preview shows. The processed picture, and
    // so what is written, keeps its pixels.
    QVERIFY(w->session().processed() == before); // the outputs' pixels do not change

    const QImage shown = w->preview().image()->shown();
    // Pixel (1, 1) is taken as background: it must become fully transparent in the preview, and
    // every pixel that differs from it must stay opaque.
    QCOMPARE(qAlpha(shown.pixel(1, 1)), 0);
    int inked = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (before.pixel(x, y) != before.pixel(1, 1)) {
                ++inked;
                QCOMPARE(qAlpha(shown.pixel(x, y)), 255);
            }
        }
    }
    QVERIFY(inked > 0);

    child<QCheckBox>(*w, "CB_Transparent")->click();
    // A second click takes the transparency back, and the background pixel is opaque again.
    QCOMPARE(qAlpha(w->preview().image()->shown().pixel(1, 1)), 255);
}

QTEST_MAIN(TestPreviewPane)
#include "tst_previewpane.moc"
