/*
 * Keeps the design library in an SQLite file, each store on a Qt SQL connection of its own name.
 * open() creates a missing file whole through a temporary file, rolls back an interrupted save for
 * read-only use, opens the connection, hooks SQLite's progress and busy handlers to the shared
 * Budget, then checks the schema. Each public operation starts a Clock that arms the Budget's
 * deadline, and its errors pass through checked(), which adds the path and names a timeout. Writes
 * take the write lock with WriteTransaction, look the name up inside that same transaction, then
 * insert or update and commit. Reads bound long texts and large pictures in SQL and finish the cut
 * in C++.
 */
#include "store/librarystore.h"

#include "decode/figurereader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <sqlite3.h>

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
// The SQL in findNameNow and renameNow spells this column name out literally, so a change here
// must be made there as well.
const QString NameColumn = QStringLiteral("名称");

QString quoted(const QString& column)
{
    return u'"' + column + u'"'; // our own fixed column names, never user input
}

// The Failure made here carries no file; the public operations add path_ through checked().
Unexpected failed(const QString& message)
{
    return fail(message);
}

Unexpected failed(const QSqlQuery& query)
{
    return failed(query.lastError().text());
}

// Row and notice are left empty; only read() fills them.
StoreAnswer answer(StoreAnswer::Outcome outcome, qint64 id)
{
    return {outcome, id, {}, {}};
}

// Values bind by position in list order. False on a failed prepare or exec, with the reason left
// in query.lastError() for failed(query).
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
    // The busy handler installed by watchQueries applies here, so BEGIN waits for another
    // designer's lock; when it gives up, started() is false and error() holds SQLite's text.
    explicit WriteTransaction(QSqlDatabase db) : db_(std::move(db))
    {
        QSqlQuery q(db_);
        started_ = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!started_)
            error_ = q.lastError().text();
    }
    // Any early return from a write (a name taken, a failed statement) ends here and undoes
    // everything done in the transaction.
    ~WriteTransaction()
    {
        if (started_ && !committed_) {
            QSqlQuery q(db_);
            q.exec(QStringLiteral("ROLLBACK"));
        }
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool started() const { return started_; }
    const QString& error() const { return error_; }
    // A failed COMMIT leaves committed_ false, so the destructor still issues ROLLBACK.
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

// The name column's NOCASE collation matches the COLLATE NOCASE lookups in findNameNow; the column
// list is the one requiredColumns() checks, so a new library passes schemaError().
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

// The connection is closed before returning so the file can be renamed; the caller removes the
// connection afterwards.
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
    // Made in the target's own folder so the final rename moves the file within one folder; the
    // XXXXXX part becomes a unique suffix.
    QTemporaryFile temporary(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        *error =
            Text::tr("Cannot create the library \"%1\": %2").arg(path, temporary.errorString());
        return false;
    }
    // Closed so SQLite can open the file by name; autoRemove still deletes it on every failing
    // path below.
    temporary.close();
    // A name apart from connection_, which open() adds to the same file right after.
    const QString madeConnection = connection + QStringLiteral("-create");
    const bool made = createTables(temporary.fileName(), madeConnection, error);
    // Called once createTables' QSqlDatabase handle has gone out of scope, so Qt does not see the
    // connection as still in use.
    QSqlDatabase::removeDatabase(madeConnection);
    if (!made)
        return false;
    if (QFile::rename(temporary.fileName(), path)) { // never replaces an existing file
        temporary.setAutoRemove(false);
        return true;
    }
    // The rename failed because another process made the library first; that file is used, and the
    // temporary one is deleted by autoRemove. open() then checks its schema like any existing
    // file.
    if (QFileInfo::exists(path))
        return true;
    *error = Text::tr("Cannot create the library \"%1\".").arg(path);
    return false;
}

void appendValue(QStringList& columns, QVariantList& values, const QString& column,
                 const QVariant& v)
{
    columns.append(column);
    values.append(v);
}

// Columns and values stay parallel, which the placeholders of insertRow and updateRow rely on.
// With no figure and 3 parameters this gives 6 pairs: name, DRAWSTYLE, BrowPIC and the 3.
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

// A new row gets NULL in PLAN_PIC when the figure is unset, since that column is not named.
Expected<StoreAnswer> insertRow(QSqlDatabase db, const StampRow& row)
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
    // The new row's AUTOINCREMENT ID, as the driver reports it.
    return answer(StoreAnswer::Outcome::Done, q.lastInsertId().toLongLong());
}

