#include "pipeline/renderoptions.h"

#include "pipeline/pipelineoptions.h"

#include "formats/sealexport.h"

#include "formats/exporter.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>

#include <cmath>

namespace veve {

namespace {

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) // "inf" and "nan" are no values of any option
        return std::nullopt;
    return v;
}

bool hasExtension(const QString& file, const char* ext)
{
    return file.endsWith(QLatin1Char('.') + QLatin1String(ext), Qt::CaseInsensitive);
}

} // namespace

std::variant<SetOption, UsageError> parseSet(const QString& arg)
{
    const qsizetype eq = arg.indexOf(u'=');
    if (eq < 0)
        return UsageError{QStringLiteral("--set needs KEY=VALUE, got \"%1\"").arg(arg)};
    SetOption s;
    s.key = arg.left(eq);
    s.value = arg.mid(eq + 1);
    const bool drawStyle = s.key.compare(QLatin1String("DRAWSTYLE"), Qt::CaseInsensitive) == 0;
    if (!drawStyle) {
        s.param = paramByKey(s.key);
        if (!s.param)
            return UsageError{QStringLiteral("unknown key in --set: %1").arg(s.key)};
    }
    const ParamKind kind = s.param ? paramSpec(*s.param).kind : ParamKind::Integer;
    if (kind == ParamKind::Face || kind == ParamKind::Text) {
        s.notice = cutToStoredLength(s.value, s.key);
        return s;
    }
    const std::optional<double> n = parseNumber(s.value);
    const bool whole = n && std::floor(*n) == *n && std::abs(*n) < 1e9;
    if (!n || ((kind == ParamKind::Choice || drawStyle) && !whole))
        return UsageError{QStringLiteral("not a number in --set %1: \"%2\"").arg(s.key, s.value)};
    // A kind the renderer has no drawing for would draw nothing, silently.
    if (drawStyle && (*n < MinDrawStyle || *n > MaxDrawStyle))
        return UsageError{QStringLiteral("%1 takes a whole number from %2 to %3, got \"%4\"")
                              .arg(s.key)
                              .arg(MinDrawStyle)
                              .arg(MaxDrawStyle)
                              .arg(s.value)};
    s.number = *n;
    return s;
}

std::optional<UsageError> parseEffect(const QString& arg, EffectSettings& e)
{
    const qsizetype eq = arg.indexOf(u'=');
    const QString name = arg.left(eq).toLower();
    const std::optional<double> n = eq < 0 ? std::nullopt : parseNumber(arg.mid(eq + 1));
    if (eq < 0 || !n || std::floor(*n) != *n)
        return UsageError{QStringLiteral("--effect needs NAME=WHOLE NUMBER, got \"%1\"").arg(arg)};
    for (const EffectSpec& s : EffectTable) {
        if (s.group != EffectGroup::Effects || name != QLatin1String(s.option))
            continue;
        if (s.isSwitch) {
            if (*n != 0 && *n != 1)
                return UsageError{QStringLiteral("--effect %1 takes 1 or 0, got \"%2\"")
                                      .arg(name, arg.mid(eq + 1))};
            e.setValue(s.effect, *n == 1);
            return std::nullopt;
        }
        // The number the label shows; a slider may sit below it (the saturation).
        const double lo = s.lower + s.shownOffset;
        const double hi = s.upper + s.shownOffset;
        e.setValue(s.effect, static_cast<int>(std::clamp(*n, lo, hi)) - s.shownOffset);
        return std::nullopt;
    }
    return UsageError{QStringLiteral("unknown effect: %1").arg(arg.left(eq))};
}

