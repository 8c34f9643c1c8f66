#include "formats/exporter.h"

#include "formats/exactpalette.h"
#include "formats/palettepng.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veve {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::Exporter)
};

bool isKey(QRgb pixel, QRgb transparent)
{
    return (pixel | 0xFF000000u) == (transparent | 0xFF000000u);
}

QImage withTransparency(const QImage& bitmap, QRgb transparent)
{
    QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
    const int width = out.width();
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (isKey(row[x], transparent))
                row[x] = 0;
        }
    }
    return out;
}

std::optional<QString> writeWithQt(const QImage& bitmap, QRgb transparent, QIODevice& device,
                                   ExportType type)
{
    QImageWriter writer(&device, QByteArray());
    bool written = false;
    switch (type) {
    case ExportType::Bmp:
        writer.setFormat("bmp");
        written = writer.write(bitmap.convertToFormat(QImage::Format_RGB32));
        break;
    case ExportType::Jpg:
        writer.setFormat("jpeg");
        writer.setQuality(90);
        writer.setProgressiveScanWrite(false);
        writer.setOptimizedWrite(false);
        written = writer.write(bitmap.convertToFormat(QImage::Format_RGB888));
        break;
    case ExportType::Png:
        // A seal without smoothing effects has a few colours, and one ink over transparent
        // paper comes as a palette of coverages: those are written by exactPalettePng. What
        // is left has smooth colours of its own.
        writer.setFormat("png");
        // On Qt's scale of 0 to 100 (below 11 it stores without compressing).
        writer.setCompression(50);
        written = writer.write(withTransparency(bitmap, transparent));
        break;
    case ExportType::Gif: // not Qt's: see writeGif
    case ExportType::Svg:
    case ExportType::Pdf:
        break;
    }
    if (!written)
        return writer.errorString();
    return std::nullopt;
}

// --- GIF: libimagequant picks the palette, giflib writes the file ---

struct LiqFree {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T> using LiqPtr = std::unique_ptr<T, LiqFree>;

/// A picture as palette indices, row by row.
struct Paletted {
    std::vector<GifColorType> colours;
    std::vector<GifPixelType> indices;
    int transparentIndex = -1; ///< -1 when no pixel has the transparent colour
};

std::optional<QString> quantizeInto(Paletted& out, const QImage& rgba, int keyPixels,
                                    QRgb transparent)
{
    LiqPtr<liq_attr> attr(liq_attr_create());
    if (!attr)
        return Text::tr("out of memory");
    // One palette entry stays free for the transparent index.
    liq_set_max_colors(attr.get(), keyPixels > 0 ? 255 : 256);
    // The picture's rows are contiguous: 32-bit pixels need no padding.
    LiqPtr<liq_image> image(
        liq_image_create_rgba(attr.get(), rgba.constBits(), rgba.width(), rgba.height(), 0));
    if (!image)
        return Text::tr("cannot reduce the colors");
    // The key colour as an exact entry: background pixels then carry no dithering error into
    // the seal's edge.
    if (keyPixels > 0)
        liq_image_add_fixed_color(image.get(),
                                  {static_cast<unsigned char>(qRed(transparent)),
                                   static_cast<unsigned char>(qGreen(transparent)),
                                   static_cast<unsigned char>(qBlue(transparent)), 255});
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK)
        return Text::tr("cannot reduce the colors");
    LiqPtr<liq_result> result(raw);
    out.indices.resize(static_cast<size_t>(rgba.width()) * static_cast<size_t>(rgba.height()));
    if (liq_write_remapped_image(result.get(), image.get(), out.indices.data(),
                                 out.indices.size()) != LIQ_OK)
        return Text::tr("cannot reduce the colors");
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        out.colours.push_back({c.r, c.g, c.b});
    }
    return std::nullopt;
}

std::optional<QString> toPalette(Paletted& out, const QImage& bitmap, QRgb transparent)
{
    if (auto exact = exactPalette(bitmap, transparent)) { // few colours: nothing to reduce
        for (const QRgb c : exact->colours)
            out.colours.push_back({static_cast<GifByteType>(qRed(c)),
                                   static_cast<GifByteType>(qGreen(c)),
                                   static_cast<GifByteType>(qBlue(c))});
        out.indices = std::move(exact->indices);
        out.transparentIndex = exact->transparentIndex;
        return std::nullopt;
    }
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
    std::vector<bool> key;
    key.reserve(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    int keyPixels = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            key.push_back(isKey(row[x], transparent));
            keyPixels += key.back() ? 1 : 0;
        }
    }
    const QImage rgba = rgb.convertToFormat(QImage::Format_RGBX8888);
    if (keyPixels < static_cast<int>(key.size())) {
        if (auto error = quantizeInto(out, rgba, keyPixels, transparent))
            return error;
    } else {
        out.indices.assign(key.size(), 0); // nothing but background: one transparent entry
    }
    if (keyPixels == 0)
        return std::nullopt;
    // A separate entry, so that seal pixels close to the key colour stay visible.
    out.transparentIndex = static_cast<int>(out.colours.size());
    out.colours.push_back({static_cast<GifByteType>(qRed(transparent)),
                           static_cast<GifByteType>(qGreen(transparent)),
                           static_cast<GifByteType>(qBlue(transparent))});
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i])
            out.indices[i] = static_cast<GifPixelType>(out.transparentIndex);
    }
    return std::nullopt;
}

int writeToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return static_cast<int>(device->write(reinterpret_cast<const char*>(data), length));
}

struct GifClose {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
struct MapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::unique_ptr<ColorMapObject, MapFree> colourMap(const std::vector<GifColorType>& colours)
{
    int size = 2; // GIF tables have a power-of-two size
    while (size < static_cast<int>(colours.size()))
        size *= 2;
    std::vector<GifColorType> table(static_cast<size_t>(size), GifColorType{0, 0, 0});
    std::copy(colours.begin(), colours.end(), table.begin());
    return std::unique_ptr<ColorMapObject, MapFree>(GifMakeMapObject(size, table.data()));
}

bool putFrame(GifFileType* gif, Paletted& p, int width, int height)
{
    const auto map = colourMap(p.colours);
    if (!map || EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map.get()) != GIF_OK)
        return false;
    if (p.transparentIndex >= 0) {
        const GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, p.transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK)
            return false;
    }
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK)
        return false;
    for (int y = 0; y < height; ++y) {
        if (EGifPutLine(gif, p.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                        width) != GIF_OK)
            return false;
    }
    return true;
}

std::optional<QString> writeGif(const QImage& bitmap, QRgb transparent, QIODevice& device)
{
    Paletted paletted;
    if (auto error = toPalette(paletted, bitmap, transparent))
        return error;
    int error = 0;
    std::unique_ptr<GifFileType, GifClose> gif(EGifOpen(&device, &writeToDevice, &error));
    if (!gif)
        return QString::fromUtf8(GifErrorString(error));
    EGifSetGifVersion(gif.get(), true); // the transparency needs GIF89a
    if (!putFrame(gif.get(), paletted, bitmap.width(), bitmap.height()))
        return QString::fromUtf8(GifErrorString(gif->Error));
    if (EGifCloseFile(gif.release(), &error) != GIF_OK)
        return QString::fromUtf8(GifErrorString(error));
    return std::nullopt;
}

// Passes writes on to a file and remembers the first that failed.
class CheckedDevice : public QIODevice {
public:
    CheckedDevice(QIODevice& target, const KeepGoing& keepGoing)
        : target_(target), keepGoing_(keepGoing)
    {
    }
    const std::optional<QString>& failure() const { return failure_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (!failure_ && keepGoing_ && !keepGoing_())
            failure_ = Text::tr("cancelled");
        if (failure_)
            return -1;
        // A short write is retried, so that the system's reason for the failure comes out.
        for (qint64 done = 0; done < len;) {
            const qint64 n = target_.write(data + done, len - done);
            if (n <= 0) {
                failure_ = target_.errorString();
                return -1;
            }
            done += n;
        }
        return len;
    }

private:
    QIODevice& target_;
    const KeepGoing& keepGoing_;
    std::optional<QString> failure_;
};

