#include "pipeline/batchplan.h"

#include "formats/exporter.h"
#include "model/paramtable.h"
#include "pipeline/optiontable.h"
#include "pipeline/sealwriter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace veve {

namespace {

// Longest name in UTF-8 bytes: room for the strip number and the labels' ending under the
// usual 255-byte limit of a file name.
constexpr qsizetype MaxNameBytes = 200;

// The picture's name: the row's, with the type's extension unless it already ends so.
QString pictureName(const QString& name, const RenderOptions& base)
{
    const QString type =
        base.outputFile.isEmpty() ? QStringLiteral("png") : QFileInfo(base.outputFile).suffix();
    const QString ending = QLatin1Char('.') + type;
    return name.endsWith(ending, Qt::CaseInsensitive) ? name : name + ending;
}

// Where a file of the row would land badly: a link (which would carry the write elsewhere) or
// something that is not a file. The writer checks again when it writes.
QString placeRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("%1 is a link; it is left alone").arg(info.fileName());
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a file").arg(info.fileName());
    return {};
}

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

size_t claimKey(const QString& path)
{
    return qHash(fileNameOf(path).toCaseFolded());
}

} // namespace

QString nameRefusal(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("an empty file name");
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(u'\\'))
        return QStringLiteral("the file name \"%1\" would leave the output folder").arg(name);
    for (const QChar c : name) {
        // NUL is a control character too.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.isSurrogate())
            return QStringLiteral("the file name holds a control character");
    }
    if (name.toUtf8().size() > MaxNameBytes)
        return QStringLiteral("the file name is longer than %1 bytes").arg(MaxNameBytes);
    return {};
}

Expected<BatchPlan> BatchPlan::make(const RenderOptions& base, const CsvTable& table)
{
    BatchPlan plan(base, table);
    QSet<QString> seen;
    for (const QString& h : table.header()) {
        const QString name = h.trimmed();
        const auto is = [&](const char* word) {
            return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
        };
        Role role = Role::Unknown;
        if (is("file"))
            role = Role::File;
        else if (is("colour"))
            role = Role::Colour;
        else if (is("kind"))
            role = Role::Kind;
        else if (is("stamp") || is("pages") || is("at") || is("straddle"))
            role = Role::Stamp;
        else if (is("DRAWSTYLE") || paramByKey(name))
            role = Role::Key;
        plan.columns_.push_back({role, name});
        const QString folded = name.toCaseFolded();
        if (!folded.isEmpty() && seen.contains(folded))
            return fail(QStringLiteral("the column %1 is named twice").arg(name), {}, name);
        seen.insert(folded);
        if (role == Role::Kind && !base.designFile.isEmpty())
            return fail(QStringLiteral("a kind column needs --kind, not --design"), {}, name);
    }
    // A name such as ":x" is a resource to Qt; behind "./" it is the folder it says.
    plan.folder_ = base.outDir.startsWith(u':') ? QStringLiteral("./") + base.outDir : base.outDir;
    if (!plan.folder_.endsWith(u'/'))
        plan.folder_ += u'/';
    return plan;
}

