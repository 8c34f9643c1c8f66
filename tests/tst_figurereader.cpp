// Figure readers: each format by its extension, the white behind transparent parts, exact
// metafile colours, size limits before decoding, and the EMF converter run without a shell.
// Fixtures come from data/figures/make_figures.py; oversized headers are made here.

#include "decode/decoderhost.h"
#include "decode/decoderjobs.h"
#include "decode/figurereader.h"
#include "decode/metafilereader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <QBuffer>
#include <QPainter>
#include <QtEndian>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

using namespace veve;

namespace {

const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kWmfRed = qRgb(0xDC, 0x00, 0x00);
const QRgb kEmfGreen = qRgb(0x1E, 0x8C, 0x3C);

QString fixture(const QString& name)
{
    return QStringLiteral(VEVE_FIGURE_DATA "/") + name;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

template <typename T> void put(QByteArray& b, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    b.append(raw, sizeof(T));
}

// A 24-bit BMP; without rows only the header is there, claiming the size.
QByteArray bmp(qint32 width, qint32 height, bool withRows)
{
    const qint64 stride = (qint64(width) * 3 + 3) & ~3;
    const QByteArray rows = withRows ? QByteArray(int(stride * height), '\x40') : QByteArray();
    QByteArray b("BM");
    put<quint32>(b, quint32(54 + rows.size()));
    put<quint32>(b, 0);
    put<quint32>(b, 54);
    put<quint32>(b, 40);
    put<qint32>(b, width);
    put<qint32>(b, height);
    put<quint16>(b, 1);
    put<quint16>(b, 24);
    put<quint32>(b, 0);
    put<quint32>(b, quint32(rows.size()));
    put<qint32>(b, 2835);
    put<qint32>(b, 2835);
    put<quint32>(b, 0);
    put<quint32>(b, 0);
    return b + rows;
}

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The signature and a header chunk claiming the size; no pixel data.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray chunk("IHDR");
    char raw[4];
    qToBigEndian(width, raw);
    chunk.append(raw, 4);
    qToBigEndian(height, raw);
    chunk.append(raw, 4);
    chunk.append("\x08\x02\x00\x00\x00", 5);
    QByteArray b("\x89PNG\r\n\x1a\n", 8);
    qToBigEndian(quint32(13), raw);
    b.append(raw, 4);
    b += chunk;
    qToBigEndian(crc32(chunk), raw);
    b.append(raw, 4);
    return b;
}

QByteArray gifHeader(quint16 width, quint16 height)
{
    QByteArray b("GIF89a");
    put<quint16>(b, width);
    put<quint16>(b, height);
    b.append("\x00\x00\x00;", 4);
    return b;
}

// A placeable metafile with the given box and units per inch, and no drawing.
QByteArray wmfPlaceable(qint16 right, qint16 bottom, quint16 inch)
{
    QByteArray place;
    put<quint32>(place, 0x9AC6CDD7);
    put<quint16>(place, 0);
    put<qint16>(place, 0);
    put<qint16>(place, 0);
    put<qint16>(place, right);
    put<qint16>(place, bottom);
    put<quint16>(place, inch);
    put<quint32>(place, 0);
    quint16 sum = 0;
    for (int i = 0; i < place.size(); i += 2)
        sum ^= qFromLittleEndian<quint16>(place.constData() + i);
    put<quint16>(place, sum);
    for (quint16 w : {1, 9, 0x0300, 12, 0, 0, 3, 0, 0})
        put<quint16>(place, w);
    put<quint32>(place, 3); // the end record
    put<quint16>(place, 0);
    return place;
}

// An enhanced metafile header with the given frame (0.01 mm) and an end record.
QByteArray emfHeaderOnly(qint32 frameRight, qint32 frameBottom)
{
    QByteArray b;
    for (qint32 v :
         {1, 88, 0, 0, 95, 47, 0, 0, frameRight, frameBottom, 0x464D4520, 0x10000, 88 + 20, 2})
        put<qint32>(b, v);
    put<quint16>(b, 1);
    put<quint16>(b, 0);
    for (qint32 v : {0, 0, 0, 1920, 1080, 508, 286})
        put<qint32>(b, v);
    for (qint32 v : {14, 20, 0, 0, 20})
        put<qint32>(b, v);
    return b;
}

int channelDistance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)),
                qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

QString hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// What Qt's own reader says about a file read as one format, for comparing messages.
QString qtReaderError(const QString& path, const QByteArray& format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    reader.read();
    return reader.errorString();
}

// The decoders' limits in the tests: 64 MiB beyond what a decoder holds, one second of
// processor time.
const DecodeLimits TestLimits{qint64(64) << 20, 1, 5000};

DecodeLimits testLimits(int timeoutMs)
{
    return {TestLimits.extraMemoryBytes, TestLimits.cpuSeconds, timeoutMs};
}

// Makes the decoders act as a hostile file would, right after their sandbox closes (see
// TestAction in decode/decoderprotocol.h), while it lives; "" acts as nothing.
class ActingDecoder {
public:
    explicit ActingDecoder(const char* action) { qputenv("VEVE_DECODER_TEST_ACTION", action); }
    ~ActingDecoder() { qunsetenv("VEVE_DECODER_TEST_ACTION"); }
    ActingDecoder(const ActingDecoder&) = delete;
    ActingDecoder& operator=(const ActingDecoder&) = delete;
};

DecoderHost& pictureDecoder()
{
    return DecoderHost::pictures();
}

