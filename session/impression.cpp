#include "session/impression.h"

#include <cmath>
#include <random>

namespace veve {

namespace {

// std::mt19937_64's output is fixed by the standard; the distributions are not, so the
// mappings to ranges are written out here.
class SeedStream {
public:
    explicit SeedStream(std::uint64_t seed) : engine_(seed) {}

    /// lo .. hi inclusive, without modulo bias.
    int whole(int lo, int hi)
    {
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t x;
        do
            x = engine_();
        while (x >= limit);
        return lo + static_cast<int>(x % span);
    }
    /// [lo, hi), from the top 53 bits.
    double real(double lo, double hi)
    {
        const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
        return lo + unit * (hi - lo);
    }
    std::uint32_t word() { return static_cast<std::uint32_t>(engine_() >> 32); }

private:
    std::mt19937_64 engine_;
};

} // namespace

Impression Impression::fromSeed(std::uint64_t seed)
{
    SeedStream s(seed);
    Impression i;
    i.rotation = s.whole(-MaxTurn, MaxTurn);
    i.frosting = s.whole(MinFrosting, MaxFrosting);
    i.block = s.whole(1, MaxBlock);
    i.lightness = s.whole(0, MaxLightness);
    i.blur = s.real(0, MaxBlur);
    i.offsetX = s.real(-MaxOffset, MaxOffset);
    i.offsetY = s.real(-MaxOffset, MaxOffset);
    i.frostingRandom = s.word();
    i.effectsRandom = s.word();
    return i;
}

int Impression::blurAt(int viewSize) const
{
    return static_cast<int>(std::lround(blur * viewSize / 291.0));
}

QPoint Impression::offsetFor(QSize picture) const
{
    return {static_cast<int>(std::lround(offsetX * picture.width())),
            static_cast<int>(std::lround(offsetY * picture.height()))};
}

} // namespace veve
