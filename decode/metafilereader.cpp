#include "decode/metafilereader.h"

#include "decode/isolated.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <cmath>
#include <csignal>
#include <ctime>
#include <optional>

#include <sys/resource.h>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::FigureReader)
};

FigureResult failure(const QString& message)
{
    return {QImage(), message};
}

// Metafiles have no pixels of their own; Windows sizes them for a 96 dpi screen.
constexpr double ScreenDpi = 96.0;

// ---------------------------------------------------------------- WMF

FigureResult wmfFailure(const QString& fileName, const QString& reason)
{
    return failure(Text::tr("Cannot read the Windows metafile \"%1\": %2").arg(fileName, reason));
}

QString wmfReason(wmf_error_t error)
{
    switch (error) {
    case wmf_E_InsMem:
        return Text::tr("out of memory");
    case wmf_E_EOF:
        return Text::tr("the file ends too early");
    case wmf_E_UserExit:
        return Text::tr("drawing used more than %1 seconds of processor time")
            .arg(MetafileCpuSeconds);
    case wmf_E_DeviceError:
        return Text::tr("the drawing device failed");
    default:
        return Text::tr("the file is damaged or not a Windows metafile");
    }
}

// Owns a libwmf session; destroying it also frees everything libwmf allocated.
struct WmfSession {
    wmfAPI* api = nullptr;
    WmfSession() = default;
    WmfSession(const WmfSession&) = delete;
    WmfSession& operator=(const WmfSession&) = delete;
    ~WmfSession()
    {
        if (api)
            wmf_api_destroy(api);
    }
};

// The processor time this process has used, in seconds.
double processorSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// libwmf asks this during scanning and playing; a non-zero answer stops it. Processor time,
// not the wall clock: a busy machine must not refuse a sound drawing.
int wmfPastDeadline(void* context, float)
{
    return processorSeconds() > *static_cast<const double*>(context) ? 1 : 0;
}

int wmfCollectPng(void* context, char* buffer, int length)
{
    static_cast<QByteArray*>(context)->append(buffer, length);
    return length;
}

struct WmfLayout {
    QSize pixels;
    wmfD_Rect frame; // the part of libwmf's drawing space that becomes the picture
};

// A placeable metafile declares its box and units per inch; libwmf's drawing space then has
// 72 units per inch with its origin at the box's corner. Without that header the drawn extent
// is all there is.
WmfLayout wmfLayout(wmfAPI* api, const wmfD_Rect& drawn)
{
    const wmfPlaceableMetaHeader& place = api->PlaceableMetaHeader;
    WmfLayout layout{QSize(), drawn};
    if (place.Key == 0x9AC6CDD7 && place.Inch > 0) {
        const double w = double(place.Right) - place.Left;
        const double h = double(place.Bottom) - place.Top;
        layout.pixels =
            QSize(qRound(w * ScreenDpi / place.Inch), qRound(h * ScreenDpi / place.Inch));
        layout.frame.TL = {0.0f, 0.0f};
        layout.frame.BR = {float(w * 72.0 / place.Inch), float(h * 72.0 / place.Inch)};
        return layout;
    }
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_display_size(api, &width, &height, ScreenDpi, ScreenDpi) == wmf_E_None)
        layout.pixels = QSize(int(qMin(width, 1u << 30)), int(qMin(height, 1u << 30)));
    return layout;
}

// ---------------------------------------------------------------- EMF

FigureResult emfFailure(const QString& fileName, const QString& reason)
{
    return failure(Text::tr("Cannot read the enhanced metafile \"%1\": %2").arg(fileName, reason));
}

struct EmfLayout {
    QSize pixels;
    QRectF viewBox; // the frame in the converter's drawing space; empty: use the drawing's own
};