// What a child of this test returned, or why it returned nothing.
struct ChildResult {
    std::optional<QByteArray> bytes;
    QString failure;
};

// Runs work in a child of this test under its own limits, for what must not swamp the test
// when a guard fails.
ChildResult inChild(const std::function<QByteArray()>& work, qint64 extraMemory, int cpuSeconds,
                    int timeoutMs)
{
    int out[2];
    if (::pipe(out) != 0)
        return {std::nullopt, QStringLiteral("no pipe")};
    QFile statm(QStringLiteral("/proc/self/statm"));
    statm.open(QIODevice::ReadOnly);
    const qint64 memory =
        statm.readLine().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE) + extraMemory;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const rlimit as{rlim_t(memory), rlim_t(memory)};
        ::setrlimit(RLIMIT_AS, &as);
        limitProcessorTime(cpuSeconds);
        const QByteArray bytes = work();
        const bool written =
            ::write(out[1], bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
        _exit(written ? 0 : 3);
    }
    ::close(out[1]);
    QByteArray bytes;
    bool closed = false;
    QDeadlineTimer deadline(timeoutMs);
    while (!closed && !deadline.hasExpired()) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            closed = true;
    }
    ::close(out[0]);
    if (!closed)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!closed)
        return {std::nullopt, QStringLiteral("no progress")};
    if (const QString failure = decoderFailure(status); !failure.isEmpty())
        return {std::nullopt, failure};
    return {bytes, QString()};
}

// Children of this process that have ended and were never waited for.
QList<int> zombieChildren()
{
    QList<int> zombies;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (name) state ppid ...; the name may hold spaces and parentheses.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].toInt() == ::getpid())
            zombies << pid;
    }
    return zombies;
}

// Decoders started by this process for a metafile that still run.
QList<int> metafileDecoders()
{
    QList<int> running;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == ::getpid() &&
            cmdline.readAll().contains("--once"))
            running << entry.toInt();
    }
    return running;
}

QByteArray encodedPicture(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A picture unlike any other of another size and seed, in the given format.
QImage patterned(QSize size, int seed, QImage::Format format)
{
    QImage picture(size, format);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    for (int i = 0; i < 12; ++i) {
        p.fillRect(QRect((i * 37 + seed * 11) % size.width(), (i * 23 + seed * 7) % size.height(),
                         size.width() / 4, size.height() / 5),
                   QColor::fromHsv((seed * 50 + i * 29) % 360, 200, 230, 120 + i * 10));
    }
    return picture;
}

struct Sample {
    QByteArray bytes;
    QByteArray format;
    QImage expected; // decoded plainly
};

Sample sample(QSize size, int seed, QImage::Format format, const char* as)
{
    const QByteArray bytes = encodedPicture(patterned(size, seed, format), as);
    return {bytes, QByteArray(as).toLower(), opaqueOnWhite(QImage::fromData(bytes, as))};
}

// A sound picture decoded by the warm decoder acting as asked: "ok", or "failed: " and why.
QByteArray decodeActing(const char* action, const DecodeLimits& limits = TestLimits,
                        QSize size = QSize(30, 20))
{
    const Sample s = sample(size, 1, QImage::Format_RGB32, "PNG");
    const ActingDecoder acting(action);
    const Expected<QImage> r = decodeGuarded(s.bytes, s.format, "a.png", limits);
    if (!r.has_value())
        return "failed: " + messageOf(r).toUtf8();
    return (*r) == s.expected ? "ok" : "a wrong picture";
}

// The system call a process waits in (the first field of /proc/PID/syscall).
QByteArray waitingIn(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0) : QByteArray();
}

// Marks every text it is asked for, as a translation would change it.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestFigureReader : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void readsEachFormat_data();
    void readsEachFormat();
    void metafileColoursAreExact_data();
    void metafileColoursAreExact();
    void extensionChoosesTheReader_data();
    void extensionChoosesTheReader();
    void undecodableFileGivesTheReadersError_data();
    void undecodableFileGivesTheReadersError();
    void refusesBeforeDecoding_data();
    void refusesBeforeDecoding();
    void refusesAFileTooLargeToRead();
    void emfFileNameNeverReachesTheConverter_data();
    void emfFileNameNeverReachesTheConverter();
    void emfWithoutTheConverterSaysWhatIsMissing();
    void crashingMetafileIsRefused();
    void hostilePicturesAreBounded_data();
    void hostilePicturesAreBounded();
    void tinyPicturesCostLittle_data();
    void tinyPicturesCostLittle();
    void metafileDecoderIsContained_data();
    void metafileDecoderIsContained();
    void workerAnswersRequestAfterRequest();
    void workerRecoversFromAFailedRequest_data();
    void workerRecoversFromAFailedRequest();
    void decodingGoesOnAfterTheWorkerDied();
    void decodedPicturesStayIntact();
    void twoThreadsDecodeAtOnce();
    void workerOutlivesTheThreadThatStartedIt();
    void workerEndsWithItsProgram_data();
    void workerEndsWithItsProgram();
    void workerRunsInProcessForFuzzing();
    void refusalsAreWordedInThisProgram_data();
    void refusalsAreWordedInThisProgram();
};

