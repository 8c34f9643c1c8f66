// The labels of an exported seal: each text holds the characters as they were given, and a
// cell drawn blank (a control, a space, a character the engine leaves out) has no box.

#include "testfaces.h"

#include "formats/seallabels.h"
#include "render/textengine.h"
#include "session/sealsession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace veve;

class TstSealLabels : public QObject {
    Q_OBJECT

private slots:
    void givenCharacters_data();
    void givenCharacters();
};

void TstSealLabels::givenCharacters_data()
{
    QTest::addColumn<QString>("text");   // text 1 as the user gives it
    QTest::addColumn<QString>("blanks"); // per character: 'x' drawn blank, '-' inked
    QTest::newRow("plain") << QStringLiteral("印章") << QStringLiteral("--");
    QTest::newRow("control 0x01") << QStringLiteral("印\x01章") << QStringLiteral("-x-");
    QTest::newRow("DEL") << QStringLiteral("印\x7f章") << QStringLiteral("-x-");
    QTest::newRow("tab") << QStringLiteral("印\t章") << QStringLiteral("-x-");
    QTest::newRow("space inside") << QStringLiteral("印 章") << QStringLiteral("-x-");
    QTest::newRow("0x80") << QStringLiteral("印\u0080章") << QStringLiteral("-x-");
    QTest::newRow("zero-width joiner") << QStringLiteral("印\u200d章") << QStringLiteral("-x-");
    // Given as such, the Arabic form that 0x01 widens to is drawn blank and labelled as given.
    QTest::newRow("U+FEE1 itself") << QStringLiteral("印\ufee1章") << QStringLiteral("-x-");
    // ASCII is drawn in its full-width form; the label keeps the letter that was written.
    QTest::newRow("ASCII letters") << QStringLiteral("AB印") << QStringLiteral("---");
    QTest::newRow("full-width letter given") << QStringLiteral("Ａ印") << QStringLiteral("--");
}

void TstSealLabels::givenCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, blanks);
    QCOMPARE(blanks.size(), text.size());
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C0);
    session.model().writeText(Param::LE_TXT, text);
    TextEngine engine(session.model().faces());
    const QSize size = session.outputBitmap(OutputSizeRule::Export).size();
    const QJsonObject labels =
        QJsonDocument::fromJson(sealLabelsJson(session, size, QPoint(), engine)).object();
    QJsonObject first;
    for (const QJsonValue& t : labels[QStringLiteral("texts")].toArray()) {
        if (t[QStringLiteral("text")].toInt() == 1)
            first = t.toObject();
    }
    QCOMPARE(first[QStringLiteral("string")].toString(), text);
    const QJsonArray chars = first[QStringLiteral("chars")].toArray();
    QCOMPARE(chars.size(), text.size());
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QJsonObject c = chars[i].toObject();
        const QString where = QStringLiteral("character %1 (U+%2)")
                                  .arg(i)
                                  .arg(text[i].unicode(), 4, 16, QLatin1Char('0'));
        QVERIFY2(c[QStringLiteral("char")].toString() == text.mid(i, 1), qPrintable(where));
        const bool blank = blanks[i] == u'x';
        QVERIFY2(c[QStringLiteral("box")].isNull() == blank, qPrintable(where));
        QVERIFY2(c[QStringLiteral("angle")].isNull() == blank, qPrintable(where));
    }
}

QTEST_MAIN(TstSealLabels)
#include "tst_seallabels.moc"
