// The export dialog and command, the clipboard copy and the print preview, on the offscreen
// platform with the desktop opener and the message boxes replaced.

#include "app/exportdialog.h"
#include "app/urlopener.h"
#include "formats/engravingproof.h"
#include "formats/printpage.h"
#include "formats/vectorexport.h"
#include "model/designmodel.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"
#include "session/zoom.h"

#include "pdftesting.h"
#include "windowtesting.h"
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

using namespace veve;

namespace {

// OkRefused: OK, then (the dialog still up after its notice) what it showed, then Cancel.
enum class Act { Ok, Cancel, Close, Escape, OkRefused };

// Drives ExportDialog, the clipboard copy and the print preview through Qt Test. The desktop
// opener is swapped for a recorder, and the dialog's question and notice prompts are swapped for
// lambdas. One SealSession built in initTestCase serves most tests, and init clears the recorded
// URLs, prompt texts, the yes/no answer and the OkRefused findings before each test. A dialog test
// first calls prepare to fill the name and type and install the prompts, then run. run queues the
// chosen act on a zero timer and calls exportSeal; the act fires once the dialog is up. Tests that
// call writeSeal directly skip the dialog and check the write alone.
QStringList filesIn(const QString& folder)
{
    // Hidden entries are listed too, so a leftover temporary or dot file makes an "empty folder"
    // check fail; "." and ".." are left out, so an untouched folder gives an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // WriteOnly truncates, so the file holds exactly the given bytes, such as "old" for the
    // replace test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, so comparing it with known content fails
    // instead of stopping the run.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test in declaration order, with the _data slots supplying
// rows. The fields record what the replaced opener and prompts saw during one row.
class TstExportDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void initialEntries();
    void okNeedsAName_data();
    void okNeedsAName();
    void blankNameWritesNothing();
    void exportWritesAndOpens_data();
    void exportWritesAndOpens();
    void trueSizeExports_data();
    void trueSizeExports();
    void engravingProofChoice_data();
    void engravingProofChoice();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void refusedNameReturnsToDialog_data();
    void refusedNameReturnsToDialog();
    void unknownTypeRefused_data();
    void unknownTypeRefused();
    void replaceOnlyAfterConfirming_data();
    void replaceOnlyAfterConfirming();
    void failureReportedNothingOpened_data();
    void failureReportedNothingOpened();
    void clipboardHoldsTheOutputBitmap();
    void printFromPreviewToPdf();
    void printAtActualSize();
    void printPreviewFitsSmallScreen();
    void exportDialogFitsSmallScreen();
    void largeExportRunsAside_data();
    void largeExportRunsAside();

private:
    // Queues the act, then runs exportSeal on the shared session and returns its result.
    std::optional<QString> run(ExportDialog& dialog, Act act);
    // Fills the name and type fields and installs the recording prompts; call it before run or
    // writeSeal.
    void prepare(ExportDialog& dialog, const QString& name, const QString& type);

    // Shared by every test but largeExportRunsAside, which builds its own; printAtActualSize
    // leaves its plan size at 42 mm for the tests after it.
    std::unique_ptr<SealSession> session_;
    // Every URL handed to the replaced opener, in order; a successful export leaves exactly one.
    QList<QUrl> opened_;
    // Texts given to the notice prompt; the refusal and failure tests expect exactly one.
    QStringList notices_;
    // Texts given to the yes/no prompt, such as the replace question naming the file.
    QStringList questions_;
    // What the yes/no prompt returns; false by default, so an unplanned question declines.
    bool answer_ = false;
    // Set by Act::OkRefused: whether the dialog was still visible right after OK.
    bool stayedOpen_ = false;
    // Selected text found in the name or type field after a refused OK; empty if neither had a
    // selection.
    QString selected_;
};

void TstExportDialog::initTestCase()
{
    // 25.4 / 96 mm per pixel is 96 pixels to the inch, and the view is sized for 100 % zoom; all
    // of this sits inside the one batch.
    session_ = std::make_unique<SealSession>(systemFaceCatalogue());
    DesignBatch batch(session_->model());
    session_->setMmPerPixel(25.4 / 96);
    session_->model().chooseKind(KindItem::C0);
    session_->setViewSize(viewSizeForZoom(100));
    // Records the URL and reports success, so a successful export leaves one entry and no
    // application is started.
    UrlOpener::setHandler([this](const QUrl& url) {
        opened_.append(url);
        return true;
    });
}

void TstExportDialog::cleanupTestCase()
{
    // The empty handler drops the lambda, which captures this test object.
    UrlOpener::setHandler({});
}

void TstExportDialog::init()
{
    // Runs before every test function and every data row, so counts such as notices_.size() == 1
    // refer to that row alone.
    opened_.clear();
    notices_.clear();
    questions_.clear();
    answer_ = false;
    stayedOpen_ = false;
    selected_.clear();
}

// Runs the menu command; the act happens once the dialog is up.
std::optional<QString> TstExportDialog::run(ExportDialog& dialog, Act act)
{
    // A zero delay queues the act for the event loop that exportSeal runs. With the dialog as the
    // context object, the act is dropped if the dialog is gone first.
    QTimer::singleShot(0, &dialog, [this, &dialog, act] {
        QVERIFY(dialog.isVisible());
        switch (act) {
        case Act::Ok:
            // Button1 is OK: it accepts unless the dialog refuses the entries.
            dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            break;
        case Act::Cancel:
            dialog.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
            break;
        case Act::Close:
            dialog.close();
            break;
        case Act::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Act::OkRefused:
            dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            // Read right after the click: a refusal keeps the dialog visible, while an accepted OK
            // would already have hidden it.
            stayedOpen_ = dialog.isVisible();
            // The type box is editable, so its line edit is checked too; if both held a selection,
            // the type's would win, being read last.
            for (const QLineEdit* edit :
                 {dialog.findChild<QLineEdit*>(QStringLiteral("Edit1")),
                  dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->lineEdit()}) {
                if (edit->hasSelectedText())
                    selected_ = edit->selectedText();
            }
            // Cancel ends exportSeal's wait, so run returns nullopt.
            dialog.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
            break;
        }
    });
    // Blocks until the dialog is done; a path comes back only when a file was written.
    return dialog.exportSeal(*session_);
}

void TstExportDialog::prepare(ExportDialog& dialog, const QString& name, const QString& type)
{
    // Set straight into the widgets before the dialog is shown.
    dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(name);
    dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentText(type);
    // The first prompt answers questions with answer_, the second records notices; neither opens a
    // window.
    dialog.setPrompts(
        [this](const QString& text) {
            questions_.append(text);
            return answer_;
        },
        [this](const QString& text) { notices_.append(text); });
}

void TstExportDialog::initialEntries()
{
    ExportDialog dialog;
    // A fresh dialog's defaults: title, staying on top, labels, the preset name and BMP as the
    // first type.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("FSel"));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("文件名"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("印章"));
    auto* type = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    QVERIFY(type->isEditable());
    QCOMPARE(type->currentText(), QStringLiteral("BMP"));
    QStringList items;
    for (int i = 0; i < type->count(); ++i)
        items << type->itemText(i);
    // These six types in this order; the box stays editable, so other text can still be typed, as
    // unknownTypeRefused does.
    QCOMPARE(items, (QStringList{"BMP", "JPG", "GIF", "PNG", "SVG", "PDF"}));
    // The zoom's own picture unless a print resolution is chosen; one sentence on effects.
    auto* resolution = dialog.findChild<QComboBox*>(QStringLiteral("ResolutionBox"));
    // Data 0 is the entry for no print resolution, so exports use the zoom's own bitmap.
    QCOMPARE(resolution->currentData().toInt(), 0);
    QCOMPARE(dialog.resolution(), 0);
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("TrueSizeNote"))
                ->text()
                .contains(QStringLiteral("不含特效")));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->text(),
             QStringLiteral("确定"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("CancelButton"))->text(),
             QStringLiteral("取消"));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // When the platform reports no pictures folder, the default falls back to home.
    QCOMPARE(dialog.folder(), pictures.isEmpty() ? QDir::homePath() : pictures);
    QTemporaryDir dir;
    dialog.setFolder(dir.path());
    // The tooltip shows the folder with the platform's separators.
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("FolderLabel"))->toolTip() ==
            QDir::toNativeSeparators(dir.path()));
    // The target is folder, name, a dot and the type as shown: here 印章 + "." + "BMP" inside the
    // temporary folder.
    QCOMPARE(dialog.targetPath(), dir.filePath(QStringLiteral("印章.BMP")));
}

