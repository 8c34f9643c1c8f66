// The page pictures of PDF documents, drawn with poppler in veve-decoder's page renderer: the
// size and the ink of a page, the turned and cropped pages, documents that are no PDF or
// damaged, pages beyond the document, a face the document does not embed (opened read-only
// inside the sandbox), and the files that the sandbox still keeps from being written.

#include "decode/decoderhost.h"
#include "decode/pagerenderer.h"
#include "pdfmaker.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace veve;

namespace {

QString messageOf(const Expected<QImage>& r)
{
    return r ? QString() : r.error().message;
}

// Pixels darker than paper in the rectangle (fractions of the picture's size).
int inkIn(const QImage& picture, const QRectF& part)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRect r(int(part.left() * rgb.width()), int(part.top() * rgb.height()),
                  int(part.width() * rgb.width()), int(part.height() * rgb.height()));
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += qGray(rgb.pixel(x, y)) < 200;
    return ink;
}

// One page whose text sits in its lower left corner, in the face named.
QByteArray pageInFace(const QByteArray& face)
{
    QByteArray pdf = makeTestPdf({TestPage{}});
    pdf.replace("/BaseFont /Helvetica", "/BaseFont /" + face);
    // The cross-reference offsets move by the difference: poppler repairs them, as readers do.
    return pdf;
}

} // namespace

class TestPageRenderer : public QObject {
    Q_OBJECT
private slots:
    void drawsThePageAsShown_data();
    void drawsThePageAsShown();
    void badDocumentsFail_data();
    void badDocumentsFail();
    void facesNotEmbeddedAreRead();
    void theSandboxStillForbidsWriting();
};

void TestPageRenderer::drawsThePageAsShown_data()
{
    QTest::addColumn<TestPage>("page");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRectF>("text"); // where the line of text shows, as fractions
    TestPage a4;
    a4.text = "MMMMMMMMMMMMMMMMMMMMMMMMMMMM";
    // Helvetica 12 at 30 pt from the left and 60 pt from the bottom of an A4 page.
    QTest::newRow("A4 upright") << a4 << 300 << QSize(300, 424) << QRectF(0.04, 0.91, 0.35, 0.03);
    TestPage turned = a4;
    turned.rotate = 90;
    // Turned clockwise: the bottom edge goes left, the text runs downwards.
    QTest::newRow("A4 turned a quarter")
        << turned << 424 << QSize(424, 300) << QRectF(0.04, 0.04, 0.03, 0.35);
    TestPage cropped = a4;
    cropped.media = QRectF(0, 0, 400, 400);
    cropped.crop = QRectF(100, 100, 200, 100);
    QTest::newRow("cropped") << cropped << 400 << QSize(400, 200) << QRectF(0.1, 0.3, 0.8, 0.2);
}

void TestPageRenderer::drawsThePageAsShown()
{
    QFETCH(TestPage, page);
    QFETCH(int, width);
    QFETCH(QSize, size);
    QFETCH(QRectF, text);
    const Expected<QImage> r = renderDocumentPage(makeTestPdf({page}), 0, width);
    QVERIFY2(r.has_value(), qPrintable(messageOf(r)));
    QVERIFY2(qAbs(r->width() - size.width()) <= 1 && qAbs(r->height() - size.height()) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(r->width()).arg(r->height())));
    QVERIFY2(inkIn(*r, text) > 20, qPrintable(QString::number(inkIn(*r, text))));
    // Paper elsewhere: the top half of an upright page holds nothing.
    if (page.rotate == 0 && !page.crop)
        QCOMPARE(inkIn(*r, QRectF(0, 0, 1, 0.5)), 0);
}

void TestPageRenderer::badDocumentsFail_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("message");
    const QByteArray three = makeTestPdf(std::vector<TestPage>(3));
    QTest::newRow("not a PDF") << QByteArray("PK\x03\x04 not a document at all") << 0
                               << QStringLiteral("cannot read contract.pdf: it is not a PDF");
    QTest::newRow("empty") << QByteArray() << 0
                           << QStringLiteral("cannot read contract.pdf: it is not a PDF");
    QTest::newRow("damaged beyond repair")
        << three.left(40) << 0 << QStringLiteral("cannot read contract.pdf: the document");
    QTest::newRow("a page beyond the document")
        << three << 3 << QStringLiteral("contract.pdf has no such page: it has 3 pages");
    QTest::newRow("a page before the first")
        << three << -1 << QStringLiteral("contract.pdf has no such page: it has 3 pages");
}

void TestPageRenderer::badDocumentsFail()
{
    QFETCH(QByteArray, document);
    QFETCH(int, page);
    QFETCH(QString, message);
    const Expected<QImage> r =
        renderDocumentPage(document, page, QSize(200, 200), QStringLiteral("contract.pdf"));
    QVERIFY(!r.has_value());
    QVERIFY2(messageOf(r).startsWith(message), qPrintable(messageOf(r)));
    QCOMPARE(r.error().file, QStringLiteral("contract.pdf"));
    // The renderer goes on with the next document.
    const Expected<QImage> next = renderDocumentPage(makeTestPdf({TestPage{}}), 0, 100);
    QVERIFY2(next.has_value(), qPrintable(messageOf(next)));
}

void TestPageRenderer::facesNotEmbeddedAreRead()
{
    // Faces other than the one the renderer met before its sandbox closed: fontconfig finds
    // them, and poppler opens their files inside the sandbox.
    for (const QByteArray face : {"Times-Roman", "Courier-Bold", "Symbol"}) {
        const Expected<QImage> r = renderDocumentPage(pageInFace(face), 0, 300);
        QVERIFY2(r.has_value(), qPrintable(face + ": " + messageOf(r)));
        QVERIFY2(inkIn(*r, QRectF(0.04, 0.92, 0.2, 0.04)) > 20, face.constData());
    }
}

void TestPageRenderer::theSandboxStillForbidsWriting()
{
    QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("written"));
    DecoderHost::pages().stop(); // a renderer that knows the probe's name
    qputenv("VEVE_DECODER_TEST_FILE", QFile::encodeName(probe));
    qputenv("VEVE_DECODER_TEST_ACTION", "write");
    const auto calm = qScopeGuard([] {
        qunsetenv("VEVE_DECODER_TEST_ACTION");
        qunsetenv("VEVE_DECODER_TEST_FILE");
    });
    const Expected<QImage> r = renderDocumentPage(makeTestPdf({TestPage{}}), 0, 100);
    QVERIFY(!r.has_value());
    QVERIFY2(messageOf(r).contains(QStringLiteral("sandbox forbids")), qPrintable(messageOf(r)));
    QVERIFY(!QFile::exists(probe));
    qunsetenv("VEVE_DECODER_TEST_ACTION");
    const Expected<QImage> again = renderDocumentPage(makeTestPdf({TestPage{}}), 0, 100);
    QVERIFY2(again.has_value(), qPrintable(messageOf(again)));
}

QTEST_GUILESS_MAIN(TestPageRenderer)
#include "tst_pagerenderer.moc"
