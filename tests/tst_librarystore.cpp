// The library file: opening, creating, refusing, read-only use, locks, concurrent writers and
// crashes.

#include "fakeprompts.h"
#include "librarytesting.h"
#include "testfaces.h"

#include "session/sealsession.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <memory>
#include <unistd.h>

using namespace veve;

class TstLibraryStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void openRefused_data();
    void openRefused();
    void slowLibraryStopped();
    void costlyRowsBounded();
    void hostileThumbnails_data();
    void hostileThumbnails();
    void missingFileCreated();
    void readOnly_data();
    void readOnly();
    void lockedFile();
    void twoWriters();
    void crashDuringWrite_data();
    void crashDuringWrite();
    void choosePath_data();
    void choosePath();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

void TstLibraryStore::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    path_ = dir_->filePath(QStringLiteral("RUR.mb"));
}

void TstLibraryStore::openRefused_data()
{
    // setup picks which broken library openRefused builds, and reason is a fragment the error
    // message must contain.
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not SQLite") << 0 << QStringLiteral("not a database");
    QTest::newRow("SQLite without table stamp") << 1 << QStringLiteral("no table \"stamp\"");
    QTest::newRow("stamp without the parameter columns")
        << 2 << QStringLiteral("lacks the columns");
    QTest::newRow("a folder") << 3 << QStringLiteral("is not a file");
    QTest::newRow("folder cannot be made") << 4 << QStringLiteral("Cannot create the folder");
    // A view built on an endless recursive query never runs out of rows, so a check that read its
    // rows would never finish; the open must refuse it by its kind.
    QTest::newRow("stamp a view that never ends") << 5 << QStringLiteral("not a plain table");
    QTest::newRow("stamp a virtual table") << 6 << QStringLiteral("not a plain table");
}

// Every column a library needs, for building look-alikes.
static QString stampColumns()
{
    QStringList columns;
    // Each name is wrapped in double quotes so names outside ASCII are valid SQL identifiers; the
    // result is a comma-separated list for CREATE statements.
    for (const QString& c : LibraryStore::requiredColumns())
        columns.append(u'"' + c + u'"');
    return columns.join(QStringLiteral(", "));
}

void TstLibraryStore::openRefused()
{
    QFETCH(int, setup);
    QFETCH(QString, reason);
    QString path = path_;
    switch (setup) {
    case 0: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two hundred copies of a text line give a file of real size that is not a database.
        f.write(QByteArray("Standard Jet DB, or not\n").repeated(200));
        break;
    }
    case 1:
    case 2: {
        RawConnection raw(path);
        QVERIFY(raw.exec(
            setup == 1
                ? QStringLiteral("CREATE TABLE other (x)")
                : QStringLiteral("CREATE TABLE stamp (ID INTEGER PRIMARY KEY, \"名称\" TEXT)")));
        break;
    }
    case 3:
        QVERIFY(QDir().mkpath(path));
        break;
    case 4: {
        // A plain file named "file" means the folder "file" in the library path can never be made.
        QFile f(dir_->filePath(QStringLiteral("file")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        path = dir_->filePath(QStringLiteral("file/RUR.mb"));
        break;
    }
    case 5: {
        RawConnection raw(path);
        QVERIFY(raw.exec(QStringLiteral("CREATE TABLE base (%1)").arg(stampColumns())));
        // One row in base, joined with the endless counter, makes the view yield rows without end.
        QVERIFY(raw.exec(QStringLiteral("INSERT INTO base (ID) VALUES (1)")));
        QVERIFY(raw.exec(QStringLiteral(
            "CREATE VIEW stamp AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
            "SELECT base.* FROM base, n")));
        break;
    }
    case 6: {
        RawConnection raw(path);
        QVERIFY(raw.exec(
            QStringLiteral("CREATE VIRTUAL TABLE stamp USING fts5(%1)").arg(stampColumns())));
        break;
    }
    }
    // The file's bytes and the folder listing are taken before the open, to prove a refused open
    // changes nothing and leaves nothing behind.
    const QByteArray before = fileBytes(path);
    const QStringList filesBefore =
        QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    DesignLibrary library;
    const Expected<void> opened = library.open(path);
    QVERIFY(!opened);
    QVERIFY2(opened.error().message.contains(reason), qPrintable(opened.error().message));
    // The error names the path that was refused.
    QCOMPARE(opened.error().file, path);
    FakePrompts prompts;
    // At startup the same refusal shows exactly one notice and leaves the library not ready.
    QVERIFY(!library.openAtStartup(prompts, path));
    QVERIFY(!library.isReady());
    // The fixed warning first, then what was wrong.
    QCOMPARE(prompts.notices,
             (QList<QPair<QString, QString>>{
                 {Notice, QStringLiteral("连接图章库错误,程序将无法保存和提取图章方案!\n\n") +
                              opened.error().message}}));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);

    // The program goes on without a library: the commands do nothing.
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C0);
    const SealDesign design = session.model().design();
    FakePrompts later;
    later.textAnswers = {QStringLiteral("x")};
    // With no library, saving and loading must do nothing: the queued name would be used if a
    // prompt appeared, so empty inputs prove none was shown.
    saveCommandOf(library, session, later);
    library.loadCommand(session.model(), 1, later);
    QVERIFY(later.inputs.isEmpty());
    QVERIFY(later.notices.isEmpty());
    QCOMPARE(session.model().design(), design);
}

