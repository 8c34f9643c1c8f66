/*
 * Writes a PNG file directly from a one-bit or eight-bit indexed QImage, using the image's colour
 * table as the palette. palettePng checks the picture first. It then has compressedRows deflate
 * the rows through zlib, with memory lent by ZlibMemory. Finally it assembles the chunks in order:
 * header, palette, transparency when any entry is not opaque, physical resolution when set, image
 * data and end. exactPalettePng chooses which picture to encode and turns an empty result into no
 * value.
 */
#include "formats/palettepng.h"

#include "formats/exactpalette.h"
#include "render/largepicture.h"

#include <QScopeGuard>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace veve {

namespace {

int depthOf(const QImage& picture)
{
    return picture.format() == QImage::Format_Mono ? 1 : 8;
}

bool isPalettePicture(const QImage& picture)
{
    // The table must fit the bit depth: 1 or 2 entries for a one-bit picture, 1 to 256 for eight
    // bits.
    const bool indexed =
        picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_Indexed8;
    return !picture.isNull() && indexed && picture.colorCount() >= 1 &&
           picture.colorCount() <= (1 << depthOf(picture));
}

// zlib's memory, some 260 kB that compressing writes all through, from one block in huge
// pages; what does not fit comes from the heap.
class ZlibMemory {
public:
    ZlibMemory() : base_(static_cast<char*>(largeBlock(Size, ScratchHugePagesFrom))) {}
    ~ZlibMemory() { std::free(base_); }
    ZlibMemory(const ZlibMemory&) = delete;
    ZlibMemory& operator=(const ZlibMemory&) = delete;

    // Must be called before deflateInit, which makes zlib's first allocations. The ZlibMemory must
    // also outlive deflateEnd, which hands them back.
    void lendTo(z_stream& z)
    {
        z.zalloc = &ZlibMemory::take;
        z.zfree = &ZlibMemory::give;
        z.opaque = this;
    }

private:
    static constexpr size_t Size = size_t(512) << 10;

    static voidpf take(voidpf opaque, uInt items, uInt size)
    {
        auto* self = static_cast<ZlibMemory*>(opaque);
        // Each request is rounded up to 64 bytes and taken from the block in order; freed space is
        // never reused. For example, 3 items of 10 bytes take 64. A request that does not fit, or
        // a missing block, falls back to calloc.
        const size_t bytes = (size_t(items) * size + 63) / 64 * 64;
        if (!self->base_ || bytes > Size - self->used_)
            return std::calloc(items, size);
        void* p = self->base_ + self->used_;
        self->used_ += bytes;
        return p;
    }
    static void give(voidpf opaque, voidpf p)
    {
        const auto* self = static_cast<ZlibMemory*>(opaque);
        const auto* at = static_cast<const char*>(p);
        // Pointers inside the block are not freed one by one; the destructor frees the whole
        // block. Only heap fallbacks are freed here.
        if (!self->base_ || at < self->base_ || at >= self->base_ + Size)
            std::free(p);
    }