qint32 le32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// The header's frame (0.01 mm) gives the pixel size at 96 dpi, as Windows does. The converter
// draws in reference-device pixels shifted by the bounds' corner, so the frame is mapped there.
std::optional<EmfLayout> emfLayout(const QByteArray& bytes)
{
    constexpr int HeaderSize = 88;
    if (bytes.size() < HeaderSize || le32(bytes, 0) != 1 || le32(bytes, 40) != 0x464D4520)
        return std::nullopt;
    const qint64 boundsLeft = le32(bytes, 8), boundsTop = le32(bytes, 12);
    const qint64 frameLeft = le32(bytes, 24), frameTop = le32(bytes, 28);
    const qint64 frameW = qint64(le32(bytes, 32)) - frameLeft;
    const qint64 frameH = qint64(le32(bytes, 36)) - frameTop;
    const double devW = le32(bytes, 72), devH = le32(bytes, 76);
    const double mmW = le32(bytes, 80), mmH = le32(bytes, 84);

    EmfLayout layout;
    const auto toPixels = [](qint64 hundredthsMm) {
        return int(qBound(-1.0, std::round(hundredthsMm * ScreenDpi / 2540.0), 1e9));
    };
    layout.pixels = QSize(toPixels(frameW), toPixels(frameH));
    if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0) {
        const double sx = devW / (mmW * 100.0), sy = devH / (mmH * 100.0);
        layout.viewBox = QRectF(frameLeft * sx - boundsLeft, frameTop * sy - boundsTop, frameW * sx,
                                frameH * sy);
    }
    return layout;
}

QString processOutput(QProcess& process)
{
    QString text = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (text.isEmpty())
        text = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return text.left(300);
}

// Runs the converter on a copy with a fixed name, so the user's file name never reaches it.
std::optional<QString> convertEmfToSvg(const QByteArray& bytes, const QString& folder,
                                       QString* reason)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (program.isEmpty()) {
        *reason = Text::tr("the converter emf2svg-conv is not installed (Debian package emf2svg)");
        return std::nullopt;
    }
    const QString input = folder + QStringLiteral("/input.emf");
    const QString output = folder + QStringLiteral("/output.svg");
    QFile copy(input);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush()) {
        *reason = Text::tr("cannot write a temporary copy: %1").arg(copy.errorString());
        return std::nullopt;
    }
    copy.close();

    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    // Processor time bounds the converter (SIGXCPU at the soft limit); the wall clock only one
    // that is stopped or blocked.
    process.setChildProcessModifier([] {
        const rlimit cpu{rlim_t(MetafileCpuSeconds), rlim_t(MetafileCpuSeconds + 1)};
        ::setrlimit(RLIMIT_CPU, &cpu);
    });
    process.start(program, {QStringLiteral("-i"), input, QStringLiteral("-o"), output});
    if (!process.waitForStarted(MetafileStallMs)) {
        *reason = Text::tr("cannot start emf2svg-conv: %1").arg(process.errorString());
        return std::nullopt;
    }
    if (!process.waitForFinished(MetafileStallMs)) {
        process.kill();
        process.waitForFinished(3000);
        *reason = Text::tr("emf2svg-conv made no progress for %1 seconds and was stopped")
                      .arg(MetafileStallMs / 1000);
        return std::nullopt;
    }
    // A crashed process's exit code is its signal.
    if (process.exitStatus() == QProcess::CrashExit && process.exitCode() == SIGXCPU) {
        *reason = Text::tr("emf2svg-conv used more than %1 seconds of processor time and was "
                           "stopped")
                      .arg(MetafileCpuSeconds);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = processOutput(process);
        *reason = Text::tr("emf2svg-conv failed (exit code %1)%2")
                      .arg(process.exitCode())
                      .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said);
        return std::nullopt;
    }
    return output;
}

} // namespace

