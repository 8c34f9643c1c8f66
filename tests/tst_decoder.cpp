// veve-decoder, one table: each format the programs read from outside, a sound file and the
// hostile ones: a crash, an endless loop, a memory bomb and a file that tries to open another
// file. Sound files come from data/figures; the hostile behaviour is the decoder's test action
// (VEVE_DECODER_TEST_ACTION), run inside the sandbox under the request's limits right before
// the format's own decoding, so that each row shows the limits and the filter hold on that
// format's path. Real hostile files are in tst_figurereader and data/hostile.

#include "decode/decoderhost.h"
#include "decode/figurereader.h"
#include "decode/metafilereader.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <unistd.h>

using namespace veve;

namespace {

QByteArray fixtureBytes(const QString& name)
{
    QFile f(QStringLiteral(VEVE_FIGURE_DATA "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Tight limits, so that a spinning or hungry decoder is stopped soon.
const DecodeLimits Limits{qint64(64) << 20, 1, 60000};

Expected<QImage> decode(const QByteArray& format, const QByteArray& bytes, const QString& name)
{
    if (format == "wmf")
        return readWmfFigure(bytes, name, Limits);
    if (format == "emf")
        return readEmfFigure(bytes, name, Limits);
    return decodeGuarded(bytes, format, name, Limits);
}

// Children of this process that have ended and were never waited for.
int zombieChildren()
{
    int zombies = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].toInt() == ::getpid())
            ++zombies;
    }
    return zombies;
}

} // namespace

class TestDecoder : public QObject {
    Q_OBJECT

private slots:
    void eachFormatIsBounded_data();
    void eachFormatIsBounded();
    void aMissingDecoderIsNamed();
};

void TestDecoder::eachFormatIsBounded_data()
{
    QTest::addColumn<QByteArray>("format"); // Qt's name, or wmf / emf
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QSize>("size");       // of the picture; invalid: refused
    QTest::addColumn<QStringList>("says"); // what the refusal says

    const struct {
        const char* format;
        const char* file;
        QSize size;
    } formats[] = {
        {"bmp", "figure.bmp", QSize(24, 16)},  {"png", "figure.png", QSize(10, 6)},
        {"jpeg", "figure.jpg", QSize(16, 16)}, {"gif", "animated.gif", QSize(12, 8)},
        {"wmf", "figure.wmf", QSize(96, 48)},  {"emf", "figure.emf", QSize(96, 48)},
    };
    const struct {
        const char* row;
        const char* action;
        QStringList says;
    } cases[] = {
        {"good file", "", {}},
        {"crash", "crash", {"the decoder crashed (signal 11: Segmentation fault)"}},
        {"endless loop", "spin", {"processor time"}},
        {"memory bomb", "alloc", {"memory"}},
        // Killed by the filter at the open, not merely kept from reading.
        {"opens another file", "open", {"sandbox forbids", "signal 31: Bad system call"}},
    };
    for (const auto& f : formats) {
        for (const auto& c : cases) {
            QTest::addRow("%s, %s", f.format, c.row)
                << QByteArray(f.format) << QString::fromLatin1(f.file) << QByteArray(c.action)
                << (c.says.isEmpty() ? f.size : QSize()) << c.says;
        }
    }
}

void TestDecoder::eachFormatIsBounded()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, file);
    QFETCH(QByteArray, action);
    QFETCH(QSize, size);
    QFETCH(QStringList, says);
    const QByteArray bytes = fixtureBytes(file);
    QVERIFY(!bytes.isEmpty());

    qputenv("VEVE_DECODER_TEST_ACTION", action);
    const auto calm = qScopeGuard([] { qunsetenv("VEVE_DECODER_TEST_ACTION"); });
    const Expected<QImage> r = decode(format, bytes, file);
    if (size.isValid()) {
        QVERIFY2(r.has_value(), qPrintable(messageOf(r)));
        QCOMPARE(r->size(), size);
        QCOMPARE(r->format(), QImage::Format_RGB32);
    } else {
        QVERIFY(!r.has_value());
        QVERIFY2(messageOf(r).contains(file), qPrintable(messageOf(r)));
        for (const QString& phrase : says)
            QVERIFY2(messageOf(r).contains(phrase), qPrintable(messageOf(r)));
    }
    // The program goes on: the same file decodes again, and every decoder was waited for.
    qunsetenv("VEVE_DECODER_TEST_ACTION");
    const Expected<QImage> again = decode(format, bytes, file);
    QVERIFY2(again.has_value(), qPrintable(messageOf(again)));
    QCOMPARE(zombieChildren(), 0);
}

void TestDecoder::aMissingDecoderIsNamed()
{
    DecoderHost::pictures().stop();
    qputenv("VEVE_DECODER", "/nonexistent/veve-decoder");
    const auto back = qScopeGuard([] {
        qunsetenv("VEVE_DECODER");
        DecoderHost::pictures().stop();
    });
    const Expected<QImage> r = decode("png", fixtureBytes("figure.png"), "figure.png");
    QVERIFY(!r.has_value());
    QVERIFY2(messageOf(r).contains("cannot start a decoder") &&
                 messageOf(r).contains("/nonexistent/veve-decoder"),
             qPrintable(messageOf(r)));
}

QTEST_MAIN(TestDecoder)
#include "tst_decoder.moc"
