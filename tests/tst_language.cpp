// The window's two languages. In Chinese (the default), Qt's own dialogs and menus and the
// core's messages (written in English for the headless renderer) come out in Chinese, and every
// English text of the sources has its Chinese translation in veve_zh_CN.ts. In English, Qt and
// the core speak English, and every Chinese text of the sources has its English translation in
// veve_en.ts. Titles are exactly their captions; the language follows the environment unless
// the user chose one, and the choice is kept.

#include "app/appsetup.h"
#include "app/language.h"
#include "app/localfilemodel.h"
#include "decode/figurereader.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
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
    QString translation;
    bool finished = false;
};

// Streams the XML once and infers nesting purely from order: each name element sets the context
// for the messages after it, each message element appends an entry, and source and translation
// fill the last entry. The isEmpty guards drop a source or translation met before any message. A
// file that cannot be opened, or malformed XML, stops the whole run with qFatal instead of failing
// a single test.
QList<TsMessage> readTs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<TsMessage> out;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        // Only start elements matter; end elements, text and comments are skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            out.append({context, {}, {}, false});
        else if (xml.name() == QLatin1String("source") && !out.isEmpty())
            out.last().source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && !out.isEmpty()) {
            // A translation with no type attribute gives an empty value and counts as finished;
            // any type at all, such as unfinished, vanished or obsolete, counts as not finished.
            const auto type = xml.attributes().value(QLatin1String("type"));
            out.last().finished = type.isEmpty();
            // Read after the attributes, because readElementText consumes the element up to its
            // end tag.
            out.last().translation = xml.readElementText();
        }
    }
    // Checked after the loop, because atEnd also becomes true when parsing stops on an error.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return out;
}

// True when a single Han ideograph appears anywhere; Chinese punctuation alone is not enough,
// unlike isChineseSource. Used on texts that Qt's own translations produce.
bool isChinese(const QString& text)
{
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// A source text written in Chinese: Han characters, or the ideographic space and punctuation
// and the full-width forms that only Chinese text uses. veve_en.ts is responsible for these,
// veve_zh_CN.ts for all others.
bool isChineseSource(const QString& text)
{
    // Besides Han, U+3000 to U+303F and U+FF00 to U+FFEF count, so an otherwise ASCII text holding
    // one full-width colon is a Chinese source.
    static const QRegularExpression cjk(
        QStringLiteral("[\\p{Han}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]"));
    return text.contains(cjk);
}

// lupdate over the sources into a copy of a translation file: a text that the sources gained
// and nobody translated shows as unfinished.
QList<TsMessage> updatedCopy(const QString& name)
{
    // The folder and the copy in it are deleted when dir goes out of scope, after readTs has
    // parsed the copy, so the translation file in the tree is never rewritten.
    QTemporaryDir dir;
    const QString copy = dir.filePath(name);
    if (!QFile::copy(QStringLiteral(VEVE_TS_DIR "/") + name, copy))
        qFatal("cannot copy %s", qPrintable(name));
    // QFile::copy keeps the source's permissions, so the owner is given write access before
    // lupdate rewrites the copy.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // VEVE_LUPDATE_ARGS holds lupdate's arguments joined by '|'; -ts and the copy's path are
    // appended last.
    QStringList args = QString::fromUtf8(VEVE_LUPDATE_ARGS).split(u'|');
    args << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(VEVE_LUPDATE), args);
    // Waits at most 120000 ms; a timeout or a nonzero exit code stops the run and prints lupdate's
    // standard error.
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0)
        qFatal("lupdate failed: %s", lupdate.readAllStandardError().constData());
    return readTs(copy);
}

// The placeholders %1, %2 ... of a text, sorted.
QStringList placeholders(const QString& text)
{
    // Matches '%' and exactly one digit. Sorting lets a translation reorder its placeholders, and
    // duplicates are kept, so "%1 of %2" and "%2: %1" compare equal while a placeholder dropped or
    // doubled does not.
    static const QRegularExpression arg(QStringLiteral("%\\d"));
    QStringList found;
    for (const QRegularExpressionMatch& m : arg.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

bool hasAccelerator(const QString& text)
{
    // '&' followed by a character that is neither '&' nor whitespace: "打开(&O)" has an accelerator,
    // while "A && B" has none, since the first '&' is followed by '&' and the second by a space.
    static const QRegularExpression accelerator(QStringLiteral("&[^&\\s]"));
    return text.contains(accelerator);
}

// findChildren searches recursively, so every action anywhere below w is collected; joining them
// with '|' lets a single contains() or isChinese() call check every menu and toolbar text at once.
QString actionTexts(const QWidget& w)
{
    QStringList texts;
    for (const QAction* a : w.findChildren<QAction*>())
        texts << a->text();
    return texts.join(u'|');
}

} // namespace

// QTest runs the slots in the order declared, with cleanup after each test function, so every test
// starts in Chinese with no stored choice and the English tests cannot leak into later ones.
class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void titlesAreTheirCaptions();
    void qtDialogsSpeakChinese();
    void fileListsSpeakTheLanguage_data();
    void fileListsSpeakTheLanguage();
    void coreMessagesSpeakChinese();
    void everyEnglishTextIsTranslated();
    void everyChineseTextIsTranslated();
    void environmentDecides_data();
    void environmentDecides();
    void choiceIsKept();
    void qtDialogsSpeakEnglish();
    void coreMessagesStayEnglish();
};

