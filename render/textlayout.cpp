#include "render/textlayout.h"

#include "model/sealkind.h"
#include "render/pixelmath.h"
#include "render/preparetext.h"

#include <cmath>

namespace veve {

namespace {

using LD = long double;

constexpr int c = CanvasCentre;
constexpr LD kPi = 3.141592653589793238462643383279502884L;

LD sinDeg(double a)
{
    return std::sin(static_cast<LD>(a) * kPi / 180);
}

LD cosDeg(double a)
{
    return std::cos(static_cast<LD>(a) * kPi / 180);
}

// Reads the design in work pixels with the pass's screen density.
struct Pixels {
    const SealDesign& d;
    double mmPerPixel;

    double mm(Param p) const { return d.number(p); }
    LD operator()(Param p) const { return px(d.number(p), mmPerPixel); }
    LD of(LD mm) const { return px(mm, mmPerPixel); }
};

// The per-text style: face, cell height, width and weight as the primitive takes them.
struct Style {
    int text;
    QString face;
    int height;
    int width;
    int weight;
};

Style text1Style(const Pixels& P)
{
    return {1, P.d.string(Param::FONTD), rnd(P(Param::SPE_F_H)), rnd(P(Param::SPE_F_W)),
            static_cast<int>(P.mm(Param::SPE_F_B))};
}

Style text2Style(const Pixels& P)
{
    return {2, P.d.string(Param::FONTD2), rnd(P(Param::SPE_F2_H)), rnd(P(Param::SPE_F2_W)), 0};
}

Style text3Style(const Pixels& P)
{
    return {3, P.d.string(Param::FONT_CODE), rnd(P(Param::CODE_H)), rnd(P(Param::CODE_W)),
            static_cast<int>(P.mm(Param::CODE_WT))};
}

Glyph glyph(const Style& st, const QString& ch, int angle, int x, int y, int width)
{
    return {st.text, ch, st.face, angle, x, y, st.height, width, st.weight};
}

// One glyph per cell (UTF-16 unit); a one-character text is drawn whole by its own rule.
template <typename Place> std::vector<Glyph> perCharacter(const PreparedText& t, Place place)
{
    std::vector<Glyph> out;
    out.reserve(static_cast<size_t>(t.n));
    for (int i = 0; i < t.n; ++i)
        out.push_back(place(i, t.cell(i)));
    return out;
}

// The stored step between neighbouring characters; the layouts keep it in 64 bits.
double stepOf(LD span, int n)
{
    return static_cast<double>(span / n);
}

int frameLeft(const Pixels& P)
{
    return c - rnd(P(Param::PLAN_W) / 2);
}

// A row's width per character: a wide face is narrowed to its slot.
int narrowed(int width, double slot)
{
    return width > slot ? rnd(slot) : width;
}

bool isRound(int drawStyle)
{
    return drawStyle == static_cast<int>(SealKind::Round);
}

std::vector<Glyph> ringText1(const Pixels& P, const Style& st, const PreparedText& t, int drawStyle)
{
    const double span = P.mm(Param::SPE_JD);
    const double s = stepOf(span, t.n - 1);
    return perCharacter(t, [&](int i, const QString& ch) {
        const double theta = static_cast<double>(
            ((static_cast<LD>(P.mm(Param::SPE_F_W)) * 10 / 2 + (static_cast<LD>(span) / 2 + 90)) -
             4) -
            static_cast<LD>(i) * s);
        int x = 0;
        int y = 0;
        if (isRound(drawStyle)) {
            x = c + rnd(P.of(cosDeg(theta) * P.mm(Param::SPE_F_R)));
            y = c - rnd(P.of(sinDeg(theta) * P.mm(Param::SPE_F_R)));
        } else {
            x = c + rnd(cosDeg(theta) * (P(Param::F1_W) / 2));
            y = c - rnd(sinDeg(theta) * (P(Param::F1_H) / 2));
        }
        const int angle = rnd(455 - static_cast<LD>(theta)) % 360;
        return glyph(st, ch, angle, x, y, st.width);
    });
}

std::vector<Glyph> ringText3(const Pixels& P, const Style& st, const PreparedText& t, int drawStyle)
{
    const double J = std::trunc(P.mm(Param::CODE_JD));
    const double s = stepOf(J, t.n - 1);
    if (isRound(drawStyle)) {
        // Text 1's character width turns this run too, as a whole number of degrees.
        const int off = rnd(static_cast<LD>(P.mm(Param::SPE_F_W)) * 10 / 2);
        return perCharacter(t, [&](int i, const QString& ch) {
            const double phi = static_cast<double>(((static_cast<LD>(J) / 2 + 180) + off) - 8 -
                                                   static_cast<LD>(i) * s);
            const int x = c + rnd(P.of(sinDeg(phi) * P.mm(Param::CODE_R)));
            const int y = c - rnd(P.of(cosDeg(phi) * P.mm(Param::CODE_R)));
            return glyph(st, ch, (rnd(phi) + 180) % 360, x, y, st.width);
        });
    }
    return perCharacter(t, [&](int i, const QString& ch) {
        const double psi =
            static_cast<double>((static_cast<LD>(J) / 2 - 265) - static_cast<LD>(i) * s);
        const int x = c + rnd(cosDeg(psi) * (P(Param::CODE_WIDTH) / 2) +
                              static_cast<LD>(P.mm(Param::CODE_W)) * 10 / 2);
        const int y = c + rnd(sinDeg(psi) * (P(Param::CODE_HEIGHT) / 2) -
                              static_cast<LD>(P.mm(Param::CODE_H)) * 10 / 2);
        return glyph(st, ch, (rnd(psi) + 265) % 360, x, y, st.width);
    });
}

} // namespace

std::vector<Glyph> layoutText1(const SealDesign& d, int drawStyle, double mmPerPixel)
{
    const Pixels P{d, mmPerPixel};
    const PreparedText t = prepareText(d.string(Param::LE_TXT));
    const Style st = text1Style(P);
    const int top = c + rnd(P(Param::F1_T)) - rnd(P(Param::SPE_F_R));
    if (t.n == 0)
        return {};
    if (t.n == 1) // upright and lifted by the radius, whatever the layout and kind
        return {glyph(st, t.s, 0, c + rnd(P(Param::F1_L)) - rnd(P(Param::SPE_F_W)), top, st.width)};
    if (d.choice(Param::CB_F1_STYLE) == 0)
        return ringText1(P, st, t, drawStyle);
    const double s = stepOf(P(Param::F1_W), t.n);
    const int width = narrowed(st.width, s);
    const int x0 = rnd(P(Param::F1_L)) + frameLeft(P);
    const int y = rnd(P(Param::F1_T)) + c - rnd(P(Param::SPE_F_R));
    return perCharacter(t, [&](int i, const QString& ch) {
        return glyph(st, ch, 0, x0 + rnd(static_cast<LD>(i) * s), y, width);
    });
}

std::vector<Glyph> layoutText2(const SealDesign& d, int, double mmPerPixel)
{
    const Pixels P{d, mmPerPixel};
    const PreparedText t = prepareText(d.string(Param::SPE_TXT_2));
    const Style st = text2Style(P);
    const int y = rnd(P(Param::SPE_F2_T)) + c;
    if (t.n == 0)
        return {};
    if (t.n == 1) // starts half a width left of the centre: not centred
        return {glyph(st, t.s, 0, rnd(P(Param::SPE_F2_L)) + c - rnd(P(Param::SPE_F2_W) / 2), y,
                      st.width)};
    const double s = stepOf(P(Param::SPE_F2_XW), t.n);
    const int width = narrowed(st.width, s);
    const int x0 = rnd(P(Param::SPE_F2_L)) + (c - rnd(P(Param::SPE_F2_XW) / 2));
    return perCharacter(t, [&](int i, const QString& ch) {
        return glyph(st, ch, 0, x0 + rnd(static_cast<LD>(i) * s), y, width);
    });
}

std::vector<Glyph> layoutText3(const SealDesign& d, int drawStyle, double mmPerPixel)
{
    const Pixels P{d, mmPerPixel};
    const PreparedText t = prepareText(d.string(Param::TXT_CODE));
    const Style st = text3Style(P);
    const int style = d.choice(Param::CODE_STYLE);
    if (t.n == 0)
        return {};
    if (style == 0) {
        if (t.n > 1)
            return ringText3(P, st, t, drawStyle);
        const int y =
            isRound(drawStyle) ? c + rnd(P(Param::CODE_R)) : c + rnd(P(Param::CODE_HEIGHT) / 2);
        return {glyph(st, t.s, 0, c - rnd(P(Param::CODE_W) / 2), y, st.width)};
    }
    const int y = rnd(P(Param::CODE_T)) + c;
    if (t.n == 1)
        return {glyph(st, t.s, 0, rnd(P(Param::CODE_L)) + c - rnd(P(Param::CODE_WIDTH) / 2), y,
                      st.width)};
    if (drawStyle == static_cast<int>(SealKind::Triangle) && style == 1) {
        // The triangle's flat text 3 is a column, reading downwards.
        const double s = stepOf(P(Param::CODE_HEIGHT), t.n);
        const int x = rnd(P(Param::CODE_L)) + c - rnd(P(Param::CODE_W) / 2);
        return perCharacter(t, [&](int i, const QString& ch) {
            return glyph(st, ch, 0, x, y + rnd(static_cast<LD>(i) * s), st.width);
        });
    }
    // Text 3's rows are never narrowed.
    const double s = stepOf(P(Param::CODE_WIDTH), t.n);
    const int x0 = rnd(P(Param::CODE_L)) + frameLeft(P);
    return perCharacter(t, [&](int i, const QString& ch) {
        return glyph(st, ch, 0, x0 + rnd(static_cast<LD>(i) * s), y, st.width);
    });
}

} // namespace veve