void TestFigureReader::readsEachFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pointA");
    QTest::addColumn<QRgb>("colourA");
    QTest::addColumn<QPoint>("pointB");
    QTest::addColumn<QRgb>("colourB");
    QTest::addColumn<int>("tolerance");

    // BMP rows run bottom-up: the blue quarter must land top left.
    QTest::newRow("bmp") << "figure.bmp" << QSize(24, 16) << QPoint(2, 2) << qRgb(0x20, 0x40, 0xC0)
                         << QPoint(2, 13) << qRgb(0xF0, 0xE0, 0x00) << 0;
    QTest::newRow("jpeg") << "figure.jpg" << QSize(16, 16) << QPoint(3, 3) << qRgb(0xDC, 0, 0)
                          << QPoint(12, 12) << kWhite << 4;
    // The second frame is navy all over; only the first may show.
    QTest::newRow("gif first frame") << "animated.gif" << QSize(12, 8) << QPoint(2, 2)
                                     << qRgb(0x00, 0xA0, 0x00) << QPoint(9, 5) << kWhite << 0;
    QTest::newRow("ico transparent white")
        << "figure.ico" << QSize(16, 16) << QPoint(8, 2) << qRgb(0x00, 0x50, 0xDC) << QPoint(8, 12)
        << kWhite << 0;
    QTest::newRow("png transparent white") << "figure.png" << QSize(10, 6) << QPoint(2, 2)
                                           << qRgb(0xFF, 0xA0, 0x00) << QPoint(8, 3) << kWhite << 0;
    // 1440 x 720 units at 1440 per inch: 96 x 48 pixels at 96 dpi; left half filled.
    QTest::newRow("wmf") << "figure.wmf" << QSize(96, 48) << QPoint(10, 10) << kWmfRed
                         << QPoint(80, 24) << kWhite << 0;
    // No placeable header: the drawn 72 x 36 units (plus libwmf's half-unit margin) at
    // 1 unit per point.
    QTest::newRow("wmf not placeable") << "plain.wmf" << QSize(97, 49) << QPoint(48, 24) << kWmfRed
                                       << QPoint(2, 2) << kWmfRed << 0;
    // A frame of 25.4 x 12.7 mm: 96 x 48 pixels at 96 dpi; left half filled.
    QTest::newRow("emf") << "figure.emf" << QSize(96, 48) << QPoint(10, 10) << kEmfGreen
                         << QPoint(80, 24) << kWhite << 0;
    // Its bounds hold only the right-hand square; the frame (the whole page) is the picture.
    QTest::newRow("emf page margin") << "margin.emf" << QSize(96, 48) << QPoint(10, 24) << kWhite
                                     << QPoint(80, 24) << kEmfGreen << 0;
}

void TestFigureReader::readsEachFormat()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QPoint, pointA);
    QFETCH(QRgb, colourA);
    QFETCH(QPoint, pointB);
    QFETCH(QRgb, colourB);
    QFETCH(int, tolerance);

    const Expected<QImage> r = readFigure(fixture(file));
    QVERIFY2(r.has_value(), qPrintable(messageOf(r)));
    QCOMPARE(r->size(), size);
    QCOMPARE(r->format(), QImage::Format_RGB32);
    QCOMPARE(r->devicePixelRatio(), 1.0);
    for (const auto& [point, colour] : {std::pair{pointA, colourA}, std::pair{pointB, colourB}}) {
        const QRgb got = r->pixel(point);
        QVERIFY2(channelDistance(got, colour) <= tolerance,
                 qPrintable(QStringLiteral("at (%1,%2): %3, expected %4")
                                .arg(point.x())
                                .arg(point.y())
                                .arg(hex(got), hex(colour))));
    }
}

void TestFigureReader::metafileColoursAreExact_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRgb>("fill");
    QTest::addColumn<QRect>("filled"); // in pixels; the rest of the picture is white

    QTest::newRow("wmf") << "figure.wmf" << kWmfRed << QRect(0, 0, 48, 48);
    QTest::newRow("emf") << "figure.emf" << kEmfGreen << QRect(0, 0, 48, 48);
    QTest::newRow("emf page margin") << "margin.emf" << kEmfGreen << QRect(48, 0, 48, 48);
}