void TstExportDialog::okNeedsAName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    // Blanks alone keep OK disabled; one non-blank character enables it, with the spaces kept in
    // the field.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a space") << " " << false;
    QTest::newRow("spaces") << "   " << false;
    QTest::newRow("a letter among spaces") << " a " << true;
}

void TstExportDialog::okNeedsAName()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    ExportDialog dialog;
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(ok->isEnabled());
    // Clearing the preset name must disable OK before anything is typed.
    name->clear();
    QVERIFY(!ok->isEnabled());
    // Typed key by key, as a user would; the text must arrive unchanged, spaces included.
    QTest::keyClicks(name, typed);
    QCOMPARE(name->text(), typed);
    QCOMPARE(ok->isEnabled(), enabled);
}

// A name of blanks names no file: nothing is written, whichever way the write is reached.
void TstExportDialog::blankNameWritesNothing()
{
    QTemporaryDir dir;
    ExportDialog dialog;
    dialog.setFolder(dir.path());
    prepare(dialog, QStringLiteral("   "), QStringLiteral("BMP"));
    // writeSeal is called without showing the dialog, so the OK button's enable rule is bypassed
    // and the write itself must refuse the blank name.
    const auto written = dialog.writeSeal(session_->outputBitmap(OutputSizeRule::Export),
                                          session_->backgroundColour());
    QCOMPARE(written, std::nullopt);
    QVERIFY(filesIn(dir.path()).isEmpty());
    QVERIFY(opened_.isEmpty());
    QCOMPARE(notices_.size(), 1);
}