// Called only after findNameNow found the ID inside the same write transaction, so the row exists
// while the UPDATE runs.
Expected<StoreAnswer> updateRow(QSqlDatabase db, qint64 id, const StampRow& row)
{
    QStringList columns;
    QVariantList values;
    rowValues(row, columns, values);
    QStringList sets;
    for (const QString& c : columns)
        sets.append(quoted(c) + QStringLiteral(" = ?"));
    // Appended last to match the final ? in WHERE ID = ?.
    values.append(id);
    QSqlQuery q(db);
    if (!run(
            q,
            QStringLiteral("UPDATE stamp SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))),
            values))
        return failed(q);
    return answer(StoreAnswer::Outcome::Done, id);
}

// Runs one changing statement inside a started write transaction and commits it; Missing
// when it touched no row.
Expected<StoreAnswer> changeAndCommit(QSqlDatabase db, WriteTransaction& t, const QString& sql,
                                      const QVariantList& values, qint64 id)
{
    QSqlQuery q(db);
    if (!run(q, sql, values))
        return failed(q);
    // Read before finish(), which resets the query.
    const bool touched = q.numRowsAffected() > 0;
    // Leaves no statement of this connection active when COMMIT runs.
    q.finish();
    if (!t.commit())
        return failed(t.error());
    // Missing covers, for instance, removing an ID another designer has already deleted.
    return answer(touched ? StoreAnswer::Outcome::Done : StoreAnswer::Outcome::Missing, id);
}

// Runs one changing statement in a write transaction of its own.
Expected<StoreAnswer> change(QSqlDatabase db, const QString& sql, const QVariantList& values,
                             qint64 id)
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
    // No journal, or an empty one, means nothing to roll back; size() is 0 for a file that does
    // not exist.
    if (QFileInfo(path + QStringLiteral("-journal")).size() <= 0)
        return true;
    const QString recovery = connection + QStringLiteral("-recover");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, recovery);
        db.setDatabaseName(path);
        // Waits for a designer that holds the file instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        QSqlQuery q(db);
        // The first read of the schema makes SQLite take a read lock, which is when it finds the
        // leftover journal and rolls it back.
        ok = db.open() && q.exec(QStringLiteral("PRAGMA schema_version")) && q.next();
        if (!ok) {
            const QString why =
                q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
            *error = Text::tr("The library \"%1\" holds an interrupted save that cannot be rolled "
                              "back here: %2")
                         .arg(path, why);
        }
        // The query and database handle are released inside the block, before removeDatabase drops
        // the connection.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(recovery);
    return ok;
}

// Atomic so stores made on different threads still get distinct names: the first is
// "veve-library-1".
std::atomic<int> connectionCount{0};

// The stored columns a row is read with: long texts cut (one character more than is kept, so a
// cut shows), pictures left out above their size limit with their size beside them.
QString boundedColumn(const QString& column)
{
    const QString c = quoted(column);
    // Numbers and NULL pass unchanged; texts and blobs keep at most one more character (or byte)
    // than the limit. With a limit of 255, say, a 1000-character name arrives as 256, and
    // cutLongTexts sees it exceeds 255.
    return QStringLiteral("CASE WHEN typeof(%1) IN ('text', 'blob') THEN substr(%1, 1, %2) "
                          "ELSE %1 END AS %1")
        .arg(c)
        .arg(MaxStoredTextLength + 1);
}

QString boundedPicture(const QString& column, qint64 maxBytes)
{
    const QString c = quoted(column);
    // A CASE with no ELSE yields NULL above the limit and for NULL itself, so a 20 MiB BrowPIC
    // against a 16 MiB limit reads as NULL and lists with an empty thumbnail.
    return QStringLiteral("CASE WHEN length(%1) <= %2 THEN %1 END AS %1").arg(c).arg(maxBytes);
}

// The stored length beside the bounded figure, so read() can tell a missing picture from one left
// out.
const QString FigureBytesColumn = QStringLiteral("PLAN_PIC_BYTES");

// The AS aliases keep each result field named as its stored column, so readDesignColumns can look
// values up by name.
QString readRowSql()
{
    QStringList columns = {
        QStringLiteral("ID"),
        boundedColumn(NameColumn),
        QStringLiteral("DRAWSTYLE"),
        boundedPicture(QStringLiteral("PLAN_PIC"), MaxFigureFileBytes),
        QStringLiteral("length(PLAN_PIC) AS ") + FigureBytesColumn,
        boundedPicture(QStringLiteral("BrowPIC"), MaxThumbnailBytes),
    };
    for (const ParamSpec& s : paramTable())
        columns.append(boundedColumn(QString::fromLatin1(s.key)));
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM stamp WHERE ID = ?");
}