    char* base_;
    size_t used_ = 0;
};

// The picture's rows as one zlib stream, each row after its filter byte (none, which suits
// palette pictures best). The bits past the last pixel are cleared, so that the file depends
// on the pixels alone. Empty when zlib fails.
QByteArray compressedRows(const QImage& picture, int level)
{
    ZlibMemory memory;
    z_stream z{};
    memory.lendTo(z);
    if (deflateInit(&z, level) != Z_OK)
        return {};
    // The guard is declared after memory, so it runs first and zlib hands its memory back while
    // the block still exists.
    const auto end = qScopeGuard([&] { deflateEnd(&z); });
    const qsizetype rowBytes = (qsizetype(picture.width()) * depthOf(picture) + 7) / 8;
    // For a one-bit picture 10 pixels wide, a row is 2 bytes with 6 spare bits. Eight-bit rows
    // never have spare bits.
    const qsizetype spareBits = rowBytes * 8 - qsizetype(picture.width()) * depthOf(picture);
    // Element 0 stays 0 as the filter byte that names no filter; each row's bytes are copied in
    // after it.
    std::vector<Bytef> row(size_t(rowBytes + 1), 0);
    QByteArray out;
    qsizetype used = 0;
    // Takes all the stream has to give for `flush`, the output growing as it needs.
    const auto pump = [&](int flush) {
        for (;;) {
            // The first pass grows the empty output to 64 KiB. After that the output doubles
            // whenever less than 4 KiB is free.
            if (out.size() - used < 4096)
                out.resize(std::max<qsizetype>(out.size() * 2, 65536));
            z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            z.avail_out = uInt(out.size() - used);
            const int status = deflate(&z, flush);
            used = out.size() - qsizetype(z.avail_out);
            if (status == Z_STREAM_ERROR)
                return false;
            // Without flushing, deflate has taken all the input once it leaves output space
            // unused. Finishing must reach Z_STREAM_END, however many rounds that takes.
            if (flush == Z_FINISH ? status == Z_STREAM_END : z.avail_out > 0)
                return true;
        }
    };
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(row.data() + 1, picture.constScanLine(y), size_t(rowBytes));
        if (spareBits > 0)
            row.back() &= Bytef(0xFF << spareBits);
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        if (!pump(Z_NO_FLUSH))
            return {};
    }
    if (!pump(Z_FINISH))
        return {};
    out.resize(used);
    return out;
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void putChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    put32(png, quint32(data.size()));
    const qsizetype from = png.size();
    png.append(type, 4);
    png.append(data);
    // The CRC covers the chunk type and data but not the length, as PNG requires; from marks where
    // the type begins.
    put32(png, quint32(crc32_z(0L, reinterpret_cast<const Bytef*>(png.constData() + from),
                               size_t(png.size() - from))));
}

} // namespace

QByteArray palettePng(const QImage& picture, int level)
{
    if (!isPalettePicture(picture))
        return {};
    const QByteArray rows = compressedRows(picture, level);
    if (rows.isEmpty())
        return {};

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray data;
    put32(data, quint32(picture.width()));
    put32(data, quint32(picture.height()));
    data.append(char(depthOf(picture)));
    data.append(char(3));    // palette
    data.append(3, char(0)); // deflate, adaptive filtering, no interlace
    putChunk(png, "IHDR", data);

    data.clear();
    QByteArray alpha;
    qsizetype seeThrough = 0; // the entries up to the last that is not opaque
    const QList<QRgb> table = picture.colorTable();
    for (qsizetype i = 0; i < table.size(); ++i) {
        data.append(char(qRed(table[i]))).append(char(qGreen(table[i])));
        data.append(char(qBlue(table[i])));
        alpha.append(char(qAlpha(table[i])));
        if (qAlpha(table[i]) < 255)
            seeThrough = i + 1;
    }
    putChunk(png, "PLTE", data);
    // Trailing opaque entries are left out of the transparency chunk. Alphas 255, 0, 255, 255 give
    // a two-byte chunk.
    if (seeThrough > 0)
        putChunk(png, "tRNS", alpha.left(seeThrough));

    // The resolution carries the seal's true size.
    if (picture.dotsPerMeterX() > 0 || picture.dotsPerMeterY() > 0) {
        data.clear();
        // Both axes are written once either is set, so an unset axis goes in as 0.
        put32(data, quint32(picture.dotsPerMeterX()));
        put32(data, quint32(picture.dotsPerMeterY()));
        data.append(char(1)); // per metre
        putChunk(png, "pHYs", data);
    }

    putChunk(png, "IDAT", rows);
    putChunk(png, "IEND", {});
    return png;
}

std::optional<QByteArray> exactPalettePng(const QImage& bitmap, QRgb transparent, int level)
{
    QByteArray png;
    // An eight-bit picture with alpha in its table is written as it stands. Any other goes through
    // palettePicture, and a failure there, like a failure in palettePng, gives no value.
    if (bitmap.format() == QImage::Format_Indexed8 && bitmap.hasAlphaChannel())
        png = palettePng(bitmap, level);
    else if (const std::optional<QImage> picture = palettePicture(bitmap, transparent))
        png = palettePng(*picture, level);
    if (png.isEmpty())
        return std::nullopt;
    return png;
}

} // namespace veve
