#pragma once

#include "model/facecatalogue.h"

namespace veve {

/// The face catalogue of this machine: the installed families plus the usual Chinese face
/// names, each mapped to the best installed substitute. Needs a QGuiApplication.
FaceCatalogue systemFaceCatalogue();

} // namespace veve
