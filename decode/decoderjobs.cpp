#include "decode/decoderjobs.h"

#include "decode/decoderprotocol.h"
#include "decode/documentjobs.h"
#include "decode/documentprotocol.h"
#include "decode/figurereader.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>

#include <libwmf/api.h>
#include <libwmf/font.h>
#include <libwmf/gd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace veve {

using namespace decoder;

namespace {

// Qt counts the allocation limit in MiB; the pixel limit as RGB32 plus room for a decoder's row.
// Enough of a file to find a GIF's first frame behind its colour table and a few extensions.
constexpr qint64 HeadBytes = 4096;
constexpr int AllocationLimitMiB = int(MaxFigurePixels * 4 / (1024 * 1024)) + 1;

// Metafiles have no pixels of their own; Windows sizes them for a 96 dpi screen.
constexpr double ScreenDpi = 96.0;

bool sizeRefused(QSize size)
{
    return !figureSizeFits(size, QString());
}

template <typename T> bool writeRefusal(const DecoderWrite& write, char why, const T& detail)
{
    QByteArray answer("E");
    answer += why;
    QDataStream ds(&answer, QIODevice::Append);
    ds << detail;
    return write(answer.constData(), answer.size());
}

bool writeWmfRefusal(const DecoderWrite& write, WmfError error)
{
    return writeRefusal(write, WmfFailed, qint32(error));
}

bool writeEmfRefusal(const DecoderWrite& write, EmfError error, const QString& detail = {},
                     qint32 number = 0)
{
    QByteArray answer("E");
    answer += EmfFailed;
    QDataStream ds(&answer, QIODevice::Append);
    ds << qint32(error) << detail << number;
    return write(answer.constData(), answer.size());
}

constexpr int HeaderAlignment = 16;

} // namespace

bool writePicture(const QImage& picture, const DecoderWrite& write)
{
    QByteArray header;
    QDataStream ds(&header, QIODevice::WriteOnly);
    ds << qint32(picture.format()) << qint32(picture.width()) << qint32(picture.height())
       << qint32(picture.bytesPerLine()) << picture.colorTable();
    const qint32 length =
        qint32((5 + header.size() + HeaderAlignment - 1) / HeaderAlignment * HeaderAlignment);
    QByteArray prefix("I");
    QDataStream(&prefix, QIODevice::Append) << length;
    prefix += header;
    prefix.resize(length, '\0');
    return write(prefix.constData(), prefix.size()) &&
           write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
}

namespace {

// ---------------------------------------------------------------- raster

// The reader's announced size as it will allocate it: Qt may announce a negative side (a BMP
// read as stored top-down) and then fill that many rows.
QSize magnitude(QSize size)
{
    const auto side = [](int n) { return int(qMin<qint64>(qAbs(qint64(n)), INT_MAX)); };
    return QSize(side(size.width()), side(size.height()));
}

// No canvas larger than the file's bytes can fill, whatever a header claims that the checks
// below do not read (Qt's GIF reader reads a file without its signature all the same).
int allocationLimitMiB(qint64 fileBytes)
{
    const qint64 pixels = qMax(FreePicturePixels, fileBytes * MaxPixelsPerByte);
    const qint64 bytes = pixels * 8; // the widest format a reader makes: 16 bits a channel
    return int(qMin<qint64>(AllocationLimitMiB, (bytes >> 20) + 1));
}

// The size of a picture whose header claims too many pixels (or none), before any pixel is
// decoded.
std::optional<QSize> refusedSize(QIODevice& file, QImageReader& reader, const QByteArray& format)
{
    const QSize claimed = declaredPictureSize(file.peek(HeadBytes), format);
    if (claimed.isValid() && !claimed.isEmpty() && sizeRefused(claimed))
        return claimed;
    const QSize announced = reader.size();
    if (announced.isValid() && sizeRefused(announced))
        return announced;
    if (!announced.isValid() && !magnitude(announced).isEmpty() &&
        sizeRefused(magnitude(announced)))
        return magnitude(announced);
    return std::nullopt;
}

// A size the file's bytes cannot fill, claimed or announced; the readers allocate and clear
// the whole canvas before the first pixel, which costs seconds for a file of a few bytes.
std::optional<QSize> unfilledSize(QIODevice& file, QImageReader& reader, const QByteArray& format)
{
    for (const QSize size :
         {declaredPictureSize(file.peek(HeadBytes), format), magnitude(reader.size())}) {
        if (size.isValid() && !size.isEmpty() && !fillableBy(size, file.size()))
            return size;
    }
    return std::nullopt;
}

// A PNG without its text chunks: nothing here reads them, and their claimed or inflated sizes
// cost memory without limit.
QByteArray withoutTextChunks(const QByteArray& png)
{
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return png;
    QByteArray out = png.left(8);
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const qint64 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        const qint64 whole = 12 + length;
        if (at + whole > png.size()) {
            if (type != "tEXt" && type != "zTXt" && type != "iTXt")
                out += png.mid(at); // cut short: the reader says so
            return out;
        }
        if (type != "tEXt" && type != "zTXt" && type != "iTXt")
            out += png.mid(at, whole);
        at += whole;
    }
    out += png.mid(at);
    return out;
}

