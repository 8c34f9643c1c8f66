/*
 * Turns a design document into UTF-8 JSON bytes and reads such bytes back, checking them as it
 * goes. designJson writes the format name and version first, then the parameters from paramTable,
 * the colour, the frosting and effect settings, and an optional base64 PNG figure. readDesignFile
 * refuses non-files and oversized files, then passes the bytes to readDesignJson. readDesignJson
 * runs a nesting prescan, parses the JSON, checks the header, and then reads every value through
 * one Reader. The Reader keeps only the first error and its key, and it collects a notice for
 * every value it clamps or cuts.
 */
#include "formats/designfile.h"

#include "decode/figurereader.h"
#include "formats/exporter.h"
#include "model/sealkind.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::DesignFile)
};

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A design file is three levels deep; anything far deeper is refused before the parser (and
// the value it builds) follows the file down.
constexpr int MaxNesting = 16;

// Counts how deep brackets and braces nest outside string literals, stopping at the first opener
// past MaxNesting; a backslash inside a string skips the next character, so an escaped quote does
// not end the string. For example, {"a":"[[[["} reaches depth 1 only, while seventeen '[' in a row
// return true.
bool nestedTooDeep(const QByteArray& bytes)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxNesting)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// QString::toStdString yields UTF-8, the encoding the JSON library expects.
std::string utf8(const QString& s)
{
    return s.toStdString();
}

QString qstring(const std::string& s)
{
    return QString::fromStdString(s);
}

// Encodes the picture as PNG in memory, giving an empty array when the writer fails.
QByteArray pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(picture) ? bytes : QByteArray();
}

// Writes one member per paramTable entry, in table order, which ordered_json keeps. Lengths are
// written as doubles, other numbers are cast to qint64 so that they carry no fraction, and strings
// are written as UTF-8.
OrderedJson parametersJson(const SealDesign& design)
{
    OrderedJson params = OrderedJson::object();
    for (const ParamSpec& s : paramTable()) {
        if (s.isString())
            params[s.key] = utf8(design.string(s.param));
        else if (s.kind == ParamKind::Length)
            params[s.key] = design.number(s.param);
        else
            params[s.key] = static_cast<qint64>(design.number(s.param));
    }
    return params;
}

// Only rows of the Effects group go here; switches become booleans (any nonzero value is true),
// and the rest stay numbers.
OrderedJson effectsJson(const EffectSettings& effects)
{
    OrderedJson e = OrderedJson::object();
    for (const EffectRow& s : EffectTable) {
        if (s.group != EffectGroup::Effects)
            continue;
        if (s.isSwitch)
            e[s.fileKey] = effects.value(s.effect) != 0;
        else
            e[s.fileKey] = effects.value(s.effect);
    }
    return e;
}

// Reads one file's values, keeping the first error and every notice.
class Reader {
public:
    explicit Reader(const QString& fileName) : fileName_(fileName) {}

    const QString& error() const { return error_; }
    /// The key the first error is about.
    const QString& errorKey() const { return errorKey_; }
    const QStringList& notices() const { return notices_; }

