#include "model/presets.h"

#include <array>

namespace veve {

namespace {

constexpr int kPresetCount = 11;

struct Row {
    const char* key;
    std::array<const char*, kPresetCount> values; // nullptr: the list has no line for the key
};

// Numbers and choices of VC0..VC5, VF1..VF5; lengths in preview pixels.
const Row kNumbers[] = {
    {"PLAN_H", {"150", "130", "100", "25", "100", "150", "70", "70", "70", "70", "70"}},
    {"SPE_W", {"3", "3", "3", "3", "2", "3", "5", "5", "5", "5", "5"}},
    {"PLAN_W", {"150", "170", "100", "60", "170", "170", "70", "70", "70", "70", "70"}},
    {"SPE_STAR", {"50", "40", "50", "50", "50", "40", "50", "50", "50", "50", "50"}},
    {"CB_STYLE", {"0", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
    {"SPB_H", {"54", "54", "54", "54", "54", "54", "54", "54", "54", "54", "54"}},
    {"SPB_W", {"54", "54", "54", "54", "54", "54", "54", "54", "54", "54", "54"}},
    {"SPB_L", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"SPB_T", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"CL_W", {"150", "150", "150", "150", "75", "80", "150", "150", "150", "150", "150"}},
    {"CL_T", {"0", "0", "0", "0", "0", "-26", "0", "0", "0", "0", "0"}},
    {"CL_L", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"CL_H", {"1", "0.5", "1", "1", "18", "18", "1", "1", "1", "1", "1"}},
    {"CL_LW", {"0", "1", "0", "0", "1.1", "1.1", "0", "0", "0", "0", "0"}},
    {"CL_JJ", {"50", "50", "50", "50", "0", "0", "50", "50", "50", "50", "50"}},
    {"SPE_F_R", {"70", "70", "70", "70", "70", "70", "70", "70", "70", "70", "70"}},
    {"SPE_JD", {"230", "145", "230", "230", "230", "230", "230", "230", "230", "230", "230"}},
    {"SPE_F_H", {"24", "24", "27", "27", "20", "23", "30", "60", "30", "30", "30"}},
    {"SPE_F_W", {"8", "6", "8", "8", "6", "7", "15", "15", "13", "30", "15"}},
    {"SPE_F_B", {"4", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4"}},
    {"CB_F1_STYLE", {"0", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
    {"F1_W", {"165", "165", "95", "80", "55", "130", "60", "60", "60", "60", "60"}},
    {"F1_L", {"0", "0", "4", "4", "58", "20", "4", "-15", "-15", "0", "5"}},
    {"F1_T", {"0", "0", "25", "0", "38", "0", "40", "40", "40", "40", "40"}},
    {"F1_H", {"125", "125", "95", "80", "80", "145", "60", "60", "60", "60", "60"}},
    {"SPE_F2_H", {"27", "27", "27", "20", "25", "25", "30", "30", "30", "30", "30"}},
    {"SPE_F2_W", {"6", "6", "8", "8", "6", "9", "15", "13", "13", "13", "25"}},
    {"SPE_F2_T", {"27", "20", "-13", "-10", "15", "-12", "0", "-30", "0", "0", "0"}},
    {"SPE_F2_XW", {"70", "90", "95", "55", "35", "50", "60", "60", "60", "60", "60"}},
    {"SPE_F2_L", {"3", "3", "2", "1", "3", "4", "0", "8", "-21", "2", "-13"}},
    {"CODE_WT", {"4", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4"}},
    {"CODE_JD", {"80", "60", "60", "60", "60", "60", "60", "60", "60", "60", "60"}},
    {"CODE_R", {"61.8", "60", "60", "60", "60", "60", "60", "60", "60", "60", "60"}},
    {"CODE_W", {"5", "5", "8", "8", "8", "6", "8", "13", "15", "15", "15"}},
    {"CODE_H", {"10", "10", "27", "27", "27", "20", "27", "30", "60", "60", "60"}},
    {"CODE_STYLE", {"0", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
    {"CODE_L", {"0", "0", "4", "4", "4", "-3", "4", "48", "48", "48", "48"}},
    {"CODE_WIDTH", {"145", "145", "95", "95", "95", "145", "95", "95", "95", "95", "95"}},
    {"CODE_T", {"40", "40", "18           ", "18", "18", "16", "18", "0", "-30", "-30", "-30"}},
    {"CODE_HEIGHT",
     {nullptr, "110", nullptr, nullptr, nullptr, "41", "145", "145", "145", "145", "145"}},
};

struct Texts {
    const char* text1;
    const char* text2;
    const char* text3;
};

// Sample texts: W = "杭州明远文化" (six-character company word), P = "李明" (personal name).
const Texts kTexts[kPresetCount] = {
    {"杭州明远文化公司", "", "www.veve.cn"},
    {"杭州明远文化公司", "合同专用章", ""},
    {"杭州明远文", "化有限公司", "财务专用章"},
    {"", "王先生", ""},
    {"华信科技", "转讫", ""},
    {"杭州明远文化公司", "转帐      ", "转讫"},
    {"欧阳", "明月", ""},
    {"印", "李", "明"},
    {"李", "明", "印"},
    {"刘", "小姐", ""},
    {"李明", "印", ""},
};

QStringList buildLines(int n)
{
    QStringList lines;
    for (const Row& row : kNumbers) {
        if (row.values[n])
            lines << QString::fromLatin1(row.key) + u'=' + QString::fromLatin1(row.values[n]);
    }
    for (const char* face : {"FONTD", "FONTD2", "FONT_CODE"})
        lines << QString::fromLatin1(face) + QStringLiteral("=宋体");
    const Texts& t = kTexts[n];
    const Preset p = static_cast<Preset>(n);
    // Two lists spell this key in mixed case; keys are matched without regard to case.
    const bool mixedCase = p == Preset::VC3 || p == Preset::VC5;
    lines << QStringLiteral("LE_TXT=") + QString::fromUtf8(t.text1)
          << QStringLiteral("SPE_TXT_2=") + QString::fromUtf8(t.text2)
          << (mixedCase ? QStringLiteral("TXT_Code=") : QStringLiteral("TXT_CODE=")) +
                 QString::fromUtf8(t.text3);
    if (n >= static_cast<int>(Preset::VF1))
        lines << QStringLiteral("DRAWSTYLE=2");
    return lines;
}

} // namespace

const QStringList& presetLines(Preset p)
{
    static const std::array<QStringList, kPresetCount> lists = [] {
        std::array<QStringList, kPresetCount> l;
        for (int i = 0; i < kPresetCount; ++i)
            l[i] = buildLines(i);
        return l;
    }();
    return lists[static_cast<int>(p)];
}

} // namespace veve
