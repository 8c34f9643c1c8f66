#pragma once

#include "model/failure.h"

#include <QImage>

namespace veve {

class SealSession;

/// The session's seal as a flattened stamp places it: drawn smooth at `dpi` and true size from
/// the vector geometry, through the session's effects, as ink on a transparent ground. A
/// failure when the picture would be larger than a picture may be.
Expected<QImage> flatStampPicture(const SealSession& session, int dpi);

} // namespace veve
