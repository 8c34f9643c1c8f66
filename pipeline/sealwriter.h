#pragma once

#include "model/failure.h"
#include "pipeline/renderoptions.h"
#include "render/textengine.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace veve {

class SealSession;

/// Writes the picture of -o for a built seal: as the export writes it, or, when asked, with
/// the impression's offset, as strips across pages, and with its labels beside it. Keeps the
/// faces it measures labels with from one seal to the next; one per thread.
class SealWriter {
public:
    /// Writes -o.
    Expected<void> writePicture(const SealSession& session, const RenderOptions& o);

    /// The files writePicture makes for these options.
    static QStringList pictureFiles(const RenderOptions& o);

private:
    Expected<void> writeVaried(const SealSession& session, const RenderOptions& o);
    TextEngine& text(const SealSession& session);

    std::optional<TextEngine> text_;
};

} // namespace veve
