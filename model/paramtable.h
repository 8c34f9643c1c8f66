#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace veve {

/// The 46 design parameters in their canonical order. The enumerator names are the
/// parameters' keys; the order is the order in which presets and stored designs are applied.
// clang-format off
enum class Param : int {
    PLAN_H, SPE_W, PLAN_W,
    SPE_STAR, CB_STYLE, SPB_H, SPB_W, SPB_L, SPB_T,
    CL_W, CL_T, CL_L, CL_H, CL_LW, CL_JJ,
    SPE_F_R, SPE_JD, FONTD, SPE_F_H, SPE_F_W, SPE_F_B, LE_TXT, CB_F1_STYLE,
    F1_W, F1_L, F1_T, F1_H,
    FONTD2, SPE_TXT_2, SPE_F2_H, SPE_F2_W, SPE_F2_T, SPE_F2_XW, SPE_F2_L,
    CODE_WT, CODE_JD, CODE_R, CODE_W, CODE_H, TXT_CODE, FONT_CODE, CODE_STYLE,
    CODE_L, CODE_WIDTH, CODE_T, CODE_HEIGHT,
};
// clang-format on

inline constexpr int ParamCount = 46;

/// Longest text of a stored design (library or file) that is read, in characters; a seal's
/// texts and names are a few dozen, and every character costs a glyph in every pass.
inline constexpr int MaxStoredTextLength = 1000;

enum class ParamKind : int { Length = 0, Integer = 1, Choice = 2, Face = 3, Text = 4 };

/// One row of the parameter table: everything the model, the presets, the library and the
/// generated parameter tabs need to know about a parameter.
struct ParamSpec {
    Param param;
    const char* key;     ///< upper case, as presets and library columns name it
    const char* control; ///< the control's own spelling (the key is this upper-cased)
    ParamKind kind;
    double lower; ///< numbers only; inclusive
    double upper;
    double initial;            ///< numbers and choices
    const char* initialText;   ///< faces and texts (UTF-8)
    const char* tab;           ///< Chinese, the source of its translation (paramText())
    const char* group;         ///< empty when the control sits directly on its tab
    const char* label;         ///< empty for text boxes
    QStringList items() const; ///< choice items in order, Chinese; empty for other kinds

    bool isNumber() const { return kind == ParamKind::Length || kind == ParamKind::Integer; }
    bool isString() const { return kind == ParamKind::Face || kind == ParamKind::Text; }
    double step() const { return kind == ParamKind::Length ? 0.1 : 1.0; }
};

/// The table in canonical order; paramTable()[i].param == Param(i).
const std::array<ParamSpec, ParamCount>& paramTable();

inline const ParamSpec& paramSpec(Param p)
{
    return paramTable()[static_cast<int>(p)];
}

/// The translation context of the tab, group and label captions and the choice items: they
/// are written in Chinese, and the window shows them in the user's language.
inline constexpr const char* ParamTextContext = "veve::ParamTable";
/// A caption or choice item of the table in the language installed now (QCoreApplication's
/// translators; the source itself without one).
QString paramText(const char* text);
QString paramText(const QString& text);

/// Looks a key up without regard to case.
std::optional<Param> paramByKey(const QString& key);

QString keyOf(Param p);

/// Brings a length or integer into its range: clamps, rounds integers half to even and
/// keeps lengths to 15 significant digits. NaN (an unreadable number) gives the lower bound.
double normaliseNumber(const ParamSpec& s, double v);

/// A choice index outside the items gives -1 (no selection).
int normaliseChoice(const ParamSpec& s, int index);

/// Reads number text as an entry box would: unreadable or empty text gives the lower bound.
double readNumberText(const ParamSpec& s, const QString& text);

/// Rounds to the nearest integer, an exact half going to the even neighbour.
long double roundHalfEven(long double v);

/// v rounded to 15 significant decimal digits, as a stored length holds it.
double toSignificant15(long double v);

/// The notice for a text of which only the first MaxStoredTextLength characters are read:
/// "WHERE" has LENGTH characters; the first 1000 are read. Said alike for every source.
QString cutTextNotice(const QString& where, qsizetype length);

/// Cuts a text to MaxStoredTextLength characters (never half a surrogate pair); the notice
/// when it was longer, else an empty string.
QString cutToStoredLength(QString& text, const QString& where);

} // namespace veve
