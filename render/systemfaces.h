#pragma once

#include "model/facecatalogue.h"

namespace veve {

/// The face catalogue of this machine: the installed families plus the usual Chinese face
/// names, each mapped to the best installed substitute. Needs a QGuiApplication.
FaceCatalogue systemFaceCatalogue();

/// While it lives, a thread of its own finds this machine's faces, so that the work overlaps
/// the program's start: first the font configuration, then, once qtRuns says that the
/// QGuiApplication exists, the catalogue, which the next systemFaceCatalogue takes. Make it
/// first thing in main, and end it before the QGuiApplication ends.
class SystemFacesAhead {
public:
    SystemFacesAhead();
    ~SystemFacesAhead();
    SystemFacesAhead(const SystemFacesAhead&) = delete;
    SystemFacesAhead& operator=(const SystemFacesAhead&) = delete;

    /// The QGuiApplication exists: the thread may go on to Qt's font database.
    void qtRuns();
};

} // namespace veve
