#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace veve {

/// The face names the designer offers: the installed families plus the usual Chinese face
/// names, each mapped to an installed substitute. A design stores the offered name, so a
/// design made with "宋体" stays portable whatever stands in for it here. A family installed
/// by several foundries ("C059 [urw]", "C059 [UKWN]") is offered once, by its family name.
class FaceCatalogue {
public:
    FaceCatalogue() = default;
    /// families: installed family names; substitutes: offered name -> installed family.
    FaceCatalogue(const QStringList& families, const QHash<QString, QString>& substitutes);

    /// Every offered name, sorted without regard to case.
    const QStringList& names() const { return names_; }

    /// The offered spelling of a name, compared without regard to case and without a foundry
    /// tag; none if not offered.
    std::optional<QString> find(const QString& name) const;

    /// The installed family that draws an offered name (the name itself unless substituted).
    QString family(const QString& name) const;

    /// A family name without the foundry tag the font database adds to tell foundries apart.
    static QString withoutFoundry(const QString& family);

private:
    QStringList names_;
    QHash<QString, QString> substitutes_; // keyed by lower-cased offered name
};

} // namespace veve
