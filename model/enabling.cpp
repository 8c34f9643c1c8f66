#include "model/enabling.h"

namespace veve {

bool inEffect(const SealDesign& d, Param p)
{
    switch (p) {
    case Param::SPE_STAR:
        return d.choice(Param::CB_STYLE) == 0;
    case Param::SPB_H:
    case Param::SPB_W:
    case Param::SPB_L:
    case Param::SPB_T:
        return d.choice(Param::CB_STYLE) != 0;
    case Param::SPE_JD:
    case Param::SPE_F_R:
        return d.choice(Param::CB_F1_STYLE) == 0;
    case Param::F1_L:
    case Param::F1_T:
        return d.choice(Param::CB_F1_STYLE) == 1;
    case Param::CODE_JD:
    case Param::CODE_R:
        return d.choice(Param::CODE_STYLE) == 0;
    case Param::CODE_L:
    case Param::CODE_T:
        return d.choice(Param::CODE_STYLE) == 1;
    default:
        return true;
    }
}

bool figureButtonEnabled(const SealDesign& d)
{
    return d.choice(Param::CB_STYLE) != 0;
}

std::array<GovernedControl, GovernedControlCount> governedControls(const SealDesign& d)
{
    static constexpr Param governed[] = {
        Param::SPE_STAR, Param::SPB_H,   Param::SPB_W,  Param::SPB_L, Param::SPB_T,
        Param::SPE_JD,   Param::SPE_F_R, Param::F1_L,   Param::F1_T,  Param::CODE_JD,
        Param::CODE_R,   Param::CODE_L,  Param::CODE_T,
    };
    std::array<GovernedControl, GovernedControlCount> out{};
    int i = 0;
    for (Param p : governed)
        out[i++] = {paramSpec(p).key, inEffect(d, p)};
    out[i] = {"BTN_TH", figureButtonEnabled(d)};
    return out;
}

} // namespace veve
