/*
 * Describes each design parameter once in a fixed table (its keys, kind, range, default, default
 * text and the labels that group it) and turns entered values into values inside those ranges.
 * Numbers are clamped to the parameter's bounds, then either rounded half to even (Integer) or cut
 * to fifteen significant digits (others). Text that does not parse, and NaN, become the lower
 * bound, and a choice index outside the item list becomes -1.
 */
#include "design/paramtable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace veve {

namespace {

using P = Param;
using K = ParamKind;

// Lengths in millimetres, integers in degrees or weight steps, choices as item indexes.
const std::array<ParamSpec, ParamCount> kTable = {{
    {P::PLAN_H, "PLAN_H", "PLAN_H", K::Length, 0, 291, 150, "", "外框", " 边线(mm) ", "高　度："},
    {P::SPE_W, "SPE_W", "SPE_W", K::Length, 0, 99, 3, "", "外框", " 边线(mm) ", "线　宽："},
    {P::PLAN_W, "PLAN_W", "PLAN_W", K::Length, 0, 291, 150, "", "外框", " 边线(mm) ", "宽　度："},
    {P::SPE_STAR, "SPE_STAR", "SPE_Star", K::Length, 0, 291, 40, "", "外框", " 图符(mm) ",
     "半　径："},
    {P::CB_STYLE, "CB_STYLE", "CB_Style", K::Choice, 0, 1, 0, "", "外框", " 图符(mm) ", "类　型："},
    {P::SPB_H, "SPB_H", "SPB_H", K::Length, 0, 291, 54, "", "外框", " 图符(mm) ", "高度"},
    {P::SPB_W, "SPB_W", "SPB_W", K::Length, 0, 291, 54, "", "外框", " 图符(mm) ", "宽度"},
    {P::SPB_L, "SPB_L", "SPB_L", K::Length, -291, 291, 0, "", "外框", " 图符(mm) ", "右移"},
    {P::SPB_T, "SPB_T", "SPB_T", K::Length, -291, 291, 0, "", "外框", " 图符(mm) ", "下移"},
    {P::CL_W, "CL_W", "CL_W", K::Length, 0, 291, 150, "", "外框", " 中心框/线(mm) ", "宽度"},
    {P::CL_T, "CL_T", "CL_T", K::Length, -291, 291, 0, "", "外框", " 中心框/线(mm) ", "下移"},
    {P::CL_L, "CL_L", "CL_L", K::Length, -291, 291, 0, "", "外框", " 中心框/线(mm) ", "右移"},
    {P::CL_H, "CL_H", "CL_H", K::Length, 0, 291, 3, "", "外框", " 中心框/线(mm) ", "高度"},
    {P::CL_LW, "CL_LW", "CL_LW", K::Length, 0, 291, 0, "", "外框", " 中心框/线(mm) ", "线宽"},
    {P::CL_JJ, "CL_JJ", "CL_JJ", K::Length, 0, 200, 0, "", "外框", " 中心框/线(mm) ", "间距"},
    {P::SPE_F_R, "SPE_F_R", "SPE_F_R", K::Length, 0, 291, 70, "", "文本1", "", "半径"},
    {P::SPE_JD, "SPE_JD", "SPE_JD", K::Integer, 0, 360, 230, "", "文本1", "", "角度"},
    {P::FONTD, "FONTD", "FontD", K::Face, 0, 0, 0, "宋体", "文本1", "", "字体："},
    {P::SPE_F_H, "SPE_F_H", "SPE_F_H", K::Length, 1, 200, 25, "", "文本1", "", "字高"},
    {P::SPE_F_W, "SPE_F_W", "SPE_F_W", K::Length, 1, 200, 8, "", "文本1", "", "字宽"},
    {P::SPE_F_B, "SPE_F_B", "SPE_F_B", K::Integer, 0, 10, 4, "", "文本1", "", "加粗"},
    {P::LE_TXT, "LE_TXT", "LE_TXT", K::Text, 0, 0, 0, "", "文本1", "", ""},
    {P::CB_F1_STYLE, "CB_F1_STYLE", "CB_F1_Style", K::Choice, 0, 1, 0, "", "文本1", "", "排列"},
    {P::F1_W, "F1_W", "F1_W", K::Length, 0, 291, 145, "", "文本1", "", "宽度"},
    {P::F1_L, "F1_L", "F1_L", K::Length, -291, 291, 0, "", "文本1", "", "右移"},
    {P::F1_T, "F1_T", "F1_T", K::Length, -291, 291, 0, "", "文本1", "", "下移"},
    {P::F1_H, "F1_H", "F1_H", K::Length, 0, 291, 145, "", "文本1", "", "高度"},
    {P::FONTD2, "FONTD2", "FontD2", K::Face, 0, 0, 0, "宋体", "文本2", "", "字体："},
    {P::SPE_TXT_2, "SPE_TXT_2", "SPE_TXT_2", K::Text, 0, 0, 0, "", "文本2", "", ""},
    {P::SPE_F2_H, "SPE_F2_H", "SPE_F2_H", K::Length, 1, 200, 25, "", "文本2", "", "字　高："},
    {P::SPE_F2_W, "SPE_F2_W", "SPE_F2_W", K::Length, 1, 200, 4, "", "文本2", "", "字　宽："},
    {P::SPE_F2_T, "SPE_F2_T", "SPE_F2_T", K::Length, -291, 291, 30, "", "文本2", "", "垂直偏移"},
    {P::SPE_F2_XW, "SPE_F2_XW", "SPE_F2_XW", K::Length, 0, 291, 66, "", "文本2", "", "宽　度："},
    {P::SPE_F2_L, "SPE_F2_L", "SPE_F2_L", K::Length, -291, 291, 3, "", "文本2", "", "水平偏移"},
    {P::CODE_WT, "CODE_WT", "Code_WT", K::Integer, 0, 10, 4, "", "文本3", "", "加粗"},
    {P::CODE_JD, "CODE_JD", "Code_JD", K::Integer, 0, 360, 60, "", "文本3", "", "角度"},
    {P::CODE_R, "CODE_R", "Code_R", K::Length, 0, 291, 60, "", "文本3", "", "半径"},
    {P::CODE_W, "CODE_W", "Code_W", K::Length, 1, 200, 5, "", "文本3", "", "字宽"},
    {P::CODE_H, "CODE_H", "Code_H", K::Length, 1, 200, 10, "", "文本3", "", "字高"},
    {P::TXT_CODE, "TXT_CODE", "TXT_Code", K::Text, 0, 0, 0, "", "文本3", "", ""},
    {P::FONT_CODE, "FONT_CODE", "Font_Code", K::Face, 0, 0, 0, "", "文本3", "", "字体："},
    {P::CODE_STYLE, "CODE_STYLE", "Code_Style", K::Choice, 0, 1, 0, "", "文本3", "", "排列"},
    {P::CODE_L, "CODE_L", "Code_L", K::Length, -291, 291, 0, "", "文本3", "", "水平偏移"},
    {P::CODE_WIDTH, "CODE_WIDTH", "Code_Width", K::Length, 0, 291, 145, "", "文本3", "", "宽度"},
    {P::CODE_T, "CODE_T", "Code_T", K::Length, -291, 291, 40, "", "文本3", "", "垂直偏移"},
    {P::CODE_HEIGHT, "CODE_HEIGHT", "Code_Height", K::Length, 0, 291, 145, "", "文本3", "", "高度"},

}};

} // namespace

