#include "pipeline/workercount.h"

#include <QFile>

#include <algorithm>
#include <thread>

#include <sched.h>

namespace veve {

namespace {

// The cores this process may run on (a container or taskset may give fewer than there are).
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1U, std::thread::hardware_concurrency());
}

// MemAvailable of /proc/meminfo in bytes, or -1.
qint64 availableMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    while (!meminfo.atEnd()) {
        const QByteArray line = meminfo.readLine();
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kb * 1024 : -1;
    }
    return -1;
}

} // namespace

WorkerCount workerCount(int asked, int rows)
{
    return workerCount(asked, rows, usableCores(), availableMemory());
}

WorkerCount workerCount(int asked, int rows, int cores, qint64 availableBytes)
{
    const int byMemory =
        availableBytes < 0 ? cores : int(std::min<qint64>(cores, availableBytes / WorkerBytes));
    const int usable = std::max(1, std::min(cores, byMemory));
    WorkerCount count;
    count.workers = asked > 0 ? std::min(asked, usable) : usable;
    if (asked > usable) {
        count.notice = QStringLiteral("--jobs %1: this machine can use %2 (%3 cores, ")
                           .arg(asked)
                           .arg(usable)
                           .arg(cores);
        count.notice += availableBytes < 0 ? QStringLiteral("its free memory unknown)")
                                           : QStringLiteral("%1 MiB free at %2 MiB a worker)")
                                                 .arg(availableBytes >> 20)
                                                 .arg(WorkerBytes >> 20);
        count.notice += QStringLiteral("; %1 run").arg(count.workers);
    }
    count.workers = std::max(1, std::min(count.workers, rows));
    return count;
}

} // namespace veve
