#pragma once

#include "model/paramtable.h"
#include "model/sealkind.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace veve {

/// One value a template writes over its kind's preset: a length in millimetres (unlike a
/// preset's preview pixels: a template's figures are published in millimetres), a whole
/// number, a choice item, a face name or a text.
struct TemplateValue {
    Param param;
    std::variant<double, int, QString> value;
};

/// How a template sets its ring text (text 1) for any number of characters, as an engraver
/// would: the span grows with the count from its least to its greatest, and the characters
/// narrow when the span no longer gives them their natural width.
struct RingFit {
    double spanFrom = 0; ///< degrees the ring text covers at 4 characters or fewer
    double spanTo = 0;   ///< ... at 25 or more
    double width = 0;    ///< a character's natural full width, mm
};

/// What a ring text of n characters is given: SPE_JD (between the first and the last
/// character's reference points) and SPE_F_W (half a full-width character).
struct RingSetting {
    int span = 0;
    double halfWidth = 0;
    bool operator==(const RingSetting&) const = default;
};

/// A standard seal as published: its kind entry, the values it writes, the figures the
/// gallery shows and the tests check, and where the figures come from.
struct SealTemplate {
    const char* id;     ///< short, lower case; what --template takes
    const char* nameZh; ///< UTF-8, the source of the window's translation
    const char* nameEn; ///< what --templates prints beside the Chinese name
    KindItem kind;
    const char* source; ///< the published text the figures follow

    // The published figures, mm: the outer size, the rim, the star across its points (0: none).
    double width;
    double height;
    double rim;
    double star;
    /// The cell heights of texts 1, 2 and 3 (0: the text is left empty): the published
    /// character heights, but for the invoice number, whose digits stand 3.7 mm in their cell.
    double textHeights[3];

    std::vector<TemplateValue> values; ///< in canonical order
    std::optional<RingFit> ring;       ///< text 1 on the ring, fitted to its length
    std::optional<Param> creditCode;   ///< the text that holds a unified social credit code
};

/// Every template, in the gallery's order.
const std::vector<SealTemplate>& sealTemplates();

/// Looks a template up by its ID, without regard to case.
const SealTemplate* findTemplate(const QString& id);

/// Every ID, in table order, for messages.
QStringList templateIds();

/// The ring setting of a template for a text of n characters. The radii are those of the
/// line through the characters' middles, in mm: the mean (a circle's radius; an oval's mean
/// semi-axis) and the tightest (an oval's minor semi-axis), where neighbours come closest.
RingSetting ringSettingFor(const RingFit& fit, int n, double meanRadius, double tightRadius);

} // namespace veve
