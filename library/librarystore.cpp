/*
 * Keeps seal designs in a SQLite file through Qt's SQL module, with one named connection per
 * LibraryStore. Opening creates the file when it is missing and may be written, then checks the
 * stamp table for every required column. Reads run plain queries. Each write runs inside a
 * WriteTransaction, which takes the lock with BEGIN IMMEDIATE and rolls back in its destructor
 * unless committed. write and rename look up the name inside that same transaction, so the check
 * and the change see one state of the file.
 */
#include "library/librarystore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <atomic>
#include <utility>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::LibraryStore)
};

const QString Driver = QStringLiteral("QSQLITE");
const QString FileName = QStringLiteral("RUR.mb");
// entries, findName and rename spell this column inline in their SQL, so a change here must be
// made there too.
const QString NameColumn = QStringLiteral("名称");

// The double quotes make the non-ASCII name a valid SQLite identifier.
QString quoted(const QString& column)
{
    return u'"' + column + u'"'; // our own fixed column names, never user input
}

StoreResult failed(const QString& message)
{
    return {StoreResult::Status::Failed, 0, message, {}};
}

StoreResult failed(const QSqlQuery& query)
{
    return failed(query.lastError().text());
}

// Values bind positionally in list order. A false result leaves the cause in query.lastError() for
// failed(query).
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {})
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

// Takes the write lock at the start (BEGIN IMMEDIATE): a deferred transaction that reads
// first could deadlock with another writer, and SQLite then fails at once without waiting.
class WriteTransaction {
public:
    // started_ stays false when BEGIN fails, for instance when another writer keeps the lock past
    // the connection's busy timeout; error_ then holds SQLite's message.
    explicit WriteTransaction(QSqlDatabase db) : db_(std::move(db))
    {
        QSqlQuery q(db_);
        started_ = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!started_)
            error_ = q.lastError().text();
    }
    // Rolling back here lets write and rename return early on any failure without leaving the lock
    // held.
    ~WriteTransaction()
    {
        if (started_ && !committed_) {
            QSqlQuery q(db_);
            q.exec(QStringLiteral("ROLLBACK"));
        }
    }
    // A copy would issue a second ROLLBACK for the same transaction.
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool started() const { return started_; }
    const QString& error() const { return error_; }
    // When COMMIT fails, committed_ stays false, so the destructor still rolls back.
    bool commit()
    {
        QSqlQuery q(db_);
        committed_ = q.exec(QStringLiteral("COMMIT"));
        if (!committed_)
            error_ = q.lastError().text();
        return committed_;
    }

private:
    QSqlDatabase db_;
    QString error_;
    bool started_ = false;
    bool committed_ = false;
};

// The leading five columns and the paramTable keys must stay in step with requiredColumns, or a
// freshly created library would fail schemaError.
QString createStampSql()
{
    QStringList columns = {
        QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT"), // an ID is never given out twice
        quoted(NameColumn) + QStringLiteral(" TEXT COLLATE NOCASE"),
        QStringLiteral("DRAWSTYLE INTEGER"),
        QStringLiteral("PLAN_PIC BLOB"),
        QStringLiteral("BrowPIC BLOB"),
    };
    for (const ParamSpec& s : paramTable())
        columns.append(QString::fromLatin1(s.key) + u' ' + columnType(s.kind));
    return QStringLiteral("CREATE TABLE stamp (") + columns.join(QStringLiteral(", ")) + u')';
}

// The QSqlDatabase handle lives only inside this function, so the caller can remove the connection
// as soon as it returns.
bool createTables(const QString& file, const QString& connection, QString* error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(Driver, connection);
    db.setDatabaseName(file);
    bool ok = db.open();
    if (ok) {
        QSqlQuery q(db);
        ok = q.exec(createStampSql()) &&
             q.exec(QStringLiteral(
                 "CREATE TABLE BROWPIC (id INTEGER PRIMARY KEY AUTOINCREMENT, PIC_ BLOB)"));
        if (!ok)
            *error = q.lastError().text();
    } else {
        *error = db.lastError().text();
    }
    db.close();
    return ok;
}