bool decodePicture(const QByteArray& bytes, const QByteArray& format, const DecoderWrite& write)
{
    if (format == "jpeg") {
        // Each scan of a progressive JPEG costs a pass over the whole picture.
        const qint64 scans = bytes.count(QByteArrayLiteral("\xFF\xDA"));
        if (scans > MaxJpegScans)
            return writeRefusal(write, RefusedScans, scans);
    }
    QByteArray data = format == "png" ? withoutTextChunks(bytes) : bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false); // the extension decides, never the content
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(allocationLimitMiB(buffer.size()));
    if (const std::optional<QSize> size = refusedSize(buffer, reader, format))
        return writeRefusal(write, RefusedSize, *size);
    if (const std::optional<QSize> size = unfilledSize(buffer, reader, format)) {
        QByteArray detail;
        QDataStream ds(&detail, QIODevice::WriteOnly);
        ds << *size << buffer.size();
        return writeRefusal(write, RefusedUnfilled, detail);
    }
    QImage picture;
    if (!reader.read(&picture))
        return writeRefusal(write, ReaderFailed, reader.errorString());
    if (sizeRefused(picture.size()))
        return writeRefusal(write, RefusedSize, picture.size());
    return writePicture(picture, write);
}

// ---------------------------------------------------------------- WMF

// Owns a libwmf session; destroying it also frees everything libwmf allocated, its fonts too.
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

// A session made before the sandbox closed, for the one request of this decoder.
std::unique_ptr<WmfSession> preparedWmf;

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

WmfError wmfReason(wmf_error_t error)
{
    switch (error) {
    case wmf_E_InsMem:
        return WmfError::NoMemory;
    case wmf_E_EOF:
        return WmfError::EndsEarly;
    case wmf_E_UserExit:
        return WmfError::TooSlow;
    case wmf_E_DeviceError:
        return WmfError::Device;
    default:
        return WmfError::Damaged;
    }
}

std::unique_ptr<WmfSession> startWmf()
{
    auto session = std::make_unique<WmfSession>();
    wmfAPI_Options options{};
    options.function = wmf_gd_function; // gd keeps exact RGB; the SVG device rounds colours
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&session->api, flags, &options) != wmf_E_None)
        session->api = nullptr;
    return session;
}

// libwmf opens one of its 13 standard fonts when a drawing first names it, and reads a font
// map when a session starts: both happen here, before the sandbox, into the session's cache.
void loadWmfFonts(wmfAPI* api)
{
    auto* fonts =
        static_cast<wmfFontmapData*>(static_cast<wmfFontData*>(api->font_data)->user_data);
    if (!fonts || !fonts->Library || !fonts->cache || fonts->cache[0].name)
        return;
    int cached = 0;
    // libwmf made room for 16 entries and grows the list only when it opens a font itself.
    for (int i = 0; fonts->ps[i].name && cached < 15; ++i) {
        for (int d = 0; fonts->fontdirs[d]; ++d) {
            const QByteArray path = QByteArray(fonts->fontdirs[d]) + '/' + fonts->ps[i].mapping;
            struct stat st {};
            FT_Face face = nullptr;
            if (::stat(path.constData(), &st) != 0 ||
                FT_New_Face(fonts->Library, path.constData(), 0, &face) != 0)
                continue;
            // The encodings libwmf tries, in its order.
            for (FT_Encoding e : {ft_encoding_adobe_standard, ft_encoding_adobe_custom,
                                  ft_encoding_symbol, ft_encoding_unicode}) {
                if (FT_Select_Charmap(face, e) == 0)
                    break;
            }
            fonts->cache[cached].name = wmf_strdup(api, fonts->ps[i].name);
            fonts->cache[cached].path = wmf_strdup(api, const_cast<char*>(path.constData()));
            fonts->cache[cached].face = face;
            ++cached;
            break;
        }
    }
    fonts->cache[cached].name = nullptr;
}

