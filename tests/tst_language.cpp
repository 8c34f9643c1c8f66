// One language in the window: Qt's own dialogs and menus and the core's messages (written in
// English for the headless renderer) come out in Chinese, titles are exactly their captions, and
// every English text of the sources has its Chinese translation in the translation file.

#include "app/appsetup.h"
#include "output/figurereader.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QXmlStreamReader>

#include <memory>

using namespace veve;

namespace {

struct TsMessage {
    QString context;
    QString source;
    bool finished = false;
};

QList<TsMessage> readTs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<TsMessage> out;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            out.append({context, {}, false});
        else if (xml.name() == QLatin1String("source") && !out.isEmpty())
            out.last().source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && !out.isEmpty()) {
            const auto type = xml.attributes().value(QLatin1String("type"));
            out.last().finished = type.isEmpty();
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return out;
}

bool isChinese(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

QString actionTexts(const QWidget& w)
{
    QStringList texts;
    for (const QAction* a : w.findChildren<QAction*>())
        texts << a->text();
    return texts.join(u'|');
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }
    void titlesAreTheirCaptions();
    void qtDialogsSpeakChinese();
    void coreMessagesSpeakChinese();
    void everyEnglishTextIsTranslated();
};

void TestLanguage::titlesAreTheirCaptions()
{
    // Qt appends a set display name to every window title; none may be set.
    QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
    QCOMPARE(applicationTitle(), QStringLiteral("Kesto图章制作"));
}

void TestLanguage::qtDialogsSpeakChinese()
{
    QColorDialog colour;
    QCOMPARE(colour.windowTitle(), QStringLiteral("选择颜色"));

    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
    QVERIFY(isChinese(box.button(QMessageBox::Ok)->text()));
    QVERIFY(isChinese(box.button(QMessageBox::Cancel)->text()));

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    for (const QAction* a : menu->actions()) {
        if (!a->isSeparator())
            QVERIFY2(isChinese(a->text()), qPrintable(a->text()));
    }

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    QCOMPARE(lookIn->text(), QStringLiteral("查找范围："));

    QPrintPreviewDialog preview;
    QVERIFY2(actionTexts(preview).contains(QStringLiteral("打印")),
             qPrintable(actionTexts(preview)));
}

void TestLanguage::coreMessagesSpeakChinese()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fake.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BM this is no bitmap");
    file.close();
    const FigureResult read = readFigure(path);
    QVERIFY(!read.ok());
    // Ours and Qt's reason, both translated.
    QCOMPARE(read.error, QStringLiteral("无法以 BMP 格式读取图片“fake.bmp”：无法读取图像数据"));

    const FigureResult missing = readFigure(dir.filePath(QStringLiteral("none.png")));
    QVERIFY2(missing.error.contains(QStringLiteral("不存在")), qPrintable(missing.error));
}

// lupdate over the sources into a copy of the translation file: a text that the sources gained
// and nobody translated shows as unfinished.
void TestLanguage::everyEnglishTextIsTranslated()
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("veve_zh_CN.ts"));
    QVERIFY(QFile::copy(QStringLiteral(VEVE_TS_DIR "/veve_zh_CN.ts"), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QStringList args = QString::fromUtf8(VEVE_LUPDATE_ARGS).split(u'|');
    args << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(VEVE_LUPDATE), args);
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    const QList<TsMessage> messages = readTs(copy);
    QVERIFY(messages.size() > 100);
    QStringList missing;
    for (const TsMessage& m : messages) {
        if (!isChinese(m.source) && !m.finished)
            missing << m.context + QStringLiteral(": ") + m.source;
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("no Chinese translation (run the target update_translations "
                                       "and translate):\n") +
                        missing.join(u'\n')));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