std::variant<RenderOptions, UsageError> parseRenderOptions(const QStringList& args)
{
    RenderOptions o;
    using Handler = std::function<std::optional<UsageError>(const QString&)>;
    const auto whole = [](const QString& opt, int lo, int hi, int* into) {
        return [=](const QString& v) -> std::optional<UsageError> {
            const std::optional<double> n = parseNumber(v);
            if (!n || std::floor(*n) != *n)
                return UsageError{
                    QStringLiteral("%1 needs a whole number, got \"%2\"").arg(opt, v)};
            *into = static_cast<int>(std::clamp(*n, double(lo), double(hi)));
            return std::nullopt;
        };
    };
    const auto png = [](const QString& opt, QString* into) {
        return [=](const QString& v) -> std::optional<UsageError> {
            if (!hasExtension(v, "png"))
                return UsageError{QStringLiteral("%1 writes PNG only: %2").arg(opt, v)};
            *into = v;
            return std::nullopt;
        };
    };
    std::map<QString, Handler> handlers = {
        {"--dpi",
         [&](const QString& v) -> std::optional<UsageError> {
             // Beyond these, millimetres and pixels overflow into nonsense.
             const std::optional<double> dpi = parseNumber(v);
             if (!dpi || *dpi < MinScreenDpi || *dpi > MaxScreenDpi)
                 return UsageError{QStringLiteral("--dpi needs a number from %1 to %2, got \"%3\"")
                                       .arg(MinScreenDpi)
                                       .arg(MaxScreenDpi)
                                       .arg(v)};
             o.dpi = *dpi;
             return std::nullopt;
         }},
        {"--kind",
         [&](const QString& v) -> std::optional<UsageError> {
             const std::optional<KindItem> k = kindItemByName(v);
             if (!k)
                 return UsageError{QStringLiteral("unknown --kind item: %1").arg(v)};
             o.kind = *k;
             return std::nullopt;
         }},
        {"--set",
         [&](const QString& v) -> std::optional<UsageError> {
             auto s = parseSet(v);
             if (auto* e = std::get_if<UsageError>(&s))
                 return *e;
             o.sets.push_back(std::get<SetOption>(s));
             return std::nullopt;
         }},
        {"--colour",
         [&](const QString& v) -> std::optional<UsageError> {
             // Anchored as a whole: "$" alone would let a trailing line break through.
             static const QRegularExpression rgb(
                 QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
             if (!rgb.match(v).hasMatch())
                 return UsageError{QStringLiteral("--colour needs #RRGGBB, got \"%1\"").arg(v)};
             o.colour = QColor(v);
             o.colourGiven = true;
             return std::nullopt;
         }},
        {"--frost",
         [&](const QString& v) {
             o.frostGiven = true;
             const EffectSpec& f = effectSpec(Effect::Frosting);
             return whole(QLatin1String(f.option), f.lower, f.upper, &o.frost)(v);
         }},
        {"--block",
         [&](const QString& v) {
             o.blockGiven = true;
             const EffectSpec& b = effectSpec(Effect::Block);
             return whole(QLatin1String(b.option), b.lower, b.upper, &o.block)(v);
         }},
        {"--zoom", whole("--zoom", 1, 1000, &o.zoom)},
        {"--effect",
         [&](const QString& v) {
             o.effectArgs.append(v);
             return parseEffect(v, o.effects);
         }},
        {"--design",
         [&](const QString& v) -> std::optional<UsageError> {
             o.designFile = v;
             return std::nullopt;
         }},
        {"--save-design",
         [&](const QString& v) -> std::optional<UsageError> {
             if (!hasExtension(v, "veve"))
                 return UsageError{QStringLiteral("--save-design writes .veve files: %1").arg(v)};
             o.saveDesignFile = v;
             return std::nullopt;
         }},
        {"--figure",
         [&](const QString& v) -> std::optional<UsageError> {
             o.figureFile = v;
             return std::nullopt;
         }},
        {"--canvas", png("--canvas", &o.canvasFile)},
        {"--preview", png("--preview", &o.previewFile)},
        {"--export-dpi",
         [&](const QString& v) -> std::optional<UsageError> {
             const std::optional<double> n = parseNumber(v);
             if (!n || std::floor(*n) != *n || *n < MinExportDpi || *n > MaxExportDpi)
                 return UsageError{QStringLiteral("--export-dpi needs a whole number from %1 to "
                                                  "%2, got \"%3\"")
                                       .arg(MinExportDpi)
                                       .arg(MaxExportDpi)
                                       .arg(v)};
             o.exportDpi = static_cast<int>(*n);
             return std::nullopt;
         }},
        {"-o",
         [&](const QString& v) -> std::optional<UsageError> {
             if (!exportTypeFor(v))
                 return UsageError{
                     QStringLiteral("-o writes .bmp, .jpg, .jpeg, .gif, .png, .svg or .pdf: %1")
                         .arg(v)};
             o.outputFile = v;
             return std::nullopt;
         }},
        {"--print-pdf",
         [&](const QString& v) -> std::optional<UsageError> {
             if (!hasExtension(v, "pdf"))
                 return UsageError{QStringLiteral("--print-pdf writes PDF only: %1").arg(v)};
             o.printPdfFile = v;
             return std::nullopt;
         }},
        {"--library",
         [&](const QString& v) -> std::optional<UsageError> {
             o.libraryFile = v;
             return std::nullopt;
         }},
        {"--load",
         [&](const QString& v) -> std::optional<UsageError> {
             bool ok = false;
             const qint64 id = v.trimmed().toLongLong(&ok);
             if (!ok)
                 return UsageError{QStringLiteral("--load needs a design ID, got \"%1\"").arg(v)};
             o.loadId = id;
             return std::nullopt;
         }},
        {"--save",
         [&](const QString& v) -> std::optional<UsageError> {
             if (v.trimmed().isEmpty())
                 return UsageError{QStringLiteral("--save needs a name")};
             o.saveName = v;
             return std::nullopt;
         }},
        {"--trace",
         [&](const QString& v) -> std::optional<UsageError> {
             o.traceFile = v;
             return std::nullopt;
         }},
    };
    handlers.merge(pipelineHandlers(o));
    const std::map<QString, bool*> switches = pipelineSwitches(o);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& opt = args.at(i);
        if (const auto s = switches.find(opt); s != switches.end()) {
            *s->second = true;
            continue;
        }
        if (opt == QLatin1String("--help") || opt == QLatin1String("-h")) {
            o.help = true;
            continue;
        }
        if (opt == QLatin1String("--version")) {
            o.version = true;
            continue;
        }
        if (opt == QLatin1String("--list")) {
            o.list = true;
            continue;
        }
        const auto h = handlers.find(opt);
        if (h == handlers.end())
            return UsageError{QStringLiteral("unknown option: %1").arg(opt)};
        if (i + 1 >= args.size())
            return UsageError{QStringLiteral("%1 needs a value").arg(opt)};
        if (const std::optional<UsageError> e = h->second(args.at(++i)))
            return *e;
    }
    if (o.libraryFile.isEmpty() && (o.loadId || !o.saveName.isEmpty() || o.list))
        return UsageError{QStringLiteral("--load, --save and --list need --library FILE")};
    if (auto e = checkPipelineOptions(o))
        return *e;
    return o;
}