// Cuts the texts read one character too long; returns the columns it cut.
QStringList cutLongTexts(QSqlRecord& row)
{
    // Only QString values count; blobs were already bounded in SQL.
    QStringList cut;
    for (int i = 0; i < row.count(); ++i) {
        const QVariant v = row.value(i);
        if (v.typeId() == QMetaType::QString && v.toString().size() > MaxStoredTextLength) {
            row.setValue(i, v.toString().left(MaxStoredTextLength));
            cut.append(row.fieldName(i));
        }
    }
    return cut;
}

// entries() reads one character past the limit, so a name that was cut shows the ellipsis.
QString shownName(const QString& stored)
{
    return stored.size() > MaxStoredTextLength
               ? stored.left(MaxStoredTextLength) + QChar(0x2026) // horizontal ellipsis
               : stored;
}

} // namespace

// The time one operation has; SQLite's progress handler stops a statement past it. Waiting
// for another designer's lock does not count: the busy handler moves the deadline on.
struct LibraryStore::Budget {
    // Used by the progress handler as an operation's running time, and reported in checked()'s
    // message.
    int limitMs = MaxLibraryQueryMs;
    int busyTimeoutMs = 10000;
    // Forever means no operation is running; Clock and the busy handler both test for it.
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
    // Time slept for the current lock, reset when SQLite starts a new wait (count 0).
    int waitedMs = 0;
    // Set by the progress handler when it interrupts a statement; read by checked() and cleared by
    // the next outermost Clock.
    bool stopped = false;
};

// Times one public operation; an operation inside another (a write looking up the name) runs
// on the outer one's time.
class LibraryStore::Clock {
public:
    // Only the outermost Clock, found by a deadline still Forever, arms and clears the budget.
    explicit Clock(Budget& budget) : budget_(budget), nested_(!budget.deadline.isForever())
    {
        if (!nested_) {
            budget_.deadline = QDeadlineTimer(budget_.limitMs);
            budget_.stopped = false;
        }
    }
    // Disarming keeps the progress handler from stopping statements run outside any operation.
    ~Clock()
    {
        if (!nested_)
            budget_.deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    }
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

private:
    Budget& budget_;
    bool nested_;
};

// Budget lives on the heap so the pointer given to the SQLite handlers stays fixed for the store's
// life.
LibraryStore::LibraryStore()
    : connection_(QStringLiteral("veve-library-%1").arg(++connectionCount)),
      budget_(std::make_unique<Budget>())
{
}

LibraryStore::~LibraryStore()
{
    close();
}

QSqlDatabase LibraryStore::database() const
{
    // False asks Qt not to open it; after close() this gives an invalid database.
    return QSqlDatabase::database(connection_, false);
}

// Closing leaves no half-opened store behind a refusal.
Unexpected LibraryStore::refuse(const QString& message)
{
    close();
    return fail(message, path_);
}

Expected<void> LibraryStore::open(const QString& path, const StoreOptions& options)
{
    close();
    path_ = path;
    if (!QSqlDatabase::isDriverAvailable(Driver))
        return refuse(Text::tr("The SQLite driver of Qt is not installed."));
    const QFileInfo info(path);
    QString error;
    if (!info.exists()) {
        if (options.readOnly)
            return refuse(Text::tr("The library \"%1\" does not exist.").arg(path));
        if (!createLibrary(path, connection_, &error))
            return refuse(error);
    } else if (!info.isFile()) {
        return refuse(Text::tr("\"%1\" is not a file.").arg(path));
    }
    // Only a read-only connection needs this; a writable one rolls a leftover journal back itself.
    if (options.readOnly &&
        !recoverInterruptedWrite(path, connection_, options.busyTimeoutMs, &error))
        return refuse(error);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, connection_);
        db.setDatabaseName(path);
        if (options.readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        open_ = db.open();
        if (!open_)
            return refuse(db.lastError().text());
    }
    budget_->limitMs = options.queryLimitMs;
    budget_->busyTimeoutMs = options.busyTimeoutMs;
    // Must follow db.open(): the handlers go on the live sqlite3 handle.
    watchQueries();
    // Armed so the schema check is bounded by the same time limit as any operation.
    const Clock clock(*budget_);
    const QString schema = checked(schemaError());
    if (!schema.isEmpty())
        return refuse(schema);
    return {};
}

