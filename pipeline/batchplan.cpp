#include "pipeline/batchplan.h"

#include "formats/exporter.h"
#include "pipeline/sealwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace veve {

namespace {

enum class Role { Key, File, Colour, Kind, Unknown };

struct Column {
    Role role = Role::Unknown;
    QString name; ///< as the header writes it, trimmed
};

// Longest name in UTF-8 bytes: room for the strip number and the labels' ending under the
// usual 255-byte limit of a file name.
constexpr qsizetype MaxNameBytes = 200;

Column columnOf(const QString& header)
{
    const QString name = header.trimmed();
    const auto is = [&](const char* word) {
        return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (is("file"))
        return {Role::File, name};
    if (is("colour"))
        return {Role::Colour, name};
    if (is("kind"))
        return {Role::Kind, name};
    if (is("DRAWSTYLE") || paramByKey(name))
        return {Role::Key, name};
    return {Role::Unknown, name};
}

// Applies one non-empty cell; the reason the row cannot run, or an empty string.
QString applyCell(const Column& c, const QString& value, RenderOptions& o, QString& name)
{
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
        return {};
    }
    case Role::Key: {
        auto set = parseSet(c.name + QLatin1Char('=') + value);
        if (const auto* e = std::get_if<UsageError>(&set))
            return e->message;
        o.sets.push_back(std::get<SetOption>(set));
        return {};
    }
    case Role::Unknown:
        break;
    }
    return QStringLiteral("unknown key: %1").arg(c.name);
}

// The picture's name: the row's, with the type's extension unless it already ends so.
QString pictureName(const QString& name, const RenderOptions& base)
{
    const QString type =
        base.outputFile.isEmpty() ? QStringLiteral("png") : QFileInfo(base.outputFile).suffix();
    const QString ending = QLatin1Char('.') + type;
    return name.endsWith(ending, Qt::CaseInsensitive) ? name : name + ending;
}

// Where a file of the row would land badly: a link (which would carry the write elsewhere) or
// something that is not a file.
QString placeRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("%1 is a link; it is left alone").arg(info.fileName());
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a file").arg(info.fileName());
    return {};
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
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.isSurrogate())
            return QStringLiteral("the file name holds a control character");
    }
    if (name.toUtf8().size() > MaxNameBytes)
        return QStringLiteral("the file name is longer than %1 bytes").arg(MaxNameBytes);
    return {};
}

std::variant<BatchPlan, QString> BatchPlan::make(const RenderOptions& base, const CsvTable& table)
{
    std::vector<Column> columns;
    QSet<QString> seen;
    for (const QString& h : table.header()) {
        columns.push_back(columnOf(h));
        const QString folded = columns.back().name.toCaseFolded();
        if (!folded.isEmpty() && seen.contains(folded))
            return QStringLiteral("the column %1 is named twice").arg(columns.back().name);
        seen.insert(folded);
        if (columns.back().role == Role::Kind && !base.designFile.isEmpty())
            return QStringLiteral("a kind column needs --kind, not --design");
    }
    BatchPlan plan;
    QHash<QString, int> claimed; // case-folded file name -> row
    const QDir dir(base.outDir);
    for (const CsvTable::Record& record : table.rows()) {
        const int row = ++plan.rowCount_;
        const auto refuse = [&](const QString& why) { plan.refusals_.push_back({row, why}); };
        if (size_t(record.fields.size()) > columns.size()) {
            refuse(QStringLiteral("%1 fields, the header has %2")
                       .arg(record.fields.size())
                       .arg(columns.size()));
            continue;
        }
        BatchJob job{row, base, {}};
        QString name = QString::number(row);
        QString why;
        for (qsizetype i = 0; i < record.fields.size() && why.isEmpty(); ++i) {
            if (!record.fields.at(i).isEmpty())
                why = applyCell(columns[size_t(i)], record.fields.at(i), job.options, name);
        }
        if (why.isEmpty())
            why = nameRefusal(name);
        if (!why.isEmpty()) {
            refuse(why);
            continue;
        }
        const QString picture = pictureName(name, base);
        job.options.outputFile = dir.filePath(picture);
        if (!base.traceFile.isEmpty())
            job.options.traceFile =
                dir.filePath(QFileInfo(picture).completeBaseName() + base.traceFile);
        if (base.impression)
            job.options.impression = *base.impression + std::uint64_t(row);
        job.files = SealWriter::pictureFiles(job.options);
        if (!job.options.traceFile.isEmpty())
            job.files << job.options.traceFile;
        for (const QString& f : job.files) {
            const auto other = claimed.constFind(QFileInfo(f).fileName().toCaseFolded());
            if (why.isEmpty() && other != claimed.cend())
                why = QStringLiteral("%1 is row %2's file too")
                          .arg(QFileInfo(f).fileName())
                          .arg(*other);
            if (why.isEmpty())
                why = placeRefusal(f);
        }
        if (!why.isEmpty()) {
            refuse(why);
            continue;
        }
        for (const QString& f : job.files)
            claimed.insert(QFileInfo(f).fileName().toCaseFolded(), row);
        const bool allThere = std::all_of(job.files.cbegin(), job.files.cend(),
                                          [](const QString& f) { return QFileInfo::exists(f); });
        if (base.resume && allThere)
            ++plan.skipped_;
        else
            plan.jobs_.push_back(std::move(job));
    }
    return plan;
}

} // namespace veve