const std::array<ParamSpec, ParamCount>& paramTable()
{
    return kTable;
}

QStringList ParamSpec::items() const
{
    // Only Choice parameters have items; their upper bound of 1 matches the last of their two
    // items.
    switch (param) {
    case Param::CB_STYLE:
        return {QStringLiteral("五星"), QStringLiteral("自定义")};
    case Param::CB_F1_STYLE:
    case Param::CODE_STYLE:
        return {QStringLiteral("环排"), QStringLiteral("平排")};
    default:
        return {};
    }
}

// Linear search on the `key` field, ignoring case, returning the first match.
std::optional<Param> paramByKey(const QString& key)
{
    for (const ParamSpec& s : kTable) {
        if (key.compare(QLatin1String(s.key), Qt::CaseInsensitive) == 0)
            return s.param;
    }
    return std::nullopt;
}

QString keyOf(Param p)
{
    return QString::fromLatin1(paramSpec(p).key);
}

// Rounds exact halves to the even neighbour: 2.5 gives floor 2 with a difference of 0.5, and 2 is
// even, so 2. 3.5 gives 4. For -2.5 the floor is -3, fmod(-3, 2) is -1, so the result is -2.
long double roundHalfEven(long double v)
{
    const long double down = std::floor(v);
    const long double diff = v - down;
    if (diff < 0.5L)
        return down;
    if (diff > 0.5L)
        return down + 1;
    return std::fmod(down, 2.0L) == 0 ? down : down + 1;
}

double toSignificant15(long double v)
{
    // Zero and non-finite values need no rounding and are returned as they are.
    if (!std::isfinite(v) || v == 0)
        return static_cast<double>(v);
    char buf[64];
    // One digit before the point and fourteen after it make fifteen significant digits; reading
    // that back drops binary noise, so a value such as 0.30000000000000004 becomes 0.3.
    std::snprintf(buf, sizeof buf, "%.14Le", v);
    return std::strtod(buf, nullptr);
}

double normaliseNumber(const ParamSpec& s, double v)
{
    // NaN cannot be clamped, so it becomes the lower bound.
    if (std::isnan(v))
        return s.lower;
    const double clamped = std::clamp(v, s.lower, s.upper);
    // For example, with SPE_JD's range of 0 to 360, 360.5 is clamped to 360 and 230.5 rounds to
    // 230.
    if (s.kind == ParamKind::Integer)
        return static_cast<double>(roundHalfEven(clamped));
    return toSignificant15(clamped);
}

int normaliseChoice(const ParamSpec& s, int index)
{
    // For example, CB_STYLE has two items, so 2 gives -1; any parameter without items always gives
    // -1.
    return index >= 0 && index < s.items().size() ? index : -1;
}

double readNumberText(const ParamSpec& s, const QString& text)
{
    bool ok = false;
    // Surrounding spaces are ignored. Text that does not parse becomes NaN and so the lower bound;
    // for example, "abc" for SPB_L gives -291.
    const double v = text.trimmed().toDouble(&ok);
    return normaliseNumber(s, ok ? v : std::nan(""));
}

} // namespace veve
