#include "model/facecatalogue.h"

#include <QRegularExpression>

#include <algorithm>

namespace veve {

FaceCatalogue::FaceCatalogue(const QStringList& families,
                             const QHash<QString, QString>& substitutes)
{
    for (const QString& f : families)
        names_.append(withoutFoundry(f));
    for (auto it = substitutes.cbegin(); it != substitutes.cend(); ++it) {
        substitutes_.insert(it.key().toCaseFolded(), it.value());
        if (!find(it.key()))
            names_.append(it.key());
    }
    std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

std::optional<QString> FaceCatalogue::find(const QString& name) const
{
    const QString family = withoutFoundry(name);
    for (const QString& n : names_) {
        if (n.compare(family, Qt::CaseInsensitive) == 0)
            return n;
    }
    return std::nullopt;
}

QString FaceCatalogue::family(const QString& name) const
{
    return substitutes_.value(name.toCaseFolded(), name);
}

QString FaceCatalogue::withoutFoundry(const QString& family)
{
    static const QRegularExpression tag(QStringLiteral("^(.*\\S)\\s*\\[[^\\]]*\\]$"));
    const QRegularExpressionMatch m = tag.match(family);
    return m.hasMatch() ? m.captured(1) : family;
}

} // namespace veve
