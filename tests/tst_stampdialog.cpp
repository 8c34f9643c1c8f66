// 盖章到PDF in the window: the menu command, placing the seal by dragging it over the page at a
// known scale, the page fields' checking, the preview of the stamped page, saving a stamped
// copy (read back with pdftoppm), the question before a signed document is stamped, and the
// choices kept for the next time.

#include "app/messages.h"
#include "app/pagepreview.h"
#include "app/stampdialog.h"
#include "formats/pdfstamp.h"
#include "pdfmaker.h"
#include "windowtesting.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace veve;

namespace {

// Red ink of the seal: what the default seal colour leaves on paper.
bool isInk(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120;
}

int inkIn(const QImage& picture, const QRect& area)
{
    int ink = 0;
    const QRect r = area.intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += isInk(picture.pixel(x, y));
    return ink;
}

// The pages of a PDF file as pdftoppm draws them at 20 dpi.
QList<QImage> pagesOf(const QString& pdf, const QString& dir)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
             dir + QStringLiteral("/page")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    QList<QImage> pages;
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        pages << QImage(dir + u'/' + f).convertToFormat(QImage::Format_RGB32);
    return pages;
}

} // namespace

class TestStampDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theMenuOpensTheDocument();
    void aDocumentThatIsNoPdfIsReported();
    void draggingTheSealPlacesIt_data();
    void draggingTheSealPlacesIt();
    void thePageFieldsAreChecked_data();
    void thePageFieldsAreChecked();
    void thePreviewShowsTheStampedPage();
    void savingStampsTheChosenPages();
    void aSignedDocumentIsStampedOnlyWhenConfirmed_data();
    void aSignedDocumentIsStampedOnlyWhenConfirmed();
    void theChoicesAreKept();

private:
    std::unique_ptr<StampDialog> dialogFor(const QByteArray& document);

    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QTemporaryDir> dir_;
    QStringList notices_;
};

void TestStampDialog::init()
{
    window_ = shownWindow();
    dir_ = std::make_unique<QTemporaryDir>();
    QFile::remove(MainWindow::stampSettingsPath());
    notices_.clear();
    Messages::setHandler([this](QWidget*, const Message& m) { notices_.append(m.text); });
}

void TestStampDialog::cleanup()
{
    Messages::setHandler({});
    window_.reset();
}