bool drawWmf(const QByteArray& bytes, const DecoderWrite& write)
{
    std::unique_ptr<WmfSession> session = preparedWmf ? std::move(preparedWmf) : startWmf();
    if (!session->api)
        return writeWmfRefusal(write, WmfError::NoStart);
    wmf_gd_t* device = WMF_GD_GetData(session->api);
    if (!(device->flags & WMF_GD_SUPPORTS_PNG))
        return writeWmfRefusal(write, WmfError::NoPng);

    double deadline = processorSeconds() + MetafileCpuSeconds;
    wmf_status_function(session->api, &deadline, &wmfPastDeadline);
    // libwmf only reads the buffer; its interface just lacks the const.
    auto* buffer =
        const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(bytes.constData()));
    wmf_error_t error = wmf_mem_open(session->api, buffer, long(bytes.size()));
    wmfD_Rect drawn{};
    if (error == wmf_E_None)
        error = wmf_scan(session->api, 0, &drawn);
    if (error != wmf_E_None)
        return writeWmfRefusal(write, wmfReason(error));

    // A placeable metafile declares its box and units per inch; libwmf's drawing space then
    // has 72 units per inch with its origin at the box's corner. Without that header the drawn
    // extent is all there is.
    QSize pixels;
    wmfD_Rect frame = drawn;
    const wmfPlaceableMetaHeader& place = session->api->PlaceableMetaHeader;
    if (place.Key == 0x9AC6CDD7 && place.Inch > 0) {
        const double w = double(place.Right) - place.Left;
        const double h = double(place.Bottom) - place.Top;
        pixels = QSize(qRound(w * ScreenDpi / place.Inch), qRound(h * ScreenDpi / place.Inch));
        frame.TL = {0.0f, 0.0f};
        frame.BR = {float(w * 72.0 / place.Inch), float(h * 72.0 / place.Inch)};
    } else {
        unsigned int width = 0;
        unsigned int height = 0;
        if (wmf_display_size(session->api, &width, &height, ScreenDpi, ScreenDpi) == wmf_E_None)
            pixels = QSize(int(qMin(width, 1u << 30)), int(qMin(height, 1u << 30)));
    }
    if (sizeRefused(pixels))
        return writeRefusal(write, RefusedSize, pixels);

    // A PNG through a sink: libwmf then frees its own image, which wmf_gd_image would leak.
    QByteArray png;
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &png;
    device->sink.function = &wmfCollectPng;
    device->width = unsigned(pixels.width());
    device->height = unsigned(pixels.height());
    device->bbox = frame;
    error = wmf_play(session->api, 0, &frame);
    if (error != wmf_E_None)
        return writeWmfRefusal(write, wmfReason(error));
    QImage picture;
    if (!picture.loadFromData(png, "PNG"))
        return writeWmfRefusal(write, WmfError::NoPicture);
    if (sizeRefused(picture.size()))
        return writeRefusal(write, RefusedSize, picture.size());
    return writePicture(picture, write);
}

// ---------------------------------------------------------------- EMF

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

// A request that is already its answer.
QByteArray answered(const std::function<bool(const DecoderWrite&)>& refusal)
{
    QByteArray out(1, Answered);
    refusal([&out](const char* data, qint64 size) {
        out.append(data, qsizetype(size));
        return true;
    });
    return out;
}

// The converter's last words, for the message.
QString tail(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.read(4096)).trimmed().left(300);
}

