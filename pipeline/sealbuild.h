#pragma once

#include "pipeline/renderoptions.h"
#include "session/designdocument.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace veve {

class DesignLibrary;
class SealSession;

/// The files a run reads before the design is built (--design, --figure). A batch reads them
/// once and builds every row from the same inputs.
struct BuildInputs {
    std::optional<DesignDocument> document;
    std::optional<QImage> figure;
};

/// Reads --design and --figure; the message for the user when one cannot be read. Notices
/// of the design file go to `warnings`.
std::variant<BuildInputs, QString> readBuildInputs(const RenderOptions& o, QStringList& warnings);

/// Prints "veve-render: MESSAGE" on standard error, its controls escaped as listedName does.
void say(const QString& message);

/// readBuildInputs with its notices and its failure said on standard error; none on failure.
std::optional<BuildInputs> readBuildInputsSaying(const RenderOptions& o);

/// Builds the design in one batch, in a fixed order whatever the command line's order, so that
/// exactly one pass runs at its end. The library may be null when no --load is asked for.
/// Returns the message of a failure; warnings go to `warnings`.
std::optional<QString> buildSeal(SealSession& session, DesignLibrary* library,
                                 const RenderOptions& o, const BuildInputs& inputs,
                                 QStringList& warnings);

} // namespace veve
