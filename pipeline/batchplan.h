#pragma once

#include "pipeline/csvtable.h"
#include "pipeline/renderoptions.h"

#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace veve {

/// One row of a batch that will run: its options are made again from the table when it is
/// drawn, so a plan of millions of rows holds little per row.
struct BatchJob {
    int row = 0; ///< from 1, as reported; the table's record row - 1
};

/// The rows of a table turned into runs: each starts from the batch's options, then takes its
/// own cells in column order. A row that cannot run (an unknown key, a value that is not a
/// number, a name that would leave the folder or is another row's) is refused with the
/// reason; the others go on. The plan refers to the options and the table it was made from,
/// which must outlive it.
class BatchPlan {
public:
    struct Refusal {
        int row = 0;
        QString reason;
    };
    using Refused = std::function<void(const Refusal&)>;

    /// The plan of the table's header; the message when the table as a whole cannot be run (a
    /// column named twice, a kind column over a design file).
    static Expected<BatchPlan> make(const RenderOptions& base, const CsvTable& table);

    /// Plans every row, handing each refused one to `refused` as it is found.
    void planRows(const Refused& refused);

    const std::vector<BatchJob>& jobs() const { return jobs_; }
    int refusedCount() const { return refused_; }
    int skipped() const { return skipped_; }
    int rowCount() const { return rowCount_; }

    /// The folder every file goes into, ending in a slash; never a resource path.
    const QString& folder() const { return folder_; }
    /// The options of a planned row; a text cut carries its notice (SetOption::notice).
    RenderOptions options(const BatchJob& job) const;
    /// Every file the row writes.
    QStringList files(const BatchJob& job) const;

private:
    enum class Role { Key, File, Colour, Kind, Stamp, Unknown };
    struct Column {
        Role role = Role::Unknown;
        QString name; ///< as the header writes it, trimmed
    };

    BatchPlan(const RenderOptions& base, const CsvTable& table) : base_(&base), table_(&table) {}
    /// Applies the row's cells to `o`; the reason the row cannot run, or an empty string.
    QString applyRow(int row, RenderOptions& o) const;
    QString applyCell(const Column& c, const CsvTable::Field& cell, RenderOptions& o,
                      QString& name) const;
    QString claimRefusal(const QStringList& files) const;

    const RenderOptions* base_;
    const CsvTable* table_;
    std::vector<Column> columns_;
    QString folder_;
    std::vector<BatchJob> jobs_;
    QMultiHash<size_t, int> claimed_; ///< hash of a case-folded file name -> row
    int refused_ = 0;
    int skipped_ = 0;
    int rowCount_ = 0;
};

/// Why a name from a table may not be a file's name in the output folder, or an empty
/// string: it must stay one plain name in that folder.
QString nameRefusal(const QString& name);

} // namespace veve
