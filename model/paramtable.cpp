#include "model/paramtable.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace veve {

namespace {

using P = Param;
using K = ParamKind;

// Tab, group and label captions are interface texts, written in Chinese: lupdate finds them
// here, and the window shows them translated in ParamTextContext.
constexpr const char* Frame = QT_TRANSLATE_NOOP("veve::ParamTable", "外框");
constexpr const char* Text1 = QT_TRANSLATE_NOOP("veve::ParamTable", "文本1");
constexpr const char* Text2 = QT_TRANSLATE_NOOP("veve::ParamTable", "文本2");
constexpr const char* Text3 = QT_TRANSLATE_NOOP("veve::ParamTable", "文本3");
constexpr const char* Border = QT_TRANSLATE_NOOP("veve::ParamTable", " 边线(mm) ");
constexpr const char* Figure = QT_TRANSLATE_NOOP("veve::ParamTable", " 图符(mm) ");
constexpr const char* Centre = QT_TRANSLATE_NOOP("veve::ParamTable", " 中心框/线(mm) ");

// Lengths in millimetres, integers in degrees or weight steps, choices as item indexes.
const std::array<ParamSpec, ParamCount> kTable = {{
    {P::PLAN_H, "PLAN_H", "PLAN_H", K::Length, 0, 291, 150, "", Frame, Border,
     QT_TRANSLATE_NOOP("veve::ParamTable", "高　度：")},
    {P::SPE_W, "SPE_W", "SPE_W", K::Length, 0, 99, 3, "", Frame, Border,
     QT_TRANSLATE_NOOP("veve::ParamTable", "线　宽：")},
    {P::PLAN_W, "PLAN_W", "PLAN_W", K::Length, 0, 291, 150, "", Frame, Border,
     QT_TRANSLATE_NOOP("veve::ParamTable", "宽　度：")},
    {P::SPE_STAR, "SPE_STAR", "SPE_Star", K::Length, 0, 291, 40, "", Frame, Figure,
     QT_TRANSLATE_NOOP("veve::ParamTable", "半　径：")},
    {P::CB_STYLE, "CB_STYLE", "CB_Style", K::Choice, 0, 1, 0, "", Frame, Figure,
     QT_TRANSLATE_NOOP("veve::ParamTable", "类　型：")},
    {P::SPB_H, "SPB_H", "SPB_H", K::Length, 0, 291, 54, "", Frame, Figure,
     QT_TRANSLATE_NOOP("veve::ParamTable", "高度")},
    {P::SPB_W, "SPB_W", "SPB_W", K::Length, 0, 291, 54, "", Frame, Figure,
     QT_TRANSLATE_NOOP("veve::ParamTable", "宽度")},
    {P::SPB_L, "SPB_L", "SPB_L", K::Length, -291, 291, 0, "", Frame, Figure,
     QT_TRANSLATE_NOOP("veve::ParamTable", "右移")},
    {P::SPB_T, "SPB_T", "SPB_T", K::Length, -291, 291, 0, "", Frame, Figure,
     QT_TRANSLATE_NOOP("veve::ParamTable", "下移")},
    {P::CL_W, "CL_W", "CL_W", K::Length, 0, 291, 150, "", Frame, Centre,
     QT_TRANSLATE_NOOP("veve::ParamTable", "宽度")},
    {P::CL_T, "CL_T", "CL_T", K::Length, -291, 291, 0, "", Frame, Centre,
     QT_TRANSLATE_NOOP("veve::ParamTable", "下移")},
    {P::CL_L, "CL_L", "CL_L", K::Length, -291, 291, 0, "", Frame, Centre,
     QT_TRANSLATE_NOOP("veve::ParamTable", "右移")},
    {P::CL_H, "CL_H", "CL_H", K::Length, 0, 291, 3, "", Frame, Centre,
     QT_TRANSLATE_NOOP("veve::ParamTable", "高度")},
    {P::CL_LW, "CL_LW", "CL_LW", K::Length, 0, 291, 0, "", Frame, Centre,
     QT_TRANSLATE_NOOP("veve::ParamTable", "线宽")},
    {P::CL_JJ, "CL_JJ", "CL_JJ", K::Length, 0, 200, 0, "", Frame, Centre,
     QT_TRANSLATE_NOOP("veve::ParamTable", "间距")},
    {P::SPE_F_R, "SPE_F_R", "SPE_F_R", K::Length, 0, 291, 70, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "半径")},
    {P::SPE_JD, "SPE_JD", "SPE_JD", K::Integer, 0, 360, 230, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "角度")},
    {P::FONTD, "FONTD", "FontD", K::Face, 0, 0, 0, "宋体", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "字体：")},
    {P::SPE_F_H, "SPE_F_H", "SPE_F_H", K::Length, 1, 200, 25, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "字高")},
    {P::SPE_F_W, "SPE_F_W", "SPE_F_W", K::Length, 1, 200, 8, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "字宽")},
    {P::SPE_F_B, "SPE_F_B", "SPE_F_B", K::Integer, 0, 10, 4, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "加粗")},
    {P::LE_TXT, "LE_TXT", "LE_TXT", K::Text, 0, 0, 0, "", Text1, "", ""},
    {P::CB_F1_STYLE, "CB_F1_STYLE", "CB_F1_Style", K::Choice, 0, 1, 0, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "排列")},
    {P::F1_W, "F1_W", "F1_W", K::Length, 0, 291, 145, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "宽度")},
    {P::F1_L, "F1_L", "F1_L", K::Length, -291, 291, 0, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "右移")},
    {P::F1_T, "F1_T", "F1_T", K::Length, -291, 291, 0, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "下移")},
    {P::F1_H, "F1_H", "F1_H", K::Length, 0, 291, 145, "", Text1, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "高度")},
    {P::FONTD2, "FONTD2", "FontD2", K::Face, 0, 0, 0, "宋体", Text2, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "字体：")},
    {P::SPE_TXT_2, "SPE_TXT_2", "SPE_TXT_2", K::Text, 0, 0, 0, "", Text2, "", ""},
    {P::SPE_F2_H, "SPE_F2_H", "SPE_F2_H", K::Length, 1, 200, 25, "", Text2, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "字　高：")},
    {P::SPE_F2_W, "SPE_F2_W", "SPE_F2_W", K::Length, 1, 200, 4, "", Text2, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "字　宽：")},
    {P::SPE_F2_T, "SPE_F2_T", "SPE_F2_T", K::Length, -291, 291, 30, "", Text2, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "垂直偏移")},
    {P::SPE_F2_XW, "SPE_F2_XW", "SPE_F2_XW", K::Length, 0, 291, 66, "", Text2, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "宽　度：")},
    {P::SPE_F2_L, "SPE_F2_L", "SPE_F2_L", K::Length, -291, 291, 3, "", Text2, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "水平偏移")},
    {P::CODE_WT, "CODE_WT", "Code_WT", K::Integer, 0, 10, 4, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "加粗")},
    {P::CODE_JD, "CODE_JD", "Code_JD", K::Integer, 0, 360, 60, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "角度")},
    {P::CODE_R, "CODE_R", "Code_R", K::Length, 0, 291, 60, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "半径")},
    {P::CODE_W, "CODE_W", "Code_W", K::Length, 1, 200, 5, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "字宽")},
    {P::CODE_H, "CODE_H", "Code_H", K::Length, 1, 200, 10, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "字高")},
    {P::TXT_CODE, "TXT_CODE", "TXT_Code", K::Text, 0, 0, 0, "", Text3, "", ""},
    {P::FONT_CODE, "FONT_CODE", "Font_Code", K::Face, 0, 0, 0, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "字体：")},
    {P::CODE_STYLE, "CODE_STYLE", "Code_Style", K::Choice, 0, 1, 0, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "排列")},
    {P::CODE_L, "CODE_L", "Code_L", K::Length, -291, 291, 0, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "水平偏移")},
    {P::CODE_WIDTH, "CODE_WIDTH", "Code_Width", K::Length, 0, 291, 145, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "宽度")},
    {P::CODE_T, "CODE_T", "Code_T", K::Length, -291, 291, 40, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "垂直偏移")},
    {P::CODE_HEIGHT, "CODE_HEIGHT", "Code_Height", K::Length, 0, 291, 145, "", Text3, "",
     QT_TRANSLATE_NOOP("veve::ParamTable", "高度")},

}};

} // namespace

