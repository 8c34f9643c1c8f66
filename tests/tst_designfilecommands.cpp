// The window's design-file commands: save and open to the same design, new, the question
// before unsaved changes are dropped, recent files, bad files, drag and drop.

#include "windowtesting.h"

#include "app/designfilecommands.h"
#include "app/effectstab.h"
#include "app/messages.h"
#include "formats/designfile.h"
#include "session/designdocument.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>

using namespace veve;
using Answer = DesignFileCommands::Answer;

// Drives DesignFileCommands through a shown MainWindow. The fields below are what the installed
// file chooser and unsaved-changes question hand back, so each test sets the user's replies before
// it triggers an action.
class TstDesignFileCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveNewOpen();
    void unsavedChanges_data();
    void unsavedChanges();
    void badFileChangesNothing();
    void missingRecentFile();
    void recentMenuFollowsSaves();
    void saveAsProposesName();
    void dropped_data();
    void dropped();

private:
    // Builds a shown window whose file chooser answers with chosen_ and whose question takes
    // answers_ front first, counting each ask in asked_.
    std::unique_ptr<MainWindow> window();

    // A fresh temporary directory for each test, made in init(), so files written by one test
    // never meet another.
    std::unique_ptr<QTemporaryDir> dir_;
    // Texts of every message routed through Messages during a test; failing opens are checked to
    // name the file here.
    QStringList notices_;
    // The path the chooser returns; an empty path is the user cancelling, as saveAsProposesName()
    // relies on.
    QString chosen_;
    // Replies to the unsaved-changes question, used in order; tests set them before the action
    // that may ask.
    QList<Answer> answers_;
    // How many times the unsaved-changes question was asked, checked against 0, 1 or 2.
    int asked_ = 0;
};

void TstDesignFileCommands::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // Deletes the stored recent-files list, so each test starts with no recent files;
    // saveNewOpen() expects exactly one entry and badFileChangesNothing() expects none.
    QFile::remove(MainWindow::recentFilesPath());
    notices_.clear();
    answers_.clear();
    asked_ = 0;
    // Collects message texts instead of showing them, so no dialog blocks the test and the texts
    // can be compared.
    Messages::setHandler([this](QWidget*, const Message& m) { notices_.append(m.text); });
}

void TstDesignFileCommands::cleanup()
{
    // Replaces the capturing handler after each test, because its lambda holds this.
    Messages::setHandler({});
}

std::unique_ptr<MainWindow> TstDesignFileCommands::window()
{
    auto w = shownWindow();
    w->files().setFileChooser([this](QWidget*, bool, const QString&) { return chosen_; });
    w->files().setUnsavedQuestion([this](QWidget*, const QString&) {
        ++asked_;
        // With no reply queued the answer is Cancel, so a question the test did not expect leaves
        // the design as it was instead of dropping or writing it.
        return answers_.isEmpty() ? Answer::Cancel : answers_.takeFirst();
    });
    return w;
}

void TstDesignFileCommands::saveNewOpen()
{
    auto w = window();
    SealSession& s = w->session();
    QVERIFY(!w->files().isChanged());
    QVERIFY(!w->isWindowModified());
    // Both a parameter write and new effect settings count as changes, which the window's modified
    // flag shows.
    s.model().writeNumber(Param::PLAN_H, 30);
    EffectSettings blurred;
    blurred.blur = 3;
    s.setEffects(blurred);
    QVERIFY(w->isWindowModified());
    // Snapshot taken before saving; after New and Open the reopened design must equal it.
    const SealDesign saved = s.model().design();

    chosen_ = dir_->filePath(QStringLiteral("seal.veve"));
    // Save As writes to chosen_, clears the modified flag, titles the window after the file and
    // puts the path first in the recent list.
    action(*w, "N_SaveAs")->trigger();
    QVERIFY(QFile::exists(chosen_));
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->windowTitle(), QStringLiteral("seal.veve[*] - Tavrin图章制作"));
    QCOMPARE(w->files().recentFiles(), QStringList{chosen_});

    action(*w, "N_New")->trigger(); // nothing unsaved: no question
    QCOMPARE(asked_, 0);
    // New replaces the design and resets the effects, and the blur slider follows the reset to 0.
    QVERIFY(s.model().design() != saved);
    QCOMPARE(s.effects(), EffectSettings());
    QCOMPARE(child<QSlider>(*w, "TB_Gaussianblur")->value(), 0);
    QCOMPARE(w->files().currentFile(), QString());

    // The chooser still returns the saved path, so Open reads back that file: design, effects and
    // slider all return, and no message is shown.
    action(*w, "N_Open")->trigger();
    QCOMPARE(s.model().design(), saved);
    QCOMPARE(s.effects(), blurred);
    QCOMPARE(child<QSlider>(*w, "TB_Gaussianblur")->value(), 3);
    QVERIFY(!w->isWindowModified());
    QCOMPARE(notices_, QStringList());
}