void LibraryStore::watchQueries()
{
    // The handle is a QVariant holding sqlite3*; the type-name check keeps the cast from running
    // on any other driver's handle, which then simply runs unwatched.
    const QVariant handle = database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
    if (!db)
        return;
    // SQLite calls this about every 1000 virtual-machine steps; returning 1 interrupts the
    // statement.
    const auto stopWhenLate = [](void* context) {
        auto* budget = static_cast<Budget*>(context);
        if (!budget->deadline.hasExpired())
            return 0;
        budget->stopped = true;
        return 1;
    };
    // count is how many times SQLite has already called for this lock. Steps sleep 1, 2, 4, 8 ms,
    // then 20 ms each, until busyTimeoutMs is spent; returning 0 makes the statement fail as busy.
    // With 10000 ms that is 15 ms, then 20-ms steps up to the total.
    const auto waitForLock = [](void* context, int count) {
        auto* budget = static_cast<Budget*>(context);
        if (count == 0)
            budget->waitedMs = 0;
        const int left = budget->busyTimeoutMs - budget->waitedMs;
        if (left <= 0)
            return 0;
        const int step = qMin(count < 4 ? 1 << count : 20, left);
        QThread::msleep(ulong(step));
        budget->waitedMs += step;
        // Moves the deadline on by the time slept, so waiting for a lock does not use up the
        // operation's time.
        if (!budget->deadline.isForever())
            budget->deadline = QDeadlineTimer(budget->deadline.remainingTime() + step);
        return 1;
    };
    sqlite3_progress_handler(db, 1000, stopWhenLate, budget_.get());
    sqlite3_busy_handler(db, waitForLock, budget_.get());
}

QString LibraryStore::checked(const QString& error) const
{
    // A failure keeps its own text unless the progress handler stopped it; 5000 ms is reported as
    // "5 s".
    if (error.isEmpty() || !budget_->stopped)
        return error;
    return Text::tr("The library \"%1\" took longer than %2 s to answer and was stopped; it may "
                    "be damaged or built to be slow.")
        .arg(path_)
        .arg(budget_->limitMs / 1000.0);
}

Expected<StoreAnswer> LibraryStore::checked(Expected<StoreAnswer> r) const
{
    if (!r) {
        r.error().message = checked(r.error().message);
        r.error().file = path_;
    }
    return r;
}

// Harmless on a closed store, which the destructor relies on; the handle copy is destroyed before
// removeDatabase.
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
    // A view (one that recurses never ends) or a virtual table only looks like the table.
    if (!q.exec(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = 'stamp' "
                               "COLLATE NOCASE")))
        return q.lastError().text();
    // Only a plain table passes; a view or virtual table of that name is refused before its
    // columns are read.
    if (q.next() && (q.value(0).toString() != u"table" ||
                     q.value(1).toString().simplified().startsWith(QStringLiteral("CREATE VIRTUAL"),
                                                                   Qt::CaseInsensitive)))
        return Text::tr("In the file \"%1\", \"stamp\" is not a plain table.").arg(path_);
    // One row per column, with the name in field 1; a table that does not exist gives no rows.
    if (!q.exec(QStringLiteral("PRAGMA table_info(stamp)")))
        return q.lastError().text();
    QStringList have;
    while (q.next())
        have.append(q.value(1).toString());
    // A failing step ends the loop above; this reports it instead of a short column list.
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

Expected<QList<LibraryEntry>> LibraryStore::entries(bool withThumbnails) const
{
    const Clock clock(*budget_);
    QList<LibraryEntry> list;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    QStringList columns = {QStringLiteral("ID"), boundedColumn(NameColumn)};
    if (withThumbnails)
        columns.append(boundedPicture(QStringLiteral("BrowPIC"), MaxThumbnailBytes));
    // A failed run or step leaves its error in lastError(), and the whole list is given up for
    // that failure rather than returned in part.
    if (run(q, QStringLiteral("SELECT %1 FROM stamp ORDER BY ID")
                   .arg(columns.join(QStringLiteral(", "))))) {
        while (q.next()) {
            list.append({q.value(0).toLongLong(), shownName(q.value(1).toString()),
                         withThumbnails ? q.value(2).toByteArray() : QByteArray()});
        }
    }
    if (const QString error = checked(q.lastError().isValid() ? q.lastError().text() : QString());
        !error.isEmpty())
        return fail(error, path_);
    return list;
}

Expected<StoreAnswer> LibraryStore::findName(const QString& name) const
{
    const Clock clock(*budget_);
    return checked(findNameNow(name));
}

// Takes no Clock, so it runs inside writeNow's and renameNow's transactions on their time. NOCASE
// folds ASCII letters only, and the lowest ID wins among equal names.
Expected<StoreAnswer> LibraryStore::findNameNow(const QString& name) const
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!run(q,
             QStringLiteral(
                 "SELECT ID FROM stamp WHERE \"名称\" = ? COLLATE NOCASE ORDER BY ID LIMIT 1"),
             {name}))
        return failed(q);
    if (q.next())
        return answer(StoreAnswer::Outcome::Done, q.value(0).toLongLong());
    if (q.lastError().isValid())
        return failed(q);
    // Missing carries ID 0, since no row holds the name.
    return answer(StoreAnswer::Outcome::Missing, 0);
}