void TstLibraryStore::slowLibraryStopped()
{
    {
        DesignLibrary library;
        // The block creates the library file and closes it before the raw connection adds rows.
        QVERIFY(library.open(path_));
    }
    {
        // Far more rows than a listing can go through in the time it is given below.
        RawConnection raw(path_);
        // One statement inserts 300000 rows named "design 1" onward through a recursive counter.
        QVERIFY(raw.exec(QStringLiteral(
            "INSERT INTO stamp (\"名称\") WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n LIMIT 300000) SELECT 'design ' || i FROM n")));
    }
    for (bool readOnly : {true, false}) {
        LibraryStore store;
        // The same limits are used for a read-only and a writable store, and both must stop
        // instead of running on.
        QVERIFY(store.open(path_, {readOnly, 10000, 1}));
        const Expected<QList<LibraryEntry>> listed = store.entries(true);
        QVERIFY(!listed);
        QVERIFY2(listed.error().message.contains(QStringLiteral("was stopped")),
                 qPrintable(listed.error().message));
        // Looking for the name goes through every row.
        const Expected<StoreAnswer> written = store.write(plainRow(QStringLiteral("new")), false);
        QVERIFY(!written);
        // A read-only store may refuse the write as readonly before the name search is stopped, so
        // either message is accepted there.
        QVERIFY2(written.error().message.contains(QStringLiteral("was stopped")) ||
                     (readOnly && written.error().message.contains(QStringLiteral("readonly"))),
                 qPrintable(written.error().message));
    }
    // Stopped means rolled back: every row is still there.
    RawConnection check(path_);
    // A fresh connection counts every row, showing the stopped statements changed nothing.
    QCOMPARE(check.column(QStringLiteral("SELECT count(*) FROM stamp")),
             QStringList{QStringLiteral("300000")});
}

