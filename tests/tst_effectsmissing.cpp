// The effects without their module, in a process of their own: the module is opened once per
// process, and this one is started with $VEVE_EFFECTS_MODULE naming a file that is not there.

#include "session/effects.h"
#include "session/sealsession.h"
#include "testfaces.h"

#include <QSignalSpy>
#include <QTest>

using namespace veve;

class TstEffectsMissing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadingFailsNamingTheFile();
    void pictureComesBackUnprocessed();
    void sessionShowsThePreviewAndSaysWhy();
};

void TstEffectsMissing::initTestCase()
{
    QVERIFY(qEnvironmentVariable("VEVE_EFFECTS_MODULE").endsWith("missing/veve_effects.so"));
}

void TstEffectsMissing::loadingFailsNamingTheFile()
{
    const Expected<void> loaded = loadEffects();
    QVERIFY(!loaded);
    QVERIFY2(loaded.error().message.startsWith("the effects module " +
                                               qEnvironmentVariable("VEVE_EFFECTS_MODULE") +
                                               " cannot be loaded: "),
             qPrintable(loaded.error().message));
    QVERIFY(!loadEffects()); // asked again, the same answer without a crash
}

void TstEffectsMissing::pictureComesBackUnprocessed()
{
    QImage in(16, 16, QImage::Format_ARGB32);
    in.fill(qRgb(200, 30, 30));
    in.setPixel(3, 4, qRgb(0, 0, 0));
    Random random;
    const QImage out = applyEffects(in, {.blur = 4, .invert = true}, random);
    QCOMPARE(out, in.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(random.state(), 0u);
}

void TstEffectsMissing::sessionShowsThePreviewAndSaysWhy()
{
    SealSession s(testFaces());
    QSignalSpy unavailable(&s, &SealSession::effectsUnavailable);
    s.model().chooseKind(KindItem::C0);
    QCOMPARE(unavailable.count(), 0); // no effects, no module needed
    s.setEffects({.invert = true});
    QCOMPARE(unavailable.count(), 1);
    QVERIFY(unavailable[0][0].toString().contains("veve_effects.so"));
    QVERIFY(!s.processed().isNull());
    QCOMPARE(s.processed(), s.result().preview);
}

QTEST_MAIN(TstEffectsMissing)
#include "tst_effectsmissing.moc"