void TstExportDialog::exportWritesAndOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    // The file keeps the name and type as typed, case included; format is what QImageReader
    // detects from the bytes, "jpeg" for a jpg entry.
    QTest::newRow("initial entries") << "印章"
                                     << "BMP"
                                     << "印章.BMP" << QByteArray("bmp");
    QTest::newRow("dotted name, GIF") << "a.b"
                                      << "GIF"
                                      << "a.b.GIF" << QByteArray("gif");
    QTest::newRow("lower-case jpg, space") << "my seal"
                                           << "jpg"
                                           << "my seal.jpg" << QByteArray("jpeg");
    QTest::newRow("CJK with space, PNG") << "印 章"
                                         << "PNG"
                                         << "印 章.PNG" << QByteArray("png");
}

void TstExportDialog::exportWritesAndOpens()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    // This folder does not exist yet; the export creates both levels.
    const QString folder = dir.filePath(QStringLiteral("home/Pictures")); // made when missing
    ExportDialog dialog;
    dialog.setFolder(folder);
    prepare(dialog, name, type);
    const auto written = run(dialog, Act::Ok);
    const QString path = QDir(folder).filePath(file);
    QCOMPARE(written, std::optional<QString>(path));
    QCOMPARE(filesIn(folder), QStringList{file});
    QImageReader reader(path);
    // Detected from content, not the extension, so a file whose bytes did not match its typed type
    // would fail.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    // With no resolution chosen, the file has the size of the session's export bitmap.
    QCOMPARE(reader.read().size(), session_->outputBitmap(OutputSizeRule::Export).size());
    QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(notices_.isEmpty());
    QVERIFY(questions_.isEmpty());
}

void TstExportDialog::trueSizeExports_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("resolutionEnabled");
    // Vector types keep the resolution box disabled, so SVG ignores the 600 chosen, while raster
    // types honour it; PDF looks up data 0, the zoom entry.
    QTest::newRow("SVG") << "SVG" << 600 << false;
    QTest::newRow("PDF") << "PDF" << 0 << false;
    QTest::newRow("PNG at 600 dpi") << "PNG" << 600 << true;
    QTest::newRow("BMP at 300 dpi") << "BMP" << 300 << true;
}

