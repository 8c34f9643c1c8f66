#pragma once

#include "model/failure.h"
#include "pipeline/renderoptions.h"
#include "model/designdocument.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace veve {

class DesignLibrary;
class SealSession;

/// The files a run reads before the design is built (--design, --figure). A batch reads them
/// once and builds every row from the same inputs.
struct BuildInputs {
    std::optional<DesignDocument> document;
    std::optional<QImage> figure;
};

/// Reads --design and --figure; fails when one cannot be read. Notices of the design file go
/// to `warnings`.
Expected<BuildInputs> readBuildInputs(const RenderOptions& o, QStringList& warnings);

/// Prints "veve-render: MESSAGE" on standard error, its controls escaped as listedName does.
void say(const QString& message);

/// Says a failure on standard error and gives veve-render's exit status for it: 2 for a
/// command line that could never work, 1 for anything else. The one place a failure ends a run.
int exitStatusFor(const Failure& failure);

/// readBuildInputs with its notices said on standard error.
Expected<BuildInputs> readBuildInputsSaying(const RenderOptions& o);

/// Builds the design in one batch, in a fixed order whatever the command line's order, so that
/// exactly one pass runs at its end. The library may be null when no --load is asked for.
/// Warnings go to `warnings`.
Expected<void> buildSeal(SealSession& session, DesignLibrary* library, const RenderOptions& o,
                         const BuildInputs& inputs, QStringList& warnings);

} // namespace veve
