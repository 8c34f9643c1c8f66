#include "pipeline/csvtable.h"

#include <QStringDecoder>

namespace veve {

namespace {

struct CsvError {
    QString message;
};

// Reads records one field at a time over the decoded text.
class CsvReader {
public:
    explicit CsvReader(const QString& text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    int line() const { return line_; }

    /// The next record; an error message when it is malformed.
    std::variant<QStringList, CsvError> record()
    {
        QStringList fields;
        for (;;) {
            auto field = this->field();
            if (auto* error = std::get_if<CsvError>(&field))
                return *error;
            fields << std::get<QString>(field);
            if (atEnd())
                return fields;
            const QChar c = text_.at(pos_++);
            if (c == u',')
                continue;
            endLine(c);
            return fields;
        }
    }

private:
    void endLine(QChar c)
    {
        if (c == u'\r' && pos_ < text_.size() && text_.at(pos_) == u'\n')
            ++pos_;
        ++line_;
    }

    static bool ends(QChar c) { return c == u',' || c == u'\n' || c == u'\r'; }

    std::variant<QString, CsvError> field()
    {
        if (atEnd() || text_.at(pos_) != u'"') {
            const qsizetype start = pos_;
            while (!atEnd() && !ends(text_.at(pos_)))
                ++pos_;
            return text_.mid(start, pos_ - start);
        }
        const int opened = line_;
        QString value;
        for (++pos_; !atEnd(); ++pos_) {
            const QChar c = text_.at(pos_);
            if (c == u'"') {
                if (pos_ + 1 < text_.size() && text_.at(pos_ + 1) == u'"') {
                    value += c;
                    ++pos_;
                    continue;
                }
                ++pos_;
                if (!atEnd() && !ends(text_.at(pos_)))
                    return CsvError{
                        QStringLiteral("line %1: text after a closing quote").arg(line_)};
                return value;
            }
            if (c == u'\n')
                ++line_;
            value += c;
        }
        return CsvError{QStringLiteral("line %1: a quote that is never closed").arg(opened)};
    }

    const QString& text_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

bool blank(const QStringList& fields)
{
    return fields.size() == 1 && fields.first().isEmpty();
}

} // namespace

std::variant<CsvTable, QString> CsvTable::parse(const QByteArray& bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    if (decode.hasError())
        return QStringLiteral("the table is not UTF-8 text");
    // The decoder keeps a byte order mark as U+FEFF.
    const QString body = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    CsvReader reader(body);
    CsvTable table;
    bool haveHeader = false;
    while (!reader.atEnd()) {
        const int line = reader.line();
        auto read = reader.record();
        if (auto* error = std::get_if<CsvError>(&read))
            return error->message;
        QStringList& fields = std::get<QStringList>(read);
        if (blank(fields))
            continue;
        if (!haveHeader) {
            table.header_ = fields;
            haveHeader = true;
        } else {
            table.rows_.push_back({line, fields});
        }
    }
    if (!haveHeader)
        return QStringLiteral("the table has no header");
    return table;
}

} // namespace veve
