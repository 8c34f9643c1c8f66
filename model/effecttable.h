#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

namespace veve {

/// The effects and the frosting's two settings, in the order of the effects tab and the
/// design file: the numbered effects, the switches, then the frosting.
enum class Effect {
    Blur,
    Lightness,
    Contrast,
    Saturation,
    Sharpen,
    Sponge,
    Rotation,
    HFlip,
    VFlip,
    Transparent,
    Grey,
    Emboss,
    Invert,
    Frosting,
    Block,
};

/// Where a setting is kept: the effects laid over the preview, or the frosting of the pass.
enum class EffectGroup { Effects, Frosting };

/// One setting as the design file, the command line, the window and the checks name and bound
/// it. A switch is a number from 0 to 1.
struct EffectRow {
    Effect effect;
    EffectGroup group;
    bool isSwitch;
    const char* key;     ///< the setting's own name (checks and messages of the program)
    const char* fileKey; ///< the member of the design file's "effects" or "frosting" object
    const char* option;  ///< the name after --effect, or the option itself for the frosting
    int lower;           ///< the range of the setting (for a slider, its positions)
    int upper;
    int initial;
    /// What the label and the command line show is the setting plus this: the saturation's
    /// neutral position -1 reads 0.
    int shownOffset;
    /// The caption in the effects tab (context veve::EffectsTab); a slider's has %1 for the
    /// number it shows.
    const char* label;
    int tick; ///< the slider's tick interval; 0: no ticks
};

/// Every setting, in the order of Effect. The window's captions are written in Chinese (the
/// ideographic spaces line the numbers up).
inline constexpr std::array<EffectRow, 15> EffectTable{{
    {Effect::Blur, EffectGroup::Effects, false, "blur", "blur", "blur", 0, 20, 0, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "高斯模糊　(%1)"), 0},
    {Effect::Lightness, EffectGroup::Effects, false, "lightness", "lightness", "lightness", 0, 255,
     0, 0, QT_TRANSLATE_NOOP("veve::EffectsTab", "亮度　　　(%1)"), 13},
    {Effect::Contrast, EffectGroup::Effects, false, "contrast", "contrast", "contrast", -500, 500,
     0, 0, QT_TRANSLATE_NOOP("veve::EffectsTab", "对比度　　(%1)"), 50},
    {Effect::Saturation, EffectGroup::Effects, false, "saturation", "saturation", "saturation",
     -256, 254, -1, 1, QT_TRANSLATE_NOOP("veve::EffectsTab", "饱和度　　(%1)"), 27},
    {Effect::Sharpen, EffectGroup::Effects, false, "sharpen", "sharpen", "sharpen", 0, 100, 0, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "锐化　　　(%1)"), 5},
    {Effect::Sponge, EffectGroup::Effects, false, "sponge", "sponge", "sponge", 0, 20, 0, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "海绵　　　(%1)"), 0},
    // Degrees; positive turns clockwise as seen on screen.
    {Effect::Rotation, EffectGroup::Effects, false, "rotation", "rotation", "rotate", -360, 360, 0,
     0, QT_TRANSLATE_NOOP("veve::EffectsTab", "绕中心旋转角度"), 0},
    {Effect::HFlip, EffectGroup::Effects, true, "hflip", "hflip", "hflip", 0, 1, 0, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "水平翻转"), 0},
    {Effect::VFlip, EffectGroup::Effects, true, "vflip", "vflip", "vflip", 0, 1, 0, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "垂直翻转"), 0},
    {Effect::Transparent, EffectGroup::Effects, true, "transparent", "transparent", "transparent",
     0, 1, 0, 0, QT_TRANSLATE_NOOP("veve::EffectsTab", "透明背景"), 0},
    {Effect::Grey, EffectGroup::Effects, true, "grey", "grey", "grey", 0, 1, 0, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "灰度"), 0},
    {Effect::Emboss, EffectGroup::Effects, true, "emboss", "emboss", "emboss", 0, 1, 0, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "浮雕"), 0},
    {Effect::Invert, EffectGroup::Effects, true, "invert", "invert", "invert", 0, 1, 0, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "反相"), 0},
    // Repetitions; 0 is off.
    {Effect::Frosting, EffectGroup::Frosting, false, "frosting", "repeats", "--frost", 0, 10, 0, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "磨砂　　　(%1)"), 0},
    // The grain factor.
    {Effect::Block, EffectGroup::Frosting, false, "block", "grain", "--block", 1, 5, 1, 0,
     QT_TRANSLATE_NOOP("veve::EffectsTab", "块　(%1)"), 0},
}};

constexpr const EffectRow& effectRow(Effect e)
{
    return EffectTable[static_cast<std::size_t>(e)];
}

static_assert(
    [] {
        for (std::size_t i = 0; i < EffectTable.size(); ++i) {
            if (static_cast<std::size_t>(EffectTable[i].effect) != i)
                return false;
        }
        return true;
    }(),
    "EffectTable is indexed by Effect");

} // namespace veve