void TstExportDialog::trueSizeExports()
{
    QFETCH(QString, type);
    QFETCH(int, dpi);
    QFETCH(bool, resolutionEnabled);
    QTemporaryDir dir;
    ExportDialog dialog;
    dialog.setFolder(dir.path());
    prepare(dialog, QStringLiteral("seal"), type);
    auto* resolution = dialog.findChild<QComboBox*>(QStringLiteral("ResolutionBox"));
    // findData gives the entry's index, and the choice is set even on a disabled box, which is how
    // the SVG row shows the value is ignored.
    resolution->setCurrentIndex(resolution->findData(dpi));
    QCOMPARE(resolution->isEnabled(), resolutionEnabled);
    const auto written = run(dialog, Act::Ok);
    const QString path = dir.filePath(QStringLiteral("seal.") + type);
    QCOMPARE(written, std::optional<QString>(path));
    QVERIFY(notices_.isEmpty());
    const QSizeF mm = session_->vectorSeal().sizeMm();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // 400 bytes reach the SVG root tag or the PDF header.
    const QByteArray head = file.read(400);
    if (type == QLatin1String("SVG")) {
        // Captures the root width in millimetres: width="42.00mm" captures 42.00, which must match
        // the seal's size within 0.005 mm.
        const QRegularExpression width(QStringLiteral("<svg [^>]*width=\"([0-9.]+)mm\""));
        const auto m = width.match(QString::fromUtf8(head));
        QVERIFY2(m.hasMatch(), head.constData());
        QVERIFY(std::abs(m.captured(1).toDouble() - mm.width()) <= 0.005);
    } else if (type == QLatin1String("PDF")) {
        QVERIFY(head.startsWith("%PDF-"));
    } else {
        const QImage picture(path);
        // Dots per metre times 0.0254 gives dots per inch: 600 dpi is stored as about 23622 dots a
        // metre, and 23622 × 0.0254 ≈ 600.0 rounds to 600.
        QCOMPARE(qRound(picture.dotsPerMeterX() * 0.0254), dpi);
        // Pixel width follows the millimetre size: a 25.4 mm seal at 300 dpi should be 300 pixels,
        // within one pixel for rounding.
        QVERIFY(std::abs(picture.width() - mm.width() / 25.4 * dpi) <= 1);
    }
}

void TstExportDialog::engravingProofChoice_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("negative");
    // offered says whether the proof box is enabled for the type; negative is ticked in only one
    // row, where the negative box can be used.
    QTest::newRow("SVG") << "SVG" << true << false;
    QTest::newRow("PDF, negative") << "PDF" << true << true;
    QTest::newRow("PNG") << "PNG" << false << false;
}

// The proof is offered for the vector types alone; chosen, the file is the proof's page (the
// seal with room for its marks), not the seal's own.
void TstExportDialog::engravingProofChoice()
{
    QFETCH(QString, type);
    QFETCH(bool, offered);
    QFETCH(bool, negative);
    QTemporaryDir dir;
    ExportDialog dialog;
    dialog.setFolder(dir.path());
    prepare(dialog, QStringLiteral("proof"), type);
    auto* proof = dialog.findChild<QCheckBox*>(QStringLiteral("EngravingProofBox"));
    auto* negativeBox = dialog.findChild<QCheckBox*>(QStringLiteral("EngravingNegativeBox"));
    QVERIFY(proof && negativeBox);
    QCOMPARE(proof->isEnabled(), offered);
    QVERIFY(!negativeBox->isEnabled());
    // Ticked even where disabled, to show that a disabled proof box is not reported as chosen.
    proof->setChecked(true);
    // The negative box enables only once an offered proof is ticked.
    QCOMPARE(negativeBox->isEnabled(), offered);
    negativeBox->setChecked(negative);
    QCOMPARE(dialog.engravingProof(), offered);
    QCOMPARE(dialog.engravingNegative(), offered && negative);
    const auto written = run(dialog, Act::Ok);
    const QString path = dir.filePath(QStringLiteral("proof.") + type);
    QCOMPARE(written, std::optional<QString>(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const VectorSeal seal = session_->vectorSeal();
    const QString size = outerSizeText(session_->model().design(), session_->model().drawStyle());
    // Built from the same seal, outer size text and negative flag, so the written bytes must match
    // exactly; for PNG no proof is made and only a readable picture is required.
    const EngravingProof expected = engravingProof(seal, size, negative);
    if (type == QLatin1String("SVG"))
        QCOMPARE(bytes, svgDocument(expected.seal, expected.page));
    else if (type == QLatin1String("PDF"))
        QCOMPARE(bytes, pdfDocument(expected.seal, expected.page));
    else
        QVERIFY(!QImage(path).isNull());
}

void TstExportDialog::cancelWritesNothing_data()
{
    // An int column needs no metatype for Act; the test casts it back.
    QTest::addColumn<int>("act");
    QTest::newRow("Cancel button") << int(Act::Cancel);
    QTest::newRow("close box") << int(Act::Close);
    QTest::newRow("Escape") << int(Act::Escape);
}

void TstExportDialog::cancelWritesNothing()
{
    QFETCH(int, act);
    QTemporaryDir dir;
    ExportDialog dialog;
    dialog.setFolder(dir.path());
    prepare(dialog, QStringLiteral("kept"), QStringLiteral("GIF"));
    // Each way of dismissing the dialog returns nullopt and writes, opens and reports nothing.
    QCOMPARE(run(dialog, Act(act)), std::nullopt);
    QVERIFY(filesIn(dir.path()).isEmpty());
    QVERIFY(opened_.isEmpty());
    QVERIFY(notices_.isEmpty());
    // The same dialog comes back with what was typed.
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("kept"));
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText(),
             QStringLiteral("GIF"));
    // OK on the same dialog then writes with the kept entries, so dismissing neither resets nor
    // spoils the dialog.
    QCOMPARE(run(dialog, Act::Ok),
             std::optional<QString>(dir.filePath(QStringLiteral("kept.GIF"))));
}

