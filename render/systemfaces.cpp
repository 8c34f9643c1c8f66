#include "render/systemfaces.h"

#include <QFontDatabase>

namespace veve {

namespace {

struct Alias {
    const char* name;
    std::initializer_list<const char*> candidates; // best first
};

// fontconfig knows none of these names; without the mapping they fall back to a face
// without Chinese glyphs.
const Alias kAliases[] = {
    {"宋体", {"AR PL UMing CN", "Noto Serif CJK SC", "Noto Sans CJK SC"}},
    {"SimSun", {"AR PL UMing CN", "Noto Serif CJK SC", "Noto Sans CJK SC"}},
    {"楷体", {"AR PL UKai CN"}},
    {"KaiTi", {"AR PL UKai CN"}},
    {"黑体", {"Noto Sans CJK SC", "WenQuanYi Zen Hei"}},
    {"SimHei", {"Noto Sans CJK SC", "WenQuanYi Zen Hei"}},
};

} // namespace

FaceCatalogue systemFaceCatalogue()
{
    QStringList families;
    for (const QString& f : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(f))
            families << f;
    }
    QHash<QString, QString> substitutes;
    for (const Alias& a : kAliases) {
        const QString name = QString::fromUtf8(a.name);
        if (families.contains(name, Qt::CaseInsensitive))
            continue; // the real face is installed
        for (const char* c : a.candidates) {
            if (families.contains(QLatin1String(c))) {
                substitutes.insert(name, QLatin1String(c));
                break;
            }
        }
    }
    return FaceCatalogue(families, substitutes);
}

} // namespace veve