QString renderUsage()
{
    return QStringLiteral(
        "Usage: veve-render [options]\n"
        "Builds a seal design as the designer would, runs one render pass and writes results.\n"
        "\n"
        "  --dpi N            screen density for presets and millimetres, 1 to 10000 (default 96)\n"
        "  --kind ITEM        kind entry: C0 C1 N1 NF_4 N6 N7 N9 N10 C3 C4 C5 (default C0)\n"
        "  --set KEY=VALUE    write a parameter (lengths in mm); repeatable; DRAWSTYLE=N sets\n"
        "                     the kind without a preset\n"
        "  --colour #RRGGBB   ink colour (default #FF0000)\n"
        "  --frost N          frosting repetitions, 0 to 10 (default 0)\n"
        "  --block N          frosting grain, 1 to 5 (default 1)\n"
        "  --zoom PCT         preview zoom, 1 to 1000 (default 100); sets the output size\n"
        "  --figure FILE      the figure picture (shown when CB_STYLE is 1)\n"
        "  --effect NAME=N    blur, lightness, contrast, saturation, sharpen, sponge, rotate,\n"
        "                     hflip, vflip, transparent, grey, emboss, invert; repeatable\n"
        "  --library FILE     the design library (an SQLite file)\n"
        "  --load ID          load a stored design, as the library editor opens it\n"
        "  --save NAME        store the design under NAME, replacing one of that name\n"
        "  --list             print the library's designs: ID, a tab, the name\n"
        "  --design FILE      open a design file (.veve) where --load stands; --colour,\n"
        "                     --frost, --block and --effect given here replace its own\n"
        "  --save-design FILE write the design to a design file (.veve) after the pass\n"
        "  --canvas FILE.png  write the 2910 x 2910 work canvas\n"
        "  --preview FILE.png write the preview at the zoom\n"
        "  -o FILE            export the seal as .bmp, .jpg, .jpeg, .gif or .png (the\n"
        "                     zoom's picture with its effects), or as .svg or .pdf (vectors\n"
        "                     at the seal's true size, without the effects)\n"
        "  --export-dpi N     pictures of -o at N dots per inch (72 to 2400) and true size,\n"
        "                     drawn smooth from the vectors, without the effects\n"
        "  --print-pdf FILE   the print page as PDF\n"
        "  --trace FILE|-     write the render trace as JSON (- for standard output)\n"
        "\n"
        "Pictures (-o of the zoom, not with --export-dpi):\n"
        "  --labels           write NAME.json beside the picture: kind, size, ink colour, each\n"
        "                     text with a box and angle per character, the star's or figure's\n"
        "                     box, in the picture's pixels\n"
        "  --impression SEED  one varied stamp impression: a small turn, frosting, lighter ink,\n"
        "                     a touch of blur, a slight offset; the same seed, the same picture\n"
        "  --strips N         write the picture as N vertical strips (2 to 20), NAME-1.EXT to\n"
        "                     NAME-N.EXT, for a seal stamped across page edges\n"
        "\n"
        "Batches:\n"
        "  --batch TABLE.csv  one seal per row of a UTF-8 table; its header names parameter\n"
        "                     keys and the columns file, colour and kind; every row starts from\n"
        "                     the design of the other options, then takes its own values (an\n"
        "                     empty cell keeps the value); -o NAME.EXT gives the type (PNG\n"
        "                     without it), file the name (else the row number)\n"
        "  --out-dir DIR      where the rows' files go (made when missing)\n"
        "  --jobs N           workers (default: one per core)\n"
        "  --resume           skip rows whose files are all there already\n"
        "  --quiet            no progress on standard error\n"
        "  --trace .EXT.json  with --batch: each row's trace as NAME.EXT.json\n"
        "  With --impression SEED each row takes SEED plus its row number.\n"
        "  --version          print the version and end\n"
        "\n"
        "Exit status: 0 done, 1 a file could not be read or written (or a row of a batch\n"
        "failed), 2 bad command line.\n");
}

QString listedName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else if (c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace veve
