#include <QTest>
class TstDesign : public QObject {
    Q_OBJECT
private slots:
    void placeholder() { QVERIFY(true); }
};
QTEST_GUILESS_MAIN(TstDesign)
#include "tst_design.moc"