void TstLibraryStore::costlyRowsBounded()
{
    DesignLibrary library;
    QVERIFY(library.open(path_));
    QVERIFY(done(library.store().write(plainRow(QStringLiteral("short")), false)));
    // A thumbnail whose header claims 8000 x 8000 pixels in a few bytes.
    QByteArray claim = encodeLibraryPicture(testPicture());
    // The BMP header holds width at offset 18 and height at offset 22; both are overwritten with
    // 8000 while the pixel data stays small.
    qToLittleEndian<qint32>(8000, claim.data() + 18);
    qToLittleEndian<qint32>(8000, claim.data() + 22);
    {
        RawConnection raw(path_);
        QSqlQuery q(QSqlDatabase::database(raw.name()));
        QVERIFY(q.prepare(
            QStringLiteral("UPDATE stamp SET \"名称\" = ?, LE_TXT = ?, FONTD = ?, BrowPIC = ?")));
        // A million-character name and text and a 5000-character FONTD value are far past what the
        // store keeps.
        q.addBindValue(QString(1000000, u'名'));
        q.addBindValue(QString(1000000, u'印'));
        q.addBindValue(QString(5000, u'x'));
        q.addBindValue(claim);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    const QList<LibraryEntry> entries = library.store().entries(true).value();
    QCOMPARE(entries.size(), 1);
    // A name over MaxStoredTextLength comes back cut to that many characters followed by an
    // ellipsis.
    QCOMPARE(entries[0].name, QString(MaxStoredTextLength, u'名') + QChar(0x2026));
    const Expected<QImage> thumbnail = decodeLibraryPicture(
        entries[0].thumbnail, QStringLiteral("BrowPIC"), LibraryPictureUse::Thumbnail);
    // The thumbnail is refused from its claimed size alone, and the message gives that size.
    QVERIFY2(messageOf(thumbnail).contains(QStringLiteral("8000 x 8000")),
             qPrintable(messageOf(thumbnail)));

    SealSession session(testFaces());
    const Expected<StoreAnswer> loaded = library.load(session.model(), entries[0].id);
    QVERIFY(done(loaded));
    // Loading still succeeds, with a notice that names each field that was cut; the text is cut to
    // the limit without an ellipsis.
    QVERIFY2(loaded->notice.contains(QStringLiteral("LE_TXT")) &&
                 loaded->notice.contains(QStringLiteral("FONTD")),
             qPrintable(loaded->notice));
    QCOMPARE(session.model().design().string(Param::LE_TXT), QString(MaxStoredTextLength, u'印'));
}

void TstLibraryStore::hostileThumbnails_data()
{
    QTest::addColumn<QString>("file");
    // OS/2 header sizes of 4000 x 4000 pixels.
    QTest::newRow("16-bit sizes") << "thumbnail-16bit-sizes-4000.bmp";
    // A header length no BMP has, which the header check cannot read but the decoder can.
    QTest::newRow("odd header length") << "thumbnail-odd-header-size.bmp";
}

void TstLibraryStore::hostileThumbnails()
{
    QFETCH(QString, file);
    // VEVE_HOSTILE_DATA is a folder path joined at compile time with the file name.
    QFile f(QStringLiteral(VEVE_HOSTILE_DATA "/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const Expected<QImage> thumbnail =
        decodeLibraryPicture(bytes, QStringLiteral("BrowPIC"), LibraryPictureUse::Thumbnail);
    // Either refusal is accepted, as long as the picture is not decoded at its claimed size.
    QVERIFY2(messageOf(thumbnail).contains(QStringLiteral("too large for a thumbnail")) ||
                 messageOf(thumbnail).contains(QStringLiteral("Cannot read")),
             qPrintable(messageOf(thumbnail)));
}

void TstLibraryStore::missingFileCreated()
{
    // Two folder levels are missing and must be made along with the file.
    const QString path = dir_->filePath(QStringLiteral("a/b/RUR.mb"));
    {
        DesignLibrary library;
        FakePrompts prompts;
        QVERIFY(library.openAtStartup(prompts, path));
        QVERIFY(prompts.notices.isEmpty());
        QVERIFY(library.list()->isEmpty());
    }
    // Only the library file remains in the new folder, with no journal left beside it.
    QCOMPARE(QDir(dir_->filePath(QStringLiteral("a/b"))).entryList(QDir::Files),
             QStringList{QStringLiteral("RUR.mb")});
    RawConnection raw(path);
    // Names starting with sqlite are SQLite's own tables; the new file holds only BROWPIC and
    // stamp.
    QCOMPARE(raw.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                       "name NOT LIKE 'sqlite%' ORDER BY name")),
             (QStringList{QStringLiteral("BROWPIC"), QStringLiteral("stamp")}));
    // Column 1 of table_info is each column's name; names are matched without regard to letter
    // case.
    const QStringList columns = raw.column(QStringLiteral("PRAGMA table_info(stamp)"), 1);
    for (const QString& c : LibraryStore::requiredColumns())
        QVERIFY2(columns.contains(c, Qt::CaseInsensitive), qPrintable(c));
    QCOMPARE(raw.column(QStringLiteral("PRAGMA table_info(BROWPIC)"), 1),
             (QStringList{QStringLiteral("id"), QStringLiteral("PIC_")}));
}

void TstLibraryStore::readOnly_data()
{
    QTest::addColumn<bool>("permissions");
    QTest::newRow("read-only connection") << false;
    QTest::newRow("file without write permission") << true;
}

void TstLibraryStore::readOnly()
{
    QFETCH(bool, permissions);
    // Root ignores the file's permission bits, so that case would write and is skipped.
    if (permissions && geteuid() == 0)
        QSKIP("root writes to any file");
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C0);
    {
        DesignLibrary library;
        QVERIFY(library.open(path_));
        QVERIFY(done(saveSession(library, session, QStringLiteral("A"))));
    }
    const QByteArray before = fileBytes(path_);
    // Write permission is taken away only in the permissions case.
    if (permissions)
        QVERIFY(QFile::setPermissions(path_, QFile::ReadOwner));
    DesignLibrary library;
    // The first option is the read-only flag: a read-only connection when permissions is false, a
    // writable connection on an unwritable file when it is true.
    QVERIFY(library.open(path_, {!permissions, 10000}));
    session.model().writeNumber(Param::SPE_W, 7);
    // A new name "B" and overwriting "A" after a yes must each fail with one failure notice.
    for (const QString& name : {QStringLiteral("B"), QStringLiteral("A")}) {
        FakePrompts prompts;
        prompts.textAnswers = {name};
        prompts.yesAnswers = {true};
        saveCommandOf(library, session, prompts);
        QCOMPARE(prompts.notices.size(), 1);
        QCOMPARE(prompts.notices[0].first, FailureCaption);
        QVERIFY(!prompts.notices[0].second.isEmpty());
    }
    // The file's bytes were taken before permissions changed; the failed saves must leave them as
    // they were.
    QCOMPARE(names(library), QStringList{QStringLiteral("A")});
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(fileBytes(path_), before);
}