void TestLanguage::initTestCase()
{
    // The choice is kept in the user's configuration folder: Qt's test folder instead, and no
    // choice left from earlier runs.
    QStandardPaths::setTestModeEnabled(true);
    // Set before languageSettingsPath() is asked, since the application's configuration location
    // includes the application name.
    QApplication::setApplicationName(QStringLiteral("veve"));
    QFile::remove(languageSettingsPath());
    // The environment ctest gives the window tests speaks Chinese (see tests/CMakeLists.txt).
    QCOMPARE(systemLanguage(), Language::Chinese);
    // Called only after the environment check, because the Chinese tests that follow rely on the
    // Chinese language that setup applies.
    setUpApplication();
}

// Removes any choice a test stored and switches back to Chinese only if a test left the program in
// English.
void TestLanguage::cleanup()
{
    QFile::remove(languageSettingsPath());
    if (currentLanguage() != Language::Chinese)
        applyLanguage(Language::Chinese);
}

void TestLanguage::titlesAreTheirCaptions()
{
    // Qt appends a set display name to every window title; none may be set.
    QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
    QCOMPARE(applicationTitle(), QStringLiteral("Kesto图章制作"));
}

// Each widget is built after setup, so it picks up the installed Qt translations; exact strings
// are compared where the Chinese wording is fixed, and only the presence of Han characters where
// it is not.
void TestLanguage::qtDialogsSpeakChinese()
{
    QColorDialog colour;
    QCOMPARE(colour.windowTitle(), QStringLiteral("选择颜色"));

    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    // Qt's Chinese buttons keep the accelerator letter in parentheses after the word.
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
    QVERIFY(isChinese(box.button(QMessageBox::Ok)->text()));
    QVERIFY(isChinese(box.button(QMessageBox::Cancel)->text()));

    QLineEdit edit;
    // The caller owns the menu createStandardContextMenu returns; unique_ptr deletes it at the end
    // of the test.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    for (const QAction* a : menu->actions()) {
        // Separators carry no text, so they are skipped.
        if (!a->isSeparator())
            QVERIFY2(isChinese(a->text()), qPrintable(a->text()));
    }

    QFileDialog files;
    // Only the widget-based dialog builds the label that is looked up by its object name.
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    QCOMPARE(lookIn->text(), QStringLiteral("查找范围："));

    QPrintPreviewDialog preview;
    // Passes when any action text of the preview contains the word for print; the joined texts are
    // printed on failure.
    QVERIFY2(actionTexts(preview).contains(QStringLiteral("打印")),
             qPrintable(actionTexts(preview)));
}

// One row per language: the language, the type text expected for a folder, and the locale whose
// date and size formats the list must follow.
void TestLanguage::fileListsSpeakTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("folderType");
    QTest::addColumn<QLocale>("locale"); // the tests run under the C locale
    QTest::newRow("Chinese") << int(Language::Chinese) << "文件夹"
                             << QLocale(QLocale::Chinese, QLocale::China);
    QTest::newRow("English") << int(Language::English) << "Folder"
                             << QLocale(QLocale::English, QLocale::UnitedStates);
}