void TestFigureReader::metafileColoursAreExact()
{
    QFETCH(QString, file);
    QFETCH(QRgb, fill);
    QFETCH(QRect, filled);
    const Expected<QImage> r = readFigure(fixture(file));
    QVERIFY2(r.has_value(), qPrintable(messageOf(r)));
    QCOMPARE(r->size(), QSize(96, 48));
    // Edges may be smoothed; everything two pixels or more away from one must be exact.
    const QRect inside = filled.adjusted(2, 2, -2, -2).intersected(r->rect());
    const QRect near = filled.adjusted(-2, -2, 2, 2);
    for (int y = 0; y < r->height(); ++y) {
        for (int x = 0; x < r->width(); ++x) {
            const QPoint p(x, y);
            if (near.contains(p) && !inside.contains(p))
                continue;
            const QRgb expected = inside.contains(p) ? fill : kWhite;
            if (r->pixel(p) != expected) {
                QFAIL(qPrintable(QStringLiteral("at (%1,%2): %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(hex(r->pixel(p)), hex(expected))));
            }
        }
    }
}

void TestFigureReader::extensionChoosesTheReader_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QSize>("size");

    QTest::newRow("LOGO.jpeg") << "figure.jpg"
                               << "LOGO.jpeg" << true << QSize(16, 16);
    QTest::newRow("x.JpG") << "figure.jpg"
                           << "x.JpG" << true << QSize(16, 16);
    QTest::newRow("A.GIF") << "animated.gif"
                           << "A.GIF" << true << QSize(12, 8);
    QTest::newRow("ICON.Ico") << "figure.ico"
                              << "ICON.Ico" << true << QSize(16, 16);
    QTest::newRow("PIC.PNG") << "figure.png"
                             << "PIC.PNG" << true << QSize(10, 6);
    QTest::newRow("DRAW.WMF") << "figure.wmf"
                              << "DRAW.WMF" << true << QSize(96, 48);
    QTest::newRow("Draw.Emf") << "figure.emf"
                              << "Draw.Emf" << true << QSize(96, 48);
    QTest::newRow("no extension, BMP inside") << "figure.bmp"
                                              << "LOGO" << true << QSize(24, 16);
    QTest::newRow("unknown extension, BMP inside") << "figure.bmp"
                                                   << "x.dat" << true << QSize(24, 16);
    // Qt reads "@2x" names at device pixel ratio 2; a figure is plain pixels.
    QTest::newRow("PNG named @2x") << "figure.png"
                                   << "logo@2x.png" << true << QSize(10, 6);
    QTest::newRow("BMP named @2x") << "figure.bmp"
                                   << "logo@2x.bmp" << true << QSize(24, 16);
    // Never by content: each of these decodes under its own extension.
    QTest::newRow("no extension, PNG inside") << "figure.png"
                                              << "LOGO" << false << QSize();
    QTest::newRow("last dot counts") << "figure.jpg"
                                     << "photo.jpg.bmp" << false << QSize();
    QTest::newRow("JPEG named .png") << "figure.jpg"
                                     << "x.png" << false << QSize();
    QTest::newRow("BMP named .gif") << "figure.bmp"
                                    << "x.gif" << false << QSize();
    QTest::newRow("PNG named .ico") << "figure.png"
                                    << "x.ico" << false << QSize();
    QTest::newRow("WMF named .emf") << "figure.wmf"
                                    << "x.emf" << false << QSize();
    QTest::newRow("EMF named .wmf") << "figure.emf"
                                    << "x.wmf" << false << QSize();
}

void TestFigureReader::extensionChoosesTheReader()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QSize, size);

    QTemporaryDir dir;
    const QString path = writeFile(dir, name, fixtureBytes(source));
    const Expected<QImage> r = readFigure(path);
    QVERIFY2(r.has_value() == ok, qPrintable(messageOf(r)));
    if (ok) {
        QCOMPARE(r->size(), size);
        QCOMPARE(r->devicePixelRatio(), 1.0);
        QVERIFY(*r == *readFigure(fixture(source))); // the name changes nothing
    } else {
        QVERIFY2(messageOf(r).contains(name), qPrintable(messageOf(r)));
    }
}

void TestFigureReader::undecodableFileGivesTheReadersError_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("qtFormat"); // empty: not a Qt reader
    QTest::addColumn<QString>("phrase");

    QTest::newRow("PNG named .BMP") << fixture("png_named.bmp") << QByteArray("bmp") << "BMP";
    QTest::newRow("truncated JPEG") << fixture("truncated.jpg") << QByteArray("jpeg") << "JPEG";
    QTest::newRow("text named .gif") << fixture("text_named.gif") << QByteArray("gif") << "GIF";
    QTest::newRow("empty WMF box") << fixture("empty.wmf") << QByteArray() << "empty";
    QTest::newRow("text named .wmf")
        << writeFile(dir_, "notes.wmf", "plain text, no metafile here\n") << QByteArray()
        << "Windows metafile";
    QTest::newRow("text named .emf")
        << writeFile(dir_, "notes.emf", "plain text, no metafile here\n") << QByteArray()
        << "enhanced metafile";
    QTest::newRow("empty EMF frame")
        << writeFile(dir_, "zero.emf", emfHeaderOnly(0, 0)) << QByteArray() << "empty";
    QTest::newRow("zero-byte .bmp")
        << writeFile(dir_, "zero.bmp", QByteArray()) << QByteArray("bmp") << "BMP";
    QTest::newRow("missing file") << dir_.filePath("missing.jpg") << QByteArray()
                                  << "does not exist";
    const QString loop = dir_.filePath("loop.png");
    QFile::remove(loop);
    QVERIFY(QFile::link("loop.png", loop));
    QTest::newRow("a link to itself")
        << loop << QByteArray() << "Too many levels of symbolic links";
    QDir(dir_.path()).mkdir("folder.png");
    QTest::newRow("a folder") << dir_.filePath("folder.png") << QByteArray() << "not a file";
}

void TestFigureReader::undecodableFileGivesTheReadersError()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, qtFormat);
    QFETCH(QString, phrase);

    const Expected<QImage> r = readFigure(path);
    QVERIFY(!r.has_value());
    QVERIFY2(messageOf(r).contains(QFileInfo(path).fileName()), qPrintable(messageOf(r)));
    QVERIFY2(messageOf(r).contains(phrase), qPrintable(messageOf(r)));
    if (!qtFormat.isEmpty()) {
        const QString own = qtReaderError(path, qtFormat);
        QVERIFY(!own.isEmpty());
        QVERIFY2(messageOf(r).contains(own), qPrintable(messageOf(r) + " / " + own));
    }
}

