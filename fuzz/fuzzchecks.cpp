#include "fuzz/fuzzchecks.h"

#include "decode/figurereader.h"
#include "decode/metafilereader.h"
#include "formats/designfile.h"
#include "formats/exporter.h"
#include "formats/pdfstamp.h"
#include "formats/sealexport.h"
#include "pipeline/batchplan.h"
#include "pipeline/csvtable.h"
#include "pipeline/renderoptions.h"
#include "render/systemfaces.h"
#include "session/sealsession.h"
#include "store/librarypicture.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
#include <variant>

namespace veve::fuzz {

namespace {

struct Format {
    QByteArray format; // Qt's name for the reader
    QString fileName;  // what the messages must name
};

// The byte that picks a reader, and the file without it.
std::pair<uchar, QByteArray> split(const QByteArray& input)
{
    if (input.isEmpty())
        return {0, QByteArray()};
    return {uchar(input.at(0)), input.mid(1)};
}

// Either a picture within the figure limits, or a message naming the file.
QString pictureOrMessage(const Expected<QImage>& r, const QString& fileName)
{
    if (!r) {
        if (!r.error().message.contains(fileName))
            return QStringLiteral("the message does not name \"%1\": %2")
                .arg(fileName, r.error().message);
        return {};
    }
    if (r->isNull())
        return QStringLiteral("neither a picture nor a message");
    if (r->format() != QImage::Format_RGB32)
        return QStringLiteral("the picture has format %1, not RGB32").arg(int(r->format()));
    if (r->devicePixelRatio() != 1.0)
        return QStringLiteral("the picture has device pixel ratio %1").arg(r->devicePixelRatio());
    if (const Expected<void> fits = figureSizeFits(r->size(), fileName); !fits)
        return QStringLiteral("a picture beyond the limits came back: %1")
            .arg(fits.error().message);
    return {};
}

QString outside(const char* what, double value)
{
    return QStringLiteral("%1 is out of its range: %2").arg(QLatin1String(what)).arg(value);
}

// A setting outside its range in the table.
bool outsideRange(Effect which, int value)
{
    const EffectRow& s = effectRow(which);
    return value < s.lower || value > s.upper;
}

QString effectsBroken(const EffectSettings& e)
{
    for (const EffectRow& s : EffectTable) {
        if (s.group == EffectGroup::Effects && outsideRange(s.effect, e.value(s.effect)))
            return outside(s.key, e.value(s.effect));
    }
    return {};
}

QString filesBroken(const RenderOptions& o)
{
    const auto endsIn = [](const QString& file, const char* ext) {
        return file.isEmpty() || file.endsWith(QLatin1String(ext), Qt::CaseInsensitive);
    };
    if (!endsIn(o.canvasFile, ".png") || !endsIn(o.previewFile, ".png"))
        return QStringLiteral("a PNG output without .png: %1 %2").arg(o.canvasFile, o.previewFile);
    if (!endsIn(o.saveDesignFile, ".veve"))
        return QStringLiteral("a design file without .veve: %1").arg(o.saveDesignFile);
    if (!endsIn(o.printPdfFile, ".pdf"))
        return QStringLiteral("the print page without .pdf: %1").arg(o.printPdfFile);
    if (!o.outputFile.isEmpty() && !exportTypeFor(o.outputFile))
        return QStringLiteral("an export of no known type: %1").arg(o.outputFile);
    if (o.libraryFile.isEmpty() && (o.loadId || !o.saveName.isEmpty() || o.list))
        return QStringLiteral("a library command without --library");
    if (!o.saveName.isEmpty() && o.saveName.trimmed().isEmpty())
        return QStringLiteral("a blank name to save under");
    return {};
}

// The options as read keep every documented range.
QString optionsBroken(const RenderOptions& o)
{
    if (!(o.dpi >= MinScreenDpi && o.dpi <= MaxScreenDpi))
        return outside("--dpi", o.dpi);
    if (outsideRange(Effect::Frosting, o.frost))
        return outside(effectRow(Effect::Frosting).option, o.frost);
    if (outsideRange(Effect::Block, o.block))
        return outside(effectRow(Effect::Block).option, o.block);
    if (o.zoom < 1 || o.zoom > 1000)
        return outside("--zoom", o.zoom);
    if (o.exportDpi != 0 && (o.exportDpi < MinExportDpi || o.exportDpi > MaxExportDpi))
        return outside("--export-dpi", o.exportDpi);
    if (!o.colour.isValid())
        return QStringLiteral("an invalid colour");
    for (const SetOption& s : o.sets) {
        if (!std::isfinite(s.number))
            return outside("a --set number", s.number);
    }
    if (const QString broken = effectsBroken(o.effects); !broken.isEmpty())
        return broken;
    // The effects as written must give the same settings again: over a design file, only they
    // are applied.
    EffectSettings again;
    for (const QString& arg : o.effectArgs) {
        if (!parseEffect(arg, again))
            return QStringLiteral("--effect %1 was taken but is refused again").arg(arg);
    }
    if (!(again == o.effects))
        return QStringLiteral("the effects as written do not give the effects read");
    return filesBroken(o);
}

// The number in exactly `count` hex digits at `at`, or -1.
int hexDigits(const QString& text, qsizetype at, int count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const int digit = QStringView(u"0123456789abcdef").indexOf(text.at(i));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Undoes listedName's escapes; none when the text is no such escaping.
std::optional<QString> unescaped(const QString& listed)
{
    QString out;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (listed.at(i) != u'\\') {
            out += listed.at(i);
            continue;
        }
        const QChar kind = ++i < listed.size() ? listed.at(i) : QChar();
        int code = -1;
        if (kind == u'\\' || kind == u'n' || kind == u'r' || kind == u't')
            code = kind == u'\\' ? '\\' : kind == u'n' ? '\n' : kind == u'r' ? '\r' : '\t';
        else if (kind == u'x' && (code = hexDigits(listed, i + 1, 2)) >= 0)
            i += 2;
        else if (kind == u'u' && (code = hexDigits(listed, i + 1, 4)) >= 0)
            i += 4;
        if (code < 0)
            return std::nullopt;
        out += QChar(char16_t(code));
    }
    return out;
}

QString listedNameBroken(const QString& name)
{
    const QString listed = listedName(name);
    for (const QChar c : listed) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Other_Control || cat == QChar::Separator_Line ||
            cat == QChar::Separator_Paragraph)
            return QStringLiteral("listedName left U+%1 in place")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    if (unescaped(listed) != name)
        return QStringLiteral("listedName cannot be read back: %1").arg(listed);
    return {};
}

} // namespace

