// The window's templates: the gallery, the menu entry, one undo step, the marked credit code.

#include "app/codefieldcheck.h"
#include "app/templategallery.h"
#include "session/designhistory.h"
#include "windowtesting.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

using namespace veve;

namespace {

// The same catalogue as in tst_templates, so the gallery's pictures and the window resolve every
// template face to one of the two installed families.
FaceCatalogue templateFaces()
{
    return FaceCatalogue({QStringLiteral("AR PL UMing CN"), QStringLiteral("DejaVu Sans")},
                         {{QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")},
                          {QStringLiteral("仿宋"), QStringLiteral("AR PL UMing CN")},
                          {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}});
}

// Shows the window and waits until it is exposed; a window that never appears aborts the run.
std::unique_ptr<MainWindow> window()
{
    auto w = std::make_unique<MainWindow>(templateFaces());
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qFatal("the window was not shown");
    return w;
}

// The index in the table doubles as the gallery row, which galleryShowsEveryTemplate checks by
// listing the table in order.
int rowOf(const char* id)
{
    const std::vector<SealTemplate>& all = sealTemplates();
    for (size_t i = 0; i < all.size(); ++i) {
        if (qstrcmp(all[i].id, id) == 0)
            return static_cast<int>(i);
    }
    // qFatal does not return, so the function has no fall-through value.
    qFatal("no template %s", id);
}

} // namespace

class TstTemplateWindow : public QObject {
    Q_OBJECT
private slots:
    void galleryShowsEveryTemplate();
    void menuEntryStandsBesideNew();
    void choosingAppliesOneUndoStep();
    void cancellingChangesNothing();
    void wrongCodeIsMarked_data();
    void wrongCodeIsMarked();
};

void TstTemplateWindow::galleryShowsEveryTemplate()
{
    TemplateGallery gallery(templateFaces());
    QListWidget& list = gallery.list();
    const std::vector<SealTemplate>& all = sealTemplates();
    // One row per template, with nothing chosen before a row is selected.
    QCOMPARE(list.count(), int(all.size()));
    QCOMPARE(gallery.chosen(), nullptr);
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        QVERIFY(!item->icon().isNull());
        // Each row's text carries the name, the figures and the source that the gallery derives
        // from the template.
        QVERIFY(item->text().contains(TemplateGallery::nameOf(all[i])));
        QVERIFY(item->text().contains(TemplateGallery::figuresOf(all[i])));
        QVERIFY(item->text().contains(QString::fromUtf8(all[i].source)));
        list.setCurrentRow(i);
        // Selecting a row makes chosen() point at the table's own entry.
        QCOMPARE(gallery.chosen(), &all[i]);
    }
    QVERIFY(TemplateGallery::figuresOf(all[rowOf("shares")]).contains(QStringLiteral("42")));
    QVERIFY(TemplateGallery::figuresOf(all[rowOf("invoice")]).contains(QStringLiteral("40 × 30")));
    // A picture of the seal, not a blank square: red ink in it.
    const QImage picture = list.item(rowOf("shares"))->icon().pixmap(112).toImage();
    bool ink = false;
    for (int y = 0; y < picture.height() && !ink; ++y) {
        for (int x = 0; x < picture.width() && !ink; ++x) {
            const QColor c = picture.pixelColor(x, y);
            ink = c.red() > 200 && c.green() < 80;
        }
    }
    QVERIFY(ink);
}

void TstTemplateWindow::menuEntryStandsBesideNew()
{
    auto w = window();
    QMenu* file = child<QMenu>(*w, "N_File");
    const QList<QAction*> actions = file->actions();
    // The entry must exist and not be first, so that at − 1 is a valid index.
    const qsizetype at = actions.indexOf(action(*w, "N_Template"));
    QVERIFY(at > 0);
    // The entry sits directly after N_New in the File menu.
    QCOMPARE(actions.at(at - 1), action(*w, "N_New"));
    QCOMPARE(action(*w, "N_Template")->text(), QStringLiteral("从模板新建…"));
}