// Runs emf2svg-conv on a copy with a fixed name in a private folder: the user's file name never
// reaches it, and it runs with an argument list, never a shell. Its processor time is bounded
// by the limit it inherits; a stopped one ends with this decoder's process group.
QByteArray convertEmf(const QByteArray& bytes)
{
    const std::optional<EmfLayout> layout = emfLayout(bytes);
    if (!layout)
        return answered([](auto& w) { return writeEmfRefusal(w, EmfError::Damaged); });
    if (sizeRefused(layout->pixels))
        return answered([&](auto& w) { return writeRefusal(w, RefusedSize, layout->pixels); });
    const QString program = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (program.isEmpty())
        return answered([](auto& w) { return writeEmfRefusal(w, EmfError::NoConverter); });
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return answered(
            [&](auto& w) { return writeEmfRefusal(w, EmfError::NoFolder, folder.errorString()); });
    }
    const QString input = folder.filePath(QStringLiteral("input.emf"));
    const QString output = folder.filePath(QStringLiteral("output.svg"));
    const QString said = folder.filePath(QStringLiteral("said.txt"));
    QFile copy(input);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush()) {
        return answered(
            [&](auto& w) { return writeEmfRefusal(w, EmfError::NoCopy, copy.errorString()); });
    }
    copy.close();

    QByteArray programPath = QFile::encodeName(program);
    QByteArray inputPath = QFile::encodeName(input);
    QByteArray outputPath = QFile::encodeName(output);
    QByteArray saidPath = QFile::encodeName(said);
    QByteArray i("-i"), o("-o");
    char* argv[] = {programPath.data(), i.data(),          inputPath.data(),
                    o.data(),           outputPath.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, saidPath.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The converter inherits a processor limit of its own, counted from nothing.
    rlimit saved{};
    ::getrlimit(RLIMIT_CPU, &saved);
    rlimit converter = saved;
    converter.rlim_cur = std::min<rlim_t>(rlim_t(MetafileCpuSeconds), saved.rlim_max);
    ::setrlimit(RLIMIT_CPU, &converter);
    pid_t pid = 0;
    const int error =
        ::posix_spawn(&pid, programPath.constData(), &actions, nullptr, argv, environ);
    ::setrlimit(RLIMIT_CPU, &saved);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return answered([&](auto& w) {
            return writeEmfRefusal(w, EmfError::NoStart, QString::fromLocal8Bit(strerror(error)));
        });
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        return answered([](auto& w) { return writeEmfRefusal(w, EmfError::TooSlow); });
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const qint32 code = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
        return answered(
            [&](auto& w) { return writeEmfRefusal(w, EmfError::Failed, tail(said), code); });
    }
    QFile svg(output);
    if (!svg.open(QIODevice::ReadOnly))
        return answered([](auto& w) { return writeEmfRefusal(w, EmfError::NoDrawing); });
    if (svg.size() > MaxFigureFileBytes)
        return answered([](auto& w) { return writeEmfRefusal(w, EmfError::DrawingTooLarge); });
    QByteArray out(1, Drawing);
    QDataStream ds(&out, QIODevice::Append);
    ds << layout->pixels << layout->viewBox << svg.readAll();
    return out;
}

// The families a drawing names and the text it holds: their fonts are opened now, while
// files may still be opened.
void loadFontsOf(const QByteArray& svg)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    static const QRegularExpression family(
        QStringLiteral("font-family\\s*[:=]\\s*[\"']?([^\"';>]+)"));
    static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)<"));
    const QString source = QString::fromUtf8(svg);
    QString sample = QStringLiteral("Aa");
    for (auto it = text.globalMatch(source); it.hasNext() && sample.size() < 4096;)
        sample += it.next().captured(1);
    QStringList families{QString()};
    for (auto it = family.globalMatch(source); it.hasNext() && families.size() < 64;) {
        const QString name = it.next().captured(1).trimmed();
        if (!families.contains(name))
            families << name;
    }
    QImage probe(64, 64, QImage::Format_RGB32);
    QPainter painter(&probe);
    for (const QString& name : families) {
        QFont font;
        if (!name.isEmpty())
            font.setFamily(name);
        painter.setFont(font);
        painter.drawText(QPointF(0, 32), sample);
    }
}

