/*
 * Keeps the face names to offer, sorted, together with a case-folded map from substitute names to
 * the families they stand for.
 */
#include "design/facecatalogue.h"

#include <algorithm>

namespace veve {

FaceCatalogue::FaceCatalogue(const QStringList& families,
                             const QHash<QString, QString>& substitutes)
    : names_(families)
{
    for (auto it = substitutes.cbegin(); it != substitutes.cend(); ++it) {
        substitutes_.insert(it.key().toCaseFolded(), it.value());
        // A substitute is listed as a name only when no case-insensitive match exists yet.
        if (!find(it.key()))
            names_.append(it.key());
    }
    // Sorts case-insensitively, breaking ties by exact order, so unique below removes only exact
    // duplicates; "Arial" and "arial" both stay.
    std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

std::optional<QString> FaceCatalogue::find(const QString& name) const
{
    for (const QString& n : names_) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return std::nullopt;
}

QString FaceCatalogue::family(const QString& name) const
{
    // A name that is not a substitute comes back unchanged.
    return substitutes_.value(name.toCaseFolded(), name);
}

} // namespace veve