void TstExportDialog::refusedNameReturnsToDialog_data()
{
    QTest::addColumn<QString>("name");
    // Both names carry a separator; the second would also climb out of the chosen folder.
    QTest::newRow("a folder in the name") << "a/b";
    QTest::newRow("up a folder") << "../up";
}

// A name that cannot be written is refused with a notice, and the dialog stays up with the name
// selected for typing over: nothing is written, nothing opened, nothing typed is lost.
void TstExportDialog::refusedNameReturnsToDialog()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The folder does not exist and is still absent afterwards, so a refused name creates nothing,
    // not even the folder.
    const QString folder = dir.filePath(QStringLiteral("out"));
    ExportDialog dialog;
    dialog.setFolder(folder);
    prepare(dialog, name, QStringLiteral("PNG"));
    QCOMPARE(run(dialog, Act::OkRefused), std::nullopt);
    QCOMPARE(notices_.size(), 1);
    QVERIFY(stayedOpen_);
    // The whole refused name is selected, ready to be typed over.
    QCOMPARE(selected_, name);
    QVERIFY(filesIn(dir.path()).isEmpty());
    QVERIFY(opened_.isEmpty());
}

void TstExportDialog::unknownTypeRefused_data()
{
    QTest::addColumn<QString>("type");
    // An empty type, a trailing space or a near miss is refused like a type that is not listed.
    QTest::newRow("TIF") << "TIF";
    QTest::newRow("empty") << "";
    QTest::newRow("trailing space") << "PNG ";
    QTest::newRow("JPG2") << "JPG2";
}

void TstExportDialog::unknownTypeRefused()
{
    QFETCH(QString, type);
    QTemporaryDir dir;
    // A file of that name from before is neither touched nor opened.
    const QString stale = dir.filePath(QStringLiteral("印章.") + type);
    // With the empty type, the stale file is named 印章 followed by a bare dot.
    writeText(stale, "stale");
    ExportDialog dialog;
    dialog.setFolder(dir.path());
    prepare(dialog, QStringLiteral("印章"), type);
    QCOMPARE(run(dialog, Act::OkRefused), std::nullopt);
    QCOMPARE(notices_.size(), 1);
    // The notice quotes the type exactly as typed: “TIF”, or “” for the empty type.
    QVERIFY(notices_.first().contains(QStringLiteral("“%1”").arg(type)));
    QVERIFY(stayedOpen_); // back to the dialog, the type selected
    QCOMPARE(selected_, type);
    QVERIFY(opened_.isEmpty());
    // Still only the stale file, with its content unchanged.
    QCOMPARE(filesIn(dir.path()).size(), 1);
    QCOMPARE(readAll(stale), QByteArray("stale"));
}

void TstExportDialog::replaceOnlyAfterConfirming_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no: kept") << false;
    QTest::newRow("yes: replaced") << true;
}