// Builds the new library beside its place and moves it there whole, so a crash never leaves
// a half-made library, and a library another designer made meanwhile is kept.
bool createLibrary(const QString& path, const QString& connection, QString* error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = Text::tr("Cannot create the folder \"%1\".").arg(info.absolutePath());
        return false;
    }
    // The temporary file lies in the same folder, so the rename stays within one file system.
    QTemporaryFile temporary(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        *error =
            Text::tr("Cannot create the library \"%1\": %2").arg(path, temporary.errorString());
        return false;
    }
    temporary.close();
    const QString madeConnection = connection + QStringLiteral("-create");
    const bool made = createTables(temporary.fileName(), madeConnection, error);
    // Removed on both outcomes, so a later attempt can register the same connection name again.
    QSqlDatabase::removeDatabase(madeConnection);
    if (!made)
        return false;
    if (QFile::rename(temporary.fileName(), path)) { // never replaces an existing file
        temporary.setAutoRemove(false);
        return true;
    }
    // The rename failed but a file is now there, which means another process made the library
    // first; it is used, and the temporary copy is deleted with its object.
    if (QFileInfo::exists(path))
        return true;
    *error = Text::tr("Cannot create the library \"%1\".").arg(path);
    return false;
}

// Columns and values grow together, so index i of one belongs to index i of the other.
void appendValue(QStringList& columns, QVariantList& values, const QString& column,
                 const QVariant& v)
{
    columns.append(column);
    values.append(v);
}

// PLAN_PIC is left out when row has no figure. An update then keeps the stored figure, and an
// insert leaves the column NULL.
void rowValues(const StampRow& row, QStringList& columns, QVariantList& values)
{
    appendValue(columns, values, NameColumn, row.name);
    appendValue(columns, values, QStringLiteral("DRAWSTYLE"), row.drawStyle);
    if (row.figure)
        appendValue(columns, values, QStringLiteral("PLAN_PIC"), *row.figure);
    appendValue(columns, values, QStringLiteral("BrowPIC"), row.thumbnail);
    for (const ColumnValue& c : row.parameters)
        appendValue(columns, values, c.column, c.value);
}

// One "?" per column, bound in the same order. The new row's ID comes from lastInsertId.
StoreResult insertRow(QSqlDatabase db, const StampRow& row)
{
    QStringList columns;
    QVariantList values;
    rowValues(row, columns, values);
    QStringList names;
    for (const QString& c : columns)
        names.append(quoted(c));
    const QStringList marks(columns.size(), QStringLiteral("?"));
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("INSERT INTO stamp (%1) VALUES (%2)")
                 .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values))
        return failed(q);
    return {StoreResult::Status::Done, q.lastInsertId().toLongLong(), {}, {}};
}

// The ID is appended last so that it binds to the WHERE clause. Done is returned without checking
// affected rows; write reaches this only for an ID that findName just found in the same
// transaction.
StoreResult updateRow(QSqlDatabase db, qint64 id, const StampRow& row)
{
    QStringList columns;
    QVariantList values;
    rowValues(row, columns, values);
    QStringList sets;
    for (const QString& c : columns)
        sets.append(quoted(c) + QStringLiteral(" = ?"));
    values.append(id);
    QSqlQuery q(db);
    if (!run(
            q,
            QStringLiteral("UPDATE stamp SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))),
            values))
        return failed(q);
    return {StoreResult::Status::Done, id, {}, {}};
}

// Runs one changing statement inside a started write transaction and commits it; Missing
// when it touched no row.
StoreResult changeAndCommit(QSqlDatabase db, WriteTransaction& t, const QString& sql,
                            const QVariantList& values, qint64 id)
{
    QSqlQuery q(db);
    if (!run(q, sql, values))
        return failed(q);
    // The count is read before finish(). finish() resets the statement so none is still active on
    // the connection at COMMIT.
    const bool touched = q.numRowsAffected() > 0;
    q.finish();
    if (!t.commit())
        return failed(t.error());
    // The transaction commits even when nothing changed; remove(42) on a deleted row returns
    // Missing with ID 42.
    return {touched ? StoreResult::Status::Done : StoreResult::Status::Missing, id, {}, {}};
}

// Runs one changing statement in a write transaction of its own.
StoreResult change(QSqlDatabase db, const QString& sql, const QVariantList& values, qint64 id)
{
    WriteTransaction t(db);
    if (!t.started())
        return failed(t.error());
    return changeAndCommit(db, t, sql, values, id);
}

// A write that was killed in its transaction leaves a journal; the next reader must roll it back,
// which a read-only connection cannot do ("attempt to write a readonly database"). A brief
// writable connection does the rollback as SQLite always does; when no write was interrupted,
// the read just waits for the other designer's write like any read.
bool recoverInterruptedWrite(const QString& path, const QString& connection, int busyTimeoutMs,
                             QString* error)
{
    // A missing journal has size 0, so only a journal with content triggers recovery.
    if (QFileInfo(path + QStringLiteral("-journal")).size() <= 0)
        return true;
    const QString recovery = connection + QStringLiteral("-recover");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, recovery);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        QSqlQuery q(db);
        // Reading schema_version makes SQLite read the file, and with a hot journal present it
        // rolls that journal back first.
        ok = db.open() && q.exec(QStringLiteral("PRAGMA schema_version")) && q.next();
        if (!ok) {
            const QString why =
                q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
            *error = Text::tr("The library \"%1\" holds an interrupted save that cannot be rolled "
                              "back here: %2")
                         .arg(path, why);
        }
        // The query and the handle must be released before removeDatabase, which otherwise finds
        // the connection still in use.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(recovery);
    return ok;
}

