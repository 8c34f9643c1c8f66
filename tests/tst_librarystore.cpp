// The library file: opening, creating, refusing, read-only use, locks, concurrent writers and
// crashes.

#include "fakeprompts.h"
#include "librarytesting.h"
#include "testfaces.h"

#include "preview/sealsession.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <unistd.h>

using namespace veve;

class TstLibraryStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void openRefused_data();
    void openRefused();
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
    QTest::addColumn<int>("setup");
    QTest::newRow("not SQLite") << 0;
    QTest::newRow("SQLite without table stamp") << 1;
    QTest::newRow("stamp without the parameter columns") << 2;
    QTest::newRow("a folder") << 3;
    QTest::newRow("folder cannot be made") << 4;
}

void TstLibraryStore::openRefused()
{
    QFETCH(int, setup);
    QString path = path_;
    switch (setup) {
    case 0: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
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
        QFile f(dir_->filePath(QStringLiteral("file")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        path = dir_->filePath(QStringLiteral("file/RUR.mb"));
        break;
    }
    }
    const QByteArray before = fileBytes(path);
    const QStringList filesBefore =
        QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    DesignLibrary library;
    FakePrompts prompts;
    QVERIFY(!library.openAtStartup(prompts, path));
    QVERIFY(!library.isReady());
    QVERIFY(!library.errorString().isEmpty());
    QCOMPARE(prompts.notices,
             (QList<QPair<QString, QString>>{
                 {Notice, QStringLiteral("连接图章库错误,程序将无法保存和提取图章方案!")}}));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);

    // The program goes on without a library: the commands do nothing.
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C0);
    const SealDesign design = session.model().design();
    FakePrompts later;
    later.textAnswers = {QStringLiteral("x")};
    library.saveCommand(session, later);
    library.loadCommand(session.model(), 1, later);
    QVERIFY(later.inputs.isEmpty());
    QVERIFY(later.notices.isEmpty());
    QCOMPARE(session.model().design(), design);
}

void TstLibraryStore::missingFileCreated()
{
    const QString path = dir_->filePath(QStringLiteral("a/b/RUR.mb"));
    {
        DesignLibrary library;
        FakePrompts prompts;
        QVERIFY(library.openAtStartup(prompts, path));
        QVERIFY(prompts.notices.isEmpty());
        QVERIFY(library.list().isEmpty());
    }
    QCOMPARE(QDir(dir_->filePath(QStringLiteral("a/b"))).entryList(QDir::Files),
             QStringList{QStringLiteral("RUR.mb")});
    RawConnection raw(path);
    QCOMPARE(raw.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                       "name NOT LIKE 'sqlite%' ORDER BY name")),
             (QStringList{QStringLiteral("BROWPIC"), QStringLiteral("stamp")}));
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
    if (permissions && geteuid() == 0)
        QSKIP("root writes to any file");
    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C0);
    {
        DesignLibrary library;
        QVERIFY(library.open(path_));
        QVERIFY(library.save(session, QStringLiteral("A")).ok());
    }
    const QByteArray before = fileBytes(path_);
    if (permissions)
        QVERIFY(QFile::setPermissions(path_, QFile::ReadOwner));
    DesignLibrary library;
    QVERIFY(library.open(path_, {!permissions, 10000}));
    session.model().writeNumber(Param::SPE_W, 7);
    for (const QString& name : {QStringLiteral("B"), QStringLiteral("A")}) {
        FakePrompts prompts;
        prompts.textAnswers = {name};
        prompts.yesAnswers = {true};
        library.saveCommand(session, prompts);
        QCOMPARE(prompts.notices.size(), 1);
        QCOMPARE(prompts.notices[0].first, Failure);
        QVERIFY(!prompts.notices[0].second.isEmpty());
    }
    QCOMPARE(names(library), QStringList{QStringLiteral("A")});
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(fileBytes(path_), before);
}

void TstLibraryStore::lockedFile()
{
    DesignLibrary library;
    QVERIFY(library.open(path_, {false, 50}));
    QVERIFY(library.store().write(plainRow(QStringLiteral("A")), false).ok());
    auto other = std::make_unique<RawConnection>(path_);
    QVERIFY(other->exec(QStringLiteral("BEGIN IMMEDIATE"))); // another designer is writing

    SealSession session(testFaces());
    session.model().chooseKind(KindItem::C0);
    FakePrompts prompts;
    prompts.textAnswers = {QStringLiteral("B")};
    library.saveCommand(session, prompts);
    QCOMPARE(prompts.notices.size(), 1);
    QCOMPARE(prompts.notices[0].first, Failure);
    QVERIFY2(prompts.notices[0].second.contains(QStringLiteral("locked")),
             qPrintable(prompts.notices[0].second));

    QVERIFY(other->exec(QStringLiteral("ROLLBACK")));
    other.reset();
    prompts.textAnswers = {QStringLiteral("B")};
    library.saveCommand(session, prompts);
    QCOMPARE(prompts.notices.last().first, Notice);
    QCOMPARE(names(library), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void TstLibraryStore::twoWriters()
{
    // Both also race to create the missing file.
    const QString path = path_;
    auto writer = [path](const QString& prefix, QStringList* errors) {
        LibraryStore store;
        if (!store.open(path)) {
            errors->append(store.errorString());
            return;
        }
        for (int i = 0; i < 25; ++i) {
            const StoreResult r = store.write(plainRow(prefix + QString::number(i)), false);
            if (!r.ok())
                errors->append(r.message);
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
    QCOMPARE(library.list().size(), 50);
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
            QVERIFY(library.store().write(plainRow(n), false).ok());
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
        for (int i = 0; i < 100; ++i)
            QVERIFY(
                raw.exec(QStringLiteral("INSERT INTO stamp (BrowPIC) VALUES (zeroblob(100000))")));
        QVERIFY(fileBytes(path_) != committed);
        for (const QString& suffix : {QString(), QStringLiteral("-journal")})
            QVERIFY(QFile::copy(path_ + suffix, crashed + QStringLiteral("/RUR.mb") + suffix));
        QVERIFY(raw.exec(QStringLiteral("ROLLBACK")));
    }
    DesignLibrary library;
    QVERIFY2(library.open(crashed + QStringLiteral("/RUR.mb"), {readOnly, 10000}),
             qPrintable(library.errorString()));
    QCOMPARE(names(library), before);
    QVERIFY(!QFileInfo(crashed + QStringLiteral("/RUR.mb-journal")).size());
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
        QFile f(program + QStringLiteral("/RUR.mb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(LibraryStore::choosePath(program + slash, data),
             (beside ? program : data) + QStringLiteral("/RUR.mb"));
}
QTEST_MAIN(TstLibraryStore)
#include "tst_librarystore.moc"
