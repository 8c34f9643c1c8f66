#include "pipeline/renderoptions.h"

#include "pipeline/optiontable.h"
#include "pipeline/pipelineoptions.h"

#include <algorithm>
#include <functional>
#include <map>

#include <cmath>

namespace veve {

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) // "inf" and "nan" are no values of any option
        return std::nullopt;
    return v;
}

Expected<SetOption> parseSet(const QString& arg)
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

Expected<void> parseEffect(const QString& arg, EffectSettings& e)
{
    const qsizetype eq = arg.indexOf(u'=');
    const QString name = arg.left(eq).toLower();
    const std::optional<double> n = eq < 0 ? std::nullopt : parseNumber(arg.mid(eq + 1));
    if (eq < 0 || !n || std::floor(*n) != *n)
        return UsageError{QStringLiteral("--effect needs NAME=WHOLE NUMBER, got \"%1\"").arg(arg)};
    for (const EffectRow& s : EffectTable) {
        if (s.group != EffectGroup::Effects || name != QLatin1String(s.option))
            continue;
        if (s.isSwitch) {
            if (*n != 0 && *n != 1)
                return UsageError{QStringLiteral("--effect %1 takes 1 or 0, got \"%2\"")
                                      .arg(name, arg.mid(eq + 1))};
            e.setValue(s.effect, *n == 1);
            return {};
        }
        // The number the label shows; a slider may sit below it (the saturation).
        const double lo = s.lower + s.shownOffset;
        const double hi = s.upper + s.shownOffset;
        e.setValue(s.effect, static_cast<int>(std::clamp(*n, lo, hi)) - s.shownOffset);
        return {};
    }
    return UsageError{QStringLiteral("unknown effect: %1").arg(arg.left(eq))};
}

Expected<RenderOptions> parseRenderOptions(const QStringList& args)
{
    RenderOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& spelled = args.at(i);
        const OptionRow* row = findOption(spelled);
        if (!row)
            return UsageError{QStringLiteral("unknown option: %1").arg(spelled)};
        OptionValue value;
        if (row->takesValue()) {
            if (i + 1 >= args.size())
                return UsageError{QStringLiteral("%1 needs a value").arg(spelled)};
            Expected<OptionValue> checked = row->check(spelled, args.at(++i));
            if (!checked)
                return fail(std::move(checked).error());
            value = std::move(*checked);
        }
        row->apply(o, value);
    }
    if (o.sealTemplate && o.kindGiven)
        return UsageError{QStringLiteral("--kind and --template both choose the kind; give one")};
    if (o.libraryFile.isEmpty() && (o.loadId || !o.saveName.isEmpty() || o.list))
        return UsageError{QStringLiteral("--load, --save and --list need --library FILE")};
    if (Expected<void> checked = checkPipelineOptions(o); !checked)
        return fail(std::move(checked).error());
    return o;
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