void TstExportDialog::replaceOnlyAfterConfirming()
{
    QFETCH(bool, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("印章.PNG"));
    // An existing file that is not a picture, so afterwards readability tells whether it was
    // replaced.
    writeText(path, "old");
    ExportDialog dialog;
    dialog.setFolder(dir.path());
    prepare(dialog, QStringLiteral("印章"), QStringLiteral("PNG"));
    answer_ = answer;
    // Called directly: the replace question comes from the write, not from the dialog.
    const auto written = dialog.writeSeal(session_->outputBitmap(OutputSizeRule::Export),
                                          session_->backgroundColour());
    QCOMPARE(questions_.size(), 1);
    QVERIFY(questions_.first().contains(QStringLiteral("印章.PNG")));
    QCOMPARE(written.has_value(), answer);
    // Declined, the old bytes stay and no picture can be read; confirmed, the file is a picture
    // and is opened once.
    QCOMPARE(readAll(path) == "old", !answer);
    QCOMPARE(QImageReader(path).canRead(), answer);
    QCOMPARE(opened_.size(), answer ? 1 : 0);
    QVERIFY(notices_.isEmpty());
}

void TstExportDialog::failureReportedNothingOpened_data()
{
    // Under a temporary folder that holds the file "file.txt" and the folder "sub.BMP".
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refusedAtOk"); // the dialog stays up for another name
    // file.txt is a file, so no folder can be made beneath it. In the next row the empty folder is
    // the temporary folder itself, where sub.BMP is already a folder. Only the third row is caught
    // at OK; the first two fail while writing and end the dialog.
    QTest::newRow("folder cannot be made") << "file.txt/Pictures"
                                           << "印章" << false;
    QTest::newRow("target is a folder") << ""
                                        << "sub" << false;
    QTest::newRow("name leaves the folder") << "pics"
                                            << "../escape" << true;
}

void TstExportDialog::failureReportedNothingOpened()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, refusedAtOk);
    QTemporaryDir dir;
    // Both obstacles are made fresh in each row's own temporary folder.
    writeText(dir.filePath(QStringLiteral("file.txt")), "text");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub.BMP")));
    ExportDialog dialog;
    dialog.setFolder(dir.filePath(folder));
    prepare(dialog, name, QStringLiteral("BMP"));
    // Any replace question is answered yes, so sub.BMP survives only because the write refuses a
    // folder as its target.
    answer_ = true;
    // The row refused at OK needs OkRefused to cancel afterwards; the others end with nullopt
    // after their notice.
    QCOMPARE(run(dialog, refusedAtOk ? Act::OkRefused : Act::Ok), std::nullopt);
    QCOMPARE(stayedOpen_, refusedAtOk);
    QCOMPARE(notices_.size(), 1);
    QVERIFY(opened_.isEmpty());
    // Nothing beside the two obstacles: no partial or temporary file, sub.BMP still empty and the
    // text file intact.
    QCOMPARE(filesIn(dir.path()), (QStringList{"file.txt", "sub.BMP"}));
    QVERIFY(filesIn(dir.filePath(QStringLiteral("sub.BMP"))).isEmpty());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("file.txt"))), QByteArray("text"));
}

void TstExportDialog::clipboardHoldsTheOutputBitmap()
{
    // Text goes in first, so the image check cannot pass on what the clipboard held before.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    copySealToClipboard(*session_);
    const QImage expected = session_->outputBitmap(OutputSizeRule::Export);
    QVERIFY(!expected.isNull());
    const QImage held = QGuiApplication::clipboard()->image();
    // Both sides are converted to RGB32, so a change of pixel format or alpha on the clipboard
    // does not count as a difference.
    QCOMPARE(held.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
}

void TstExportDialog::printFromPreviewToPdf()
{
    // A plain blue bitmap makes the printed seal easy to find by colour.
    QImage seal(150, 100, QImage::Format_RGB32);
    seal.fill(qRgb(0, 0, 255));
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer);
    // Sets up the preview for this bitmap; the checks below read the page layout it gave the
    // printer.
    preparePrintPreview(preview, seal);
    // What the preview's print button does once the print dialog chose a PDF file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("印章.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // A4 portrait with no margins, so positions are measured from the page's own corner.
    const QPageLayout layout = printer.pageLayout();
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(0, 0, 0, 0));
    auto* widget = preview.findChild<QPrintPreviewWidget*>();
    QVERIFY(widget);
    // Prints through the printer now set to PDF output, as the print button does after its dialog.
    widget->print();
    const QImage page = renderPdfPage(pdf, dir.path());
    QVERIFY2(!page.isNull(), "pdftoppm could not render the page");
    // A4 is 210 mm; at the render's 91.44 dpi that is 210 / 25.4 × 91.44 = 756 pixels.
    QCOMPARE(page.width(), 756);
    QRect blue;
    // The bounding box of strongly blue, weakly red pixels is the printed bitmap.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qBlue(page.pixel(x, y)) > 200 && qRed(page.pixel(x, y)) < 60)
                blue |= QRect(x, y, 1, 1);
    // The bitmap should start at the layout's seal box at its own pixel size, each edge within one
    // pixel.
    const QRect expected(printpage::SealBox.topLeft(), seal.size());
    QVERIFY2(std::abs(blue.left() - expected.left()) <= 1 &&
                 std::abs(blue.top() - expected.top()) <= 1 &&
                 std::abs(blue.right() - expected.right()) <= 1 &&
                 std::abs(blue.bottom() - expected.bottom()) <= 1,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(blue.x())
                            .arg(blue.y())
                            .arg(blue.width())
                            .arg(blue.height())));
}

