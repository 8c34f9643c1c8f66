#pragma once

#include "model/designdocument.h"

namespace veve {

class SealSession;

/// The session's design as a document.
DesignDocument documentOf(const SealSession& session);

/// Applies a document the way loading a stored design does: the kind without a preset, every
/// parameter in canonical order, the figure, the colour, frosting and effects, then one pass.
void applyDesignDocument(const DesignDocument& document, SealSession& session);

} // namespace veve
