#include "model/presets.h"

#include <array>
#include <cmath>
#include <limits>

namespace veve {

namespace {

constexpr int PresetCount = 11;
constexpr double None = std::numeric_limits<double>::quiet_NaN(); // the preset leaves it alone

struct NumberRow {
    Param param;
    std::array<double, PresetCount> values;
};

// Numbers and choices of VC0..VC5, VF1..VF5; lengths in preview pixels.
constexpr NumberRow Numbers[] = {
    {Param::PLAN_H, {150, 130, 100, 25, 100, 150, 70, 70, 70, 70, 70}},
    {Param::SPE_W, {3, 3, 3, 3, 2, 3, 5, 5, 5, 5, 5}},
    {Param::PLAN_W, {150, 170, 100, 60, 170, 170, 70, 70, 70, 70, 70}},
    {Param::SPE_STAR, {50, 40, 50, 50, 50, 40, 50, 50, 50, 50, 50}},
    {Param::CB_STYLE, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {Param::SPB_H, {54, 54, 54, 54, 54, 54, 54, 54, 54, 54, 54}},
    {Param::SPB_W, {54, 54, 54, 54, 54, 54, 54, 54, 54, 54, 54}},
    {Param::SPB_L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {Param::SPB_T, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {Param::CL_W, {150, 150, 150, 150, 75, 80, 150, 150, 150, 150, 150}},
    {Param::CL_T, {0, 0, 0, 0, 0, -26, 0, 0, 0, 0, 0}},
    {Param::CL_L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {Param::CL_H, {1, 0.5, 1, 1, 18, 18, 1, 1, 1, 1, 1}},
    {Param::CL_LW, {0, 1, 0, 0, 1.1, 1.1, 0, 0, 0, 0, 0}},
    {Param::CL_JJ, {50, 50, 50, 50, 0, 0, 50, 50, 50, 50, 50}},
    {Param::SPE_F_R, {70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70}},
    {Param::SPE_JD, {230, 145, 230, 230, 230, 230, 230, 230, 230, 230, 230}},
    {Param::SPE_F_H, {24, 24, 27, 27, 20, 23, 30, 60, 30, 30, 30}},
    {Param::SPE_F_W, {8, 6, 8, 8, 6, 7, 15, 15, 13, 30, 15}},
    {Param::SPE_F_B, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {Param::CB_F1_STYLE, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {Param::F1_W, {165, 165, 95, 80, 55, 130, 60, 60, 60, 60, 60}},
    {Param::F1_L, {0, 0, 4, 4, 58, 20, 4, -15, -15, 0, 5}},
    {Param::F1_T, {0, 0, 25, 0, 38, 0, 40, 40, 40, 40, 40}},
    {Param::F1_H, {125, 125, 95, 80, 80, 145, 60, 60, 60, 60, 60}},
    {Param::SPE_F2_H, {27, 27, 27, 20, 25, 25, 30, 30, 30, 30, 30}},
    {Param::SPE_F2_W, {6, 6, 8, 8, 6, 9, 15, 13, 13, 13, 25}},
    {Param::SPE_F2_T, {27, 20, -13, -10, 15, -12, 0, -30, 0, 0, 0}},
    {Param::SPE_F2_XW, {70, 90, 95, 55, 35, 50, 60, 60, 60, 60, 60}},
    {Param::SPE_F2_L, {3, 3, 2, 1, 3, 4, 0, 8, -21, 2, -13}},
    {Param::CODE_WT, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {Param::CODE_JD, {80, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60}},
    {Param::CODE_R, {61.8, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60}},
    {Param::CODE_W, {5, 5, 8, 8, 8, 6, 8, 13, 15, 15, 15}},
    {Param::CODE_H, {10, 10, 27, 27, 27, 20, 27, 30, 60, 60, 60}},
    {Param::CODE_STYLE, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {Param::CODE_L, {0, 0, 4, 4, 4, -3, 4, 48, 48, 48, 48}},
    {Param::CODE_WIDTH, {145, 145, 95, 95, 95, 145, 95, 95, 95, 95, 95}},
    {Param::CODE_T, {40, 40, 18, 18, 18, 16, 18, 0, -30, -30, -30}},
    {Param::CODE_HEIGHT, {None, 110, None, None, None, 41, 145, 145, 145, 145, 145}},
};

struct Texts {
    const char* ring;   // LE_TXT
    const char* middle; // SPE_TXT_2
    const char* code;   // TXT_CODE
};

// Sample texts: W = "杭州明远文化" (six-character company word), P = "李明" (personal name).
constexpr Texts TextRows[PresetCount] = {
    {"杭州明远文化公司", "", "www.veve.cn"},
    {"杭州明远文化公司", "合同专用章", ""},
    {"杭州明远文", "化有限公司", "财务专用章"},
    {"", "王先生", ""},
    {"华信科技", "转讫", ""},
    {"杭州明远文化公司", "转帐", "转讫"},
    {"欧阳", "明月", ""},
    {"印", "李", "明"},
    {"李", "明", "印"},
    {"刘", "小姐", ""},
    {"李明", "印", ""},
};

// Every preset draws its texts in this face.
const char* const Face = "宋体";

std::vector<PresetValue> build(int n)
{
    std::vector<PresetValue> values;
    const Texts& t = TextRows[n];
    for (const ParamSpec& s : paramTable()) {
        switch (s.kind) {
        case ParamKind::Length:
        case ParamKind::Integer:
        case ParamKind::Choice:
            for (const NumberRow& row : Numbers) {
                const double v = row.values[n];
                if (row.param != s.param || std::isnan(v))
                    continue;
                if (s.kind == ParamKind::Choice)
                    values.push_back({s.param, static_cast<int>(v)});
                else
                    values.push_back({s.param, v});
            }
            break;
        case ParamKind::Face:
            values.push_back({s.param, QString::fromUtf8(Face)});
            break;
        case ParamKind::Text: {
            const char* text = s.param == Param::LE_TXT      ? t.ring
                               : s.param == Param::SPE_TXT_2 ? t.middle
                                                             : t.code;
            values.push_back({s.param, QString::fromUtf8(text)});
            break;
        }
        }
    }
    return values;
}

} // namespace

const std::vector<PresetValue>& presetValues(Preset p)
{
    static const std::array<std::vector<PresetValue>, PresetCount> presets = [] {
        std::array<std::vector<PresetValue>, PresetCount> all;
        for (int i = 0; i < PresetCount; ++i)
            all[i] = build(i);
        return all;
    }();
    return presets[static_cast<int>(p)];
}

} // namespace veve
