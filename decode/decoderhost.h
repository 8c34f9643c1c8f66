#pragma once

#include "model/failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace veve {

/// What decoding one request may cost in the decoder.
struct DecodeLimits {
    qint64 extraMemoryBytes = qint64(1) << 30; ///< address space beyond what the decoder has
    /// Processor time: what bounds the work, as a busy neighbour does not use it up.
    int cpuSeconds = 10;
    /// Wall-clock time, generous: only against a decoder that is stopped or blocked.
    int timeoutMs = 120000;
};

/// Hands a piece of the answer on; false when it could not be written.
using DecoderWrite = std::function<bool(const char* data, qint64 size)>;
/// Decodes one request in this process (see decode/decoderjobs.h).
using DecoderJob = bool (*)(const QByteArray& request, const DecoderWrite& write);

/// The program veve-decoder, started with posix_spawn, that decodes untrusted pictures and
/// metafiles under the limits and a seccomp filter: a crash, a limit or the timeout fails that
/// request only. A warm decoder serves request after request (pictures); a decoder started
/// once per request prepares it before its sandbox closes (metafiles). Requests come from
/// several threads in turn; request and answer pass through shared memory that stays mapped
/// between requests, and a decoder that needed much of it is ended after its request.
class DecoderHost {
public:
    enum class Kind { Warm, Once };

    /// The warm decoder of this program, for pictures.
    static DecoderHost& pictures();
    /// The decoders started for each metafile, one each, several at once.
    static DecoderHost& metafiles();
    /// The warm decoder of this program for PDF documents, apart from the pictures' so that a
    /// long document does not hold up a figure.
    static DecoderHost& documents();
    /// The warm page renderer (veve-decoder --pages): PDF pages drawn with poppler, which may
    /// open files read-only; apart from the documents' so that thumbnails do not hold up a
    /// stamp.
    static DecoderHost& pages();

    /// Decodes the request (the pieces one after the other). `use` sees the answer, valid only
    /// until it returns. Fails with why there is no answer (a crash, a limit, the sandbox, the
    /// timeout); done once `use` has run.
    Expected<void> run(const QList<QByteArrayView>& request, const DecodeLimits& limits,
                       const std::function<void(const QByteArray& answer)>& use);

    /// Ends the decoder; the next request starts a new one.
    void stop();

    /// The decoder's process id, or 0 when none runs (for tests).
    qint64 processId();

    /// The program a decoder runs: $VEVE_DECODER, or veve-decoder beside this program.
    static QString program();

    DecoderHost(const DecoderHost&) = delete;
    DecoderHost& operator=(const DecoderHost&) = delete;

private:
    struct Process;

    explicit DecoderHost(Kind kind, const char* argument = nullptr);
    ~DecoderHost();

    QString runHere(const QList<QByteArrayView>& request,
                    const std::function<void(const QByteArray&)>& use);
    QString runThere(const QList<QByteArrayView>& request, const DecodeLimits& limits,
                     const std::function<void(const QByteArray&)>& use);
    QString start();
    QString endedWithoutAnswer();
    void stopLocked();
    void forgetInheritedProcess();

    Kind kind_;
    const char* argument_; // the decoder's mode, after its name; none: pictures, documents
    std::mutex mutex_;
    std::unique_ptr<Process> process_;
};

/// Decodes in this process instead, with `job`, for fuzzing: the fuzzer sees the decoders'
/// coverage and applies its own limits. Never set in the programs; nullptr goes back.
void setDecodingInProcess(DecoderJob job);
DecoderJob decodingInProcess();

/// Why a decoder that ended with this wait status gave no answer: a crash, the processor
/// limit, the sandbox, a kill from outside, a failure; an empty string for a clean exit.
QString decoderFailure(int waitStatus);

/// Why a decoder was stopped by its wall-clock limit (the host's own kill).
QString decoderNoProgress(const DecodeLimits& limits);

} // namespace veve