    // Once an error is recorded, every later lookup returns null, so the readers after it do
    // nothing and only the first error survives. `where` is the dotted place, such as
    // "parameters.x", and it appears in the message and as errorKey.
    const Json* member(const Json& object, const char* key, const QString& where)
    {
        if (!error_.isEmpty())
            return nullptr;
        const auto it = object.find(key);
        if (it == object.end()) {
            error_ = Text::tr("The design file \"%1\" lacks \"%2\".").arg(fileName_, where);
            errorKey_ = where;
            return nullptr;
        }
        return &*it;
    }
    // Always returns false and records the message only when no earlier error exists.
    bool wrongType(const QString& where, const QString& expected)
    {
        if (error_.isEmpty()) {
            error_ = Text::tr("In the design file \"%1\", \"%2\" must be %3.")
                         .arg(fileName_, where, expected);
            errorKey_ = where;
        }
        return false;
    }
    const Json* object(const Json& parent, const char* key, const QString& where)
    {
        const Json* j = member(parent, key, where);
        if (j && !j->is_object()) {
            wrongType(where, Text::tr("an object"));
            return nullptr;
        }
        return j;
    }
    // Accepts any JSON number, whether written with or without a fraction, as a double.
    std::optional<double> number(const Json& parent, const char* key, const QString& where)
    {
        const Json* j = member(parent, key, where);
        if (!j)
            return std::nullopt;
        if (!j->is_number()) {
            wrongType(where, Text::tr("a number"));
            return std::nullopt;
        }
        return j->get<double>();
    }
    // A fraction or a magnitude beyond 2147483647 counts as a wrong type rather than a clamp, so
    // 2.5 and 3e9 are errors, while -5 is passed on.
    std::optional<qint64> whole(const Json& parent, const char* key, const QString& where)
    {
        const std::optional<double> v = number(parent, key, where);
        if (!v)
            return std::nullopt;
        if (std::trunc(*v) != *v || std::fabs(*v) > 2147483647.0) {
            wrongType(where, Text::tr("a whole number"));
            return std::nullopt;
        }
        return qint64(*v);
    }
    // Clamps instead of failing. With bounds 0..100, a value of 150 is kept as 100, and a notice
    // reads "150 … is read as 100".
    std::optional<int> ranged(const Json& parent, const char* key, const QString& where, int lower,
                              int upper)
    {
        const std::optional<qint64> v = whole(parent, key, where);
        if (!v)
            return std::nullopt;
        const int kept = int(std::clamp<qint64>(*v, lower, upper));
        if (kept != *v)
            clamped(where, QString::number(*v), QString::number(kept));
        return kept;
    }
    std::optional<QString> string(const Json& parent, const char* key, const QString& where)
    {
        const Json* j = member(parent, key, where);
        if (!j)
            return std::nullopt;
        if (!j->is_string()) {
            wrongType(where, Text::tr("a text"));
            return std::nullopt;
        }
        return qstring(j->get<std::string>());
    }
    // Only JSON true and false are accepted; 0 and 1 are wrong types.
    std::optional<bool> boolean(const Json& parent, const char* key, const QString& where)
    {
        const Json* j = member(parent, key, where);
        if (!j)
            return std::nullopt;
        if (!j->is_boolean()) {
            wrongType(where, Text::tr("true or false"));
            return std::nullopt;
        }
        return j->get<bool>();
    }
    // Returns 0 when the value is missing or invalid; in both cases an error is on record, so
    // readDesignJson discards the document.
    std::uint32_t generatorState(const Json& parent, const char* key, const QString& where)
    {
        const std::optional<double> v = number(parent, key, where);
        if (v && (std::trunc(*v) != *v || *v < 0 || *v > 4294967295.0))
            wrongType(where, Text::tr("a whole number from 0 to 4294967295"));
        return v && error_.isEmpty() ? std::uint32_t(*v) : 0;
    }
    // Notices only accumulate and never stop the read.
    void clamped(const QString& where, const QString& was, const QString& kept)
    {
        notices_.append(Text::tr("In the design file \"%1\", \"%2\" = %3 is out of range and is "
                                 "read as %4.")
                            .arg(fileName_, where, was, kept));
    }
    void note(const QString& notice) { notices_.append(notice); }
    const QString& fileName() const { return fileName_; }

private:
    QString fileName_;
    // An empty error_ means no error so far; every member lookup tests it.
    QString error_;
    QString errorKey_;
    QStringList notices_;
};

// Fifteen significant digits show a value such as 0.1 without the binary noise of a longer form.
QString formatted(double v)
{
    return QString::number(v, 'g', 15);
}

