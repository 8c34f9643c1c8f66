#include "render/systemfaces.h"

#include "render/largepicture.h"

#include <QFile>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace veve {

namespace {

// fontconfig knows none of these names; without the mapping they fall back to a face
// without Chinese glyphs.
struct Style {
    std::initializer_list<const char*> names;
    std::initializer_list<const char*> candidates; // best first
};

const Style kStyles[] = {
    // Seals are cut in simplified Song; UMing draws the traditional shapes of many characters.
    // Characters beyond GB 2312, which SungtiL GB stops at, come from the next face that has
    // them, UMing first.
    {{"宋体", "SimSun", "新宋体", "NSimSun"},
     {"AR PL SungtiL GB", "AR PL UMing CN", "Noto Serif CJK SC", "Source Han Serif SC",
      "Noto Sans CJK SC"}},
    {{"楷体", "KaiTi", "楷体_GB2312"}, {"AR PL UKai CN", "AR PL KaitiM GB", "LXGW WenKai"}},
    {{"黑体", "SimHei", "微软雅黑", "Microsoft YaHei"},
     {"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei"}},
    // Codes on official seals are set in Arial; Liberation Sans has its metrics.
    {{"Arial"}, {"Liberation Sans", "Arimo"}},
};

// FangSong is offered only when a face that really is one is installed: the Debian CJK
// faces are Song, Kai and Hei, and passing one of them off as FangSong would mislead.
const char* const kFangSongNames[] = {"仿宋", "FangSong", "仿宋_GB2312"};

// Debian's only complete simplified FangSong comes with TeX Live, in a folder that fontconfig
// does not index; both programs register it themselves rather than change the system's font
// setup.
const char* const kUnindexedFaces[] = {
    "/usr/share/texlive/texmf-dist/fonts/opentype/public/fandol/FandolFang-Regular.otf",
};

// Registered once, by Qt or ahead of it by the faces' thread.
std::once_flag unindexedRegistered;

void registerUnindexedFaces()
{
    std::call_once(unindexedRegistered, [] {
        for (const char* path : kUnindexedFaces) {
            if (QFile::exists(QLatin1String(path)))
                QFontDatabase::addApplicationFont(QLatin1String(path));
        }
    });
}

// What fontconfig reads from the unindexed files: the slow part of registering them (charset
// and languages from every glyph), and it needs no configuration, so it runs while fontconfig
// reads its own.
std::vector<FcPattern*> queryUnindexedFaces()
{
    std::vector<FcPattern*> found;
    for (const char* path : kUnindexedFaces) {
        int count = 0;
        for (int face = 0; face == 0 || face < count; ++face) {
            FcPattern* pattern =
                FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path), face, nullptr, &count);
            if (!pattern)
                break;
            found.push_back(pattern);
        }
    }
    return found;
}

// The queried faces as application fonts, as Qt registers them, before Qt reads the font
// database; takes the patterns.
void addUnindexedFaces(std::vector<FcPattern*>& patterns)
{
    bool added = false;
    std::call_once(unindexedRegistered, [&] {
        FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
        if (!fonts) { // fontconfig makes the set with the first application font
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(":/none"));
            fonts = FcConfigGetFonts(nullptr, FcSetApplication);
        }
        for (FcPattern* pattern : patterns) {
            if (!fonts || !FcFontSetAdd(fonts, pattern))
                FcPatternDestroy(pattern);
        }
        added = true;
    });
    if (!added) {
        for (FcPattern* pattern : patterns)
            FcPatternDestroy(pattern);
    }
    patterns.clear();
}

bool isFangSong(const QString& family)
{
    return family.contains(QLatin1String("fangsong"), Qt::CaseInsensitive) ||
           family.contains(QStringLiteral("仿宋")) ||
           family.compare(QLatin1String("FandolFang"), Qt::CaseInsensitive) == 0;
}

QString fangSongFace(const QStringList& families)
{
    for (const QString& f : families) {
        if (isFangSong(f) &&
            QFontDatabase::writingSystems(f).contains(QFontDatabase::SimplifiedChinese))
            return f;
    }
    return {};
}

