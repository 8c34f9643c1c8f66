#pragma once

#include "pipeline/csvtable.h"
#include "pipeline/renderoptions.h"

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace veve {

/// One row of a batch as a run of its own.
struct BatchJob {
    int row = 0; ///< from 1, as reported
    RenderOptions options;
    QStringList files; ///< every file the row writes
};

/// The rows of a table turned into runs: each starts from the batch's options, then takes its
/// own cells in column order. A row that cannot run (an unknown key, a value that is not a
/// number, a name that would leave the folder or is another row's) is refused with the
/// reason; the others go on.
class BatchPlan {
public:
    struct Refusal {
        int row = 0;
        QString reason;
    };

    /// The message when the table as a whole cannot be run (a column named twice, a kind
    /// column over a design file).
    static std::variant<BatchPlan, QString> make(const RenderOptions& base, const CsvTable& table);

    const std::vector<BatchJob>& jobs() const { return jobs_; }
    const std::vector<Refusal>& refusals() const { return refusals_; }
    int skipped() const { return skipped_; }
    int rowCount() const { return rowCount_; }

private:
    std::vector<BatchJob> jobs_;
    std::vector<Refusal> refusals_;
    int skipped_ = 0;
    int rowCount_ = 0;
};

/// Why a name from a table may not be a file's name in the output folder, or an empty
/// string: it must stay a plain name in that folder.
QString nameRefusal(const QString& name);

} // namespace veve