// The notice appears when the value lies outside [lower, upper], or when an Integer parameter has
// a fraction; for example, 2.5 for an Integer parameter is stored as whatever normaliseNumber
// returns, and the notice gives both values.
void readNumberParam(Reader& r, const Json& params, const ParamSpec& s, SealDesign& design)
{
    const QString where = QStringLiteral("parameters.") + QLatin1String(s.key);
    const std::optional<double> v = r.number(params, s.key, where);
    if (!v)
        return;
    const double kept = normaliseNumber(s, *v);
    const bool integral = s.kind == ParamKind::Integer ? std::trunc(*v) == *v : true;
    if (*v < s.lower || *v > s.upper || !integral)
        r.clamped(where, formatted(*v), formatted(kept));
    design.setNumber(s.param, kept);
}

void readChoiceParam(Reader& r, const Json& params, const ParamSpec& s, SealDesign& design)
{
    const QString where = QStringLiteral("parameters.") + QLatin1String(s.key);
    const std::optional<qint64> v = r.whole(params, s.key, where);
    if (!v)
        return;
    // -1 is stored unchanged and bypasses normaliseChoice; any other value is normalised, and a
    // notice follows if that changed it.
    const int kept = *v == -1 ? -1 : normaliseChoice(s, int(*v));
    if (kept != *v)
        r.clamped(where, QString::number(*v), QString::number(kept));
    design.setChoice(s.param, kept);
}

void readStringParam(Reader& r, const Json& params, const ParamSpec& s, SealDesign& design)
{
    const QString where = QStringLiteral("parameters.") + QLatin1String(s.key);
    std::optional<QString> v = r.string(params, s.key, where);
    if (!v)
        return;
    // Cut as a table cell or --set is cut (never inside a surrogate pair); the notice names
    // the file.
    const qsizetype length = v->size();
    if (!cutToStoredLength(*v, where).isEmpty()) {
        r.note(Text::tr("In the design file \"%1\", \"%2\" has %3 characters; the first %4 are "
                        "read.")
                   .arg(r.fileName(), where)
                   .arg(length)
                   .arg(MaxStoredTextLength));
    }
    design.setString(s.param, *v);
}

// Every paramTable entry must be present; the first missing or mistyped one becomes the error, and
// the rest are then skipped.
void readParameters(Reader& r, const Json& root, DesignDocument& d)
{
    const Json* params = r.object(root, "parameters", QStringLiteral("parameters"));
    if (!params)
        return;
    for (const ParamSpec& s : paramTable()) {
        if (s.isNumber())
            readNumberParam(r, *params, s, d.design);
        else if (s.kind == ParamKind::Choice)
            readChoiceParam(r, *params, s, d.design);
        else
            readStringParam(r, *params, s, d.design);
    }
}

void readColour(Reader& r, const Json& root, DesignDocument& d)
{
    const std::optional<QString> text = r.string(root, "colour", QStringLiteral("colour"));
    if (!text)
        return;
    // \A and \z anchor the whole string, so only '#' followed by exactly six hex digits passes;
    // "#abc" or "red" is refused even though QColor would accept them.
    static const QRegularExpression pattern(QStringLiteral("\\A#[0-9A-Fa-f]{6}\\z"));
    if (!pattern.match(*text).hasMatch()) {
        r.wrongType(QStringLiteral("colour"), Text::tr("a colour written #RRGGBB"));
        return;
    }
    d.colour = QColor(*text);
}

// The member of a design file's object that holds a setting, as notices name it.
QString placeOf(const char* object, const EffectRow& s)
{
    return QLatin1String(object) + u'.' + QLatin1String(s.fileKey);
}

// The row's initial value only fills the place when reading failed; the recorded error then
// rejects the whole document.
int readRanged(Reader& r, const Json& object, const char* name, const EffectRow& s)
{
    return r.ranged(object, s.fileKey, placeOf(name, s), s.lower, s.upper).value_or(s.initial);
}

