#pragma once

#include "model/failure.h"
#include "pipeline/renderoptions.h"
#include "pipeline/sealbuild.h"

#include <QStringList>

namespace veve {

class DesignLibrary;
class SealSession;

/// Stamps the seal built in `session` onto --stamp's document and writes it to -o. Flattened
/// stamps with --impression build the seal again for each page, from the same options and
/// inputs, with SEED plus the page number. Returns the notices for the user.
Expected<QStringList> stampWithSeal(const SealSession& session, const RenderOptions& o,
                                    const BuildInputs& inputs, DesignLibrary* library);

} // namespace veve