void TestFigureReader::refusesBeforeDecoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("tooLarge");

    QTest::newRow("BMP 100000 x 100000") << "huge.bmp" << bmp(100000, 100000, false) << true;
    QTest::newRow("BMP top-down 100000") << "huge.bmp" << bmp(100000, -100000, false) << true;
    QTest::newRow("BMP side 16385") << "wide.bmp" << bmp(16385, 1, false) << true;
    QTest::newRow("BMP 8192 x 8193 pixels") << "area.bmp" << bmp(8192, 8193, false) << true;
    QTest::newRow("PNG 100000 x 100000") << "huge.png" << pngHeader(100000, 100000) << true;
    QTest::newRow("GIF 65535 x 65535") << "huge.gif" << gifHeader(65535, 65535) << true;
    // 32767 units at 1 unit per inch: over 3 million pixels a side at 96 dpi.
    QTest::newRow("WMF 32767 inches") << "huge.wmf" << wmfPlaceable(32767, 32767, 1) << true;
    QTest::newRow("EMF 20 m frame") << "huge.emf" << emfHeaderOnly(2000000, 2000000) << true;
    // At the limit: read in full.
    QTest::newRow("BMP side 16384") << "wide.bmp" << bmp(16384, 1, true) << false;
}

void TestFigureReader::refusesBeforeDecoding()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, tooLarge);

    QTemporaryDir dir;
    const Expected<QImage> r = readFigure(writeFile(dir, name, bytes));
    QCOMPARE(r.has_value(), !tooLarge);
    if (tooLarge) {
        QVERIFY2(messageOf(r).contains(QLatin1String("too large")) && messageOf(r).contains(name),
                 qPrintable(messageOf(r)));
    } else {
        QCOMPARE(r->size(), QSize(MaxFigureSide, 1));
    }
}

void TestFigureReader::refusesAFileTooLargeToRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.png");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(fixtureBytes("figure.png")) > 0);
    QVERIFY(f.resize(MaxFigureFileBytes + 1)); // sparse: costs no disk
    f.close();

    const Expected<QImage> r = readFigure(path);
    QVERIFY(!r.has_value());
    QVERIFY2(messageOf(r).contains("too large") && messageOf(r).contains("big.png"),
             qPrintable(messageOf(r)));
}

void TestFigureReader::emfFileNameNeverReachesTheConverter_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("spaces") << "my seal figure.emf";
    QTest::newRow("quotes") << "a \"quoted\" o'clock.emf";
    QTest::newRow("command substitution") << "$(touch injected) `touch injected`.emf";
    QTest::newRow("separator") << "x; touch injected; #.emf";
    QTest::newRow("leading dash") << "-o injected.emf";
    QTest::newRow("Chinese") << "图符 印章.emf";
}

void TestFigureReader::emfFileNameNeverReachesTheConverter()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = writeFile(dir, name, fixtureBytes("figure.emf"));
    const Expected<QImage> r = readFigure(path);
    QVERIFY2(r.has_value(), qPrintable(messageOf(r)));
    QCOMPARE(r->pixel(10, 10), kEmfGreen | 0xFF000000);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{name});
    QVERIFY(!QFile::exists(QDir::current().filePath("injected")));
}

void TestFigureReader::emfWithoutTheConverterSaysWhatIsMissing()
{
    QTemporaryDir emptyBin;
    const QByteArray savedPath = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", savedPath); });
    qputenv("PATH", QFile::encodeName(emptyBin.path()));

    const Expected<QImage> r = readFigure(fixture("figure.emf"));
    QVERIFY(!r.has_value());
    QVERIFY2(messageOf(r).contains("emf2svg-conv") && messageOf(r).contains("figure.emf"),
             qPrintable(messageOf(r)));
}

void TestFigureReader::crashingMetafileIsRefused()
{
    // A font of width -32768 crashes libwmf: the picture is refused, the program lives on.
    const Expected<QImage> r =
        readFigure(QStringLiteral(VEVE_FIGURE_DATA "/../hostile/wmf_font_width_segv.wmf"));
    QVERIFY(!r.has_value());
    QVERIFY2(messageOf(r).contains(QStringLiteral("wmf_font_width_segv.wmf")),
             qPrintable(messageOf(r)));
    QVERIFY2(messageOf(r).contains(QStringLiteral("crashed")), qPrintable(messageOf(r)));
}

void TestFigureReader::hostilePicturesAreBounded_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("readable"); // the picture itself is sound once its text is dropped
    QTest::addColumn<QString>("says");
    QTest::newRow("text chunk claiming 2 GB") << "png_text_len_2g.png" << false << "PNG";
    QTest::newRow("compressed text bomb") << "png_ztxt_bomb.png" << true << "";
    QTest::newRow("thousands of scans") << "jpg_scan_bomb.jpg" << false << "scans";
}

void TestFigureReader::hostilePicturesAreBounded()
{
    // Bounded by the test's own limit on the address space: 1.5 GiB beyond what it has.
    QFETCH(QString, file);
    QFETCH(bool, readable);
    QFETCH(QString, says);
    const QString path = QStringLiteral(VEVE_FIGURE_DATA "/../hostile/") + file;
    const ChildResult r = inChild(
        [&] {
            const Expected<QImage> read = readFigure(path);
            return read.has_value() ? QByteArray("ok") : 'E' + messageOf(read).toUtf8();
        },
        qint64(3) << 29, 20, 30000);
    QVERIFY2(r.bytes, qPrintable(r.failure));
    if (readable) {
        QCOMPARE(*r.bytes, QByteArray("ok"));
    } else {
        QVERIFY(r.bytes->startsWith('E'));
        QVERIFY2(r.bytes->contains(file.toUtf8()) && r.bytes->contains(says.toUtf8()),
                 r.bytes->constData());
    }
}