void readSettings(Reader& r, const Json& root, DesignDocument& d)
{
    // The frosting object holds the frosting and block values by their effect rows' file keys,
    // plus its own random state.
    if (const Json* frost = r.object(root, "frosting", QStringLiteral("frosting"))) {
        d.frosting = readRanged(r, *frost, "frosting", effectRow(Effect::Frosting));
        d.block = readRanged(r, *frost, "frosting", effectRow(Effect::Block));
        d.frostingRandom = r.generatorState(*frost, "random", QStringLiteral("frosting.random"));
    }
    const Json* effects = r.object(root, "effects", QStringLiteral("effects"));
    if (!effects)
        return;
    for (const EffectRow& s : EffectTable) {
        if (s.group != EffectGroup::Effects)
            continue;
        // A missing or mistyped switch reads as false, but it also records an error.
        if (s.isSwitch)
            d.effects.setValue(
                s.effect, r.boolean(*effects, s.fileKey, placeOf("effects", s)).value_or(false));
        else
            d.effects.setValue(s.effect, readRanged(r, *effects, "effects", s));
    }
    // Read after the rows, matching the order in which designJson writes it.
    d.effectsRandom = r.generatorState(*effects, "random", QStringLiteral("effects.random"));
}

// A figure that cannot be decoded leaves the design without one, as a stored design would be.
void readFigure(Reader& r, const Json& root, DesignDocument& d)
{
    const auto it = root.find("figure");
    // An absent or null figure simply leaves the design without one, with no notice.
    if (it == root.end() || it->is_null())
        return;
    const std::optional<QString> text = r.string(root, "figure", QStringLiteral("figure"));
    if (!text)
        return;
    // AbortOnBase64DecodingErrors turns any stray character into a failure instead of skipping it;
    // characters outside Latin-1 become '?' in toLatin1 and therefore fail too.
    const auto decoded = QByteArray::fromBase64Encoding(
        text->toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    const QString what = Text::tr("figure of %1").arg(r.fileName());
    if (!decoded) {
        r.note(Text::tr("The figure picture of the design file \"%1\" is not base64 and is left "
                        "out.")
                   .arg(r.fileName()));
        return;
    }
    // The bytes must decode as PNG through decodeGuarded; its message is appended to the notice.
    const Expected<QImage> figure = decodeGuarded(*decoded, "png", what);
    if (!figure) {
        r.note(Text::tr("The figure picture of the design file \"%1\" is left out: %2")
                   .arg(r.fileName(), figure.error().message));
        return;
    }
    d.figure = *figure;
}

Expected<void> checkHeader(Reader& r, const Json& root)
{
    const QString name = r.fileName();
    // A root that is not an object skips the lookup, so arrays and scalars get the same "not a
    // veve design file" message as a wrong format name.
    const auto format = root.is_object() ? root.find("format") : root.end();
    if (format == root.end() || *format != DesignFormatName)
        return fail(Text::tr("The file \"%1\" is not a veve design file.").arg(name), name,
                    QStringLiteral("format"));
    const std::optional<qint64> version = r.whole(root, "version", QStringLiteral("version"));
    if (!version)
        return fail(r.error(), name, r.errorKey());
    // Versions from 1 up to DesignFormatVersion are read; 0, negative or newer versions fail with
    // the key "version".
    if (*version < 1 || *version > DesignFormatVersion)
        return fail(
            Text::tr("The design file \"%1\" has format version %2; this veve reads version %3.")
                .arg(name)
                .arg(*version)
                .arg(DesignFormatVersion),
            name, QStringLiteral("version"));
    return {};
}

} // namespace

QByteArray designJson(const DesignDocument& d)
{
    OrderedJson root = OrderedJson::object();
    // ordered_json keeps insertion order, so format and version open the file.
    root["format"] = DesignFormatName;
    root["version"] = DesignFormatVersion;
    root["drawStyle"] = d.drawStyle;
    root["parameters"] = parametersJson(d.design);
    root["colour"] = utf8(d.colour.name(QColor::HexRgb));
    root["frosting"] = {{effectRow(Effect::Frosting).fileKey, d.frosting},
                        {effectRow(Effect::Block).fileKey, d.block},
                        {"random", d.frostingRandom}};
    root["effects"] = effectsJson(d.effects);
    root["effects"]["random"] = d.effectsRandom;
    // A null figure leaves the "figure" member out entirely, which readFigure accepts.
    if (!d.figure.isNull())
        root["figure"] = pngOf(d.figure).toBase64().toStdString();
    // Indented by two spaces, with ensure_ascii off so that non-ASCII text stays UTF-8; the
    // replace handler puts U+FFFD where a string holds invalid UTF-8 instead of throwing. A
    // newline ends the file.
    const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
    return QByteArray(text.data(), qsizetype(text.size()));
}

