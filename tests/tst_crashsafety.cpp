// veve-render killed with SIGKILL at random moments while it saves designs or exports pictures:
// the library stays whole and readable with every finished save in it, and an export's name
// holds the old file or the whole new one, never a part.

#include "decode/figurereader.h"
#include "store/librarypicture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

const QString Render = QStringLiteral(VEVE_RENDER_PATH);

// The same seed gives the same draws; VEVE_CRASH_SEED tries others.
quint32 seed()
{
    bool ok = false;
    const quint32 s = qEnvironmentVariable("VEVE_CRASH_SEED").toUInt(&ok);
    return ok ? s : 20261213u;
}

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QStringList& args)
{
    QProcess p;
    p.start(Render, args);
    if (!p.waitForStarted())
        return {-1, {}, p.errorString().toLocal8Bit()};
    if (!p.waitForFinished(60000))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

/// A run to start, and when to kill it.
struct Plan {
    QStringList args;
    int killAfterMs = -1; ///< negative: left to finish
    QString anchor; ///< when set, the delay counts from this file's showing instead of the start
};

/// How a planned run ended.
struct Ending {
    bool killed = false; ///< our SIGKILL ended it
    int status = -1;     ///< the exit status when it ended by itself; -1 when it did not
    QByteArray err;
    int endMs = -1;    ///< when it ended, from its start
    int anchorMs = -1; ///< when the anchor showed, from its start; -1 when it never did
};

/// One running process and what is known of it so far.
struct Running {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QElapsedTimer clock;
    qint64 due = -1; ///< when to kill it, from its start
    bool sent = false;
    Ending ending;
};

// A step of the watch: notes the anchor, kills when due, notes the end.
void watch(Running& r, const Plan& plan)
{
    const qint64 now = r.clock.elapsed();
    if (!plan.anchor.isEmpty() && r.ending.anchorMs < 0 && QFileInfo::exists(plan.anchor)) {
        r.ending.anchorMs = int(now);
        if (plan.killAfterMs >= 0)
            r.due = now + plan.killAfterMs;
    }
    if (r.due >= 0 && now >= r.due && !r.sent) {
        r.process->kill();
        r.sent = true;
    }
    if (r.process->waitForFinished(1) || r.process->state() == QProcess::NotRunning) {
        r.ending.endMs = int(r.clock.elapsed());
    } else if (now > 60000) { // hung: a failure, not a kill
        r.process->kill();
        r.process->waitForFinished();
        r.sent = false;
        r.ending.endMs = int(now);
        r.ending.err = "did not end within a minute";
    }
}

Ending endingOf(Running& r)
{
    QProcess& p = *r.process;
    Ending& e = r.ending;
    if (p.error() == QProcess::FailedToStart) {
        e.err = p.errorString().toLocal8Bit();
        return e;
    }
    const bool crashed = p.exitStatus() == QProcess::CrashExit;
    e.killed = crashed && r.sent;
    e.status = crashed || !e.err.isEmpty() ? -1 : p.exitCode();
    e.err += p.readAllStandardError();
    if (crashed && !r.sent)
        e.err.prepend("crashed by itself: ");
    return e;
}

// Starts every run at once and kills each at its own moment; returns when all have ended.
// Watching in steps of a millisecond keeps the moments and the anchors' times that exact.
QList<Ending> runAndKill(const QList<Plan>& plans)
{
    std::vector<Running> runs(size_t(plans.size()));
    for (size_t i = 0; i < runs.size(); ++i) {
        Running& r = runs[i];
        const Plan& plan = plans[qsizetype(i)];
        r.process->setStandardOutputFile(QProcess::nullDevice());
        r.process->start(Render, plan.args);
        r.process->waitForStarted();
        r.clock.start();
        if (plan.anchor.isEmpty())
            r.due = plan.killAfterMs;
    }
    for (bool running = true; running;) {
        running = false;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].ending.endMs >= 0)
                continue;
            watch(runs[i], plans[qsizetype(i)]);
            running = running || runs[i].ending.endMs < 0;
        }
    }
    QList<Ending> endings;
    for (Running& r : runs)
        endings.append(endingOf(r));
    return endings;
}