// Closes a descriptor at the end of its scope.
struct Descriptor {
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why nothing may be written at a name, judged by what is there without following a link.
std::optional<QString> placeRefusal(bool exists, const struct stat& st)
{
    if (!exists)
        return std::nullopt;
    if (S_ISLNK(st.st_mode))
        return Text::tr("it is a link; it is left alone");
    if (!S_ISREG(st.st_mode))
        return Text::tr("it is not a file");
    return std::nullopt;
}

// A new file in a folder, made so that nothing already there (a planted link above all) is
// ever opened: unnamed where the system can, else under a fresh name made with O_EXCL and
// O_NOFOLLOW. Removed unless it is committed under its name.
class TemporaryFile {
public:
    explicit TemporaryFile(int dir) : dir_(dir) {}
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlinkat(dir_, name_.constData(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }

    bool create()
    {
        // An unnamed file leaves nothing behind when the process is killed while writing.
        fd_ = ::openat(dir_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return true;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
        return createNamed();
    }

    /// Puts the file under `name`, replacing what is there.
    bool commit(const QByteArray& name)
    {
        if (name_.isEmpty()) {
            // linkat makes the new name and fails when anything is there: nothing is followed.
            // A new file goes straight to its name, so that no moment leaves a stray one.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
            if (::linkat(AT_FDCWD, self.constData(), dir_, name.constData(), AT_SYMLINK_FOLLOW) ==
                0)
                return true;
            if (errno != EEXIST)
                return false;
            for (int attempt = 0; name_.isEmpty(); ++attempt) {
                const QByteArray candidate = freshName();
                if (::linkat(AT_FDCWD, self.constData(), dir_, candidate.constData(),
                             AT_SYMLINK_FOLLOW) == 0)
                    name_ = candidate;
                else if (errno != EEXIST || attempt > 100)
                    return false;
            }
        }
        if (::renameat(dir_, name_.constData(), dir_, name.constData()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    static QByteArray freshName()
    {
        return ".veve-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    }

    bool createNamed()
    {
        for (int attempt = 0; attempt <= 100; ++attempt) {
            const QByteArray candidate = freshName();
            fd_ = ::openat(dir_, candidate.constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                name_ = candidate;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    int dir_;
    int fd_ = -1;
    QByteArray name_; ///< empty while the file has no name
};

} // namespace

Unexpected cannotWrite(const QString& path, const QString& why)
{
    return fail(Text::tr("Cannot write %1: %2").arg(path, why), path);
}

void loadPictureWriters()
{
    QImageWriter::supportedImageFormats(); // asks every plugin, so loads every one
}

std::optional<ExportType> exportTypeFor(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("bmp"))
        return ExportType::Bmp;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return ExportType::Jpg;
    if (ext == QLatin1String("gif"))
        return ExportType::Gif;
    if (ext == QLatin1String("png"))
        return ExportType::Png;
    if (ext == QLatin1String("svg"))
        return ExportType::Svg;
    if (ext == QLatin1String("pdf"))
        return ExportType::Pdf;
    return std::nullopt;
}

Expected<void> saveFile(const QString& path, const FileWriter& write, const KeepGoing& keepGoing)
{
    // The folder is named as written ("a/b" gives "a", a bare name the current folder), so a
    // name such as ":x" stays a file and never becomes a Qt resource.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0    ? QStringLiteral(".")
                           : slash == 0 ? QStringLiteral("/")
                                        : path.left(slash);
    const QByteArray name = QFile::encodeName(path.mid(slash + 1));
    if (name.isEmpty() || name == "." || name == "..")
        return cannotWrite(path, Text::tr("not a file name"));
    const Descriptor dir(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0)
        return cannotWrite(path, systemError(errno));
    struct stat old {};
    const bool replacing = ::fstatat(dir.fd, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (const std::optional<QString> refusal = placeRefusal(replacing, old))
        return cannotWrite(path, *refusal);
    TemporaryFile temporary(dir.fd);
    if (!temporary.create())
        return cannotWrite(path, systemError(errno));
    if (replacing) // the new file keeps the permissions of the one it replaces
        ::fchmod(temporary.fd(), old.st_mode & 07777);
    QFile file;
    if (!file.open(temporary.fd(), QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannotWrite(path, file.errorString());
    // Writers such as QPdfWriter do not look at what a write returns: every write is checked
    // here, so a full disk fails the whole file instead of committing a cut one.
    CheckedDevice checked(file, keepGoing);
    checked.open(QIODevice::WriteOnly);
    const Expected<void> written = write(checked);
    if (checked.failure()) // the system's reason says more than the writer's
        return cannotWrite(path, *checked.failure());
    if (!written)
        return cannotWrite(path, written.error().message);
    file.close();
    if (::fdatasync(temporary.fd()) != 0)
        return cannotWrite(path, systemError(errno));
    // Checked again just before the rename: a link planted since is refused. One planted in
    // the moment between is replaced by the file, never written through: a rename replaces
    // the name itself.
    struct stat now {};
    const bool there = ::fstatat(dir.fd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (const std::optional<QString> refusal = placeRefusal(there, now))
        return cannotWrite(path, *refusal);
    if (keepGoing && !keepGoing())
        return cannotWrite(path, Text::tr("cancelled"));
    if (!temporary.commit(name))
        return cannotWrite(path, systemError(errno));
    return {};
}

Expected<void> writeExport(const QImage& bitmap, QRgb transparent, const QString& path,
                           ExportType type, const KeepGoing& keepGoing)
{
    if (bitmap.isNull())
        return cannotWrite(path, Text::tr("the picture is empty"));
    if (isVectorType(type))
        return cannotWrite(path, Text::tr("a picture is not a vector document"));
    return saveFile(
        path,
        [&](QIODevice& device) -> Expected<void> {
            if (type == ExportType::Png) {
                // An exact palette holds the colours in a quarter of the bytes or less, and
                // encodes that much faster.
                if (const std::optional<QByteArray> png = exactPalettePng(bitmap, transparent)) {
                    if (device.write(*png) != png->size())
                        return fail(device.errorString());
                    return {};
                }
            }
            const std::optional<QString> why = type == ExportType::Gif
                                                   ? writeGif(bitmap, transparent, device)
                                                   : writeWithQt(bitmap, transparent, device, type);
            if (why)
                return fail(*why);
            return {};
        },
        keepGoing);
}

Expected<void> writeWholeFile(const QByteArray& bytes, const QString& path,
                              const KeepGoing& keepGoing)
{
    return saveFile(
        path,
        [&](QIODevice& device) -> Expected<void> {
            // In pieces, so that a stop is heard while a large document is written.
            constexpr qsizetype Piece = 1 << 20;
            for (qsizetype at = 0; at < bytes.size(); at += Piece) {
                const qsizetype n = std::min(Piece, bytes.size() - at);
                if (device.write(bytes.constData() + at, n) != n)
                    return fail(device.errorString());
            }
            return {};
        },
        keepGoing);
}

} // namespace veve
