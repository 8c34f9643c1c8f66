#include "cli/renderoptions.h"

#include <QRegularExpression>

#include <cmath>

namespace veve {

namespace {

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(v))
        return std::nullopt;
    return v;
}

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
    const ParamKind kind = s.param ? spec(*s.param).kind : ParamKind::Integer;
    if (kind == ParamKind::Face || kind == ParamKind::Text)
        return s;
    const std::optional<double> n = parseNumber(s.value);
    const bool whole = n && std::floor(*n) == *n && std::abs(*n) < 1e9;
    if (!n || ((kind == ParamKind::Choice || drawStyle) && !whole))
        return UsageError{QStringLiteral("not a number in --set %1: \"%2\"").arg(s.key, s.value)};
    s.number = *n;
    return s;
}

bool hasExtension(const QString& file, const char* ext)
{
    return file.endsWith(QLatin1Char('.') + QLatin1String(ext), Qt::CaseInsensitive);
}

} // namespace

std::variant<RenderOptions, UsageError> parseRenderOptions(const QStringList& args)
{
    RenderOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& opt = args.at(i);
        if (opt == QLatin1String("--help") || opt == QLatin1String("-h")) {
            o.help = true;
            continue;
        }
        static const QStringList withValue = {"--dpi", "--kind", "--set", "--colour", "--canvas", "--trace"};
        if (!withValue.contains(opt))
            return UsageError{QStringLiteral("unknown option: %1").arg(opt)};
        if (i + 1 >= args.size())
            return UsageError{QStringLiteral("%1 needs a value").arg(opt)};
        const QString v = args.at(++i);
        if (opt == QLatin1String("--dpi")) {
            const std::optional<double> dpi = parseNumber(v);
            if (!dpi || !(*dpi > 0) || std::isinf(*dpi))
                return UsageError{QStringLiteral("--dpi needs a positive number, got \"%1\"").arg(v)};
            o.dpi = *dpi;
        } else if (opt == QLatin1String("--kind")) {
            const std::optional<KindItem> k = kindItemByName(v);
            if (!k)
                return UsageError{QStringLiteral("unknown --kind item: %1").arg(v)};
            o.kind = *k;
        } else if (opt == QLatin1String("--set")) {
            auto s = parseSet(v);
            if (auto* e = std::get_if<UsageError>(&s))
                return *e;
            o.sets.push_back(std::get<SetOption>(s));
        } else if (opt == QLatin1String("--colour")) {
            static const QRegularExpression rgb(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
            if (!rgb.match(v).hasMatch())
                return UsageError{QStringLiteral("--colour needs #RRGGBB, got \"%1\"").arg(v)};
            o.colour = QColor(v);
        } else if (opt == QLatin1String("--canvas")) {
            if (!hasExtension(v, "png"))
                return UsageError{QStringLiteral("--canvas writes PNG only: %1").arg(v)};
            o.canvasFile = v;
        } else {
            o.traceFile = v;
        }
    }
    return o;
}

QString renderUsage()
{
    return QStringLiteral(
        "Usage: veve-render [options]\n"
        "Builds a seal design as the designer would, runs one render pass and writes results.\n"
        "\n"
        "  --dpi N            screen density for presets and millimetres (default 96)\n"
        "  --kind ITEM        kind entry: C0 C1 N1 NF_4 N6 N7 N9 N10 C3 C4 C5 (default C0)\n"
        "  --set KEY=VALUE    write a parameter (lengths in mm); repeatable; DRAWSTYLE=N sets\n"
        "                     the kind without a preset\n"
        "  --colour #RRGGBB   ink colour (default #FF0000)\n"
        "  --canvas FILE.png  write the 2910 x 2910 work canvas\n"
        "  --trace FILE|-     write the render trace as JSON (- for standard output)\n"
        "\n"
        "Exit status: 0 done, 1 a file could not be read or written, 2 bad command line.\n");
}

} // namespace veve