void TstExportDialog::printAtActualSize()
{
    // A 42 mm seal, printed alone at its size in the middle of the A4 page.
    {
        // These writes stay on the shared session for the tests after this one.
        DesignBatch batch(session_->model());
        session_->model().writeNumber(Param::PLAN_W, 42);
        session_->model().writeNumber(Param::PLAN_H, 42);
    }
    const VectorSeal shapes = session_->vectorSeal();
    QImage seal(150, 100, QImage::Format_RGB32);
    seal.fill(qRgb(0, 0, 255));
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer);
    // Given the vector shapes as well, the preview can offer printing the seal at its true size.
    preparePrintPreview(preview, seal, &shapes);
    auto* actual = preview.findChild<QAction*>(QStringLiteral("ActualSizeAction"));
    QVERIFY(actual);
    QCOMPARE(actual->text(), QStringLiteral("实际尺寸"));
    QVERIFY(!actual->isChecked()); // the page layout stays the default
    // Checking the action switches the page from the bitmap layout to the true-size seal.
    actual->setChecked(true);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("actual.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    preview.findChild<QPrintPreviewWidget*>()->print();
    const QImage page = renderPdfPage(pdf, dir.path()); // 91.44 dpi: 3.6 pixels a millimetre
    QVERIFY(!page.isNull());
    QRect ink;
    // Strongly red, weakly green pixels count as ink; the blue bitmap fails this test and is not
    // counted.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qRed(page.pixel(x, y)) > 150 && qGreen(page.pixel(x, y)) < 120)
                ink |= QRect(x, y, 1, 1);
    // At 3.6 pixels a millimetre, a 42 mm seal spans about 151 pixels; it may differ by under 1
    // mm.
    const double perMm = 91.44 / 25.4;
    QVERIFY2(std::abs(ink.width() / perMm - shapes.sizeMm().width()) < 1.0,
             qPrintable(QString::number(ink.width() / perMm)));
    // Centred on the page within two pixels both ways.
    QVERIFY(std::abs(ink.center().x() - page.width() / 2.0) <= 2);
    QVERIFY(std::abs(ink.center().y() - page.height() / 2.0) <= 2);
    // No blue: the page layout's seal is not drawn.
    for (int y = 0; y < page.height(); y += 3)
        for (int x = 0; x < page.width(); x += 3)
            QVERIFY(!(qBlue(page.pixel(x, y)) > 200 && qRed(page.pixel(x, y)) < 60));
}

// On a 1024 x 768 screen at 2x the print preview opens whole; its toolbar, too long for it,
// keeps printing in sight at its front.
void TstExportDialog::printPreviewFitsSmallScreen()
{
    // A screen from the window test helpers; placeOn moves the preview onto it before showing.
    QScreen* screen = smallScreen();
    QImage seal(150, 100, QImage::Format_RGB32);
    seal.fill(qRgb(0, 0, 255));
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer);
    preparePrintPreview(preview, seal);
    placeOn(&preview, screen);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY(whollyOn(preview, screen));
    auto* bar = preview.findChild<QToolBar*>();
    QVERIFY(bar);
    // Print must be the toolbar's first action, so it stays in sight when the rest overflows.
    QAction* print = bar->actions().first();
    QCOMPARE(print->text(), QCoreApplication::translate("QPrintPreviewDialog", "Print"));
    QCOMPARE(bar->actions().at(1)->text(),
             QCoreApplication::translate("QPrintPreviewDialog", "Page setup"));
    QVERIFY(bar->actions().at(2)->isSeparator());
    QVERIFY(!bar->actions().last()->isSeparator());
    QWidget* button = bar->widgetForAction(print);
    QVERIFY(button && button->isVisible());
    // The print button lies wholly inside the toolbar, not in its overflow.
    QVERIFY(bar->rect().contains(button->geometry()));
    // The overflow holds some of the rest: the toolbar really is too long for the window.
    QVERIFY(bar->sizeHint().width() > bar->width());
    preview.close();
}