void alias(QHash<QString, QString>& substitutes, const QStringList& families, const QString& name,
           const QString& face)
{
    if (!face.isEmpty() && !families.contains(name, Qt::CaseInsensitive))
        substitutes.insert(name, face);
}

FaceCatalogue buildCatalogue();

// Finding the faces takes longer than starting Qt: fontconfig's first call parses its
// configuration files, and Qt's font database then reads every installed face. A thread of
// its own does both while the program starts and sets up the rest of its run.
class FacesAhead {
public:
    ~FacesAhead() { stop(); }

    void start()
    {
        const std::lock_guard lock(mutex_);
        if (started_)
            return;
        try {
            thread_ = std::thread([this] { run(); });
            started_ = true;
        } catch (const std::system_error&) { // no thread: found when asked for
            return;
        }
        unindexed_ = queryUnindexedFaces(); // while the thread reads the configuration
    }
    // Qt runs: the thread may go on to its font database.
    void qtRuns()
    {
        {
            const std::lock_guard lock(mutex_);
            qtRuns_ = true;
        }
        changed_.notify_all();
    }
    // The catalogue the thread built, once; none when it was not started or was taken.
    std::optional<FaceCatalogue> take()
    {
        std::unique_lock lock(mutex_);
        if (!started_ || taken_)
            return std::nullopt;
        qtRuns_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return catalogue_.has_value(); });
        taken_ = true;
        return std::move(catalogue_);
    }

    // The thread ends: at once while it waits for Qt, after the catalogue while it builds one.
    // So it is stopped while the QGuiApplication still exists, whose font database it reads.
    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        const std::lock_guard lock(mutex_);
        started_ = qtRuns_ = abandoned_ = taken_ = false;
        catalogue_.reset();
        for (FcPattern* pattern : std::exchange(unindexed_, {}))
            FcPatternDestroy(pattern);
    }

private:
    void run()
    {
        // fontconfig's configuration and Qt's font database fill about a megabyte of this
        // thread's fresh heap.
        prefaultHeap(size_t(1) << 20);
        FcInit();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return qtRuns_ || abandoned_; });
        if (abandoned_)
            return;
        lock.unlock();
        addUnindexedFaces(unindexed_);
        FaceCatalogue found = buildCatalogue();
        lock.lock();
        catalogue_ = std::move(found);
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool started_ = false;
    bool qtRuns_ = false;
    bool abandoned_ = false;
    bool taken_ = false;
    std::vector<FcPattern*> unindexed_; // queried by start, added by the thread
    std::optional<FaceCatalogue> catalogue_;
};

FacesAhead& facesAhead()
{
    static FacesAhead ahead;
    return ahead;
}

} // namespace

SystemFacesAhead::SystemFacesAhead()
{
    facesAhead().start();
}

SystemFacesAhead::~SystemFacesAhead()
{
    facesAhead().stop();
}

void SystemFacesAhead::qtRuns()
{
    facesAhead().qtRuns();
}

FaceCatalogue systemFaceCatalogue()
{
    if (std::optional<FaceCatalogue> found = facesAhead().take())
        return std::move(*found);
    return buildCatalogue();
}

namespace {

FaceCatalogue buildCatalogue()
{
    registerUnindexedFaces();
    QStringList families;
    for (const QString& f : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(f))
            families << f;
    }
    QHash<QString, QString> substitutes;
    for (const Style& style : kStyles) {
        QString face;
        for (const char* c : style.candidates) {
            if (face.isEmpty() && families.contains(QLatin1String(c)))
                face = QLatin1String(c);
        }
        for (const char* name : style.names)
            alias(substitutes, families, QString::fromUtf8(name), face);
    }
    const QString fangSong = fangSongFace(families);
    for (const char* name : kFangSongNames)
        alias(substitutes, families, QString::fromUtf8(name), fangSong);
    return FaceCatalogue(families, substitutes);
}

} // namespace

} // namespace veve