void TestFigureReader::tinyPicturesCostLittle_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("claims");
    // A 16384 x 4096 canvas, at the pixel limit, declared in a few bytes: the readers allocated
    // and cleared all of it before the first pixel (seconds and 256 MiB for nothing).
    QTest::newRow("GIF canvas in 35 bytes") << "gif_canvas_35b.gif" << false << "35 bytes"
                                            << "16384 x 4096";
    QTest::newRow("BMP canvas in 30 bytes") << "bmp_canvas_30b.bmp" << false << "30 bytes"
                                            << "16384 x 4096";
    // Found by fuzzing: Qt reads this header as 2048 x -10496 and then fills 2048 x 10496.
    QTest::newRow("BMP of negative height in 30 bytes")
        << "bmp_upside_down_30b.bmp" << false << "30 bytes"
        << "2048 x 10496";
    // Found by fuzzing: a screen 0 pixels high takes its height from the first frame.
    QTest::newRow("GIF of zero height in 46 bytes")
        << "gif_zero_height_46b.gif" << false << "46 bytes"
        << "13568 x 2644";
    // The same without its signature, which Qt's reader reads all the same.
    QTest::newRow("GIF without signature") << "gif_no_signature_46b.gif" << false << "as GIF"
                                           << "";
    // A small picture is read as before.
    QTest::newRow("sound small GIF") << "../figures/animated.gif" << true << ""
                                     << "";
    QTest::newRow("sound small BMP") << "../figures/figure.bmp" << true << ""
                                     << "";
}

void TestFigureReader::tinyPicturesCostLittle()
{
    // Decoded in a child under one second of processor time and 64 MiB beyond what it has:
    // filling the canvas would cost far more of both.
    QFETCH(QString, file);
    QFETCH(bool, readable);
    QFETCH(QString, says);
    QFETCH(QString, claims);
    const QString path = QStringLiteral(VEVE_FIGURE_DATA "/../hostile/") + file;
    QVERIFY(readable || QFileInfo(path).size() < 1000);
    const ChildResult r = inChild(
        [&] {
            setDecodingInProcess(&decodeRequest); // the decoding counts against this child's limits
            const Expected<QImage> read = readFigure(path);
            return read.has_value() ? QByteArray("ok") : 'E' + messageOf(read).toUtf8();
        },
        qint64(64) << 20, 1, 60000);
    QVERIFY2(r.bytes, qPrintable(r.failure));
    if (readable) {
        QCOMPARE(*r.bytes, QByteArray("ok"));
    } else {
        QVERIFY(r.bytes->startsWith('E'));
        const QString error = QString::fromUtf8(r.bytes->mid(1));
        QVERIFY2(error.contains(QFileInfo(file).fileName()) && error.contains(says) &&
                     error.contains(claims),
                 qPrintable(error));
    }
}

void TestFigureReader::metafileDecoderIsContained_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QString>("failure"); // empty: the picture comes back
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("returns its picture") << QByteArray() << QString() << 2500;
    QTest::newRow("crashes") << QByteArray("crash") << QStringLiteral("crashed (signal 11: ")
                             << 2500;
    // The processor limit stops it, never the wall clock (which a busy machine stretches).
    QTest::newRow("runs without end")
        << QByteArray("spin") << QStringLiteral("processor time") << 120000;
    QTest::newRow("wants too much memory")
        << QByteArray("alloc") << QStringLiteral("memory") << 2500;
    QTest::newRow("blocks without using the processor")
        << QByteArray("block") << QStringLiteral("made no progress for 3 seconds") << 2500;
    QTest::newRow("killed from outside")
        << QByteArray("kill") << QStringLiteral("ended unexpectedly (signal 9: ") << 2500;
    QTest::newRow("terminated from outside")
        << QByteArray("term") << QStringLiteral("ended unexpectedly (signal 15: ") << 2500;
    // Two seconds of waiting beyond a one-second processor limit: not a refusal.
    QTest::newRow("slow on the clock, not on the processor")
        << QByteArray("sleep") << QString() << 120000;
}

void TestFigureReader::metafileDecoderIsContained()
{
    // Each metafile has a decoder of its own, started for it: the same bounds hold there.
    QFETCH(QByteArray, action);
    QFETCH(QString, failure);
    QFETCH(int, timeoutMs);
    const ActingDecoder acting(action.constData());
    const Expected<QImage> r =
        readWmfFigure(fixtureBytes("figure.wmf"), QStringLiteral("a.wmf"), testLimits(timeoutMs));
    if (failure.isEmpty()) {
        QVERIFY2(r.has_value(), qPrintable(messageOf(r)));
        QCOMPARE(r->size(), QSize(96, 48));
    } else {
        QVERIFY(!r.has_value());
        QVERIFY2(messageOf(r).contains(failure) && messageOf(r).contains(QStringLiteral("a.wmf")),
                 qPrintable(messageOf(r)));
    }
    QCOMPARE(metafileDecoders(), QList<int>()); // ended with its metafile
    QCOMPARE(zombieChildren(), QList<int>());
}

