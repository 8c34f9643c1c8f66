/*
 * Shows a batch's progress on standard error while several workers call in at once: each public
 * call takes the one mutex, so bar redraws and message lines never mix. On a terminal rowDone
 * redraws a bar in place, throttled to RedrawMs unless forced; elsewhere it writes a status line
 * every LineEvery rows and at the last. say lifts the bar, writes its line and puts the bar back;
 * finish lifts it for the summary.
 */
#include "pipeline/batchprogress.h"

#include "pipeline/renderoptions.h"

#include <cstdio>

namespace veve {

namespace {

constexpr int LineEvery = 100;
constexpr qint64 RedrawMs = 100;
constexpr int BarWidth = 30;

// Flushed after every piece, so a bar written without a line break shows at once.
void put(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

BatchProgress::BatchProgress(int total, bool quiet, bool terminal)
    : total_(total), quiet_(quiet), terminal_(terminal)
{
    clock_.start();
}

QString BatchProgress::status() const
{
    const double seconds = clock_.elapsed() / 1000.0;
    // Rows per second so far; with 250 of 1000 rows done in 5 s the rate is 50/s and 15 s are
    // left. At zero elapsed the rate stays 0 and no time left is given.
    const double rate = seconds > 0 ? done_ / seconds : 0;
    QString text = QStringLiteral("%1/%2 rows").arg(done_).arg(total_);
    if (rate > 0) {
        const double left = (total_ - done_) / rate;
        text += QStringLiteral(", %1/s, %2 s left").arg(rate, 0, 'f', 1).arg(qRound(left));
    }
    return text;
}

void BatchProgress::rowDone()
{
    const std::lock_guard lock(mutex_);
    ++done_;
    if (quiet_)
        return;
    // The last row forces a draw, so the bar ends full even inside the redraw interval.
    if (terminal_)
        drawBar(done_ == total_);
    else if (done_ % LineEvery == 0 || done_ == total_)
        put(QStringLiteral("veve-render: %1\n").arg(status()));
}

void BatchProgress::say(const QString& message)
{
    const std::lock_guard lock(mutex_);
    clearBar();
    put(QStringLiteral("veve-render: %1\n").arg(listedName(message))); // as say() does
    // The message is written even when quiet; only the bar's return depends on quiet and a
    // terminal.
    if (!quiet_ && terminal_)
        drawBar(true);
}

void BatchProgress::finish()
{
    const std::lock_guard lock(mutex_);
    clearBar();
}

void BatchProgress::drawBar(bool force)
{
    const qint64 now = clock_.elapsed();
    // lastDrawn_ of -1 means never drawn, so the first call always draws.
    if (!force && lastDrawn_ >= 0 && now - lastDrawn_ < RedrawMs)
        return;
    lastDrawn_ = now;
    // With 37 of 100 rows, 37 * 30 / 100 fills 11 cells; a total of 0 shows a full bar instead of
    // dividing by zero.
    const int filled = total_ > 0 ? done_ * BarWidth / total_ : BarWidth;
    const QString bar = QString(filled, u'#') + QString(BarWidth - filled, u'.');
    // A carriage return and the erase-to-end-of-line sequence, so each draw overwrites the last on
    // the same line.
    put(QStringLiteral("\r\x1b[K[%1] %2").arg(bar, status()));
    barShown_ = true;
}

void BatchProgress::clearBar()
{
    if (barShown_)
        put(QStringLiteral("\r\x1b[K"));
    barShown_ = false;
}

} // namespace veve