QString BatchPlan::applyCell(const Column& c, const CsvTable::Field& cell, RenderOptions& o,
                             QString& name) const
{
    const QString& value = cell.text;
    const bool cut = cell.length > value.size();
    if (cut) {
        const std::optional<Param> p = c.role == Role::Key ? paramByKey(c.name) : std::nullopt;
        if (!p || !paramSpec(*p).isString())
            return QStringLiteral("the %1 cell has %2 characters, more than any value of it")
                .arg(c.name)
                .arg(cell.length);
    }
    switch (c.role) {
    case Role::File:
        name = value;
        return {};
    case Role::Colour: {
        static const QRegularExpression rgb(
            QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
        if (!rgb.match(value).hasMatch())
            return QStringLiteral("colour needs #RRGGBB, got \"%1\"").arg(value);
        o.colour = QColor(value);
        o.colourGiven = true;
        return {};
    }
    case Role::Kind: {
        const std::optional<KindItem> k = kindItemByName(value.trimmed());
        if (!k)
            return QStringLiteral("unknown kind: %1").arg(value);
        o.kind = *k;
        o.sealTemplate = nullptr; // the row's kind replaces the command line's template
        return {};
    }
    case Role::Key: {
        Expected<SetOption> set = parseSet(c.name + QLatin1Char('=') + value);
        if (!set)
            return set.error().message;
        SetOption& s = *set;
        if (cut) // said when the row is drawn
            s.notice = cutTextNotice(c.name, cell.length);
        o.sets.push_back(std::move(s));
        return {};
    }
    case Role::Stamp: {
        // The option of the same name reads the cell, with its own words when it refuses.
        const OptionRow* option = findOption(QStringLiteral("--") + c.name.toLower());
        const Expected<OptionValue> checked = option->check(c.name, value);
        if (!checked)
            return checked.error().message;
        option->apply(o, *checked);
        return {};
    }
    case Role::Unknown:
        break;
    }
    return QStringLiteral("unknown key: %1").arg(c.name);
}

QString BatchPlan::applyRow(int row, RenderOptions& o) const
{
    const qsizetype record = row - 1;
    const qsizetype width = qsizetype(columns_.size());
    const std::vector<CsvTable::Field> cells =
        table_->fields(record, width + 1, MaxStoredTextLength);
    if (qsizetype(cells.size()) > width)
        return QStringLiteral("%1 fields, the header has %2")
            .arg(table_->fieldCount(record))
            .arg(width);
    QString name = QString::number(row);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].length == 0)
            continue;
        if (QString why = applyCell(columns_[i], cells[i], o, name); !why.isEmpty())
            return why;
    }
    if (QString why = nameRefusal(name); !why.isEmpty())
        return why;
    if ((!o.stampFile.isEmpty() || o.stampOptionGiven) &&
        (o.stampFile.isEmpty() || exportTypeFor(pictureName(name, *base_)) != ExportType::Pdf))
        return QStringLiteral("a stamp needs a document (--stamp or a stamp column) and -o "
                              "NAME.pdf");
    const QString picture = pictureName(name, *base_);
    o.outputFile = folder_ + picture;
    if (!base_->traceFile.isEmpty())
        o.traceFile = folder_ + picture.left(picture.lastIndexOf(u'.')) + base_->traceFile;
    if (base_->impression)
        o.impression = *base_->impression + std::uint64_t(row);
    return {};
}

RenderOptions BatchPlan::options(const BatchJob& job) const
{
    RenderOptions o = *base_;
    applyRow(job.row, o); // checked when the row was planned
    return o;
}

QStringList BatchPlan::files(const BatchJob& job) const
{
    const RenderOptions o = options(job);
    QStringList files = SealWriter::pictureFiles(o);
    if (!o.traceFile.isEmpty())
        files << o.traceFile;
    return files;
}

QString BatchPlan::claimRefusal(const QStringList& files) const
{
    for (const QString& f : files) {
        const QString folded = fileNameOf(f).toCaseFolded();
        // Only the hashes are kept; a row with the same hash shows whether the name is the same.
        for (const int other : claimed_.values(claimKey(f))) {
            for (const QString& theirs : this->files(BatchJob{other})) {
                if (fileNameOf(theirs).toCaseFolded() == folded)
                    return QStringLiteral("%1 is row %2's file too").arg(fileNameOf(f)).arg(other);
            }
        }
        if (QString why = placeRefusal(f); !why.isEmpty())
            return why;
    }
    return {};
}

void BatchPlan::planRows(const Refused& refused)
{
    for (qsizetype record = 0; record < table_->rowCount(); ++record) {
        const int row = ++rowCount_;
        RenderOptions o = *base_;
        QString why = applyRow(row, o);
        QStringList files;
        if (why.isEmpty()) {
            files = SealWriter::pictureFiles(o);
            if (!o.traceFile.isEmpty())
                files << o.traceFile;
            why = claimRefusal(files);
        }
        if (!why.isEmpty()) {
            ++refused_;
            refused({row, why});
            continue;
        }
        for (const QString& f : files)
            claimed_.insert(claimKey(f), row);
        const bool allThere = std::all_of(files.cbegin(), files.cend(),
                                          [](const QString& f) { return QFileInfo::exists(f); });
        if (base_->resume && allThere)
            ++skipped_;
        else
            jobs_.push_back({row});
    }
}

} // namespace veve
