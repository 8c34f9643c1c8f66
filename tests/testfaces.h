#pragma once

#include "model/facecatalogue.h"

// A fixed catalogue, so model tests do not depend on the fonts of the machine.
inline veve::FaceCatalogue testFaces()
{
    return veve::FaceCatalogue({QStringLiteral("AR PL UMing CN"), QStringLiteral("DejaVu Sans"),
                                QStringLiteral("Noto Sans CJK SC")},
                               {{QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")}});
}
