#pragma once

#include "model/failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace veve {

/// A table as people write it: UTF-8 with or without a byte order mark, fields separated by
/// commas, records by LF or CRLF; a field in double quotes may hold commas, line breaks and
/// doubled quotes. Blank lines are left out.
///
/// The table keeps its bytes and where each record starts, nothing per field: a record is
/// read again when it is asked for, so a table costs little more than its size whatever its
/// shape (a row of millions of commas, millions of short rows).
class CsvTable {
public:
    /// Most columns of a header, and most rows; a table beyond them is refused.
    static constexpr int MaxColumns = 1000;
    static constexpr qsizetype MaxRows = 10'000'000;

    /// One field of a record as read, cut to the length asked for.
    struct Field {
        QString text;
        qsizetype length = 0; ///< of the whole field, in UTF-16 units
    };

    /// Reads a whole table; the message for the user when it is not UTF-8, a quote is never
    /// closed, text follows a closing quote, or it has too many columns or rows.
    static Expected<CsvTable> parse(QByteArray bytes);

    /// The first record.
    const QStringList& header() const { return header_; }
    /// The records after it.
    qsizetype rowCount() const { return qsizetype(rows_.size()); }
    /// Where the record starts in the file, from 1.
    int line(qsizetype row) const { return int(rows_[size_t(row)].line); }
    /// How many fields the record has.
    qsizetype fieldCount(qsizetype row) const;
    /// The first `count` fields of the record (fewer when it has fewer), each cut to
    /// `maxLength` UTF-16 units.
    std::vector<Field> fields(qsizetype row, qsizetype count, qsizetype maxLength) const;
    /// Every field of the record, whole.
    QStringList wholeFields(qsizetype row) const;

private:
    static constexpr qsizetype MaxColumnName = 200; ///< longer column names are cut
    struct Row {
        std::uint32_t offset; ///< the tables's limit keeps it well within 32 bits
        std::uint32_t line;
    };
    QByteArray bytes_;
    QStringList header_;
    std::vector<Row> rows_;
};

} // namespace veve
