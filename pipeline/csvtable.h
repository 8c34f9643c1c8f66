#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace veve {

/// A table as people write it: UTF-8 with or without a byte order mark, fields separated by
/// commas, records by LF or CRLF; a field in double quotes may hold commas, line breaks and
/// doubled quotes. Blank lines are left out.
class CsvTable {
public:
    struct Record {
        int line = 0; ///< where the record starts in the file, from 1
        QStringList fields;
    };

    /// Reads a whole table; the message for the user when it is not UTF-8, a quote is never
    /// closed, or text follows a closing quote.
    static std::variant<CsvTable, QString> parse(const QByteArray& bytes);

    /// The first record.
    const QStringList& header() const { return header_; }
    /// The records after it, in order.
    const std::vector<Record>& rows() const { return rows_; }

private:
    QStringList header_;
    std::vector<Record> rows_;
};

} // namespace veve
