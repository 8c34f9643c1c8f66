// Replays every input kept from fuzzing through the fuzzers' own checks, with decoding isolated
// as in the programs, so that a fault found once stays fixed.

#include "decode/decoderhost.h"
#include "fuzz/fuzzchecks.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

using namespace veve;

namespace {

const QStringList Targets = {QStringLiteral("figure"),        QStringLiteral("metafile"),
                             QStringLiteral("storedpicture"), QStringLiteral("cli"),
                             QStringLiteral("designfile"),    QStringLiteral("batchplan"),
                             QStringLiteral("stamp")};

QString check(const QString& target, const QByteArray& input)
{
    if (target == u"figure")
        return fuzz::checkFigure(input);
    if (target == u"metafile")
        return fuzz::checkMetafile(input);
    if (target == u"storedpicture")
        return fuzz::checkStoredPicture(input);
    if (target == u"designfile")
        return fuzz::checkDesignFile(input);
    if (target == u"batchplan")
        return fuzz::checkBatchPlan(input);
    if (target == u"stamp")
        return fuzz::checkStamp(input);
    return fuzz::checkCommandLine(input);
}

qint64 addressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readLine().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

class TestFuzzCorpus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDecodingInProcess(nullptr);
        // A bomb that slipped past the guard into this process fails here instead of swamping
        // the machine: a few pictures at the largest size fit, a runaway does not.
        const qint64 now = addressSpace();
        QVERIFY(now > 0);
        rlimit limit{};
        QVERIFY(getrlimit(RLIMIT_AS, &limit) == 0);
        limit.rlim_cur = std::min(limit.rlim_max, rlim_t(now + (qint64(3) << 30)));
        QVERIFY(setrlimit(RLIMIT_AS, &limit) == 0);
    }

    void replay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        for (const QString& target : Targets) {
            const QDir dir(QStringLiteral(VEVE_FUZZ_CORPUS "/") + target);
            const QStringList files = dir.entryList(QDir::Files, QDir::Name);
            QVERIFY2(!files.isEmpty(), qPrintable(dir.path() + QStringLiteral(" holds nothing")));
            for (const QString& file : files) {
                QTest::addRow("%s/%s", qPrintable(target), qPrintable(file))
                    << target << dir.filePath(file);
            }
        }
    }

    void replay()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        const QString broken = check(target, file.readAll());
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }
};

QTEST_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