// Gives every store a distinct connection name even when stores are built on several threads; the
// first is veve-library-1.
std::atomic<int> connectionCount{0};

} // namespace

LibraryStore::LibraryStore() : connection_(QStringLiteral("veve-library-%1").arg(++connectionCount))
{
}

LibraryStore::~LibraryStore()
{
    close();
}

// false: the registered connection is returned without being opened. After close() it is an
// invalid handle, so queries on it fail with an error.
QSqlDatabase LibraryStore::database() const
{
    return QSqlDatabase::database(connection_, false);
}

// Closing first means a failed open never leaves a connection registered.
bool LibraryStore::fail(const QString& message)
{
    close();
    error_ = message;
    return false;
}

// The order matters: the driver check, then the existence check (read-only never creates), then
// journal recovery for read-only, then the open with options, then the schema check.
bool LibraryStore::open(const QString& path, const StoreOptions& options)
{
    close();
    path_ = path;
    error_.clear();
    if (!QSqlDatabase::isDriverAvailable(Driver))
        return fail(Text::tr("The SQLite driver of Qt is not installed."));
    const QFileInfo info(path);
    if (!info.exists()) {
        QString error;
        if (options.readOnly)
            return fail(Text::tr("The library \"%1\" does not exist.").arg(path));
        if (!createLibrary(path, connection_, &error))
            return fail(error);
    } else if (!info.isFile()) {
        return fail(Text::tr("\"%1\" is not a file.").arg(path));
    }
    // Recovery is needed only when read-only; a writable connection rolls a hot journal back
    // itself.
    if (options.readOnly &&
        !recoverInterruptedWrite(path, connection_, options.busyTimeoutMs, &error_))
        return fail(error_);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, connection_);
        db.setDatabaseName(path);
        QString connectOptions =
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs);
        if (options.readOnly)
            connectOptions += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(connectOptions);
        open_ = db.open();
        if (!open_)
            return fail(db.lastError().text());
    }
    const QString schema = schemaError();
    // Returns true when the schema is whole. Otherwise fail closes the connection, stores the
    // message and returns false.
    return schema.isEmpty() || fail(schema);
}

// Calling this on a store that is already closed does nothing. The inner scope drops the handle
// before removeDatabase.
void LibraryStore::close()
{
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
    open_ = false;
}

QStringList LibraryStore::requiredColumns()
{
    QStringList columns = {QStringLiteral("ID"), NameColumn, QStringLiteral("DRAWSTYLE"),
                           QStringLiteral("PLAN_PIC"), QStringLiteral("BrowPIC")};
    for (const ParamSpec& s : paramTable())
        columns.append(QString::fromLatin1(s.key));
    return columns;
}

// Reading the table's columns is also what finds a file that is not SQLite at all.
QString LibraryStore::schemaError() const
{
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("PRAGMA table_info(stamp)")))
        return q.lastError().text();
    QStringList have;
    while (q.next())
        have.append(q.value(1).toString());
    if (q.lastError().isValid())
        return q.lastError().text();
    if (have.isEmpty())
        return Text::tr("The file \"%1\" has no table \"stamp\".").arg(path_);
    QStringList missing;
    for (const QString& c : requiredColumns()) {
        if (!have.contains(c, Qt::CaseInsensitive))
            missing.append(c);
    }
    if (!missing.isEmpty())
        return Text::tr("The table \"stamp\" lacks the columns %1.")
            .arg(missing.join(QStringLiteral(", ")));
    return {};
}