QString checkFigure(const QByteArray& input)
{
    static const QList<Format> formats = {
        {"bmp", QStringLiteral("fuzz-input.bmp")}, {"jpeg", QStringLiteral("fuzz-input.jpg")},
        {"gif", QStringLiteral("fuzz-input.gif")}, {"ico", QStringLiteral("fuzz-input.ico")},
        {"png", QStringLiteral("fuzz-input.png")},
    };
    const auto [pick, bytes] = split(input);
    const Format& f = formats.at(pick % formats.size());
    return pictureOrMessage(decodeGuarded(bytes, f.format, f.fileName), f.fileName);
}

QString checkMetafile(const QByteArray& input)
{
    const auto [pick, bytes] = split(input);
    if (pick % 2 == 0) {
        const QString name = QStringLiteral("fuzz-input.wmf");
        return pictureOrMessage(readWmfFigure(bytes, name), name);
    }
    const QString name = QStringLiteral("fuzz-input.emf");
    return pictureOrMessage(readEmfFigure(bytes, name), name);
}

QString checkStoredPicture(const QByteArray& input)
{
    const QString what = QStringLiteral("fuzz stored picture");
    if (QString broken = pictureOrMessage(decodeLibraryPicture(input, what), what);
        !broken.isEmpty())
        return broken;
    const Expected<QImage> thumbnail =
        decodeLibraryPicture(input, what, LibraryPictureUse::Thumbnail);
    if (const QString broken = pictureOrMessage(thumbnail, what); !broken.isEmpty())
        return QStringLiteral("as a thumbnail: ") + broken;
    if (!thumbnail)
        return {};
    const QSize size = thumbnail->size();
    if (size.width() > MaxThumbnailSide || size.height() > MaxThumbnailSide)
        return QStringLiteral("a thumbnail of %1 x %2 pixels came back")
            .arg(size.width())
            .arg(size.height());
    return {};
}

QString checkCommandLine(const QByteArray& input)
{
    QStringList args;
    if (!input.isEmpty()) {
        for (const QByteArray& arg : input.split('\0'))
            args += QString::fromUtf8(arg);
    }
    const Expected<RenderOptions> parsed = parseRenderOptions(args);
    QString broken;
    if (!parsed) {
        if (parsed.error().message.isEmpty())
            broken = QStringLiteral("a usage error without a message");
        else if (parsed.error().kind != Failure::Kind::Usage)
            broken = QStringLiteral("a command line refused as other than a usage error");
    } else {
        broken = optionsBroken(*parsed);
    }
    return broken.isEmpty() ? listedNameBroken(QString::fromUtf8(input)) : broken;
}

namespace {

// A number the reader let through must lie in its parameter's range, as the boxes keep it.
QString parameterBroken(const ParamSpec& s, const SealDesign& d)
{
    if (s.isString()) {
        return d.string(s.param).size() > MaxStoredTextLength
                   ? QStringLiteral("%1 longer than the text limit").arg(QLatin1String(s.key))
                   : QString();
    }
    const double v = d.number(s.param);
    if (s.kind == ParamKind::Choice)
        return v >= -1 && v <= s.items().size() - 1
                   ? QString()
                   : QStringLiteral("choice %1 = %2").arg(QLatin1String(s.key)).arg(v);
    return v >= s.lower && v <= s.upper
               ? QString()
               : QStringLiteral("%1 = %2 out of range").arg(QLatin1String(s.key)).arg(v);
}

QString documentBroken(const DesignDocument& d)
{
    for (const ParamSpec& s : paramTable()) {
        if (const QString broken = parameterBroken(s, d.design); !broken.isEmpty())
            return broken;
    }
    if (outsideRange(Effect::Frosting, d.frosting) || outsideRange(Effect::Block, d.block))
        return QStringLiteral("frosting out of range");
    if (!d.figure.isNull() && !figureSizeFits(d.figure.size(), QString()))
        return QStringLiteral("a figure beyond the limits");
    if (!d.colour.isValid())
        return QStringLiteral("an invalid colour");
    return {};
}

} // namespace