void TstDesignFileCommands::unsavedChanges_data()
{
    // Each row is one reply to the question asked on closing: closed means the window is hidden
    // afterwards, written means kept.veve exists.
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel keeps the window") << QList<Answer>{Answer::Cancel} << false << false;
    QTest::newRow("discard closes") << QList<Answer>{Answer::Discard} << true << false;
    QTest::newRow("save writes, then closes") << QList<Answer>{Answer::Save} << true << true;
}

void TstDesignFileCommands::unsavedChanges()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    auto w = window();
    // An edited text makes the design changed, so closing must ask first.
    w->session().model().writeText(Param::LE_TXT, QStringLiteral("改过"));
    answers_ = answers;
    chosen_ = dir_->filePath(QStringLiteral("kept.veve"));
    // With Save and no current file, the save goes through the chooser and writes chosen_ before
    // the window closes.
    w->close();
    QCOMPARE(asked_, 1);
    QCOMPARE(!w->isVisible(), closed);
    QCOMPARE(QFile::exists(chosen_), written);

    // Opening another design asks the same way; an unchanged design is dropped without asking.
    if (!closed) {
        // Reached only in the Cancel row, where the window stays open; Cancel again keeps the
        // edited text after New.
        answers_ = {Answer::Cancel};
        action(*w, "N_New")->trigger();
        QCOMPARE(asked_, 2);
        QCOMPARE(w->session().model().design().string(Param::LE_TXT), QStringLiteral("改过"));
    }
}

void TstDesignFileCommands::badFileChangesNothing()
{
    auto w = window();
    w->session().model().writeNumber(Param::PLAN_W, 33);
    const SealDesign before = w->session().model().design();
    const int passes = w->session().passCount();
    chosen_ = dir_->filePath(QStringLiteral("bad.veve"));
    QFile bad(chosen_);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // A file that holds only the format and version keys, so opening it has to fail.
    bad.write(R"({"format": "veve-design", "version": 1})");
    bad.close();
    // Discard answers the question raised by the changed width, so the open goes on to reading the
    // bad file.
    answers_ = {Answer::Discard};
    action(*w, "N_Open")->trigger();
    // One message that names the file, while the design, the pass count, the current file and the
    // recent list all stay as they were.
    QCOMPARE(notices_.size(), 1);
    QVERIFY2(notices_[0].contains(QStringLiteral("bad.veve")), qPrintable(notices_[0]));
    QCOMPARE(w->session().model().design(), before);
    QCOMPARE(w->session().passCount(), passes);
    QCOMPARE(w->files().currentFile(), QString());
    QCOMPARE(w->files().recentFiles(), QStringList());
}

void TstDesignFileCommands::missingRecentFile()
{
    auto w = window();
    const QString gone = dir_->filePath(QStringLiteral("gone.veve"));
    const QString kept = dir_->filePath(QStringLiteral("kept.veve"));
    // Saving gone.veve, then kept.veve, puts the newest first, hence the order {kept, gone}.
    for (const QString& path : {gone, kept}) {
        chosen_ = path;
        action(*w, "N_SaveAs")->trigger();
    }
    QCOMPARE(w->files().recentFiles(), (QStringList{kept, gone}));
    QVERIFY(QFile::remove(gone));
    // Opening a file that has been deleted returns false, reports the full path once and removes
    // only that entry from the recent list.
    QVERIFY(!w->files().openFile(gone));
    QCOMPARE(notices_.size(), 1);
    QVERIFY2(notices_[0].contains(gone), qPrintable(notices_[0]));
    QCOMPARE(w->files().recentFiles(), QStringList{kept});
}