// Rows come back in ID order. An error partway through still returns the rows read so far, with
// *error set; on success *error is cleared. Thumbnails are empty unless asked for.
QList<LibraryEntry> LibraryStore::entries(bool withThumbnails, QString* error) const
{
    QList<LibraryEntry> list;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    const QString sql = withThumbnails
                            ? QStringLiteral("SELECT ID, \"名称\", BrowPIC FROM stamp ORDER BY ID")
                            : QStringLiteral("SELECT ID, \"名称\" FROM stamp ORDER BY ID");
    if (run(q, sql)) {
        while (q.next()) {
            list.append({q.value(0).toLongLong(), q.value(1).toString(),
                         withThumbnails ? q.value(2).toByteArray() : QByteArray()});
        }
    }
    if (error)
        *error = q.lastError().isValid() ? q.lastError().text() : QString();
    return list;
}

// NOCASE folds ASCII letters only, so "Seal" finds "SEAL". If several rows match, the lowest ID
// wins.
StoreResult LibraryStore::findName(const QString& name) const
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!run(q,
             QStringLiteral(
                 "SELECT ID FROM stamp WHERE \"名称\" = ? COLLATE NOCASE ORDER BY ID LIMIT 1"),
             {name}))
        return failed(q);
    if (q.next())
        return {StoreResult::Status::Done, q.value(0).toLongLong(), {}, {}};
    if (q.lastError().isValid())
        return failed(q);
    return {StoreResult::Status::Missing, 0, {}, {}};
}

StoreResult LibraryStore::read(qint64 id) const
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!run(q, QStringLiteral("SELECT * FROM stamp WHERE ID = ?"), {id}))
        return failed(q);
    if (q.next())
        return {StoreResult::Status::Done, id, {}, q.record()};
    if (q.lastError().isValid())
        return failed(q);
    return {StoreResult::Status::Missing, id, {}, {}};
}

// An existing name with replace false gives NameTaken and the holder's ID. With replace true the
// row is updated in place, so its ID is kept.
StoreResult LibraryStore::write(const StampRow& row, bool replace)
{
    WriteTransaction t(database());
    if (!t.started())
        return failed(t.error());
    const StoreResult existing = findName(row.name);
    if (existing.status == StoreResult::Status::Failed)
        return existing;
    const bool found = existing.ok();
    if (found && !replace)
        return {StoreResult::Status::NameTaken, existing.id, {}, {}};
    const StoreResult written =
        found ? updateRow(database(), existing.id, row) : insertRow(database(), row);
    if (!written.ok())
        return written;
    if (!t.commit())
        return failed(t.error());
    return written;
}

// Renaming a row to its own name, or only changing its case, is allowed because the holder is that
// row. A vanished ID gives Missing.
StoreResult LibraryStore::rename(qint64 id, const QString& name)
{
    WriteTransaction t(database());
    if (!t.started())
        return failed(t.error());
    const StoreResult holder = findName(name);
    if (holder.status == StoreResult::Status::Failed)
        return holder;
    if (holder.ok() && holder.id != id)
        return {StoreResult::Status::NameTaken, holder.id, {}, {}};
    return changeAndCommit(database(), t,
                           QStringLiteral("UPDATE stamp SET \"名称\" = ? WHERE ID = ?"), {name, id},
                           id);
}

StoreResult LibraryStore::remove(qint64 id)
{
    return change(database(), QStringLiteral("DELETE FROM stamp WHERE ID = ?"), {id}, id);
}

// ID 0 stands for no single row.
StoreResult LibraryStore::removeAll()
{
    StoreResult r = change(database(), QStringLiteral("DELETE FROM stamp"), {}, 0);
    if (r.status == StoreResult::Status::Missing)
        r.status = StoreResult::Status::Done; // an empty library is emptied all the same
    return r;
}

QString LibraryStore::defaultPath()
{
    return choosePath(QCoreApplication::applicationDirPath(),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// A library beside the program wins if it exists. Otherwise the data folder's path is returned
// even when no file is there yet; open then creates it.
QString LibraryStore::choosePath(const QString& programDir, const QString& dataDir)
{
    const QString beside = QDir(programDir).filePath(FileName);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(dataDir).filePath(FileName);
}

} // namespace veve