void TestFigureReader::workerAnswersRequestAfterRequest()
{
    pictureDecoder().stop();
    QCOMPARE(decodeActing(""), QByteArray("ok"));
    const qint64 worker = pictureDecoder().processId();
    QVERIFY(worker > 0);
    // Growing answers grow the regions; the same decoder serves them all.
    for (const QSize size : {QSize(200, 150), QSize(1000, 800), QSize(10, 10)}) {
        QCOMPARE(decodeActing("", TestLimits, size), QByteArray("ok"));
        QCOMPARE(pictureDecoder().processId(), worker);
    }
    // A request that needed much memory ends its decoder after it, giving the memory back.
    QCOMPARE(decodeActing("", {qint64(256) << 20, 10, 60000}, QSize(3200, 3200)), QByteArray("ok"));
    QCOMPARE(pictureDecoder().processId(), 0);
    QCOMPARE(decodeActing(""), QByteArray("ok"));
    QVERIFY(pictureDecoder().processId() > 0);
    // Two seconds of waiting under a one-second processor limit: a busy machine stretches the
    // clock, not the processor time, and the answer comes.
    QCOMPARE(decodeActing("sleep", testLimits(120000)), QByteArray("ok"));
    QCOMPARE(zombieChildren(), QList<int>());
}

void TestFigureReader::workerRecoversFromAFailedRequest_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("failure");
    QTest::newRow("crashes") << QByteArray("crash") << 5000
                             << QStringLiteral("crashed (signal 11: ");
    // Only the processor limit can stop it before the timeout.
    QTest::newRow("runs without end") << QByteArray("spin") << 60000 << QStringLiteral("processor");
    QTest::newRow("wants too much memory")
        << QByteArray("alloc") << 5000 << QStringLiteral("memory");
    QTest::newRow("blocks without using the processor")
        << QByteArray("block") << 1500 << QStringLiteral("made no progress for 2 seconds");
    QTest::newRow("killed from outside")
        << QByteArray("kill") << 60000 << QStringLiteral("ended unexpectedly (signal 9: ");
    QTest::newRow("terminated from outside")
        << QByteArray("term") << 60000 << QStringLiteral("ended unexpectedly (signal 15: ");
    QTest::newRow("opens a file") << QByteArray("open") << 60000
                                  << QStringLiteral("sandbox forbids");
}

void TestFigureReader::workerRecoversFromAFailedRequest()
{
    QFETCH(QByteArray, action);
    QFETCH(int, timeoutMs);
    QFETCH(QString, failure);
    QCOMPARE(decodeActing(""), QByteArray("ok"));
    const qint64 failed = pictureDecoder().processId();
    QVERIFY(failed > 0);

    const QByteArray answer = decodeActing(action.constData(), testLimits(timeoutMs));
    QVERIFY2(answer.startsWith("failed: ") && answer.contains(failure.toUtf8()), answer);
    QCOMPARE(pictureDecoder().processId(), 0); // ended and waited for

    QCOMPARE(decodeActing(""), QByteArray("ok"));
    const qint64 next = pictureDecoder().processId();
    QVERIFY(next > 0 && next != failed);
    QCOMPARE(zombieChildren(), QList<int>());
}

void TestFigureReader::decodingGoesOnAfterTheWorkerDied()
{
    const Sample s = sample(QSize(30, 20), 1, QImage::Format_RGB32, "PNG");
    QVERIFY(decodeGuarded(s.bytes, s.format, "a.png").has_value());
    DecoderHost& decoder = pictureDecoder();
    const qint64 worker = decoder.processId();
    QVERIFY(worker > 0);
    QCOMPARE(::kill(pid_t(worker), SIGSEGV), 0);
    siginfo_t info{};
    QCOMPARE(::waitid(P_PID, id_t(worker), &info, WEXITED | WNOWAIT), 0); // dead, not waited for

    const Expected<QImage> r = decodeGuarded(s.bytes, s.format, "a.png");
    QVERIFY2(r.has_value(), qPrintable(messageOf(r)));
    QCOMPARE((*r), s.expected);
    QVERIFY(decoder.processId() != worker);
    QCOMPARE(zombieChildren(), QList<int>());
}

void TestFigureReader::decodedPicturesStayIntact()
{
    // Each answer passes through the same shared memory; a picture must not be the next
    // one's pixels. Opaque RGB32 needs no conversion, so only a copy can make it its own.
    const QList<Sample> samples{
        sample(QSize(60, 40), 1, QImage::Format_RGB32, "PNG"),
        sample(QSize(64, 48), 2, QImage::Format_ARGB32, "PNG"),
        sample(QSize(700, 500), 3, QImage::Format_RGB32, "PNG"),
        sample(QSize(33, 17), 4, QImage::Format_RGB32, "BMP"),
        sample(QSize(60, 40), 5, QImage::Format_RGB32, "PNG"),
    };
    QList<QImage> decoded;
    for (const Sample& s : samples) {
        const Expected<QImage> r = decodeGuarded(s.bytes, s.format, "a");
        QVERIFY2(r.has_value(), qPrintable(messageOf(r)));
        decoded << (*r);
    }
    for (qsizetype i = 0; i < samples.size(); ++i)
        QVERIFY2(decoded[i] == samples[i].expected, qPrintable(QString::number(i)));
}