void TstLibraryStore::lockedFile()
{
    DesignLibrary library;
    QVERIFY(library.open(path_, {false, 50}));
    QVERIFY(done(library.store().write(plainRow(QStringLiteral("A")), false)));
    auto other = std::make_unique<RawConnection>(path_);
    // BEGIN IMMEDIATE takes the write lock and holds it until the ROLLBACK below.
    QVERIFY(other->exec(QStringLiteral("BEGIN IMMEDIATE"))); // another designer is writing

    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C0);
    FakePrompts prompts;
    prompts.textAnswers = {QStringLiteral("B")};
    saveCommandOf(library, session, prompts);
    QCOMPARE(prompts.notices.size(), 1);
    QCOMPARE(prompts.notices[0].first, FailureCaption);
    QVERIFY2(prompts.notices[0].second.contains(QStringLiteral("locked")),
             qPrintable(prompts.notices[0].second));

    // Once the lock is released, the same save goes through and its last notice is the ordinary
    // Notice instead of the failure caption.
    QVERIFY(other->exec(QStringLiteral("ROLLBACK")));
    other.reset();
    prompts.textAnswers = {QStringLiteral("B")};
    saveCommandOf(library, session, prompts);
    QCOMPARE(prompts.notices.last().first, Notice);
    QCOMPARE(names(library), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void TstLibraryStore::twoWriters()
{
    // Both also race to create the missing file.
    const QString path = path_;
    // Each thread opens its own store and writes 25 rows, collecting failures in its own list so
    // the threads share no data.
    auto writer = [path](const QString& prefix, QStringList* errors) {
        LibraryStore store;
        if (const Expected<void> opened = store.open(path); !opened) {
            errors->append(opened.error().message);
            return;
        }
        for (int i = 0; i < 25; ++i) {
            const Expected<StoreAnswer> r =
                store.write(plainRow(prefix + QString::number(i)), false);
            if (!done(r))
                errors->append(said(r));
        }
    };
    QStringList errorsA;
    QStringList errorsB;
    std::unique_ptr<QThread> a(QThread::create(writer, QStringLiteral("a"), &errorsA));
    std::unique_ptr<QThread> b(QThread::create(writer, QStringLiteral("b"), &errorsB));
    a->start();
    b->start();
    QVERIFY(a->wait());
    QVERIFY(b->wait());
    QCOMPARE(errorsA, QStringList());
    QCOMPARE(errorsB, QStringList());
    DesignLibrary library;
    QVERIFY(library.open(path_));
    // Both threads' rows, 25 each, are all present.
    QCOMPARE(library.list()->size(), 50);
    // The folder holds only the library file: the race to create it left no second file or
    // journal.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("RUR.mb")});
}

void TstLibraryStore::crashDuringWrite_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("opened to write") << false;
    QTest::newRow("opened to read (a listing first)") << true;
}