void TstExportDialog::exportDialogFitsSmallScreen()
{
    // The export dialog, too, must lie wholly on the small screen once shown.
    QScreen* screen = smallScreen();
    ExportDialog dialog;
    placeOn(&dialog, screen);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(whollyOn(dialog, screen));
    // reject closes the dialog without exporting.
    dialog.reject();
}

void TstExportDialog::largeExportRunsAside_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("replacing");
    // 150 mm at 1200 dpi is about 7200 pixels a side: seconds of drawing and encoding.
    QTest::newRow("cancelled") << 1200 << true << false;
    QTest::newRow("cancelled while replacing") << 1200 << true << true;
    QTest::newRow("completed") << 300 << false << false;
    QTest::newRow("completed, replacing") << 300 << false << true;
}

// A large export runs on a worker thread behind a progress dialog with Cancel: cancelled, it
// leaves no file (nor a temporary one), an older file as it was, and opens nothing; left to
// run, it writes the file and opens it.
void TstExportDialog::largeExportRunsAside()
{
    QFETCH(int, dpi);
    QFETCH(bool, cancel);
    QFETCH(bool, replacing);
    // A session of its own, so the 150 mm size leaves session_ untouched.
    SealSession large(systemFaceCatalogue());
    {
        DesignBatch batch(large.model());
        large.setMmPerPixel(25.4 / 96);
        large.model().chooseKind(KindItem::C0);
        large.model().writeNumberText(Param::PLAN_W, QStringLiteral("150"));
        large.model().writeNumberText(Param::PLAN_H, QStringLiteral("150"));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.PNG"));
    if (replacing)
        writeText(path, "older");
    // Yes to replacing, so the replacing rows get past the question to the long write.
    answer_ = true;
    ExportDialog dialog;
    dialog.setFolder(dir.path());
    // No delay, so the progress dialog shows as soon as the work starts.
    dialog.setProgressDelay(0);
    prepare(dialog, QStringLiteral("large"), QStringLiteral("PNG"));
    auto* resolution = dialog.findChild<QComboBox*>(QStringLiteral("ResolutionBox"));
    resolution->setCurrentIndex(resolution->findData(dpi));
    // Watches for the progress dialog, and presses its Cancel once it shows.
    bool progressShown = false;
    QTimer watch;
    // Polled every 5 ms while exportSeal runs; progressShown makes the check and the Cancel click
    // happen only once.
    connect(&watch, &QTimer::timeout, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (!progress || !progress->isVisible() || progressShown)
                continue;
            progressShown = true;
            // The progress dialog blocks the whole application while the work runs.
            QCOMPARE(progress->windowModality(), Qt::ApplicationModal);
            if (cancel)
                progress->findChild<QPushButton*>()->click();
        }
    });
    watch.start(5);
    // OK is pressed once the dialog is up; run is not used, since the progress dialog is handled
    // by the watch.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    const auto written = dialog.exportSeal(large);
    watch.stop();
    QVERIFY(notices_.isEmpty());
    // Only the replacing rows ask, and only once.
    QCOMPARE(questions_.size(), replacing ? 1 : 0);
    if (cancel) {
        QVERIFY(progressShown);
        QCOMPARE(written, std::nullopt);
        // Cancelled: no new file and no leftover temporary, and any older file as it was.
        QCOMPARE(filesIn(dir.path()), replacing ? QStringList{"large.PNG"} : QStringList());
        if (replacing)
            QCOMPARE(readAll(path), QByteArray("older"));
        QVERIFY(opened_.isEmpty());
        return;
    }
    QCOMPARE(written, std::optional<QString>(path));
    QCOMPARE(filesIn(dir.path()), QStringList{"large.PNG"});
    const QImage picture(path);
    // Width follows the chosen dpi: 150 mm at 300 dpi gives about 1772 pixels, within one.
    QVERIFY(std::abs(picture.width() - large.vectorSeal().sizeMm().width() / 25.4 * dpi) <= 1);
    QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(path)});
}

QTEST_MAIN(TstExportDialog)
#include "tst_exportdialog.moc"
