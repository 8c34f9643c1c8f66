#pragma once

// Small fixtures shared by the library tests.

#include "session/designdocument.h"
#include "session/sealsession.h"
#include "store/designlibrary.h"
#include "store/librarypicture.h"

#include <QFile>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

inline const QString Notice = QStringLiteral("提示");
inline const QString FailureCaption = QStringLiteral("警告");

inline QImage testPicture()
{
    QImage picture(23, 17, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.fillRect(2, 3, 9, 5, QColor(200, 10, 30));
    p.fillRect(12, 8, 7, 7, QColor(10, 90, 250));
    return picture;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList names(const veve::DesignLibrary& library)
{
    QStringList list;
    for (const veve::LibraryEntry& e : library.list().value())
        list.append(e.name);
    return list;
}

// Whether a library operation was done; what it said otherwise.
inline bool done(const veve::Expected<veve::StoreAnswer>& r)
{
    return r && r->done();
}
inline QString said(const veve::Expected<veve::StoreAnswer>& r)
{
    return r ? r->notice : r.error().message;
}

// The library's save and save command with a session's design and thumbnail, as the window
// calls them.
inline veve::Expected<veve::StoreAnswer> saveSession(veve::DesignLibrary& library,
                                                     const veve::SealSession& session,
                                                     const QString& name, bool replace = true)
{
    return library.save(veve::documentOf(session),
                        session.outputBitmap(veve::OutputSizeRule::Thumbnail), name, replace);
}

inline void saveCommandOf(veve::DesignLibrary& library, const veve::SealSession& session,
                          veve::LibraryPrompts& prompts)
{
    library.saveCommand(veve::documentOf(session),
                        session.outputBitmap(veve::OutputSizeRule::Thumbnail), prompts);
}

// A row with the initial design and a small thumbnail, written without a session.
inline veve::StampRow plainRow(const QString& name)
{
    return {name, 0, std::nullopt, veve::encodeLibraryPicture(testPicture()),
            veve::designColumns(veve::SealDesign())};
}

// Another program's connection to a library file, for looking and tampering.
class RawConnection {
public:
    explicit RawConnection(const QString& path)
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        db_.open();
    }
    ~RawConnection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool exec(const QString& sql)
    {
        QSqlQuery q(db_);
        return q.exec(sql);
    }
    QStringList column(const QString& sql, int index = 0)
    {
        QSqlQuery q(db_);
        QStringList values;
        if (q.exec(sql)) {
            while (q.next())
                values.append(q.value(index).toString());
        }
        return values;
    }

    const QString& name() const { return name_; }

private:
    QString name_ = QStringLiteral("raw-%1").arg(quintptr(this));
    QSqlDatabase db_;
};