int uniform(std::mt19937& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, std::max(low, high))(rng);
}

bool chance(std::mt19937& rng, double p)
{
    return std::uniform_real_distribution<double>(0, 1)(rng) < p;
}

/// How long a run lives: the middle of the last few that were left to finish. Following the
/// machine's load keeps the kills spread over the life even when the load changes.
class Life {
public:
    void add(int endMs)
    {
        recent_.append(endMs);
        if (recent_.size() > 5)
            recent_.removeFirst();
    }
    int endMs() const
    {
        QList<int> sorted = recent_;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted[(sorted.size() - 1) / 2];
    }

private:
    QList<int> recent_;
};

// --- the library ---

/// One save of a design: what it wrote.
struct Save {
    QString token;     ///< LE_TXT, unique to this save
    int angle = 0;     ///< SPE_JD
    int drawStyle = 0; ///< DRAWSTYLE of its kind
    QByteArray figure; ///< PLAN_PIC as written; empty when the save leaves it alone
    bool done = false; ///< reported done, or found in the library
};

/// A design's row as the library holds it.
struct Row {
    QString name;
    QString token;
    int angle = 0;
    int drawStyle = 0;
    QByteArray figure;
};

/// What the library may hold after the saves so far.
class Expectations {
public:
    void add(const QString& name, const Save& save) { saves_[name].append(save); }
    QStringList names() const { return saves_.keys(); }
    QStringList doneNames() const
    {
        QStringList list;
        for (auto it = saves_.cbegin(); it != saves_.cend(); ++it) {
            if (!mayBeMissing(it.key()))
                list.append(it.key());
        }
        return list;
    }
    Save lastDone(const QString& name) const { return candidates(name).constFirst(); }

    QString checkListed(const QStringList& listed) const
    {
        if (QSet<QString>(listed.cbegin(), listed.cend()).size() != listed.size())
            return QStringLiteral("a name is listed twice: ") + listed.join(u'|');
        for (const QString& name : listed) {
            if (!saves_.contains(name))
                return QStringLiteral("listed \"%1\", which was never saved").arg(name);
        }
        for (const QString& name : doneNames()) {
            if (!listed.contains(name))
                return QStringLiteral("\"%1\" was saved but is not listed").arg(name);
        }
        return {};
    }

    // Checks every row and settles which of the killed saves are in.
    QString checkRows(const QList<Row>& rows)
    {
        QSet<QString> seen;
        for (const Row& row : rows) {
            if (!saves_.contains(row.name) || seen.contains(row.name))
                return QStringLiteral("unexpected row \"%1\"").arg(row.name);
            seen.insert(row.name);
            const QString error = checkRow(row);
            if (!error.isEmpty())
                return error;
        }
        for (const QString& name : names()) {
            if (seen.contains(name))
                continue;
            if (!mayBeMissing(name))
                return QStringLiteral("the finished save of \"%1\" is missing").arg(name);
            saves_.remove(name);
        }
        return {};
    }

private:
    // The last finished save of a name and every save after it (all of them when none
    // finished): the row holds one of these.
    QList<Save> candidates(const QString& name) const
    {
        const QList<Save> all = saves_.value(name);
        qsizetype from = all.size();
        while (from > 0 && !all[from - 1].done)
            --from;
        return all.mid(std::max<qsizetype>(from - 1, 0));
    }
    bool mayBeMissing(const QString& name) const
    {
        const QList<Save> all = saves_.value(name);
        return std::none_of(all.cbegin(), all.cend(), [](const Save& s) { return s.done; });
    }

    QString checkRow(const Row& row)
    {
        for (Save s : candidates(row.name)) {
            if (s.token != row.token)
                continue;
            if (s.angle != row.angle || s.drawStyle != row.drawStyle)
                return QStringLiteral("\"%1\" (%2): SPE_JD %3 and DRAWSTYLE %4, saved %5 and %6")
                    .arg(row.name, row.token)
                    .arg(row.angle)
                    .arg(row.drawStyle)
                    .arg(s.angle)
                    .arg(s.drawStyle);
            if (!s.figure.isEmpty() && s.figure != row.figure)
                return QStringLiteral("\"%1\" (%2): PLAN_PIC of %3 bytes, saved %4 bytes")
                    .arg(row.name, row.token)
                    .arg(row.figure.size())
                    .arg(s.figure.size());
            s.done = true;
            saves_[row.name] = {s};
            return {};
        }
        return QStringLiteral("\"%1\" holds LE_TXT \"%2\", which no save in question wrote")
            .arg(row.name, row.token);
    }