std::unique_ptr<StampDialog> TestStampDialog::dialogFor(const QByteArray& document)
{
    const QString path = dir_->filePath(QStringLiteral("contract.pdf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(document) != document.size())
        qFatal("cannot write the fixture");
    f.close();
    const Expected<DocumentPages> pages = documentPages(document, path);
    if (!pages)
        qFatal("%s", qPrintable(pages.error().message));
    auto d = std::make_unique<StampDialog>(document, path, *pages, window_->session(),
                                           MainWindow::stampSettingsPath(), window_.get());
    d->show();
    if (!QTest::qWaitForWindowExposed(d.get()))
        qFatal("the dialog was not shown");
    return d;
}

void TestStampDialog::theMenuOpensTheDocument()
{
    const QString path = dir_->filePath(QStringLiteral("five.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(makeTestPdf(std::vector<TestPage>(5)));
    f.close();
    int pages = -1, shown = -1;
    window_->setStampHooks([&](QWidget*, const QString&) { return path; },
                           [&](StampDialog& d) {
                               pages = d.thumbnails().count();
                               shown = d.shownPage();
                               // The thumbnails come in the background, the first first.
                               QTRY_VERIFY(!d.thumbnails().item(0)->icon().isNull());
                           });
    action(*window_, "N_StampPdf")->trigger();
    QCOMPARE(pages, 5);
    QCOMPARE(shown, 4); // the last page, where seals usually go
    QCOMPARE(StampSettings::load(MainWindow::stampSettingsPath()).folder, dir_->path());
}

void TestStampDialog::aDocumentThatIsNoPdfIsReported()
{
    const QString path = dir_->filePath(QStringLiteral("letter.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 a zip, not a document");
    f.close();
    bool opened = false;
    window_->setStampHooks([&](QWidget*, const QString&) { return path; },
                           [&](StampDialog&) { opened = true; });
    action(*window_, "N_StampPdf")->trigger();
    QVERIFY(!opened);
    QCOMPARE(notices_.size(), 1);
    QVERIFY2(notices_[0].contains(QStringLiteral("letter.pdf")), qPrintable(notices_[0]));
}

void TestStampDialog::draggingTheSealPlacesIt_data()
{
    QTest::addColumn<QPoint>("drag");
    QTest::newRow("right") << QPoint(50, 0);
    QTest::newRow("up and left") << QPoint(-30, -40);
    QTest::newRow("a few pixels down") << QPoint(0, 7);
}

void TestStampDialog::draggingTheSealPlacesIt()
{
    QFETCH(QPoint, drag);
    auto d = dialogFor(makeTestPdf({TestPage{}}));
    PagePreview& preview = d->preview();
    preview.setFixedSize(400, 600);
    QTRY_COMPARE(preview.size(), QSize(400, 600));
    // A4 fitted into 384 x 584 pixels: 384 / 210 pixels a millimetre.
    const double scale = 384.0 / (595.276 * 25.4 / 72);
    QVERIFY2(qAbs(preview.pixelsPerMm() - scale) < 1e-3,
             qPrintable(QString::number(preview.pixelsPerMm())));
    const QPointF before(d->xField().value(), d->yField().value());
    const QPoint from = preview.sealRect().center().toPoint() + QPoint(3, 2);
    QTest::mousePress(&preview, Qt::LeftButton, {}, from);
    QTest::mouseMove(&preview, from + drag / 2);
    QTest::mouseMove(&preview, from + drag);
    QTest::mouseRelease(&preview, Qt::LeftButton, {}, from + drag);
    const QPointF moved = QPointF(drag) / scale;
    QVERIFY2(qAbs(d->xField().value() - (before.x() + moved.x())) < 0.01,
             qPrintable(QString::number(d->xField().value())));
    QVERIFY2(qAbs(d->yField().value() - (before.y() + moved.y())) < 0.01,
             qPrintable(QString::number(d->yField().value())));
    QVERIFY(d->settings().atMm);
    QVERIFY(qAbs(d->settings().atMm->x() - d->xField().value()) < 0.005);
}

void TestStampDialog::thePageFieldsAreChecked_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<bool>("good");
    QTest::newRow("last") << "last" << true;
    QTest::newRow("all") << "all" << true;
    QTest::newRow("odd") << "odd" << true;
    QTest::newRow("numbers and a range") << "1,3-5" << true;
    QTest::newRow("beyond the document") << "2,6" << false;
    QTest::newRow("a range backwards") << "4-2" << false;
    QTest::newRow("an open range") << "3-" << false;
    QTest::newRow("a word") << "first" << false;
    QTest::newRow("nothing to stamp") << "none" << false;
}

void TestStampDialog::thePageFieldsAreChecked()
{
    QFETCH(QString, pages);
    QFETCH(bool, good);
    auto d = dialogFor(makeTestPdf(std::vector<TestPage>(5)));
    d->pagesField().clear();
    QTest::keyClicks(&d->pagesField(), pages);
    QCOMPARE(d->saveButton().isEnabled(), good);
    QCOMPARE(d->pagesError().isVisible(), !good);
    // Mended, the dialog saves again.
    d->pagesField().setText(QStringLiteral("last"));
    QVERIFY(d->saveButton().isEnabled());
    QVERIFY(!d->pagesError().isVisible());
}

void TestStampDialog::thePreviewShowsTheStampedPage()
{
    auto d = dialogFor(makeTestPdf({TestPage{}}));
    QSignalSpy shown(d.get(), &StampDialog::resultShown);
    QVERIFY(shown.wait(60000));
    QVERIFY(d->preview().showsResult());
    QImage picture = d->preview().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect seal = d->preview().sealRect().toRect();
    const qreal dpr = picture.devicePixelRatio();
    const QRect onPicture(seal.topLeft() * dpr, seal.size() * dpr);
    QVERIFY2(inkIn(picture, onPicture) > onPicture.width() * 2, "no seal in the preview");
    // Moving the seal drops the stale preview until the new one comes.
    d->xField().setValue(d->xField().value() - 60);
    QVERIFY(!d->preview().showsResult());
    QVERIFY(shown.wait(60000));
    QVERIFY(d->preview().showsResult());
}

void TestStampDialog::savingStampsTheChosenPages()
{
    auto d = dialogFor(makeTestPdf(std::vector<TestPage>(3)));
    d->pagesField().setText(QStringLiteral("1,3"));
    const QString target = dir_->filePath(QStringLiteral("out.pdf"));
    QString offered;
    d->setSaveChooser([&](QWidget*, const QString& suggested) {
        offered = suggested;
        return target;
    });
    QSignalSpy finished(d.get(), &StampDialog::saveFinished);
    d->saveButton().click();
    QVERIFY(finished.count() == 1 || finished.wait(60000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(offered, dir_->filePath(QStringLiteral("contract-stamped.pdf")));
    QCOMPARE(notices_.size(), 1);
    QVERIFY2(notices_[0].contains(QStringLiteral("out.pdf")), qPrintable(notices_[0]));
    QTemporaryDir pictures;
    const QList<QImage> pages = pagesOf(target, pictures.path());
    QCOMPARE(pages.size(), 3);
    // The seal 40 mm from the right and 50 mm from the bottom: the lower right quarter.
    for (int i = 0; i < 3; ++i) {
        const QImage& p = pages[i];
        const int ink = inkIn(p, QRect(p.width() / 2, p.height() / 2, p.width(), p.height()));
        QVERIFY2((ink > 20) == (i != 1),
                 qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(ink)));
    }
    // The document itself is unchanged.
    QFile original(dir_->filePath(QStringLiteral("contract.pdf")));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), makeTestPdf(std::vector<TestPage>(3)));
}

void TestStampDialog::aSignedDocumentIsStampedOnlyWhenConfirmed_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestStampDialog::aSignedDocumentIsStampedOnlyWhenConfirmed()
{
    QFETCH(bool, yes);
    auto d = dialogFor(makeTestPdf({TestPage{}}, "/AcroForm << /Fields [] /SigFlags 3 >>"));
    QStringList asked;
    d->setQuestion([&](QWidget*, const QString& text) {
        asked << text;
        return yes;
    });
    const QString target = dir_->filePath(QStringLiteral("signed-out.pdf"));
    d->setSaveChooser([&](QWidget*, const QString&) { return target; });
    QSignalSpy finished(d.get(), &StampDialog::saveFinished);
    d->save();
    QVERIFY(finished.count() == 1 || finished.wait(60000));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].contains(QStringLiteral("数字签名")), qPrintable(asked[0]));
    QCOMPARE(finished.at(0).at(0).toBool(), yes);
    QCOMPARE(QFile::exists(target), yes);
}

void TestStampDialog::theChoicesAreKept()
{
    {
        auto d = dialogFor(makeTestPdf(std::vector<TestPage>(4)));
        d->pagesField().setText(QStringLiteral("even"));
        d->xField().setValue(33.5);
        d->yField().setValue(44.25);
        child<QSpinBox>(*d, "opacity")->setValue(70);
        child<QComboBox>(*d, "straddle")->setCurrentIndex(2); // the left edge
        d->reject();
    }
    auto again = dialogFor(makeTestPdf(std::vector<TestPage>(4)));
    const StampSettings kept = again->settings();
    QCOMPARE(kept.pages, QStringLiteral("even"));
    QVERIFY(kept.atMm);
    QCOMPARE(*kept.atMm, QPointF(33.5, 44.25));
    QCOMPARE(kept.opacityPercent, 70);
    QCOMPARE(kept.straddle, std::optional(StraddleEdge::Left));
    QCOMPARE(again->pagesField().text(), QStringLiteral("even"));
    QCOMPARE(again->xField().value(), 33.5);
}

QTEST_MAIN(TestStampDialog)
#include "tst_stampdialog.moc"