Expected<StoreAnswer> LibraryStore::read(qint64 id) const
{
    const Clock clock(*budget_);
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!run(q, readRowSql(), {id}))
        return checked(failed(q));
    if (!q.next()) {
        if (q.lastError().isValid())
            return checked(failed(q));
        return answer(StoreAnswer::Outcome::Missing, id);
    }
    // The record includes the PLAN_PIC_BYTES field alongside the stored columns.
    StoreAnswer r{StoreAnswer::Outcome::Done, id, q.record(), {}};
    QStringList left;
    const QStringList cut = cutLongTexts(r.row);
    if (!cut.isEmpty())
        left.append(Text::tr("the texts %1 are cut to %2 characters")
                        .arg(cut.join(QStringLiteral(", ")))
                        .arg(MaxStoredTextLength));
    const qint64 figureBytes = r.row.value(FigureBytesColumn).toLongLong();
    // A figure of positive length whose bounded column came back NULL was left out for size. Sizes
    // divide down to whole MiB, so 33.9 MiB shows as 33.
    if (figureBytes > 0 && r.row.isNull(QStringLiteral("PLAN_PIC")))
        left.append(Text::tr("the figure picture (%1 MiB) is larger than %2 MiB and left out")
                        .arg(figureBytes / (1024 * 1024))
                        .arg(MaxFigureFileBytes / (1024 * 1024)));
    r.notice = left.join(QStringLiteral("; "));
    return r;
}

Expected<StoreAnswer> LibraryStore::write(const StampRow& row, bool replace)
{
    const Clock clock(*budget_);
    return checked(writeNow(row, replace));
}

Expected<StoreAnswer> LibraryStore::writeNow(const StampRow& row, bool replace)
{
    // The name is looked up under the write lock, so no other designer can take it between the
    // check and the write.
    WriteTransaction t(database());
    if (!t.started())
        return failed(t.error());
    const Expected<StoreAnswer> existing = findNameNow(row.name);
    if (!existing)
        return existing;
    const bool found = existing->done();
    // Nothing is written; the transaction rolls back and the result names the holder's ID.
    if (found && !replace)
        return answer(StoreAnswer::Outcome::NameTaken, existing->id);
    const Expected<StoreAnswer> written =
        found ? updateRow(database(), existing->id, row) : insertRow(database(), row);
    if (!written)
        return written;
    if (!t.commit())
        return failed(t.error());
    return written;
}

Expected<StoreAnswer> LibraryStore::rename(qint64 id, const QString& name)
{
    const Clock clock(*budget_);
    return checked(renameNow(id, name));
}

Expected<StoreAnswer> LibraryStore::renameNow(qint64 id, const QString& name)
{
    WriteTransaction t(database());
    if (!t.started())
        return failed(t.error());
    const Expected<StoreAnswer> holder = findNameNow(name);
    if (!holder)
        return holder;
    // A design renamed to its own name, in any letter case, finds itself and goes on.
    if (holder->done() && holder->id != id)
        return answer(StoreAnswer::Outcome::NameTaken, holder->id);
    return changeAndCommit(database(), t,
                           QStringLiteral("UPDATE stamp SET \"名称\" = ? WHERE ID = ?"), {name, id},
                           id);
}

Expected<StoreAnswer> LibraryStore::remove(qint64 id)
{
    const Clock clock(*budget_);
    return checked(change(database(), QStringLiteral("DELETE FROM stamp WHERE ID = ?"), {id}, id));
}

Expected<StoreAnswer> LibraryStore::removeAll()
{
    const Clock clock(*budget_);
    Expected<StoreAnswer> r =
        checked(change(database(), QStringLiteral("DELETE FROM stamp"), {}, 0));
    // DELETE without rows touched would otherwise report Missing.
    if (r)
        r->outcome = StoreAnswer::Outcome::Done; // an empty library is emptied all the same
    return r;
}

QString LibraryStore::defaultPath()
{
    return choosePath(QCoreApplication::applicationDirPath(),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// A library beside the program wins even when one exists in the data folder; the data-folder path
// is returned whether or not it exists, for open() to create.
QString LibraryStore::choosePath(const QString& programDir, const QString& dataDir)
{
    const QString beside = QDir(programDir).filePath(FileName);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(dataDir).filePath(FileName);
}

} // namespace veve