    QMap<QString, QList<Save>> saves_;
};

// A connection of the test's own, closed again before any run starts.
class Connection {
public:
    explicit Connection(const QString& path)
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        db_.setDatabaseName(path);
        db_.open();
    }
    ~Connection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(Name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString integrity()
    {
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
            return q.lastError().text();
        QStringList lines;
        while (q.next())
            lines.append(q.value(0).toString());
        return lines.join(u'\n');
    }
    QList<Row> rows(QString* error)
    {
        QSqlQuery q(db_);
        QList<Row> list;
        if (!q.exec(QStringLiteral(
                "SELECT \"名称\", LE_TXT, SPE_JD, DRAWSTYLE, PLAN_PIC FROM stamp ORDER BY ID"))) {
            *error = q.lastError().text();
            return list;
        }
        while (q.next())
            list.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                         q.value(3).toInt(), q.value(4).toByteArray()});
        return list;
    }

private:
    static inline const QString Name = QStringLiteral("crash-check");
    QSqlDatabase db_;
};

/// The listing: names and their IDs in ID order.
struct Listing {
    QStringList names;
    QStringList ids;
    QString error;
};

Listing list(const QString& library)
{
    const Run r = run({"--library", library, "--list"});
    Listing l;
    if (r.status != 0) {
        l.error = QStringLiteral("--list ended with %1: %2")
                      .arg(r.status)
                      .arg(QString::fromLocal8Bit(r.err));
        return l;
    }
    for (const QString& line : QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts)) {
        l.ids.append(line.section(u'\t', 0, 0));
        l.names.append(line.section(u'\t', 1));
    }
    return l;
}

// The program lists the library; the file is whole; every finished save is in it.
QString checkLibrary(const QString& library, Expectations& expected)
{
    const Listing listed = list(library);
    if (!listed.error.isEmpty())
        return listed.error;
    if (const QString e = expected.checkListed(listed.names); !e.isEmpty())
        return e;
    Connection db(library);
    if (const QString integrity = db.integrity(); integrity != u"ok")
        return QStringLiteral("integrity_check: ") + integrity;
    QString error;
    const QList<Row> rows = db.rows(&error);
    return error.isEmpty() ? expected.checkRows(rows) : error;
}

// The program itself loads a few finished designs with their values.
QString checkLoads(const QString& library, const Expectations& expected)
{
    const Listing listed = list(library);
    if (!listed.error.isEmpty())
        return listed.error;
    const QStringList done = expected.doneNames();
    for (qsizetype i = 0; i < done.size(); i += std::max<qsizetype>(done.size() / 3, 1)) {
        const QString id = listed.ids.value(listed.names.indexOf(done[i]));
        const Run r = run({"--library", library, "--load", id, "--trace", "-"});
        const QJsonObject params = QJsonDocument::fromJson(r.out).object()["params"].toObject();
        const Save s = expected.lastDone(done[i]);
        if (r.status != 0 || params["LE_TXT"].toString() != s.token ||
            params["SPE_JD"].toInt() != s.angle)
            return QStringLiteral("--load %1 (\"%2\") ended with %3, LE_TXT \"%4\": %5")
                .arg(id, done[i])
                .arg(r.status)
                .arg(params["LE_TXT"].toString(), QString::fromLocal8Bit(r.err));
    }
    return {};
}

/// A figure picture and the PLAN_PIC a save of it writes.
struct Figure {
    QString path;
    QByteArray stored;
};

