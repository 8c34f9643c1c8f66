#pragma once

#include "pipeline/renderoptions.h"

#include <optional>

namespace veve {

/// Most workers a batch runs.
inline constexpr int MaxJobs = 256;

/// What the pipeline's options ask of the others, once all are read.
Expected<void> checkPipelineOptions(const RenderOptions& o);

/// The files a picture's name also brings: the labels beside it.
QString labelsPath(const QString& picture);

} // namespace veve
