// Undo and redo: one step per change, merged while one control keeps changing, one pass per
// undo, the controls showing what was put back, the figure shared between steps.

#include "windowtesting.h"

#include "app/appsetup.h"
#include "app/effectstab.h"
#include "app/numberbox.h"
#include "session/designhistory.h"

#include <QFile>
#include <QSlider>

using namespace veve;

class TstDesignHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void undoKindChange();
    void heldSpinArrowIsOneStep();
    void sliderDragIsOneStep();
    void figureImport();
    void figuresAreShared();
};

void TstDesignHistory::initTestCase()
{
    setUpApplication(); // the window's language: steps are named in Chinese
}

void TstDesignHistory::undoKindChange()
{
    auto w = shownWindow();
    SealSession& s = w->session();
    const SealDesign round = s.model().design();
    const DesignModel::KindChecks roundChecks = s.model().kindChecks();
    action(*w, "C1")->trigger();
    QCOMPARE(s.model().drawStyle(), 1);
    const SealDesign oval = s.model().design();
    QCOMPARE(action(*w, "N_Undo")->text(), QStringLiteral("撤销 修改 图章类型"));

    const int passes = s.passCount();
    action(*w, "N_Undo")->trigger();
    QCOMPARE(s.passCount(), passes + 1);
    QCOMPARE(s.model().drawStyle(), 0);
    QCOMPARE(s.model().design(), round);
    QCOMPARE(s.model().kindChecks(), roundChecks);
    QVERIFY(!action(*w, "N_Undo")->isEnabled()); // the start-up design: nothing before it
    QVERIFY(action(*w, "N_Redo")->isEnabled());

    action(*w, "N_Redo")->trigger();
    QCOMPARE(s.passCount(), passes + 2);
    QCOMPARE(s.model().drawStyle(), 1);
    QCOMPARE(s.model().design(), oval);
    QVERIFY(action(*w, "C1")->isChecked());
}

void TstDesignHistory::heldSpinArrowIsOneStep()
{
    auto w = shownWindow();
    auto* box = child<NumberBox>(*w, "SPE_W");
    const double before = box->value();
    for (int i = 0; i < 5; ++i)
        box->stepUp(); // as a held arrow repeats
    QCOMPARE(w->history().stack().count(), 1);
    QCOMPARE(action(*w, "N_Undo")->text(), QStringLiteral("撤销 修改 线宽"));
    action(*w, "N_Undo")->trigger();
    QCOMPARE(w->session().model().design().number(Param::SPE_W), before);
    QCOMPARE(box->value(), before);
    // Another parameter starts a step of its own.
    action(*w, "N_Redo")->trigger();
    child<NumberBox>(*w, "PLAN_H")->stepUp();
    QCOMPARE(w->history().stack().count(), 2);
}

void TstDesignHistory::sliderDragIsOneStep()
{
    auto w = shownWindow();
    auto* blur = child<QSlider>(*w, "TB_Gaussianblur");
    for (int v = 1; v <= 6; ++v)
        blur->setValue(v); // a drag
    QCOMPARE(w->history().stack().count(), 1);
    QCOMPARE(w->session().effects().blur, 6);
    action(*w, "N_Undo")->trigger();
    QCOMPARE(w->session().effects().blur, 0);
    QCOMPARE(blur->value(), 0);
    action(*w, "N_Redo")->trigger();
    QCOMPARE(blur->value(), 6);
}

void TstDesignHistory::figureImport()
{
    auto w = shownWindow();
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString path = QDir::temp().filePath(QStringLiteral("veve-history-figure.png"));
    QVERIFY(picture.save(path));
    w->figureImport().setChooser([&](QWidget*) { return path; });
    w->importFigure();
    QFile::remove(path);
    QCOMPARE(w->session().model().figure().size(), QSize(30, 20));
    action(*w, "N_Undo")->trigger();
    QVERIFY(w->session().model().figure().isNull());
    action(*w, "N_Redo")->trigger();
    QCOMPARE(w->session().model().figure().size(), QSize(30, 20));
}

void TstDesignHistory::figuresAreShared()
{
    auto w = shownWindow();
    SealSession& s = w->session();
    QImage figure(1000, 1000, QImage::Format_RGB32);
    figure.fill(Qt::gray);
    s.model().setFigure(figure);
    const auto residentKiB = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        statm.open(QIODevice::ReadOnly);
        return statm.readLine().split(' ').value(1).toLongLong() * 4;
    };
    const qint64 before = residentKiB();
    // Alternating parameters: no two steps merge.
    for (int i = 0; i < 1000; ++i) {
        s.model().writeNumber(i % 2 ? Param::SPB_L : Param::SPB_T, (i % 50) * 0.1 + 0.1);
    }
    QCOMPARE(w->history().stack().count(), 1001);
#if !defined(__SANITIZE_ADDRESS__)
    // A copy of the 4 MB figure per step would take 4 GB. (AddressSanitizer holds freed memory
    // back, so its build measures only the sharing below.)
    QVERIFY2(residentKiB() - before < 20 * 1024,
             qPrintable(QStringLiteral("%1 KiB more").arg(residentKiB() - before)));
#else
    Q_UNUSED(before);
#endif
    // Every step puts back the very same pixels, not a copy of them.
    const uchar* const pixels = s.model().figure().constBits();
    for (int i = 0; i < 20; ++i) {
        action(*w, "N_Undo")->trigger();
        QCOMPARE(s.model().figure().constBits(), pixels);
    }
}

QTEST_MAIN(TstDesignHistory)
#include "tst_designhistory.moc"
