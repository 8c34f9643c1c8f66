#include "model/sealkind.h"

#include <QCoreApplication>

namespace veve {

namespace {

using I = KindItem;
using P = Preset;

const std::array<KindEntry, KindItemCount> kEntries = {{
    {I::C0, "C0", QT_TRANSLATE_NOOP("veve::KindMenu", "圆形章"), 0, 0, P::VC0, false},
    {I::C1, "C1", QT_TRANSLATE_NOOP("veve::KindMenu", "椭圆章"), 1, 1, P::VC1, false},
    {I::N1, "N1", QT_TRANSLATE_NOOP("veve::KindMenu", "财务专用章"), 11, 2, P::VC2, true},
    {I::NF_4, "NF_4", QT_TRANSLATE_NOOP("veve::KindMenu", "四字方章"), 6, 2, P::VF1, true},
    {I::N6, "N6", QT_TRANSLATE_NOOP("veve::KindMenu", "左一右二方章"), 7, 2, P::VF2, true},
    {I::N7, "N7", QT_TRANSLATE_NOOP("veve::KindMenu", "左二右一方章"), 8, 2, P::VF3, true},
    {I::N9, "N9", QT_TRANSLATE_NOOP("veve::KindMenu", "上一下二方章"), 9, 2, P::VF4, true},
    {I::N10, "N10", QT_TRANSLATE_NOOP("veve::KindMenu", "上二下一方章"), 10, 2, P::VF5, true},
    {I::C3, "C3", QT_TRANSLATE_NOOP("veve::KindMenu", "扁形章"), 3, 3, P::VC3, false},
    {I::C4, "C4", QT_TRANSLATE_NOOP("veve::KindMenu", "菱形章"), 4, 4, P::VC4, false},
    {I::C5, "C5", QT_TRANSLATE_NOOP("veve::KindMenu", "三角章"), 5, 5, P::VC5, false},
}};

} // namespace

const std::array<KindEntry, KindItemCount>& kindEntries()
{
    return kEntries;
}

const KindEntry& kindEntry(KindItem item)
{
    return kEntries[static_cast<int>(item)];
}

std::optional<KindItem> kindItemByName(const QString& name)
{
    for (const KindEntry& e : kEntries) {
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.item;
    }
    return std::nullopt;
}

} // namespace veve
