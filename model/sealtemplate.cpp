#include "model/sealtemplate.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace veve {

namespace {

using P = Param;
using I = KindItem;

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Where the figures come from. Only what the sources publish is cited; the ring text's
// heights, the star of the special seals and the code line are set to look like the
// published samples.
constexpr const char* Seals1999 = "国发〔1999〕25号; 公安机关印章规格; 印章编码 13 位";
constexpr const char* NameSeals = "公安机关印章规格 (个人名章)";
constexpr const char* Invoice2011 = "国家税务总局公告2011年第7号; GB 32100-2015";

// The faces as designs hold them.
constexpr const char* Song = "宋体";
constexpr const char* FangSong = "仿宋";
constexpr const char* ArialMetric = "Arial";

// Samples the user replaces: a company, its 13-digit seal code, a valid credit code.
constexpr const char* Company = "杭州明远科技股份有限公司";
constexpr const char* Limited = "杭州明远科技有限公司";
constexpr const char* Private = "杭州市西湖区明远文具店";
constexpr const char* Joint = "杭州明远国际贸易有限公司";
constexpr const char* Code13 = "3301060012345";
constexpr const char* Credit18 = "91350100M000100Y43";

// Ring texts: 210 to 260 degrees as the invoice seal publishes them, the width a little
// narrower than the height as engraved Song and FangSong are.
RingFit ring(double height)
{
    return {210, 260, std::round(height * 7.5) / 10};
}

// A round seal: rim, star, the name on the ring 0.5 mm inside the rim, the 13-digit code
// along the bottom, 2 mm high, as far inside the rim.
std::vector<TemplateValue> roundSeal(double d, double rim, double star, double nameHeight,
                                     const char* name)
{
    const double inner = d / 2 - rim - 0.5;
    return {{P::PLAN_H, d - rim},     {P::SPE_W, rim},
            {P::PLAN_W, d - rim},     {P::SPE_STAR, star},
            {P::CB_STYLE, 0},         {P::CL_LW, 0.0},
            {P::SPE_F_R, inner},      {P::FONTD, s(Song)},
            {P::SPE_F_H, nameHeight}, {P::SPE_F_B, 7.0},
            {P::LE_TXT, s(name)},     {P::CB_F1_STYLE, 0},
            {P::FONTD2, s(Song)},     {P::CODE_WT, 6.0},
            {P::CODE_JD, 70.0},       {P::CODE_R, inner - 2.0},
            {P::CODE_W, 0.8},         {P::CODE_H, 2.0},
            {P::TXT_CODE, s(Code13)}, {P::FONT_CODE, s(ArialMetric)},
            {P::CODE_STYLE, 0}};
}

// The purpose of a special seal, flat below the centre: its row centred on the seal.
std::vector<TemplateValue> withPurpose(std::vector<TemplateValue> v, double height,
                                       double fullWidth, double pitch, double top,
                                       const char* purpose)
{
    const std::vector<TemplateValue> row = {
        {P::SPE_TXT_2, s(purpose)},   {P::SPE_F2_H, height},
        {P::SPE_F2_W, fullWidth / 2}, {P::SPE_F2_T, top},
        {P::SPE_F2_XW, pitch * 5},    {P::SPE_F2_L, (pitch - fullWidth) / 2}};
    v.insert(v.end(), row.begin(), row.end());
    return v;
}

// An oval seal without a star: the name on the ring 0.5 mm inside the rim.
std::vector<TemplateValue> ovalSeal(double w, double h, double rim, double nameHeight,
                                    const char* face, const char* name)
{
    return {{P::PLAN_H, h - rim},      {P::SPE_W, rim},          {P::PLAN_W, w - rim},
            {P::CB_STYLE, 1},          {P::CL_LW, 0.0},          {P::SPE_F_R, h / 2 - rim - 0.5},
            {P::FONTD, s(face)},       {P::SPE_F_H, nameHeight}, {P::SPE_F_B, 7.0},
            {P::LE_TXT, s(name)},      {P::CB_F1_STYLE, 0},      {P::F1_W, w - 2 * rim - 1},
            {P::F1_H, h - 2 * rim - 1}};
}

// The oval's 13-digit code along the bottom, 2 mm high, 0.5 mm inside the rim.
std::vector<TemplateValue> ovalCode(std::vector<TemplateValue> v, double w, double h, double rim)
{
    const std::vector<TemplateValue> code = {{P::CODE_WT, 6.0},
                                             {P::CODE_JD, 60.0},
                                             {P::CODE_W, 0.8},
                                             {P::CODE_H, 2.0},
                                             {P::TXT_CODE, s(Code13)},
                                             {P::FONT_CODE, s(ArialMetric)},
                                             {P::CODE_STYLE, 0},
                                             {P::CODE_WIDTH, w - 2 * rim - 1 - 2 * 2.0},
                                             {P::CODE_HEIGHT, h - 2 * rim - 1 - 2 * 2.0}};
    v.insert(v.end(), code.begin(), code.end());
    return v;
}

constexpr double InvoiceDigitCell = 6.0;

// The invoice seal: the taxpayer number across the centre, 18 characters of 1.3 mm in 26 mm,
// and 发票专用章 with its top 4.2 mm below the centre line. The number's figures are the
// digits' own: in Liberation Sans (Arial's metrics; cap height 0.688 em, the cell 1.117 em,
// digits advance 0.556 em, the average width 0.580 em) a 6 mm cell stands the digits 3.7 mm
// high, an average width of 1.36 mm gives them 1.3 mm each, and a cell top 3.02 mm above the
// centre line centres them on it.
std::vector<TemplateValue> invoiceSeal()
{
    std::vector<TemplateValue> v = ovalSeal(40, 30, 1, 4.2, FangSong, Limited);
    const double pitch = (26 - 1.3) / 17;
    const double purposePitch = 3.4;
    const double frameHalf = (40 - 1) / 2.0;
    const std::vector<TemplateValue> rest = {{P::FONTD2, s(ArialMetric)},
                                             {P::SPE_TXT_2, s(Credit18)},
                                             {P::SPE_F2_H, InvoiceDigitCell},
                                             {P::SPE_F2_W, 1.36},
                                             {P::SPE_F2_T, -3.02},
                                             {P::SPE_F2_XW, pitch * 18},
                                             {P::SPE_F2_L, (pitch - 1.3) / 2},
                                             {P::CODE_WT, 7.0},
                                             {P::CODE_W, 3.0 / 2},
                                             {P::CODE_H, 4.6},
                                             {P::TXT_CODE, s("发票专用章")},
                                             {P::FONT_CODE, s(FangSong)},
                                             {P::CODE_STYLE, 1},
                                             {P::CODE_L, frameHalf - (4 * purposePitch + 3.0) / 2},
                                             {P::CODE_WIDTH, 5 * purposePitch},
                                             {P::CODE_T, 4.2}};
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

// The finance square: three rows of five characters, centred, all in Song.
std::vector<TemplateValue> financeSquare(double side, double rim, double height, double fullWidth,
                                         double pitch)
{
    const double frameHalf = (side - rim) / 2;
    const double row = pitch * 4 + fullWidth;
    const double gap = height * 0.1;
    const double top = -(3 * height + 2 * gap) / 2;
    return {{P::PLAN_H, side - rim},
            {P::SPE_W, rim},
            {P::PLAN_W, side - rim},
            {P::CB_STYLE, 1},
            {P::CL_LW, 0.0},
            {P::SPE_F_R, 0.0},
            {P::FONTD, s(Song)},
            {P::SPE_F_H, height},
            {P::SPE_F_W, fullWidth / 2},
            {P::SPE_F_B, 7.0},
            {P::LE_TXT, s("杭州明远科")},
            {P::CB_F1_STYLE, 1},
            {P::F1_W, pitch * 5},
            {P::F1_L, frameHalf - row / 2},
            {P::F1_T, top},
            {P::FONTD2, s(Song)},
            {P::SPE_TXT_2, s("技有限公司")},
            {P::SPE_F2_H, height},
            {P::SPE_F2_W, fullWidth / 2},
            {P::SPE_F2_T, top + height + gap},
            {P::SPE_F2_XW, pitch * 5},
            {P::SPE_F2_L, (pitch - fullWidth) / 2},
            {P::CODE_WT, 7.0},
            {P::CODE_W, fullWidth / 2},
            {P::CODE_H, height},
            {P::TXT_CODE, s("财务专用章")},
            {P::FONT_CODE, s(Song)},
            {P::CODE_STYLE, 1},
            {P::CODE_L, frameHalf - row / 2},
            {P::CODE_WIDTH, pitch * 5},
            {P::CODE_T, top + 2 * (height + gap)}};
}

// The name seal: a two-character name over 之印, square characters.
std::vector<TemplateValue> nameSeal(double side, double rim, double height)
{
    const double frameHalf = (side - rim) / 2;
    const double pitch = height + 0.5;
    return {{P::PLAN_H, side - rim},
            {P::SPE_W, rim},
            {P::PLAN_W, side - rim},
            {P::CB_STYLE, 1},
            {P::CL_LW, 0.0},
            {P::SPE_F_R, 0.0},
            {P::FONTD, s(Song)},
            {P::SPE_F_H, height},
            {P::SPE_F_W, height / 2},
            {P::SPE_F_B, 7.0},
            {P::LE_TXT, s("李明")},
            {P::CB_F1_STYLE, 1},
            {P::F1_W, pitch * 2},
            {P::F1_L, frameHalf - (pitch + height) / 2},
            {P::F1_T, -(height + 0.25)},
            {P::FONTD2, s(Song)},
            {P::SPE_TXT_2, s("之印")},
            {P::SPE_F2_H, height},
            {P::SPE_F2_W, height / 2},
            {P::SPE_F2_T, 0.25},
            {P::SPE_F2_XW, pitch * 2},
            {P::SPE_F2_L, (pitch - height) / 2},
            {P::TXT_CODE, QString()}};
}

std::vector<SealTemplate> makeTable()
{
    // clang-format off
    return {
        {"shares", QT_TRANSLATE_NOOP("veve::Templates", "公章（股份有限公司、国有企业）"),
         "Official seal, company limited by shares or state-owned", I::C0, Seals1999,
         42, 42, 1.2, 14, {6.0, 0, 2.0},
         roundSeal(42, 1.2, 14, 6.0, Company), ring(6.0), std::nullopt},
        {"llc", QT_TRANSLATE_NOOP("veve::Templates", "公章（有限责任公司）"),
         "Official seal, limited liability company", I::C0, Seals1999,
         40, 40, 1.0, 13.3, {5.6, 0, 2.0},
         roundSeal(40, 1.0, 13.3, 5.6, Limited), ring(5.6), std::nullopt},
        {"private", QT_TRANSLATE_NOOP("veve::Templates", "公章（个体、私营）"),
         "Official seal, sole trader or private business", I::C0, Seals1999,
         38, 38, 1.0, 12.7, {5.4, 0, 2.0},
         roundSeal(38, 1.0, 12.7, 5.4, Private), ring(5.4), std::nullopt},
        {"contract", QT_TRANSLATE_NOOP("veve::Templates", "合同专用章"),
         "Contract seal", I::C0, Seals1999,
         40, 40, 1.0, 13.3, {5.6, 4.5, 2.0},
         withPurpose(roundSeal(40, 1.0, 13.3, 5.6, Company), 4.5, 3.6, 4.0, 7.0, "合同专用章"),
         ring(5.6), std::nullopt},
        {"contractllc", QT_TRANSLATE_NOOP("veve::Templates", "合同专用章（有限责任公司）"),
         "Contract seal, limited liability company", I::C0, Seals1999,
         38, 38, 1.0, 12.7, {5.4, 4.2, 2.0},
         withPurpose(roundSeal(38, 1.0, 12.7, 5.4, Limited), 4.2, 3.4, 3.8, 6.6, "合同专用章"),
         ring(5.4), std::nullopt},
        {"finance22", QT_TRANSLATE_NOOP("veve::Templates", "财务专用章（方形 22 毫米）"),
         "Finance seal, square 22 mm", I::N1, Seals1999,
         22, 22, 1.0, 0, {5.0, 5.0, 5.0},
         financeSquare(22, 1.0, 5.0, 3.4, 3.9), std::nullopt, std::nullopt},
        {"finance25", QT_TRANSLATE_NOOP("veve::Templates", "财务专用章（方形 25 毫米）"),
         "Finance seal, square 25 mm", I::N1, Seals1999,
         25, 25, 1.0, 0, {5.8, 5.8, 5.8},
         financeSquare(25, 1.0, 5.8, 3.9, 4.5), std::nullopt, std::nullopt},
        {"financeround", QT_TRANSLATE_NOOP("veve::Templates", "财务专用章（圆形）"),
         "Finance seal, round", I::C0, Seals1999,
         38, 38, 1.0, 12.7, {5.4, 4.2, 2.0},
         withPurpose(roundSeal(38, 1.0, 12.7, 5.4, Limited), 4.2, 3.4, 3.8, 6.6, "财务专用章"),
         ring(5.4), std::nullopt},
        {"financeoval", QT_TRANSLATE_NOOP("veve::Templates", "财务专用章（椭圆）"),
         "Finance seal, oval", I::C1, Seals1999,
         45, 30, 1.0, 0, {4.6, 4.6, 2.0},
         withPurpose(ovalCode(ovalSeal(45, 30, 1.0, 4.6, Song, Limited), 45, 30, 1.0),
                     4.6, 3.4, 3.8, -2.3, "财务专用章"),
         ring(4.6), std::nullopt},
        {"invoice", QT_TRANSLATE_NOOP("veve::Templates", "发票专用章"),
         "Invoice seal", I::C1, Invoice2011,
         40, 30, 1.0, 0, {4.2, InvoiceDigitCell, 4.6},
         invoiceSeal(), RingFit{210, 260, 3.4}, Param::SPE_TXT_2},
        {"foreign", QT_TRANSLATE_NOOP("veve::Templates", "公章（中外合资、外资企业）"),
         "Official seal, joint venture or foreign-owned", I::C1, Seals1999,
         45, 30, 1.0, 0, {4.6, 0, 2.0},
         ovalCode(ovalSeal(45, 30, 1.0, 4.6, Song, Joint), 45, 30, 1.0), ring(4.6),
         std::nullopt},
        {"name18", QT_TRANSLATE_NOOP("veve::Templates", "法人章（18 毫米）"),
         "Name seal, 18 mm", I::NF_4, NameSeals,
         18, 18, 1.0, 0, {7.0, 7.0, 0},
         nameSeal(18, 1.0, 7.0), std::nullopt, std::nullopt},
        {"name20", QT_TRANSLATE_NOOP("veve::Templates", "法人章（20 毫米）"),
         "Name seal, 20 mm", I::NF_4, NameSeals,
         20, 20, 1.0, 0, {8.0, 8.0, 0},
         nameSeal(20, 1.0, 8.0), std::nullopt, std::nullopt},
    };
    // clang-format on
}

} // namespace

const std::vector<SealTemplate>& sealTemplates()
{
    static const std::vector<SealTemplate> table = makeTable();
    return table;
}

const SealTemplate* findTemplate(const QString& id)
{
    for (const SealTemplate& t : sealTemplates()) {
        if (id.compare(QLatin1String(t.id), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QStringList templateIds()
{
    QStringList ids;
    for (const SealTemplate& t : sealTemplates())
        ids << QLatin1String(t.id);
    return ids;
}

RingSetting ringSettingFor(const RingFit& fit, int n, double meanRadius, double tightRadius)
{
    constexpr double Pi = 3.14159265358979323846;
    const double share = std::clamp((n - 4) / 21.0, 0.0, 1.0);
    const double span = fit.spanFrom + (fit.spanTo - fit.spanFrom) * share;
    // Measured where the ring runs tightest (an oval's flat sides), with a gap of at least a
    // seventh of the pitch between neighbours, as engraved rings keep.
    const double pitch = tightRadius * span * Pi / 180 / std::max(n, 1);
    // The width box stops at its least: a very long name on a small ring comes closer.
    const double least = 2 * paramSpec(Param::SPE_F_W).lower;
    const double full = std::max(std::min(fit.width, pitch * 0.85), least);
    const double charSpan = full / meanRadius * 180 / Pi;
    RingSetting r;
    r.span = static_cast<int>(roundHalfEven(std::clamp(span - charSpan, 0.0, 360.0)));
    r.halfWidth = std::round(full / 2 * 100) / 100; // hundredths: what the box shows
    return r;
}

} // namespace veve