void TestFigureReader::twoThreadsDecodeAtOnce()
{
    const Sample pictures[2] = {sample(QSize(90, 70), 6, QImage::Format_RGB32, "PNG"),
                                sample(QSize(50, 80), 7, QImage::Format_RGB32, "BMP")};
    std::atomic<int> wrong{0};
    const auto decodeMany = [&](const Sample& s) {
        for (int i = 0; i < 25; ++i) {
            const Expected<QImage> r = decodeGuarded(s.bytes, s.format, "a");
            if (!r.has_value() || (*r) != s.expected)
                ++wrong;
        }
    };
    std::thread first(decodeMany, std::cref(pictures[0]));
    std::thread second(decodeMany, std::cref(pictures[1]));
    first.join();
    second.join();
    QCOMPARE(wrong.load(), 0);
}

void TestFigureReader::workerOutlivesTheThreadThatStartedIt()
{
    pictureDecoder().stop();
    pid_t thread = 0;
    std::thread([&thread] {
        thread = ::gettid();
        decodeActing("");
    }).join();
    const qint64 worker = pictureDecoder().processId();
    QVERIFY(worker > 0);
    // Once the thread is gone the worker has been told that its parent thread ended.
    QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/self/task/%1").arg(thread)));
    QCOMPARE(decodeActing(""), QByteArray("ok"));
    QCOMPARE(pictureDecoder().processId(), worker);
}

void TestFigureReader::workerEndsWithItsProgram_data()
{
    QTest::addColumn<bool>("blocked"); // the worker is busy with a request when the program ends
    QTest::newRow("idle worker") << false;
    QTest::newRow("busy worker") << true;
}

void TestFigureReader::workerEndsWithItsProgram()
{
    QFETCH(bool, blocked);
    // The worker of a program that ends becomes this process's child, so that it can be seen.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto notReaper = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });
    int report[2];
    QCOMPARE(::pipe(report), 0);
    const pid_t program = ::fork();
    QVERIFY(program >= 0);
    if (program == 0) {
        const QByteArray started = decodeActing("");
        const qint64 worker = started == "ok" ? pictureDecoder().processId() : 0;
        ::write(report[1], &worker, sizeof worker);
        if (blocked)
            decodeActing("block", {TestLimits.extraMemoryBytes, 60, 60000});
        ::pause();
    }
    ::close(report[1]);
    qint64 worker = 0;
    QCOMPARE(::read(report[0], &worker, sizeof worker), qint64(sizeof worker));
    ::close(report[0]);
    QVERIFY(worker > 0);
    // Busy: waiting in pause() for what never comes, not for the next request.
    if (blocked)
        QTRY_COMPARE(waitingIn(worker), QByteArray::number(SYS_pause));
    ::kill(program, SIGKILL);
    QCOMPARE(::waitpid(program, nullptr, 0), program);
    bool ended = false;
    const auto noOrphan = qScopeGuard([&] {
        if (!ended && ::kill(pid_t(worker), SIGKILL) == 0)
            ::waitpid(pid_t(worker), nullptr, 0);
    });
    QTRY_VERIFY(ended || (ended = ::waitpid(pid_t(worker), nullptr, WNOHANG) == pid_t(worker)));
}

void TestFigureReader::workerRunsInProcessForFuzzing()
{
    pictureDecoder().stop();
    setDecodingInProcess(&decodeRequest);
    const auto back = qScopeGuard([] { setDecodingInProcess(nullptr); });
    const Expected<QImage> wmf = readFigure(fixture("figure.wmf"));
    QVERIFY2(wmf.has_value(), qPrintable(messageOf(wmf)));
    QCOMPARE(wmf->size(), QSize(96, 48));
    const Sample s = sample(QSize(40, 30), 8, QImage::Format_ARGB32, "PNG");
    const Expected<QImage> r = decodeGuarded(s.bytes, s.format, "a.png");
    QVERIFY2(r.has_value(), qPrintable(messageOf(r)));
    QCOMPARE((*r), s.expected);
    QCOMPARE(pictureDecoder().processId(), 0);
    QCOMPARE(metafileDecoders(), QList<int>());
}

void TestFigureReader::refusalsAreWordedInThisProgram_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("phrase"); // a translated part of the message
    QTest::newRow("too many scans")
        << fixtureBytes("../hostile/jpg_scan_bomb.jpg") << QByteArray("jpeg")
        << QStringLiteral("<The picture \"x\" has");
    QTest::newRow("too large") << bmp(100000, 100000, false) << QByteArray("bmp")
                               << QStringLiteral("<The picture \"x\" is too large");
    QTest::newRow("unreadable") << QByteArray("plain text") << QByteArray("gif")
                                << QStringLiteral("<Cannot read the picture \"x\" as GIF");
}

void TestFigureReader::refusalsAreWordedInThisProgram()
{
    // The decoder is another program and has no translations installed.
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QFETCH(QString, phrase);
    QVERIFY(!bytes.isEmpty());
    MarkingTranslator marking;
    QVERIFY(QCoreApplication::installTranslator(&marking));
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&marking); });
    const Expected<QImage> r = decodeGuarded(bytes, format, QStringLiteral("x"));
    QVERIFY(!r.has_value());
    QVERIFY2(messageOf(r).contains(phrase), qPrintable(messageOf(r)));
    if (format == "gif") { // Qt's own words, too
        QByteArray data = bytes;
        QBuffer buffer(&data);
        QImageReader reader(&buffer, format);
        reader.read();
        QVERIFY2(reader.errorString().startsWith('<'), qPrintable(reader.errorString()));
        QVERIFY2(messageOf(r).contains(reader.errorString()), qPrintable(messageOf(r)));
    }
}

QTEST_MAIN(TestFigureReader)
#include "tst_figurereader.moc"