// The file dialogs' lists name types and write dates in the program's language, not in the
// system's C locale ("Folder", "13 Dec 2026") whatever the language.
void TestLanguage::fileListsSpeakTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, folderType);
    QFETCH(QLocale, locale);
    // The language is switched before any model is built; cleanup switches it back to Chinese.
    applyLanguage(Language(language));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile file(dir.filePath(QStringLiteral("seal.veve")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes 3000 bytes, so the size column has a value to compare against
    // formattedDataSize(3000).
    file.write(QByteArray(3000, 'x'));
    file.close();

    QFileSystemModel files;
    const QModelIndex root = files.setRootPath(dir.path());
    // QFileSystemModel fills in its rows asynchronously, so QTRY_COMPARE waits until both the
    // folder sub and seal.veve appear.
    QTRY_COMPARE(files.rowCount(root), 2);
    LocalFileModel shown;
    shown.setSourceModel(&files);
    const QModelIndex sub = files.index(dir.filePath(QStringLiteral("sub")));
    const QModelIndex seal = files.index(file.fileName());
    // Columns 1, 2 and 3 of QFileSystemModel are size, type and date modified; the type is also
    // awaited, since it may arrive after the row itself.
    QTRY_COMPARE(shown.mapFromSource(sub.siblingAtColumn(2)).data().toString(), folderType);

    const QDateTime modified = files.lastModified(seal);
    const QString date = shown.mapFromSource(seal.siblingAtColumn(3)).data().toString();
    QCOMPARE(date, locale.toString(modified, QLocale::ShortFormat));
    // The date must equal the locale's short format and also differ from the C locale's, so
    // C-locale text passed through unchanged fails.
    QVERIFY(date != QLocale::c().toString(modified, QLocale::ShortFormat));
    QCOMPARE(shown.mapFromSource(seal.siblingAtColumn(1)).data().toString(),
             locale.formattedDataSize(3000));
}

void TestLanguage::coreMessagesSpeakChinese()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fake.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Starts with the bitmap signature "BM" but holds no image data, so reading fails only after
    // the BMP reader has been chosen.
    file.write("BM this is no bitmap");
    file.close();
    const Expected<QImage> read = readFigure(path);
    QVERIFY(!read.has_value());
    // Ours and Qt's reason, both translated.
    QCOMPARE(messageOf(read),
             QStringLiteral("无法以 BMP 格式读取图片“fake.bmp”：无法读取图像数据"));

    const Expected<QImage> missing = readFigure(dir.filePath(QStringLiteral("none.png")));
    // The missing file's message must contain the Chinese for "does not exist", the counterpart of
    // the English check in coreMessagesStayEnglish.
    QVERIFY2(messageOf(missing).contains(QStringLiteral("不存在")), qPrintable(messageOf(missing)));
}

void TestLanguage::everyEnglishTextIsTranslated()
{
    // Only sources that are not Chinese are checked, and only for the finished flag: a text
    // lupdate has just added carries a type attribute and is reported. Requiring more than 100
    // messages stops an empty or misread file from passing with nothing to check.
    const QList<TsMessage> messages = updatedCopy(QStringLiteral("veve_zh_CN.ts"));
    QVERIFY(messages.size() > 100);
    QStringList missing;
    for (const TsMessage& m : messages) {
        if (!isChineseSource(m.source) && !m.finished)
            missing << m.context + QStringLiteral(": ") + m.source;
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("no Chinese translation (run the target update_translations "
                                       "and translate):\n") +
                        missing.join(u'\n')));
}

// Every text of the window (written in Chinese) has a finished English translation that keeps
// its placeholders and, where the Chinese has one, an accelerator, and holds no Chinese.
void TestLanguage::everyChineseTextIsTranslated()
{
    const QList<TsMessage> messages = updatedCopy(QStringLiteral("veve_en.ts"));
    QStringList missing;
    QStringList wrong;
    int chinese = 0;
    for (const TsMessage& m : messages) {
        if (!isChineseSource(m.source))
            continue;
        ++chinese;
        const QString where = m.context + QStringLiteral(": ") + m.source;
        // An empty translation counts as missing even when it carries no type attribute.
        if (!m.finished || m.translation.isEmpty()) {
            missing << where;
            continue;
        }
        // The language menu names both languages in both.
        const bool bilingual = m.source.contains(QStringLiteral(" / Language"));
        // The translation is tested with the broader source test, so full-width punctuation left
        // in an English text is reported too.
        if (!bilingual && isChineseSource(m.translation))
            wrong << where + QStringLiteral(" -> still Chinese: ") + m.translation;
        // Example: a source "第%1页，共%2页" and a translation "Page %1 of %2" both give [%1, %2].
        if (placeholders(m.source) != placeholders(m.translation))
            wrong << where + QStringLiteral(" -> placeholders differ: ") + m.translation;
        if (hasAccelerator(m.source) && !hasAccelerator(m.translation))
            wrong << where + QStringLiteral(" -> no accelerator: ") + m.translation;
    }
    // Every fault is collected before anything is verified, so one run lists them all; more than
    // 100 Chinese sources guards against a vacuous pass.
    QVERIFY(chinese > 100);
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("no English translation (run the target update_translations "
                                       "and translate in translations/veve_en.ts):\n") +
                        missing.join(u'\n')));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// The columns are LANGUAGE, LC_ALL, LC_MESSAGES and LANG, and whether English is expected. The
