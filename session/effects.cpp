#include "session/effects.h"

#include "session/effectfilters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace veve {

namespace {

// Each number clamped to its range.
EffectSettings clampedEffects(EffectSettings s)
{
    for (const EffectRow& e : EffectTable) {
        if (e.group == EffectGroup::Effects && !e.isSwitch)
            s.setValue(e.effect, std::clamp(s.value(e.effect), e.lower, e.upper));
    }
    return s;
}

// $VEVE_EFFECTS_MODULE, or the module where the build and the install put it relative to the
// program (VEVE_EFFECTS_FROM_BIN), whatever the working folder.
QString modulePath()
{
    if (const QString set = qEnvironmentVariable("VEVE_EFFECTS_MODULE"); !set.isEmpty())
        return set;
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const QByteArray exe = n > 0 ? QByteArray(self, n) : QByteArray();
    return QDir::cleanPath(QFile::decodeName(exe.left(exe.lastIndexOf('/') + 1)) +
                           QStringLiteral(VEVE_EFFECTS_FROM_BIN "/veve_effects.so"));
}

struct LoadedFilter {
    EffectFilter filter = nullptr;
    QString error;
};

LoadedFilter loadFilter()
{
    const QString path = modulePath();
    // Every symbol bound now, so that a broken module fails here and not in the middle of a
    // picture. Never closed: the pictures it hands out keep their memory in its pool.
    void* const module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    void* const entry = module ? ::dlsym(module, EffectFilterSymbol) : nullptr;
    if (entry)
        return {reinterpret_cast<EffectFilter>(entry), {}};
    return {nullptr, QStringLiteral("the effects module %1 cannot be loaded: %2")
                         .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(::dlerror()))};
}

// Loaded once per process, on the first request (thread-safe: the batch's workers share it).
const LoadedFilter& effectFilter()
{
    static const LoadedFilter loaded = loadFilter();
    return loaded;
}

} // namespace

Expected<void> loadEffects()
{
    if (const LoadedFilter& f = effectFilter(); !f.filter)
        return fail(f.error);
    return {};
}

QImage applyEffects(const QImage& preview, const EffectSettings& settings, Random& random)
{
    const QImage source = preview.format() == QImage::Format_RGB32
                              ? preview
                              : preview.convertToFormat(QImage::Format_RGB32);
    const EffectSettings s = clampedEffects(settings);
    if (source.isNull() || s.isNeutral())
        return source;
    const LoadedFilter& f = effectFilter();
    if (!f.filter)
        return source; // the callers ask loadEffects() first and report its failure
    QImage out;
    f.filter(&source, &s, &random, &out);
    return out;
}

QString effectLabel(Effect which, int position)
{
    // The window's interface texts, written in Chinese and shown in the user's language.
    const EffectRow& e = effectRow(which);
    return QCoreApplication::translate("veve::EffectsTab", e.label).arg(position + e.shownOffset);
}

int clampRotationText(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*([+-]?)([0-9]+)\\s*$"));
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch())
        return 0;
    const EffectRow& rotation = effectRow(Effect::Rotation);
    const bool negative = m.capturedView(1) == QLatin1String("-");
    const int limit = negative ? -rotation.lower : rotation.upper;
    bool fits = false;
    const qlonglong magnitude = m.capturedView(2).toLongLong(&fits);
    // Too many digits for a long long is still a whole number, beyond the limit.
    const int angle = fits ? static_cast<int>(std::min<qlonglong>(magnitude, limit)) : limit;
    return negative ? -angle : angle;
}

} // namespace veve