Expected<DesignDocument> readDesignJson(const QByteArray& bytes, const QString& fileName)
{
    // Runs before parsing, so the parser never builds a deeply nested value.
    if (nestedTooDeep(bytes))
        return fail(Text::tr("The file \"%1\" is not a design file: it is nested too deeply.")
                        .arg(fileName),
                    fileName);
    Json root;
    try {
        root = Json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const Json::parse_error& e) {
        return fail(
            Text::tr("The file \"%1\" is not a design file: it is not JSON (error at byte %2).")
                .arg(fileName)
                .arg(e.byte),
            fileName);
    } catch (const Json::exception&) {
        // A number beyond what a double holds ("1e400") is the one other way parsing fails.
        return fail(Text::tr("The file \"%1\" is not a design file: it holds a number too large "
                             "to read.")
                        .arg(fileName),
                    fileName);
    }
    Reader r(fileName);
    // The header is checked before any value, so a foreign file yields one format or version
    // message rather than a list of missing keys.
    if (Expected<void> header = checkHeader(r, root); !header)
        return fail(std::move(header).error());
    DesignDocument d;
    // A kind the renderer does not know would draw no frame at all.
    d.drawStyle = r.ranged(root, "drawStyle", QStringLiteral("drawStyle"), int(SealKind::Round),
                           int(SealKind::Triangle))
                      .value_or(0);
    readParameters(r, root, d);
    readColour(r, root, d);
    readSettings(r, root, d);
    // The figure is read only after this check, so its problems can only add notices and never
    // reject a document whose values are sound.
    if (!r.error().isEmpty())
        return fail(r.error(), fileName, r.errorKey());
    readFigure(r, root, d);
    d.notices = r.notices();
    return d;
}

Expected<DesignDocument> readDesignFile(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Messages about reading use the full path; the content is judged under the bare file name.
    const auto cannotRead = [&](const QString& why) {
        return fail(Text::tr("Cannot read the design file \"%1\": %2").arg(path, why), path);
    };
    // Never opened when it exists and is no file: a pipe would block the open.
    if (info.exists() && !info.isFile())
        return cannotRead(Text::tr("it is not a file"));
    // What does not exist is still opened: the system says why (missing, a loop of links).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead(file.errorString());
    // The size is checked before any byte is read; for example, a 100 MiB file yields "(100 MiB);
    // at most 64 MiB is read".
    if (file.size() > MaxDesignFileBytes)
        return fail(
            Text::tr("The design file \"%1\" is too large (%2 MiB); at most %3 MiB is read.")
                .arg(name)
                .arg(file.size() / (1024 * 1024))
                .arg(MaxDesignFileBytes / (1024 * 1024)),
            path);
    // The read is capped at one byte past the limit, whatever the file holds by then.
    const QByteArray bytes = file.read(MaxDesignFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return cannotRead(file.errorString());
    // readDesignJson names the bare file; a failure is rebuilt with the full path, keeping its
    // message and key.
    Expected<DesignDocument> read = readDesignJson(bytes, name);
    if (!read) // the message names the file as the user knows it; the failure points at it
        return fail(Failure{read.error().message, path, read.error().key});
    return read;
}

// Serialises with designJson and hands the bytes to writeWholeFile, returning its result.
Expected<void> writeDesignFile(const DesignDocument& document, const QString& path)
{
    return writeWholeFile(designJson(document), path);
}

} // namespace veve
