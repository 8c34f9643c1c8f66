#pragma once

#include "model/presets.h"

#include <QString>

#include <array>
#include <optional>

namespace veve {

/// The seal kind (DrawStyle); stored with a design, so the values are fixed.
enum class SealKind : int { Round = 0, Oval = 1, Square = 2, Flat = 3, Diamond = 4, Triangle = 5 };

/// The eleven kind entries of the options menu, in menu order.
enum class KindItem : int { C0, C1, N1, NF_4, N6, N7, N9, N10, C3, C4, C5 };

inline constexpr int KindItemCount = 11;

struct KindEntry {
    KindItem item;
    const char* name;    ///< the menu item's name, e.g. "NF_4"
    const char* caption; ///< UTF-8 menu caption
    int tag;
    int drawStyle; ///< the kind the entry sets
    Preset preset;
    bool squareLayout; ///< an entry of the square submenu (tags 6 and up)
};

const std::array<KindEntry, KindItemCount>& kindEntries();
const KindEntry& kindEntry(KindItem item);
/// Looks an entry up by its item name without regard to case ("c0", "NF_4").
std::optional<KindItem> kindItemByName(const QString& name);

} // namespace veve