void TstTemplateWindow::choosingAppliesOneUndoStep()
{
    auto w = window();
    DesignModel& model = w->session().model();
    const SealDesign before = model.design();
    const int styleBefore = model.drawStyle();
    QUndoStack& stack = w->history().stack();
    const int steps = stack.count();
    const int passes = w->session().passCount();

    bool seen = false;
    // trigger() opens the gallery modally with its own event loop. A zero-delay timer runs inside
    // that loop, where the gallery is the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto* gallery = qobject_cast<TemplateGallery*>(QApplication::activeModalWidget());
        QVERIFY(gallery);
        seen = true;
        gallery->list().setCurrentRow(rowOf("invoice"));
        gallery->accept();
    });
    action(*w, "N_Template")->trigger();
    // seen shows the dialog opened and the timer ran before trigger() returned.
    QVERIFY(seen);

    QCOMPARE(model.drawStyle(), 1);
    // 39 × 29 is the invoice's 40 × 30 less one 1 mm rim, the frame box that figuresInTheTrace
    // checks.
    QCOMPARE(model.design().number(Param::PLAN_W), 39.0);
    QCOMPARE(model.design().number(Param::PLAN_H), 29.0);
    QCOMPARE(model.design().string(Param::FONTD), QStringLiteral("仿宋"));
    QCOMPARE(model.design().string(Param::TXT_CODE), QStringLiteral("发票专用章"));
    // Applying the template costs one render pass and one undo step.
    QCOMPARE(w->session().passCount(), passes + 1);
    QCOMPARE(stack.count(), steps + 1);

    // One undo restores both the draw style and the whole design.
    stack.undo();
    QCOMPARE(model.drawStyle(), styleBefore);
    QVERIFY(model.design() == before);
}

void TstTemplateWindow::cancellingChangesNothing()
{
    auto w = window();
    const SealDesign before = w->session().model().design();
    const int passes = w->session().passCount();
    QTimer::singleShot(0, this, [&] {
        auto* gallery = qobject_cast<TemplateGallery*>(QApplication::activeModalWidget());
        QVERIFY(gallery);
        // A row is selected before rejecting, so the check shows that selection alone applies
        // nothing.
        gallery->list().setCurrentRow(rowOf("shares"));
        gallery->reject();
    });
    w->newFromTemplate();
    // Design and pass count are unchanged after the cancelled dialog.
    QVERIFY(w->session().model().design() == before);
    QCOMPARE(w->session().passCount(), passes);
}

void TstTemplateWindow::wrongCodeIsMarked_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message"); // empty: not marked
    QTest::newRow("right") << "91350100M000100Y43"
                           << "";
    QTest::newRow("wrong check character") << "91350100M000100Y44"
                                           << "统一社会信用代码第 18 位“4”有误：校验码应为“3”。";
    QTest::newRow("forbidden letter") << "91350100I000100Y43"
                                      << "第 9 位“I”有误";
    // A code still being typed is not marked, although checkCreditCode itself reports its length.
    QTest::newRow("still being typed") << "91350100M000100Y"
                                       << "";
    // Blanks around a right code do not mark it.
    QTest::newRow("blanks around a right code") << " 91350100M000100Y43 "
                                                << "";
}

void TstTemplateWindow::wrongCodeIsMarked()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    auto w = window();
    w->applyTemplate(*findTemplate(QStringLiteral("invoice")));
    auto* box = child<QLineEdit>(*w, "SPE_TXT_2");
    QVERIFY(box->toolTip().isEmpty()); // the sample is a right code
    // The text is written through the model, and the box's mark follows that change.
    w->session().model().writeText(Param::SPE_TXT_2, code);
    if (message.isEmpty()) {
        QVERIFY(box->toolTip().isEmpty());
        QVERIFY(box->styleSheet().isEmpty());
        return;
    }
    QVERIFY2(box->toolTip().contains(message), qPrintable(box->toolTip()));
    QVERIFY(box->styleSheet().contains(QStringLiteral("red")));
    // The tooltip is exactly the window's code-check message.
    QCOMPARE(w->codeCheck().message(), box->toolTip());
    // Another kind ends the template: the mark goes with it.
    w->session().model().chooseKind(KindItem::C0);
    QVERIFY(box->toolTip().isEmpty());
    QVERIFY(box->styleSheet().isEmpty());
}

QTEST_MAIN(TstTemplateWindow)
#include "tst_templatewindow.moc"
