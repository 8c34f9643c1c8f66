#pragma once

#include "pipeline/renderoptions.h"

namespace veve {

/// Runs --batch: one seal per row of the table, rendered by workers side by side, each row
/// from the same start as a run of its own, so its files are the same bytes whatever the
/// number of workers. Gives the exit status, 0 when every row was written or skipped and 1
/// when any row failed; fails when the table, its plan or the inputs cannot be read.
Expected<int> runBatch(const RenderOptions& o);

} // namespace veve
