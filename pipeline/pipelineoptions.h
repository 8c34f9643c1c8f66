#pragma once

#include "pipeline/renderoptions.h"

#include <functional>
#include <map>
#include <optional>

namespace veve {

/// Reads one option's value into the options; a usage error, or none.
using OptionHandler = std::function<std::optional<UsageError>(const QString&)>;

/// Most workers a batch runs.
inline constexpr int MaxJobs = 256;

/// The pipeline's options that take a value (--batch, --out-dir, --jobs, --impression,
/// --strips), writing into `o`.
std::map<QString, OptionHandler> pipelineHandlers(RenderOptions& o);

/// The pipeline's switches (--resume, --quiet, --labels).
std::map<QString, bool*> pipelineSwitches(RenderOptions& o);

/// What the pipeline's options ask of the others, once all are read.
std::optional<UsageError> checkPipelineOptions(const RenderOptions& o);

/// The files a picture's name also brings: the labels beside it.
QString labelsPath(const QString& picture);

} // namespace veve
