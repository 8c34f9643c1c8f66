#pragma once

#include <QString>

namespace veve {

/// What a batch worker costs at the largest zoom, as bench_batch measures it (about 30 MB).
inline constexpr qint64 WorkerBytes = qint64(30) << 20;

/// How many workers a batch runs, and the notice when fewer than asked.
struct WorkerCount {
    int workers = 1;
    QString notice;
};

/// The workers for `asked` (0: as many as the machine can use) and `rows` rows: no more than
/// the cores this process may run on, nor than the available memory holds at WorkerBytes each,
/// nor than rows; at least one. Asking for more gives a notice.
WorkerCount workerCount(int asked, int rows);

/// The same for a machine of `cores` cores and `availableBytes` of memory (-1: unknown).
WorkerCount workerCount(int asked, int rows, int cores, qint64 availableBytes);

} // namespace veve
