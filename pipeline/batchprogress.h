#pragma once

#include <QElapsedTimer>
#include <QString>

#include <mutex>

namespace veve {

/// A batch's progress and messages on standard error, from any worker: on a terminal a bar
/// with the count, the rate and the time left, redrawn in place; otherwise a line every
/// hundred rows. Messages always go out, on a line of their own.
class BatchProgress {
public:
    BatchProgress(int total, bool quiet, bool terminal);

    /// One more row has been dealt with (written, skipped or failed).
    void rowDone();
    void say(const QString& message);
    /// Clears the bar, leaving the screen for the summary.
    void finish();

private:
    QString status() const;
    void drawBar(bool force);
    void clearBar();

    std::mutex mutex_;
    QElapsedTimer clock_;
    qint64 lastDrawn_ = -1;
    int total_ = 0;
    int done_ = 0;
    bool quiet_ = false;
    bool terminal_ = false;
    bool barShown_ = false;
};

} // namespace veve