// The submenu is filled as the list changes: a disabled submenu is never asked to fill itself.
void TstDesignFileCommands::recentMenuFollowsSaves()
{
    auto w = window();
    // The submenu is found by its object name; with no recent files it starts disabled.
    auto* recent = w->findChild<QMenu*>(QStringLiteral("N_Recent"));
    QVERIFY(recent);
    QVERIFY(!recent->isEnabled());
    chosen_ = dir_->filePath(QStringLiteral("first.veve"));
    action(*w, "N_SaveAs")->trigger();
    QVERIFY(recent->isEnabled());
    QCOMPARE(recent->actions().size(), 1);
    // One action per recent file, whose text ends with the path in native separators; the check
    // allows text before the path.
    QVERIFY2(recent->actions()[0]->text().endsWith(QDir::toNativeSeparators(chosen_)),
             qPrintable(recent->actions()[0]->text()));

    QVERIFY(QFile::remove(chosen_));
    QVERIFY(!w->files().openFile(chosen_)); // gone: forgotten, and the submenu with it
    QVERIFY(!recent->isEnabled());
    QVERIFY(recent->actions().isEmpty());
}

// Save As proposes a file name in a folder that exists, never a missing folder as the name.
void TstDesignFileCommands::saveAsProposesName()
{
    auto w = window();
    QString proposed;
    // Records the path proposed to the chooser (its third argument) and still answers with
    // chosen_.
    w->files().setFileChooser([&](QWidget*, bool, const QString& near) {
        proposed = near;
        return chosen_;
    });
    chosen_.clear(); // the user cancels
    action(*w, "N_SaveAs")->trigger();
    const QFileInfo first(proposed);
    // With no file yet, a default name in a folder that exists.
    QCOMPARE(first.fileName(), QStringLiteral("印章.veve"));
    QVERIFY2(first.dir().exists(), qPrintable(proposed));

    chosen_ = dir_->filePath(QStringLiteral("mine.veve"));
    // The first Save As writes mine.veve; the second must propose that same path.
    action(*w, "N_SaveAs")->trigger();
    action(*w, "N_SaveAs")->trigger();
    QCOMPARE(proposed, chosen_); // the design's own name, where it is
}

void TstDesignFileCommands::dropped_data()
{
    // The file's suffix decides the outcome: the picture becomes the figure, the .veve file is
    // opened as a design.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("designOpened");
    QTest::newRow("a picture becomes the figure") << "figure.png" << false;
    QTest::newRow("a design file is opened") << "drop.veve" << true;
}

void TstDesignFileCommands::dropped()
{
    QFETCH(QString, file);
    QFETCH(bool, designOpened);
    auto w = window();
    const QString path = dir_->filePath(file);
    SealSession other(testFaces());
    // Kind C4 gives the dropped design a draw style of 4, so it differs from the window's start-up
    // design.
    other.model().chooseKind(KindItem::C4);
    if (designOpened) {
        QVERIFY(writeDesignFile(documentOf(other), path));
    } else {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(path));
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // As the window system delivers a drag: enter, then drop.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    // The enter event must be accepted before a window system would deliver the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &drop);
    QVERIFY(drop.isAccepted());
    const DesignModel& model = w->session().model();
    if (designOpened) {
        // The opened design matches the written one and becomes the current file.
        QCOMPARE(model.design(), other.model().design());
        QCOMPARE(model.drawStyle(), 4);
        QCOMPARE(w->files().currentFile(), path);
    } else {
        // A dropped picture sets the figure at its own size and style choice 1; the design has no
        // file behind it, so the current file stays empty.
        QCOMPARE(model.design().choice(Param::CB_STYLE), 1);
        QCOMPARE(model.figure().size(), QSize(20, 10));
        QCOMPARE(w->files().currentFile(), QString());
    }
}

QTEST_MAIN(TstDesignFileCommands)
#include "tst_designfilecommands.moc"
