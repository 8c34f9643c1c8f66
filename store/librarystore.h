#pragma once

#include "model/failure.h"
#include "store/designmapping.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <memory>
#include <optional>

namespace veve {

/// What one library operation may cost in time: a library built to be slow (a view that
/// recurses, a table of millions of rows) is stopped instead of freezing the designer.
inline constexpr int MaxLibraryQueryMs = 5000;
/// Largest stored thumbnail read at all; a thumbnail is the seal at 100 % zoom.
inline constexpr qint64 MaxThumbnailBytes = qint64(16) * 1024 * 1024;

/// How a library connection behaves.
struct StoreOptions {
    bool readOnly = false;
    /// How long a statement waits while another designer's write holds the file.
    int busyTimeoutMs = 10000;
    /// How long one operation may run before it is stopped (waiting for a lock not counted).
    int queryLimitMs = MaxLibraryQueryMs;
};

/// One design as the library lists it.
struct LibraryEntry {
    qint64 id = 0;
    QString name;         ///< cut to MaxStoredTextLength characters and an ellipsis
    QByteArray thumbnail; ///< BrowPIC as stored; empty unless asked for or too large
};

/// A design as one row of table stamp, ready to write.
struct StampRow {
    QString name;
    int drawStyle = 0;
    std::optional<QByteArray> figure; ///< PLAN_PIC; unset leaves the column as it was
    QByteArray thumbnail;             ///< BrowPIC
    QList<ColumnValue> parameters;    ///< see designColumns()
};

/// How a library operation that met no failure came out: done, a name that another design
/// holds, or a design that is no longer there. A database that fails gives a Failure instead.
struct StoreAnswer {
    enum class Outcome { Done, NameTaken, Missing };
    Outcome outcome = Outcome::Done;
    qint64 id = 0;  ///< the row written or read, or the other row that holds a name
    QSqlRecord row; ///< the row read by read()
    /// What the user should hear: what read() left out of the row (texts cut, a picture too
    /// large), or why a design library's save or load did not happen.
    QString notice;
    bool done() const { return outcome == Outcome::Done; }
};

/// The library file: an SQLite database with the tables stamp (one row per design) and
/// BROWPIC. Every statement binds its values; every write runs in its own transaction that
/// takes the write lock first, so two designers on one file wait for each other instead of
/// failing, and a crash part-way leaves the file as it was before the write.
class LibraryStore {
public:
    LibraryStore();
    ~LibraryStore();
    LibraryStore(const LibraryStore&) = delete;
    LibraryStore& operator=(const LibraryStore&) = delete;

    /// Opens a library; a missing file is created with both tables. An existing file is never
    /// changed by opening it: one that is not a library (not SQLite, no stamp table, columns
    /// missing) is refused.
    Expected<void> open(const QString& path, const StoreOptions& options = {});
    void close();
    bool isOpen() const { return open_; }
    const QString& path() const { return path_; }

    /// Every design in ID order; thumbnails only when asked for.
    Expected<QList<LibraryEntry>> entries(bool withThumbnails) const;
    /// The first design whose name equals `name`, letter case ignored: Done with its id, or
    /// Missing.
    Expected<StoreAnswer> findName(const QString& name) const;
    /// The whole row of a design: Done with row, or Missing. Longer texts are cut to
    /// MaxStoredTextLength characters and a figure picture larger than a figure file may be is
    /// left out (NULL); notice says what.
    Expected<StoreAnswer> read(qint64 id) const;
    /// Stores a design under its name. A design of that name (letter case ignored) is replaced
    /// when `replace` is set; otherwise the result is NameTaken and nothing changes.
    Expected<StoreAnswer> write(const StampRow& row, bool replace);
    /// NameTaken when another design has the name (letter case ignored); Missing when the
    /// design is gone.
    Expected<StoreAnswer> rename(qint64 id, const QString& name);
    Expected<StoreAnswer> remove(qint64 id);
    Expected<StoreAnswer> removeAll();

    /// The columns table stamp must have (names compare without regard to case).
    static QStringList requiredColumns();
    /// RUR.mb in the program's folder when one is there (a portable install), else in the
    /// per-user data folder.
    static QString defaultPath();
    static QString choosePath(const QString& programDir, const QString& dataDir);

private:
    struct Budget;
    class Clock;

    QSqlDatabase database() const;
    void watchQueries();
    Expected<StoreAnswer> checked(Expected<StoreAnswer> r) const;
    QString checked(const QString& error) const;
    Unexpected refuse(const QString& message);
    QString schemaError() const;
    Expected<StoreAnswer> findNameNow(const QString& name) const;
    Expected<StoreAnswer> writeNow(const StampRow& row, bool replace);
    Expected<StoreAnswer> renameNow(qint64 id, const QString& name);

    QString connection_;
    QString path_;
    bool open_ = false;
    std::unique_ptr<Budget> budget_;
};

} // namespace veve