const std::array<ParamSpec, ParamCount>& paramTable()
{
    return kTable;
}

QStringList ParamSpec::items() const
{
    switch (param) {
    case Param::CB_STYLE:
        return {QString::fromUtf8(QT_TRANSLATE_NOOP("veve::ParamTable", "五星")),
                QString::fromUtf8(QT_TRANSLATE_NOOP("veve::ParamTable", "自定义"))};
    case Param::CB_F1_STYLE:
    case Param::CODE_STYLE:
        return {QString::fromUtf8(QT_TRANSLATE_NOOP("veve::ParamTable", "环排")),
                QString::fromUtf8(QT_TRANSLATE_NOOP("veve::ParamTable", "平排"))};
    default:
        return {};
    }
}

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
    if (!std::isfinite(v) || v == 0)
        return static_cast<double>(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", v);
    return std::strtod(buf, nullptr);
}

double normaliseNumber(const ParamSpec& s, double v)
{
    if (std::isnan(v))
        return s.lower;
    const double clamped = std::clamp(v, s.lower, s.upper);
    if (s.kind == ParamKind::Integer)
        return static_cast<double>(roundHalfEven(clamped));
    return toSignificant15(clamped);
}

int normaliseChoice(const ParamSpec& s, int index)
{
    return index >= 0 && index < s.items().size() ? index : -1;
}

double readNumberText(const ParamSpec& s, const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return normaliseNumber(s, ok ? v : std::nan(""));
}

} // namespace veve

namespace veve {

QString paramText(const char* text)
{
    return QCoreApplication::translate(ParamTextContext, text);
}

QString paramText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return QCoreApplication::translate(ParamTextContext, utf8.constData());
}

QString cutTextNotice(const QString& where, qsizetype length)
{
    return QStringLiteral("\"%1\" has %2 characters; the first %3 are read.")
        .arg(where)
        .arg(length)
        .arg(MaxStoredTextLength);
}

QString cutToStoredLength(QString& text, const QString& where)
{
    if (text.size() <= MaxStoredTextLength)
        return {};
    const qsizetype length = text.size();
    text.truncate(MaxStoredTextLength);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return cutTextNotice(where, length);
}

} // namespace veve
