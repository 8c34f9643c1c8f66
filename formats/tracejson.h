#pragma once

#include "render/rendertrace.h"

#include <QByteArray>

namespace veve {

/// The trace as one JSON object, members in the documented order, UTF-8, a lone surrogate
/// written as a \uXXXX escape.
QByteArray traceToJson(const RenderTrace& trace);

} // namespace veve