namespace {

// libwmf at work, in the child: "P" and the picture as PNG, or "E" and the message.
QByteArray drawWmf(const QByteArray& bytes, const QString& fileName)
{
    const auto refused = [](const FigureResult& r) { return 'E' + r.error.toUtf8(); };
    WmfSession session;
    wmfAPI_Options options{};
    options.function = wmf_gd_function; // gd keeps exact RGB; the SVG device rounds colours
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&session.api, flags, &options) != wmf_E_None || !session.api)
        return refused(wmfFailure(fileName, Text::tr("libwmf could not be started")));
    wmf_gd_t* device = WMF_GD_GetData(session.api);
    if (!(device->flags & WMF_GD_SUPPORTS_PNG))
        return refused(wmfFailure(fileName, Text::tr("libwmf was built without PNG output")));

    double deadline = processorSeconds() + MetafileCpuSeconds;
    wmf_status_function(session.api, &deadline, &wmfPastDeadline);
    // libwmf only reads the buffer; its interface just lacks the const.
    auto* buffer =
        const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(bytes.constData()));
    wmf_error_t error = wmf_mem_open(session.api, buffer, long(bytes.size()));
    wmfD_Rect drawn{};
    if (error == wmf_E_None)
        error = wmf_scan(session.api, 0, &drawn);
    if (error != wmf_E_None)
        return refused(wmfFailure(fileName, wmfReason(error)));

    WmfLayout layout = wmfLayout(session.api, drawn);
    const QString refusal = figureSizeError(layout.pixels, fileName);
    if (!refusal.isEmpty())
        return 'E' + refusal.toUtf8();

    // A PNG through a sink: libwmf then frees its own image, which wmf_gd_image would leak.
    QByteArray png;
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &png;
    device->sink.function = &wmfCollectPng;
    device->width = unsigned(layout.pixels.width());
    device->height = unsigned(layout.pixels.height());
    device->bbox = layout.frame;
    error = wmf_play(session.api, 0, &layout.frame);
    if (error != wmf_E_None)
        return refused(wmfFailure(fileName, wmfReason(error)));
    return 'P' + png;
}

} // namespace

FigureResult readWmfFigure(const QByteArray& bytes, const QString& fileName)
{
    // libwmf is not safe against hostile files: it runs in a child, so that a crash or a
    // runaway costs the picture, never the designer with its unsaved design.
    const IsolatedResult drawn =
        runIsolated([&] { return drawWmf(bytes, fileName); },
                    {qint64(1) << 30, MetafileCpuSeconds + 1, MetafileStallMs});
    if (!drawn.bytes)
        return wmfFailure(fileName, drawn.failure);
    if (drawn.bytes->startsWith('E'))
        return failure(QString::fromUtf8(drawn.bytes->mid(1)));
    QImage picture;
    if (!drawn.bytes->startsWith('P') || !picture.loadFromData(drawn.bytes->mid(1), "PNG"))
        return wmfFailure(fileName, Text::tr("libwmf produced no picture"));
    const QString refusal = figureSizeError(picture.size(), fileName);
    if (!refusal.isEmpty())
        return failure(refusal);
    return {opaqueOnWhite(picture), QString()};
}

FigureResult readEmfFigure(const QByteArray& bytes, const QString& fileName)
{
    const std::optional<EmfLayout> layout = emfLayout(bytes);
    if (!layout)
        return emfFailure(fileName, Text::tr("the file is damaged or not an enhanced metafile"));
    const QString refusal = figureSizeError(layout->pixels, fileName);
    if (!refusal.isEmpty())
        return failure(refusal);

    QTemporaryDir folder;
    if (!folder.isValid())
        return emfFailure(fileName, Text::tr("no temporary folder: %1").arg(folder.errorString()));
    QString reason;
    const std::optional<QString> svgPath = convertEmfToSvg(bytes, folder.path(), &reason);
    if (!svgPath)
        return emfFailure(fileName, reason);

    QFile svgFile(*svgPath);
    if (!svgFile.open(QIODevice::ReadOnly))
        return emfFailure(fileName, Text::tr("emf2svg-conv wrote no drawing"));
    if (svgFile.size() > MaxFigureFileBytes)
        return emfFailure(fileName, Text::tr("the converted drawing is too large"));
    QSvgRenderer renderer(svgFile.readAll());
    if (!renderer.isValid())
        return emfFailure(fileName, Text::tr("the converted drawing cannot be read"));
    if (!layout->viewBox.isEmpty())
        renderer.setViewBox(layout->viewBox);

    QImage picture(layout->pixels, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(layout->pixels)));
    painter.end();
    return {picture, QString()};
}

} // namespace veve