QString checkDesignFile(const QByteArray& input)
{
    const Expected<DesignDocument> read = readDesignJson(input, QStringLiteral("fuzz.veve"));
    if (!read)
        return read.error().message.isEmpty() ? QStringLiteral("a refusal without a message")
                                              : QString();
    const DesignDocument& d = *read;
    if (const QString broken = documentBroken(d); !broken.isEmpty())
        return broken;
    // What was read is written back and read again as the same design.
    const Expected<DesignDocument> again =
        readDesignJson(designJson(d), QStringLiteral("again.veve"));
    if (!again)
        return QStringLiteral("a design read cannot be read back: ") + again.error().message;
    if (!sameContent(*again, d))
        return QStringLiteral("a design read back differs");
    return {};
}

QString checkBatchPlan(const QByteArray& input)
{
    static const QTemporaryDir dir; // made once, empty: the plan only looks
    const auto [pick, bytes] = split(input);
    RenderOptions base;
    base.outDir = dir.filePath(QStringLiteral("out"));
    base.batchFile = QStringLiteral("fuzz.csv");
    base.labels = (pick & 1) != 0;
    base.strips = (pick & 2) != 0 ? 3 : 0;
    if ((pick & 4) != 0)
        base.traceFile = QStringLiteral(".trace.json");
    const Expected<CsvTable> parsed = CsvTable::parse(bytes);
    if (!parsed)
        return parsed.error().message.isEmpty()
                   ? QStringLiteral("a table refused without a message")
                   : QString();
    const CsvTable& table = *parsed;
    Expected<BatchPlan> made = BatchPlan::make(base, table);
    if (!made)
        return made.error().message.isEmpty() ? QStringLiteral("a plan refused without a message")
                                              : QString();
    BatchPlan& plan = *made;
    QString broken;
    plan.planRows([&](const BatchPlan::Refusal& r) {
        if (r.reason.isEmpty() && broken.isEmpty())
            broken = QStringLiteral("row %1 refused without a reason").arg(r.row);
    });
    if (!broken.isEmpty())
        return broken;
    if (plan.rowCount() != table.rowCount() ||
        int(plan.jobs().size()) + plan.refusedCount() + plan.skipped() != plan.rowCount())
        return QStringLiteral("%1 rows, %2 counted: %3 planned, %4 refused, %5 skipped")
            .arg(table.rowCount())
            .arg(plan.rowCount())
            .arg(plan.jobs().size())
            .arg(plan.refusedCount())
            .arg(plan.skipped());
    const QString folder = QDir(base.outDir).absolutePath();
    QSet<QString> taken;
    for (const BatchJob& job : plan.jobs()) {
        for (const QString& f : plan.files(job)) {
            const QFileInfo info(f);
            const QString name = info.fileName();
            if (f.startsWith(u':') || info.absolutePath() != folder || name.isEmpty() ||
                name == QLatin1String(".") || name == QLatin1String("..") ||
                name.contains(QChar(0)))
                return QStringLiteral("row %1 writes %2, not a file of the out folder")
                    .arg(job.row)
                    .arg(listedName(f));
            const QString folded = name.toCaseFolded();
            if (taken.contains(folded))
                return QStringLiteral("row %1 writes %2, another row's file")
                    .arg(job.row)
                    .arg(listedName(name));
            taken.insert(folded);
        }
    }
    return {};
}

QString checkStamp(const QByteArray& input)
{
    static const StampSeal seal = [] {
        SealSession session(systemFaceCatalogue());
        session.redraw();
        return stampSealOf(session.vectorSeal());
    }();
    StampPlan plan;
    plan.pages = *PageList::parse(QStringLiteral("all"));
    plan.straddle = StraddleEdge::Right;
    const Expected<StampedDocument> stamped = stampDocument(input, seal, plan);
    if (!stamped)
        return stamped.error().message.isEmpty() ? QStringLiteral("a failure without a message")
                                                 : QString();
    const Expected<DocumentPages> before = documentPages(input);
    const Expected<DocumentPages> after = documentPages(stamped->bytes);
    if (!before || !after)
        return QStringLiteral("the stamped document cannot be read again");
    if (before->pages.size() != after->pages.size())
        return QStringLiteral("%1 pages became %2")
            .arg(before->pages.size())
            .arg(after->pages.size());
    return {};
}

} // namespace veve::fuzz
