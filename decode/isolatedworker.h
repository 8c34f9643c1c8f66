#pragma once

#include "decode/isolated.h"

#include <QByteArrayView>
#include <QList>

#include <functional>
#include <memory>
#include <mutex>

namespace veve {

/// What a worker does for each request: reads the request, writes its answer in pieces, and
/// returns false when it could not (the worker then ends and the request fails).
using IsolatedJob = bool (*)(const QByteArray& request, const IsolatedWrite& write);

/// Makes a job known by name. A worker is this program started anew with the job's name in its
/// environment: the registration of that job serves requests and never returns, before main()
/// and before any later global of the program is constructed, so a job relies on none.
class IsolatedJobRegistration {
public:
    IsolatedJobRegistration(const char* name, IsolatedJob job);
};

/// Registers the function `job` under its own name.
#define VEVE_ISOLATED_JOB(job)                                                                     \
    static const ::veve::IsolatedJobRegistration veveIsolatedJob_##job(#job, job)

/// A long-lived child process that runs one job for request after request, each under the
/// limits: a crash, a limit or the timeout fails that request only, and the next request starts
/// a new worker. It starts on the first request, ends with this program and takes requests from
/// several threads in turn. Request and answer pass through shared memory that stays mapped
/// between requests; a worker that needed much of it is ended after its request.
class IsolatedWorker {
public:
    /// The worker of this program for a registered job, made on first use.
    static IsolatedWorker& forJob(const char* name);

    /// Runs the job on the request (the pieces one after the other). `use` sees the answer,
    /// which is valid only until it returns. Returns why there is no answer (a crash, a limit,
    /// the timeout), or an empty string once `use` has run.
    QString run(const QList<QByteArrayView>& request, const IsolationLimits& limits,
                const std::function<void(const QByteArray& answer)>& use);

    /// Ends the worker; the next request starts a new one.
    void stop();

    /// The worker's process id, or 0 when none runs (for tests).
    qint64 processId();

    IsolatedWorker(const IsolatedWorker&) = delete;
    IsolatedWorker& operator=(const IsolatedWorker&) = delete;

private:
    struct Process;

    explicit IsolatedWorker(IsolatedJob job, QByteArray name);
    ~IsolatedWorker();

    QString runHere(const QList<QByteArrayView>& request,
                    const std::function<void(const QByteArray&)>& use);
    QString runThere(const QList<QByteArrayView>& request, const IsolationLimits& limits,
                     const std::function<void(const QByteArray&)>& use);
    QString start();
    QString endedWithoutAnswer();
    void stopLocked();
    void forgetInheritedProcess();

    IsolatedJob m_job;
    QByteArray m_name;
    std::mutex m_mutex;
    std::unique_ptr<Process> m_process;
};

} // namespace veve
