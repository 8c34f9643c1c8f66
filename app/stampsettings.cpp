/*
 * Reads and writes the stamp dialog's choices in the "stamp" group of an INI settings file, and
 * turns them into a StampPlan. load starts from the struct's defaults and replaces each one only
 * with a stored value that it accepts, clamping numbers into range. store writes every key and
 * removes the optional ones that are unset, so a later load restores their defaults. plan parses
 * the two page lists and copies the rest across.
 */
#include "app/stampsettings.h"

#include <QSettings>

#include <algorithm>

namespace veve {

namespace {

// load and store both open this group, so the keys that store writes are the ones load reads back.
const QString Group = QStringLiteral("stamp");

// Stored by name: the settings file stays readable and survives a reordering of the edges.
constexpr std::pair<StraddleEdge, const char*> EdgeNames[] = {{StraddleEdge::Right, "right"},
                                                              {StraddleEdge::Left, "left"},
                                                              {StraddleEdge::Top, "top"},
                                                              {StraddleEdge::Bottom, "bottom"}};

// A missing or unknown name gives nullopt, so straddling is off; this includes the "none" that
// nameOf writes.
std::optional<StraddleEdge> edgeNamed(const QString& name)
{
    for (const auto& [edge, text] : EdgeNames) {
        if (name == QLatin1String(text))
            return edge;
    }
    return std::nullopt;
}

// An empty optional equals no entry, so it falls through to "none", which edgeNamed maps back to
// nullopt.
QString nameOf(std::optional<StraddleEdge> edge)
{
    for (const auto& [e, text] : EdgeNames) {
        if (edge == e)
            return QString::fromLatin1(text);
    }
    return QStringLiteral("none");
}

} // namespace

StampSettings StampSettings::load(const QString& file)
{
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(Group);
    StampSettings k;
    k.pages = s.value(QStringLiteral("pages"), k.pages).toString();
    // A key that is absent or not a point leaves atMm empty, so the stamp goes to the usual place.
    if (const QVariant at = s.value(QStringLiteral("at")); at.canConvert<QPointF>() && at.isValid())
        k.atMm = at.toPointF();
    k.straddle = edgeNamed(s.value(QStringLiteral("straddle")).toString());
    k.straddlePages = s.value(QStringLiteral("straddlePages"), k.straddlePages).toString();
    if (const QVariant along = s.value(QStringLiteral("straddleAt")); along.isValid())
        k.straddleAtMm = along.toDouble();
    k.straddleInsetMm = s.value(QStringLiteral("straddleInset"), 0.0).toDouble();
    // Clamped to 1..100: a stored 0 loads as 1, 250 as 100, and a missing key as 100.
    k.opacityPercent = std::clamp(s.value(QStringLiteral("opacity"), 100).toInt(), 1, 100);
    // Only the exact text "normal" turns multiply off; a missing or unknown value keeps multiply.
    k.multiply = s.value(QStringLiteral("blend")).toString() != u"normal";
    const int dpi = s.value(QStringLiteral("flattenDpi"), 0).toInt();
    // Zero or negative means vectors (0); a positive value is clamped to
    // MinFlattenDpi..MaxFlattenDpi.
    k.flattenDpi = dpi <= 0 ? 0 : std::clamp(dpi, MinFlattenDpi, MaxFlattenDpi);
    k.folder = s.value(QStringLiteral("folder")).toString();
    return k;
}

void StampSettings::store(const QString& file) const
{
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(Group);
    s.setValue(QStringLiteral("pages"), pages);
    // The key is removed rather than left stale, so load finds it absent and leaves the optional
    // empty.
    if (atMm)
        s.setValue(QStringLiteral("at"), *atMm);
    else
        s.remove(QStringLiteral("at"));
    s.setValue(QStringLiteral("straddle"), nameOf(straddle));
    s.setValue(QStringLiteral("straddlePages"), straddlePages);
    if (straddleAtMm)
        s.setValue(QStringLiteral("straddleAt"), *straddleAtMm);
    else
        s.remove(QStringLiteral("straddleAt"));
    s.setValue(QStringLiteral("straddleInset"), straddleInsetMm);
    s.setValue(QStringLiteral("opacity"), opacityPercent);
    s.setValue(QStringLiteral("blend"), multiply ? QStringLiteral("multiply") : u"normal"_qs);
    s.setValue(QStringLiteral("flattenDpi"), flattenDpi);
    s.setValue(QStringLiteral("folder"), folder);
    s.endGroup();
    s.sync();
}

// pages is parsed first, so when both lists are bad only the error for "pages" is returned.
Expected<StampPlan> StampSettings::plan() const
{
    Expected<PageList> whole = PageList::parse(pages, QStringLiteral("pages"));
    if (!whole)
        return fail(std::move(whole).error());
    Expected<PageList> across = PageList::parse(straddlePages, QStringLiteral("straddlePages"));
    if (!across)
        return fail(std::move(across).error());
    StampPlan plan;
    plan.pages = *whole;
    plan.atMm = atMm;
    plan.straddle = straddle;
    plan.straddlePages = *across;
    plan.straddleAtMm = straddleAtMm;
    plan.straddleInsetMm = straddleInsetMm;
    plan.opacityPercent = opacityPercent;
    plan.multiply = multiply;
    plan.flattenDpi = flattenDpi;
    return plan;
}

} // namespace veve