// Rows of a few megabytes make the transaction long: a smooth picture decodes fast.
QString writeLargeFigure(const QString& path)
{
    QImage picture(900, 900, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    return picture.save(path) ? QString() : QStringLiteral("cannot write ") + path;
}

QList<Figure> figures(const QStringList& paths)
{
    QList<Figure> list;
    for (const QString& path : paths) {
        const veve::Expected<QImage> f = veve::readFigure(path);
        list.append({path, f.has_value() ? veve::encodeLibraryPicture((*f)) : QByteArray()});
    }
    return list;
}

/// What the saves write to: the library and the figure pictures.
struct SaveSetting {
    QString library;
    QList<Figure> small;
    Figure large;
};

/// A save to run: its name, what it writes, its command line.
struct PlannedSave {
    QString name;
    Save save;
    QStringList args;
    bool large = false;
};

// A save of the writer `lane`, the `index`th of the test. Each writer has names of its own, so
// that its saves of one name come one after the other.
PlannedSave planSave(QChar lane, int index, std::mt19937& rng, const SaveSetting& setting,
                     const QStringList& names, double largeShare = 0.12)
{
    static const QStringList kinds = {"C0", "C1", "N1", "C3", "C4", "C5"}; // DRAWSTYLE 0 to 5
    PlannedSave p;
    p.save.drawStyle = uniform(rng, 0, int(kinds.size()) - 1);
    p.save.angle = uniform(rng, 0, 360);
    p.save.token = QStringLiteral("保存 %1%2").arg(lane).arg(index);
    p.args = QStringList{"--library", setting.library,
                         "--kind",    kinds[p.save.drawStyle],
                         "--set",     QStringLiteral("SPE_JD=%1").arg(p.save.angle),
                         "--set",     "LE_TXT=" + p.save.token};
    const Figure* figure = nullptr;
    QStringList own;
    for (const QString& name : names) {
        if (name.section(u' ', 1).startsWith(lane))
            own.append(name);
    }
    p.large = chance(rng, largeShare);
    if (p.large) {
        figure = &setting.large;
        // Two names only: the large rows replace each other instead of growing the file.
        p.name = QStringLiteral("大图 %1%2").arg(lane).arg(uniform(rng, 0, 1));
    } else {
        if (chance(rng, 0.35))
            figure = &setting.small[uniform(rng, 0, int(setting.small.size()) - 1)];
        p.name = !own.isEmpty() && chance(rng, 0.25)
                     ? own[uniform(rng, 0, int(own.size()) - 1)]
                     : QStringLiteral("印章 %1%2").arg(lane).arg(index);
    }
    if (figure) {
        p.save.figure = figure->stored;
        p.args << "--set"
               << "CB_STYLE=1"
               << "--figure" << figure->path;
    }
    p.args << "--save" << p.name;
    return p;
}

// A save's kill: a tenth are left to finish, half come at a moment of the whole life or past
// its end, the rest a few milliseconds after the journal shows, inside the transaction or just
// after it. Aimed at the transaction, every kill comes just after the journal shows.
Plan saveKill(std::mt19937& rng, const PlannedSave& save, const Life& life, const QString& journal,
              bool aimAtTransaction)
{
    Plan plan{save.args, -1, {}};
    const double r = std::uniform_real_distribution<double>(0, 1)(rng);
    if (aimAtTransaction) {
        plan.anchor = journal;
        plan.killAfterMs = uniform(rng, 0, 3);
        return plan;
    }
    if (r < 0.1)
        return plan;
    if (r < 0.6) {
        plan.killAfterMs = uniform(rng, 0, life.endMs() * 21 / 20);
    } else {
        plan.anchor = journal;
        plan.killAfterMs = uniform(rng, 0, save.large ? 60 : 20); // a journal's usual life
    }
    return plan;
}

// --- exports ---

/// One export type in a folder of its own, and what the kills left.
struct ExportLane {
    QString suffix;
    QStringList variants[2]; ///< two different pictures of the type
    QString target;
    QByteArray references[2];
    Life life[2]; ///< of each picture
    int kills = 0;
    int finished = 0;
    int keptOld = 0;
    int tookNew = 0;
    int absent = 0;
    QSet<QString> strays;
};

// An export's kill: a few are left to finish, the others come at a moment of the whole life, or
// in its last quarter, where the file is written.
int exportDelay(std::mt19937& rng, const Life& life)
{
    const double r = std::uniform_real_distribution<double>(0, 1)(rng);
    const int end = life.endMs();
    if (r < 0.05)
        return -1;
    return r < 0.5 ? uniform(rng, 0, end) : uniform(rng, end * 3 / 4, end);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Any temporary file left beside the target must not pass for an export.
QString checkStrays(ExportLane& lane)
{
    const QFileInfo target(lane.target);
    const QStringList entries =
        target.dir().entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (name == target.fileName())
            continue;
        if (name.endsWith(u'.' + lane.suffix, Qt::CaseInsensitive))
            return QStringLiteral("a stray file passes for an export: ") + name;
        lane.strays.insert(name);
    }
    return {};
}

// After a run of variant `v`: the old file (or none) or the whole new one, never a part.
QString checkExport(ExportLane& lane, const std::optional<QByteArray>& before, int v,
                    const Ending& e, int delayMs)
{
    if (!e.killed && e.status != 0)
        return QStringLiteral("%1 ended with %2: %3")
            .arg(lane.suffix)
            .arg(e.status)
            .arg(QString::fromLocal8Bit(e.err));
    const QString where = QStringLiteral("%1, kill due at %2 ms").arg(lane.suffix).arg(delayMs);
    e.killed ? ++lane.kills : ++lane.finished;
    if (!QFileInfo::exists(lane.target)) {
        if (before || !e.killed)
            return where + QStringLiteral(": no file under the target name");
        ++lane.absent;
    } else {
        const QByteArray after = bytesOf(lane.target);
        if (after == lane.references[v]) {
            lane.tookNew += e.killed;
        } else if (e.killed && before && after == *before) {
            ++lane.keptOld;
        } else {
            return where + QStringLiteral(": %1 bytes, neither the old file (%2) nor the new (%3)")
                               .arg(after.size())
                               .arg(before ? before->size() : -1)
                               .arg(lane.references[v].size());
        }
    }
    return checkStrays(lane);
}

} // namespace

class TstCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void killedSaves();
    void killedExports();

private:
    quint32 seed_ = 0;
    std::unique_ptr<QTemporaryDir> scratch_;
};

void TstCrashSafety::initTestCase()
{
    seed_ = seed();
    qInfo("seed %u", seed_);
    // Everything goes in here, also what killed runs leave in their temporary folder.
    scratch_ = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch_->isValid());
    qputenv("TMPDIR", QFile::encodeName(scratch_->path()));
}

void TstCrashSafety::cleanupTestCase()
{
    const QStringList left =
        QDir(scratch_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    qInfo("killed runs left %lld entries in their temporary folder: %s",
          static_cast<long long>(left.size()), qPrintable(left.join(u' ')));
    scratch_.reset();
}

void TstCrashSafety::killedSaves()
{
    constexpr int MinKills = 200;
    constexpr int MinInTransaction = MinKills / 20;
    // Bounds the time: about one run in six ends by itself. Rounds past the kills needed come
    // only when a loaded machine let too few kills land inside a transaction; those rounds aim
    // there, so the count does not hang on the machine's timing.
    constexpr int MaxRounds = 200;
    constexpr int CheckEvery = 40;
    const QList<QChar> lanes = {u'A', u'B', u'C'}; // writers at once, as designers on one file

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString journal = dir.filePath("RUR.mb-journal");
    const QString largePath = dir.filePath("large.png");
    QVERIFY2(writeLargeFigure(largePath).isEmpty(), qPrintable(largePath));
    const QString data = QStringLiteral(VEVE_FIGURE_DATA) + u'/';
    const SaveSetting setting{
        dir.filePath("RUR.mb"),
        figures({data + "figure.bmp", data + "figure.png", data + "figure.jpg", data + "figure.wmf",
                 data + "figure.emf", data + "animated.gif"}),
        figures({largePath}).first()};
    for (const Figure& f : setting.small + QList<Figure>{setting.large})
        QVERIFY2(!f.stored.isEmpty(), qPrintable(f.path));
    const QString& library = setting.library;

    std::mt19937 rng(seed_);
    Expectations expected;
    Life plainLife;
    Life largeLife;
    // A typical life: first one save alone (it makes the library), then two rounds of all
    // writers, one save with the large figure, left to finish.
    for (int round = 0; round < 3; ++round) {
        QList<PlannedSave> saves;
        QList<Plan> plans;
        for (qsizetype k = 0; k < (round == 0 ? 1 : lanes.size()); ++k) {
            saves.append(planSave(lanes[k], -1 - round, rng, setting, {}, round == 2 && k == 1));
            plans.append({saves.last().args, -1, journal});
        }
        const QList<Ending> endings = runAndKill(plans);
        for (qsizetype k = 0; k < saves.size(); ++k) {
            QVERIFY2(endings[k].status == 0, endings[k].err.constData());
            (saves[k].large ? largeLife : plainLife).add(endings[k].endMs);
            saves[k].save.done = true;
            expected.add(saves[k].name, saves[k].save);
            qInfo("a save%s lives %d ms, a journal shows at %d ms",
                  saves[k].large ? " of a large row" : "", endings[k].endMs, endings[k].anchorMs);
        }
    }

    int runs = 0;
    int kills = 0;
    int finished = 0;
    int inTransaction = 0;
    int round = 0;
    for (; (kills < MinKills || inTransaction < MinInTransaction) && round < MaxRounds; ++round) {
        const bool aim = kills >= MinKills;
        QList<PlannedSave> saves;
        QList<Plan> plans;
        for (QChar lane : lanes) {
            saves.append(planSave(lane, round, rng, setting, expected.names()));
            plans.append(saveKill(rng, saves.last(), saves.last().large ? largeLife : plainLife,
                                  journal, aim));
        }
        const QList<Ending> endings = runAndKill(plans);
        bool killed = false;
        for (qsizetype k = 0; k < saves.size(); ++k) {
            const Ending& e = endings[k];
            QVERIFY2(e.killed || e.status == 0, e.err.constData());
            saves[k].save.done = !e.killed;
            expected.add(saves[k].name, saves[k].save);
            ++runs;
            killed = killed || e.killed;
            if (e.killed) {
                ++kills;
            } else {
                ++finished;
                (saves[k].large ? largeLife : plainLife).add(e.endMs);
            }
        }
        // A journal left when all have ended: the last write was killed in its transaction.
        if (killed && QFileInfo::exists(journal)) {
            ++inTransaction;
            // Now and then a reader comes first, else the next saves meet the journal.
            if (inTransaction % 3 == 1) {
                const Listing l = list(library);
                QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
                const QString listed = expected.checkListed(l.names);
                QVERIFY2(listed.isEmpty(), qPrintable(listed));
            }
        }
        if ((round + 1) % CheckEvery == 0) {
            const QString error = checkLibrary(library, expected);
            QVERIFY2(error.isEmpty(),
                     qPrintable(QStringLiteral("after %1 rounds: ").arg(round + 1) + error));
        }
    }
    const QString error = checkLibrary(library, expected);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString loads = checkLoads(library, expected);
    QVERIFY2(loads.isEmpty(), qPrintable(loads));
    qInfo("saves: %d rounds of %lld, %d runs: %d killed, %d finished; %d rounds left a journal "
          "(killed inside a transaction); %lld designs in the library",
          round, static_cast<long long>(lanes.size()), runs, kills, finished, inTransaction,
          static_cast<long long>(expected.names().size()));
    QVERIFY(kills >= MinKills);
    QVERIFY2(inTransaction >= MinInTransaction, "too few kills landed inside a transaction");
}

void TstCrashSafety::killedExports()
{
    constexpr int RunsPerType = 18;
    constexpr qsizetype Together = 3;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::mt19937 rng(seed_ + 1);

    // A small picture and a large one (or another design at true size) of every type, three
    // types at a time, each in a folder of its own.
    const QStringList plain = {"--kind", "C0"};
    const QStringList large = {"--kind", "C4", "--zoom", "400"};
    const QStringList other = {"--kind", "C4", "--set", "LE_TXT=另一枚"};
    QList<ExportLane> lanes;
    for (const QString& suffix : QStringList{"png", "bmp", "jpg", "gif", "svg", "pdf"}) {
        ExportLane lane;
        lane.suffix = suffix;
        lane.variants[0] = plain;
        lane.variants[1] = suffix == u"svg" || suffix == u"pdf" ? other : large;
        QVERIFY(QDir(dir.path()).mkdir(suffix));
        lane.target = dir.filePath(suffix + "/seal." + suffix);
        lanes.append(lane);
    }
    // The references, made twice by runs left to finish: the same bytes every time, which the
    // checks below rely on. The runs also tell how long a run lives.
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype first = 0; first < lanes.size(); first += Together) {
            for (int v = 0; v < 2; ++v) {
                QList<Plan> plans;
                for (qsizetype i = first; i < first + Together; ++i) {
                    const QString file = dir.filePath(
                        QStringLiteral("%1-%2-%3.%1").arg(lanes[i].suffix).arg(v).arg(pass));
                    plans.append({lanes[i].variants[v] + QStringList{"-o", file}, -1, {}});
                }
                const QList<Ending> endings = runAndKill(plans);
                for (qsizetype k = 0; k < Together; ++k) {
                    ExportLane& lane = lanes[first + k];
                    QVERIFY2(endings[k].status == 0, endings[k].err.constData());
                    const QByteArray bytes = bytesOf(plans[k].args.last());
                    QVERIFY(!bytes.isEmpty());
                    if (pass == 1)
                        QVERIFY2(bytes == lane.references[v], qPrintable(plans[k].args.last()));
                    lane.references[v] = bytes;
                    lane.life[v].add(endings[k].endMs);
                }
            }
        }
    }
    for (const ExportLane& lane : lanes) {
        QVERIFY(lane.references[0] != lane.references[1]);
        qInfo("%s: %lld bytes in %d ms, %lld bytes in %d ms", qPrintable(lane.suffix),
              static_cast<long long>(lane.references[0].size()), lane.life[0].endMs(),
              static_cast<long long>(lane.references[1].size()), lane.life[1].endMs());
    }

    for (int round = 0; round < RunsPerType; ++round) {
        for (qsizetype first = 0; first < lanes.size(); first += Together) {
            QList<Plan> plans;
            QList<std::optional<QByteArray>> before;
            QList<int> variant;
            for (qsizetype i = first; i < first + Together; ++i) {
                ExportLane& lane = lanes[i];
                // Mostly an old file is there: one of the references, the other picture than
                // the one this run writes, so that a kept old file shows.
                if (chance(rng, 0.15)) {
                    QFile::remove(lane.target);
                } else if (!QFileInfo::exists(lane.target)) {
                    QFile f(lane.target);
                    QVERIFY(f.open(QIODevice::WriteOnly));
                    QVERIFY(f.write(lane.references[uniform(rng, 0, 1)]) > 0);
                }
                std::optional<QByteArray> old;
                if (QFileInfo::exists(lane.target))
                    old = bytesOf(lane.target);
                const int v = old ? int(*old == lane.references[0]) : uniform(rng, 0, 1);
                plans.append({lane.variants[v] + QStringList{"-o", lane.target},
                              exportDelay(rng, lane.life[v]),
                              {}});
                before.append(old);
                variant.append(v);
            }
            const QList<Ending> endings = runAndKill(plans);
            for (qsizetype k = 0; k < Together; ++k) {
                ExportLane& lane = lanes[first + k];
                if (!endings[k].killed && endings[k].status == 0)
                    lane.life[variant[k]].add(endings[k].endMs);
                const QString error =
                    checkExport(lane, before[k], variant[k], endings[k], plans[k].killAfterMs);
                QVERIFY2(error.isEmpty(), qPrintable(error));
            }
        }
    }
    int kills = 0;
    for (const ExportLane& lane : lanes) {
        qInfo("%s: %d killed (the old file kept %d times, the new one in place %d times, none %d "
              "times), %d finished, %lld stray temporary files",
              qPrintable(lane.suffix), lane.kills, lane.keptOld, lane.tookNew, lane.absent,
              lane.finished, static_cast<long long>(lane.strays.size()));
        kills += lane.kills;
    }
    QVERIFY(kills >= lanes.size() * RunsPerType / 2);
}

QTEST_GUILESS_MAIN(TstCrashSafety)
#include "tst_crashsafety.moc"