// rows pin this order: the first entry of a nonempty LANGUAGE wins, then LC_ALL, then LC_MESSAGES,
// then LANG. English results only from an en value; C, POSIX, nothing set or any other language
// gives Chinese.
void TestLanguage::environmentDecides_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("english");
    const QString none;
    QTest::newRow("nothing set") << none << none << none << none << false;
    QTest::newRow("C") << none << none << none << "C" << false;
    QTest::newRow("C.UTF-8") << none << none << none << "C.UTF-8" << false;
    QTest::newRow("POSIX") << none << none << none << "POSIX" << false;
    QTest::newRow("zh_CN") << none << none << none << "zh_CN.UTF-8" << false;
    QTest::newRow("zh_TW") << none << none << none << "zh_TW.UTF-8" << false;
    QTest::newRow("en_US") << none << none << none << "en_US.UTF-8" << true;
    QTest::newRow("en_GB") << none << none << none << "en_GB.UTF-8" << true;
    QTest::newRow("en") << none << none << none << "en" << true;
    QTest::newRow("de_DE: the default") << none << none << none << "de_DE.UTF-8" << false;
    QTest::newRow("not en: eo") << none << none << none << "eo" << false;
    QTest::newRow("LC_MESSAGES over LANG") << none << none << "en_US.UTF-8"
                                           << "zh_CN.UTF-8" << true;
    QTest::newRow("LC_MESSAGES zh over LANG en") << none << none << "zh_CN"
                                                 << "en_US" << false;
    QTest::newRow("LC_ALL over LC_MESSAGES") << none << "zh_CN.UTF-8"
                                             << "en_US.UTF-8" << none << false;
    QTest::newRow("LC_ALL en") << none << "en_US.UTF-8" << none << "zh_CN.UTF-8" << true;
    QTest::newRow("LANGUAGE first") << "en_GB:zh_CN" << none << none << "zh_CN.UTF-8" << true;
    QTest::newRow("LANGUAGE first entry only")
        << "zh_CN:en" << none << none << "en_US.UTF-8" << false;
    QTest::newRow("LANGUAGE over LC_ALL") << "zh"
                                          << "en_US.UTF-8" << none << none << false;
    QTest::newRow("LANGUAGE empty: LANG") << "" << none << none << "en_US.UTF-8" << true;
    QTest::newRow("LANGUAGE C") << "C" << none << none << "en_US.UTF-8" << false;
}

void TestLanguage::environmentDecides()
{
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(bool, english);
    // The values are passed as arguments, so no real environment variable is read or changed.
    QCOMPARE(languageFromEnvironment(language, lcAll, lcMessages, lang) == Language::English,
             english);
}

void TestLanguage::choiceIsKept()
{
    // No choice is stored yet, since initTestCase and cleanup removed the file, so the stored
    // choice reads as System.
    QCOMPARE(storedLanguageChoice(), LanguageChoice::System);
    QVERIFY(languageSettingsPath().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
    for (LanguageChoice c :
         {LanguageChoice::English, LanguageChoice::Chinese, LanguageChoice::System}) {
        // Stores each choice and reads it back, ending on System.
        storeLanguageChoice(c);
        QCOMPARE(storedLanguageChoice(), c);
    }
    QCOMPARE(resolve(LanguageChoice::English), Language::English);
    QCOMPARE(resolve(LanguageChoice::Chinese), Language::Chinese);
    // System resolves to Chinese because the environment under test is Chinese, as initTestCase
    // checked.
    QCOMPARE(resolve(LanguageChoice::System), Language::Chinese);
}

void TestLanguage::qtDialogsSpeakEnglish()
{
    // The English widgets are built inside the block, which ends their lifetimes before the switch
    // back; a dialog built afterwards must show the same Chinese title again.
    applyLanguage(Language::English);
    QCOMPARE(currentLanguage(), Language::English);
    QCOMPARE(applicationTitle(), QStringLiteral("Kesto Seal Maker"));
    {
        QColorDialog colour;
        QCOMPARE(colour.windowTitle(), QStringLiteral("Select Color"));
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&No"));
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        for (const QAction* a : menu->actions()) {
            if (!a->isSeparator())
                QVERIFY2(!isChinese(a->text()), qPrintable(a->text()));
        }
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        const auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text(), QStringLiteral("Look in:"));
        QPrintPreviewDialog preview;
        QVERIFY2(!isChinese(actionTexts(preview)), qPrintable(actionTexts(preview)));
    }
    // And back: Chinese exactly as before.
    applyLanguage(Language::Chinese);
    QCOMPARE(applicationTitle(), QStringLiteral("Kesto图章制作"));
    QColorDialog colour;
    QCOMPARE(colour.windowTitle(), QStringLiteral("选择颜色"));
}

void TestLanguage::coreMessagesStayEnglish()
{
    // The core writes its messages in English, so in English they pass through untranslated;
    // cleanup restores Chinese afterwards.
    applyLanguage(Language::English);
    QTemporaryDir dir;
    const Expected<QImage> missing = readFigure(dir.filePath(QStringLiteral("none.png")));
    QVERIFY(!missing.has_value());
    QVERIFY2(messageOf(missing).contains(QStringLiteral("does not exist")),
             qPrintable(messageOf(missing)));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