void TstLibraryStore::crashDuringWrite()
{
    QFETCH(bool, readOnly);
    QStringList before;
    {
        DesignLibrary library;
        QVERIFY(library.open(path_));
        for (const QString& n : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")})
            QVERIFY(done(library.store().write(plainRow(n), false)));
        before = names(library);
    }
    const QByteArray committed = fileBytes(path_);
    // A write big enough to reach the file before its end, then a snapshot of the disk as a
    // crash at that moment would leave it.
    const QString crashed = dir_->filePath(QStringLiteral("crashed"));
    QVERIFY(QDir().mkpath(crashed));
    {
        RawConnection raw(path_);
        QVERIFY(raw.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(raw.exec(QStringLiteral("DELETE FROM stamp")));
        // A hundred blobs of 100000 bytes each make the write too large to stay in memory, so
        // changed pages reach the file before commit; the next check confirms it.
        for (int i = 0; i < 100; ++i)
            QVERIFY(
                raw.exec(QStringLiteral("INSERT INTO stamp (BrowPIC) VALUES (zeroblob(100000))")));
        QVERIFY(fileBytes(path_) != committed);
        for (const QString& suffix : {QString(), QStringLiteral("-journal")})
            QVERIFY(QFile::copy(path_ + suffix, crashed + QStringLiteral("/RUR.mb") + suffix));
        QVERIFY(raw.exec(QStringLiteral("ROLLBACK")));
    }
    DesignLibrary library;
    const Expected<void> opened =
        library.open(crashed + QStringLiteral("/RUR.mb"), {readOnly, 10000});
    // Opening the copy must roll back the unfinished write, even when the store is opened to read.
    QVERIFY2(opened, qPrintable(messageOf(opened)));
    QCOMPARE(names(library), before);
    // The journal is empty or gone afterwards; size() gives 0 for a missing file.
    QVERIFY(!QFileInfo(crashed + QStringLiteral("/RUR.mb-journal")).size());
    // The store is closed before a raw connection checks the file's integrity.
    library.store().close();
    RawConnection check(crashed + QStringLiteral("/RUR.mb"));
    QCOMPARE(check.column(QStringLiteral("PRAGMA integrity_check")),
             QStringList{QStringLiteral("ok")});
}

void TstLibraryStore::choosePath_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<QString>("slash");
    QTest::newRow("beside the program") << true << QString();
    QTest::newRow("beside the program, trailing slash") << true << QStringLiteral("/");
    QTest::newRow("per-user data folder") << false << QString();
}

void TstLibraryStore::choosePath()
{
    QFETCH(bool, beside);
    QFETCH(QString, slash);
    const QString program = dir_->filePath(QStringLiteral("bin"));
    const QString data = dir_->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(program));
    if (beside) {
        // An empty RUR.mb beside the program is enough for that folder to be chosen.
        QFile f(program + QStringLiteral("/RUR.mb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A library file beside the program wins over the data folder, and a trailing slash on the
    // program folder does not appear in the result.
    QCOMPARE(LibraryStore::choosePath(program + slash, data),
             (beside ? program : data) + QStringLiteral("/RUR.mb"));
}
QTEST_MAIN(TstLibraryStore)
#include "tst_librarystore.moc"
