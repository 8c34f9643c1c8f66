#include "pipeline/csvtable.h"

#include <QStringDecoder>

#include <optional>

namespace veve {

namespace {

// Where a field lies in the bytes; a quoted one without its quotes, its doubled quotes kept.
struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
    bool quoted = false;
};

// Reads records over the bytes, one field at a time, without copying them.
class Scanner {
public:
    Scanner(const QByteArray& bytes, qsizetype pos, int line)
        : data_(bytes.constData()), size_(bytes.size()), pos_(pos), line_(line)
    {
    }

    bool atEnd() const { return pos_ >= size_; }
    qsizetype pos() const { return pos_; }
    int line() const { return line_; }

    /// Reads one record, handing each field to `take`, which returns false to stop early (the
    /// rest of the record is left unread); the message when it is malformed.
    template <typename Take> std::optional<QString> record(Take&& take)
    {
        for (;;) {
            Span span;
            if (auto error = field(span))
                return error;
            if (!take(span))
                return std::nullopt;
            if (atEnd())
                return std::nullopt;
            const char c = data_[pos_++];
            if (c == ',')
                continue;
            if (c == '\r' && pos_ < size_ && data_[pos_] == '\n')
                ++pos_;
            ++line_;
            return std::nullopt;
        }
    }

private:
    static bool ends(char c) { return c == ',' || c == '\n' || c == '\r'; }

    std::optional<QString> field(Span& span)
    {
        if (atEnd() || data_[pos_] != '"') {
            span.begin = pos_;
            while (!atEnd() && !ends(data_[pos_]))
                ++pos_;
            span.end = pos_;
            return std::nullopt;
        }
        const int opened = line_;
        span.quoted = true;
        span.begin = ++pos_;
        for (; !atEnd(); ++pos_) {
            const char c = data_[pos_];
            if (c == '"') {
                if (pos_ + 1 < size_ && data_[pos_ + 1] == '"') {
                    ++pos_;
                    continue;
                }
                span.end = pos_++;
                if (!atEnd() && !ends(data_[pos_]))
                    return QStringLiteral("line %1: text after a closing quote").arg(line_);
                return std::nullopt;
            }
            if (c == '\n')
                ++line_;
        }
        return QStringLiteral("line %1: a quote that is never closed").arg(opened);
    }

    const char* data_;
    qsizetype size_;
    qsizetype pos_;
    int line_;
};

// Decodes a field, cut to maxLength UTF-16 units; only the bytes that can reach that length
// are decoded, so a huge cell costs no more than a short one.
CsvTable::Field decode(const QByteArray& bytes, const Span& s, qsizetype maxLength)
{
    const char* p = bytes.constData() + s.begin;
    const qsizetype n = s.end - s.begin;
    CsvTable::Field f;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if ((c & 0xC0) != 0x80)
            f.length += c >= 0xF0 ? 2 : 1; // four bytes make a surrogate pair
        if (s.quoted && c == '"')
            ++i; // one of a doubled pair
    }
    // A UTF-16 unit takes at most four bytes, eight when written as a doubled quote.
    QByteArray raw(p, std::min(n, 8 * (maxLength + 1)));
    if (s.quoted)
        raw.replace("\"\"", "\"");
    f.text = QString::fromUtf8(raw);
    if (f.text.size() > maxLength) {
        f.text.truncate(maxLength);
        if (!f.text.isEmpty() && f.text.back().isHighSurrogate())
            f.text.chop(1);
    }
    return f;
}

// The table was checked to be UTF-8 once it is read; this checks it a piece at a time, so
// that no copy of the whole is made. Pieces end where a character starts.
bool isUtf8(const QByteArray& bytes)
{
    constexpr qsizetype Piece = qsizetype(1) << 20;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = std::min(bytes.size(), at + Piece);
        while (end < bytes.size() && end > at &&
               (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80)
            --end;
        if (end == at)
            end = std::min(bytes.size(), at + Piece);
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString piece = decode(QByteArrayView(bytes).sliced(at, end - at));
        if (decode.hasError())
            return false;
        at = end;
    }
    return true;
}

} // namespace

Expected<CsvTable> CsvTable::parse(QByteArray input)
{
    if (!isUtf8(input))
        return fail(QStringLiteral("the table is not UTF-8 text"));
    CsvTable table;
    table.bytes_ = std::move(input);
    const QByteArray& bytes = table.bytes_;
    Scanner scan(bytes, bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0, 1);
    bool haveHeader = false;
    while (!scan.atEnd()) {
        const qsizetype offset = scan.pos();
        const int line = scan.line();
        qsizetype count = 0;
        Span first;
        std::vector<Span> header;
        auto error = scan.record([&](const Span& s) {
            if (count++ == 0)
                first = s;
            if (!haveHeader && count <= MaxColumns)
                header.push_back(s);
            return true;
        });
        if (error)
            return fail(*error);
        if (count == 1 && first.begin == first.end)
            continue; // blank
        if (!haveHeader) {
            if (count > MaxColumns)
                return fail(QStringLiteral("the header has %1 columns; at most %2 are read")
                                .arg(count)
                                .arg(MaxColumns));
            for (const Span& s : header)
                table.header_ << decode(bytes, s, MaxColumnName).text;
            haveHeader = true;
            continue;
        }
        if (table.rowCount() >= MaxRows)
            return fail(QStringLiteral("the table has more than %1 rows").arg(MaxRows));
        table.rows_.push_back({std::uint32_t(offset), std::uint32_t(line)});
    }
    if (!haveHeader)
        return fail(QStringLiteral("the table has no header"));
    return table;
}

qsizetype CsvTable::fieldCount(qsizetype row) const
{
    Scanner scan(bytes_, rows_[size_t(row)].offset, 0);
    qsizetype count = 0;
    scan.record([&](const Span&) { return ++count > 0; });
    return count;
}

std::vector<CsvTable::Field> CsvTable::fields(qsizetype row, qsizetype count,
                                              qsizetype maxLength) const
{
    std::vector<Field> out;
    Scanner scan(bytes_, rows_[size_t(row)].offset, 0);
    scan.record([&](const Span& s) {
        if (qsizetype(out.size()) >= count)
            return false;
        out.push_back(decode(bytes_, s, maxLength));
        return true;
    });
    return out;
}

QStringList CsvTable::wholeFields(qsizetype row) const
{
    QStringList out;
    for (Field& f : fields(row, fieldCount(row), bytes_.size()))
        out << std::move(f.text);
    return out;
}

} // namespace veve