bool drawEmf(const QByteArray& request, const DecoderWrite& write)
{
    QDataStream ds(request);
    QSize pixels;
    QRectF viewBox;
    QByteArray svg;
    ds >> pixels >> viewBox >> svg;
    if (ds.status() != QDataStream::Ok || sizeRefused(pixels))
        return false;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return writeEmfRefusal(write, EmfError::DrawingUnreadable);
    if (!viewBox.isEmpty())
        renderer.setViewBox(viewBox);
    QImage picture(pixels, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return writePicture(picture, write);
}

} // namespace

QByteArray prepareRequest(const QByteArray& request)
{
    if (request.startsWith(Wmf)) {
        preparedWmf = startWmf();
        if (preparedWmf->api)
            loadWmfFonts(preparedWmf->api);
        return request;
    }
    if (request.startsWith(Emf)) {
        QByteArray converted = convertEmf(request.mid(1));
        if (converted.startsWith(Drawing)) {
            QDataStream ds(converted.mid(1));
            QSize pixels;
            QRectF viewBox;
            QByteArray svg;
            ds >> pixels >> viewBox >> svg;
            loadFontsOf(svg);
        }
        return converted;
    }
    return request;
}

bool decodeRequest(const QByteArray& request, const DecoderWrite& write)
{
    if (request.isEmpty())
        return false;
    const QByteArray rest = QByteArray::fromRawData(request.constData() + 1, request.size() - 1);
    switch (request.at(0)) {
    case Picture: {
        quint32 length = 0;
        if (rest.size() < qsizetype(sizeof length))
            return false;
        std::memcpy(&length, rest.constData(), sizeof length);
        const qint64 after = rest.size() - qint64(sizeof length);
        if (length > after)
            return false;
        const char* at = rest.constData() + sizeof length;
        return decodePicture(QByteArray::fromRawData(at + length, after - length),
                             QByteArray(at, length), write);
    }
    case Wmf:
        return drawWmf(rest, write);
    case Emf: // in this process: converted and drawn at once
        return decodeRequest(prepareRequest(request), write);
    case Drawing:
        return drawEmf(rest, write);
    case Answered:
        return write(rest.constData(), rest.size());
    case DocumentPagesRequest:
        return answerDocumentPages(rest, write);
    case StampRequest:
        return answerStamp(rest, write);
    default:
        return false;
    }
}

void preloadDecoders(bool drawing)
{
    preloadDocuments();
    // Each of Qt's readers once, on a picture of its own: its plugin and library are loaded.
    QImage tiny(2, 2, QImage::Format_ARGB32);
    tiny.fill(Qt::red);
    QImageReader::supportedImageFormats(); // the plugins' index
    for (const QByteArray format : {"bmp", "jpeg", "gif", "ico", "png"}) {
        QByteArray bytes;
        if (format == "gif") {
            bytes = QByteArray::fromHex("47494638396101000100800000000000ffffff2c000000000100010000"
                                        "0202440100003b");
        } else {
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            QImageWriter(&out, format).write(tiny);
        }
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        QImageReader reader(&in, format);
        reader.setAutoDetectImageFormat(false);
        reader.read();
    }
    if (drawing) {
        QFontDatabase::families();
        loadFontsOf(QByteArray());
        QSvgRenderer svg(QByteArrayLiteral(
            "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'><rect width='1' "
            "height='1' fill='red'/><text x='0' y='2'>a</text></svg>"));
        QImage canvas(2, 2, QImage::Format_RGB32);
        QPainter painter(&canvas);
        svg.render(&painter);
    }
}

void limitProcessorTime(qint64 seconds)
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const qint64 usedMicroseconds =
        (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec +
        usage.ru_stime.tv_usec;
    rlimit limit{};
    if (::getrlimit(RLIMIT_CPU, &limit) != 0)
        return;
    rlim_t wanted = rlim_t((usedMicroseconds + 999999) / 1000000 + seconds);
    // At the hard limit the kernel sends SIGKILL; a second below it, SIGXCPU.
    if (limit.rlim_max != RLIM_INFINITY && wanted >= limit.rlim_max)
        wanted = limit.rlim_max > 1 ? limit.rlim_max - 1 : limit.rlim_max;
    limit.rlim_cur = wanted;
    ::setrlimit(RLIMIT_CPU, &limit);
}

} // namespace veve
