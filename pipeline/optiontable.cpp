/*
 * Builds the one option table that the help, the manual page, the markdown and name lookup all
 * read. Each row holds an option's spellings, value name, group and help, plus a check that reads
 * the spelled value into a typed result and an apply that writes that result into RenderOptions;
 * valued joins the two through the OptionValue variant. The table is made once on first use, and
 * findOption indexes it by every spelling, so rows are never added or moved after.
 */
#include "pipeline/optiontable.h"

#include "pipeline/pipelineoptions.h"

#include "formats/exporter.h"
#include "formats/pagelist.h"
#include "formats/pdfstamp.h"
#include "formats/picturestrips.h"
#include "formats/sealexport.h"
#include "model/effecttable.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

namespace veve {

namespace {

// The frosting's two settings, by their command-line names: --frost is how many times it
// repeats, --block its grain. Their ranges are the effects table's.
const EffectRow& Repeats = effectRow(Effect::Frosting);
// Rows of the effects table; their lower, upper and initial give --frost and --block both their
// clamp and the figures in their help.
const EffectRow& Grain = effectRow(Effect::Block);
// --zoom is clamped into this range, not refused.
constexpr int MinZoom = 1;
constexpr int MaxZoom = 1000;

template <typename T> using Checked = Expected<T>;

// Fills only the text of a row; check and apply are left to the caller.
OptionRow described(QStringList names, QString valueName, OptionGroup group, QString help)
{
    OptionRow row;
    row.names = std::move(names);
    row.valueName = std::move(valueName);
    row.group = group;
    row.help = std::move(help);
    return row;
}

// A row whose check yields a T and whose apply takes that T; the two meet in OptionValue.
template <typename Check, typename Apply>
OptionRow valued(QStringList names, QString valueName, OptionGroup group, QString help, Check check,
                 Apply apply)
{
    using Result = std::invoke_result_t<Check, const QString&, const QString&>;
    using T = typename Result::value_type;
    // An apply whose argument does not match the check's value type fails to compile here, not at
    // run time.
    static_assert(std::is_invocable_v<Apply, RenderOptions&, const T&>);
    OptionRow row = described(std::move(names), std::move(valueName), group, std::move(help));
    // The result is stored with in_place_type<T>, so the variant holds exactly T and not another
    // alternative T converts to.
    row.check = [check](const QString& spelled, const QString& value) -> Expected<OptionValue> {
        Result r = check(spelled, value);
        if (!r)
            return fail(std::move(r).error());
        return OptionValue(std::in_place_type<T>, std::move(*r));
    };
    // std::get<T> matches because this row's own check made the value; a value of another type
    // would throw bad_variant_access.
    row.apply = [apply](RenderOptions& o, const OptionValue& v) { apply(o, std::get<T>(v)); };
    return row;
}

// A flag row has no value name and no check; its apply sets the given member to true whatever the
// value, one helper serving every boolean field.
OptionRow flag(QStringList names, OptionGroup group, QString help, bool RenderOptions::*field)
{
    OptionRow row = described(std::move(names), QString(), group, std::move(help));
    row.apply = [field](RenderOptions& o, const OptionValue&) { o.*field = true; };
    return row;
}

bool hasExtension(const QString& file, const char* ext)
{
    // The dot is required and case is ignored: "OUT.PNG" passes for png, "xpng" does not.
    return file.endsWith(QLatin1Char('.') + QLatin1String(ext), Qt::CaseInsensitive);
}

// The checks: each reads a value as written, names the option as spelled when it refuses.

Checked<QString> anyText(const QString&, const QString& v)
{
    // Every value passes, the empty one too.
    return v;
}

// A whole number, clamped to the control's range like its box.
auto clampedWhole(int lo, int hi)
{
    // Any number parseNumber reads is accepted when whole, so "2.0" gives 2 and "2.5" is refused;
    // out of range it is clamped, so 5000 as a zoom gives 1000. Clamping before the cast keeps the
    // result within int.
    return [=](const QString& opt, const QString& v) -> Checked<int> {
        const std::optional<double> n = parseNumber(v);
        if (!n || std::floor(*n) != *n)
            return UsageError{QStringLiteral("%1 needs a whole number, got \"%2\"").arg(opt, v)};
        return static_cast<int>(std::clamp(*n, double(lo), double(hi)));
    };
}

// A whole number that must lie in the range: outside it nothing sensible can run.
auto wholeIn(int lo, int hi)
{
    return [=](const QString& opt, const QString& v) -> Checked<int> {
        bool ok = false;
        // Unlike clampedWhole, "2.0" is refused here, and the bounds are inclusive.
        const int n = v.trimmed().toInt(&ok);
        if (!ok || n < lo || n > hi)
            return UsageError{QStringLiteral("%1 needs a whole number from %2 to %3, got \"%4\"")
                                  .arg(opt)
                                  .arg(lo)
                                  .arg(hi)
                                  .arg(v)};
        return n;
    };
}

auto png()
{
    // Only the name's extension is checked; the file itself is not touched.
    return [](const QString& opt, const QString& v) -> Checked<QString> {
        if (!hasExtension(v, "png"))
            return UsageError{QStringLiteral("%1 writes PNG only: %2").arg(opt, v)};
        return v;
    };
}

Checked<double> screenDpi(const QString& opt, const QString& v)
{
    // Beyond these, millimetres and pixels overflow into nonsense.
    const std::optional<double> dpi = parseNumber(v);
    // The bounds are inclusive; a value that is not a number and one out of range get the same
    // message.
    if (!dpi || *dpi < MinScreenDpi || *dpi > MaxScreenDpi)
        return UsageError{QStringLiteral("%1 needs a number from %2 to %3, got \"%4\"")
                              .arg(opt)
                              .arg(MinScreenDpi)
                              .arg(MaxScreenDpi)
                              .arg(v)};
    return *dpi;
}

Checked<KindItem> kindItem(const QString& opt, const QString& v)
{
    const std::optional<KindItem> k = kindItemByName(v);
    if (!k)
        return UsageError{QStringLiteral("unknown %1 item: %2").arg(opt, v)};
    return *k;
}

Checked<QString> sealTemplate(const QString& opt, const QString& v)
{
    // The message lists every template ID, separated by spaces; the apply looks the same ID up
    // again.
    if (!findTemplate(v))
        return UsageError{
            QStringLiteral("unknown %1: %2 (one of %3)").arg(opt, v, templateIds().join(u' '))};
    return v;
}

Checked<SetOption> setting(const QString&, const QString& v)
{
    // parseSet's result is passed on as it is, its failure included.
    return parseSet(v);
}

Checked<QColor> colour(const QString& opt, const QString& v)
{
    // Anchored as a whole: "$" alone would let a trailing line break through.
    static const QRegularExpression rgb(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
    // Exactly six hex digits after the hash: "#ff0000" passes, "#f00" and colour names do not, so
    // QColor always gets a form it reads.
    if (!rgb.match(v).hasMatch())
        return UsageError{QStringLiteral("%1 needs #RRGGBB, got \"%2\"").arg(opt, v)};
    return QColor(v);
}

Checked<QString> effect(const QString&, const QString& v)
{
    // Parsed into a scratch set only to validate; the text is kept, and the apply parses it again
    // into the options' effects.
    EffectSettings scratch;
    if (Expected<void> parsed = parseEffect(v, scratch); !parsed)
        return fail(std::move(parsed).error());
    return v;
}

Checked<QString> designFileName(const QString& opt, const QString& v)
{
    if (!hasExtension(v, "veve"))
        return UsageError{QStringLiteral("%1 writes .veve files: %2").arg(opt, v)};
    return v;
}

Checked<int> exportDpi(const QString& opt, const QString& v)
{
    const std::optional<double> n = parseNumber(v);
    // A whole number, "300.0" reading as 300; out of range it is refused rather than clamped.
    if (!n || std::floor(*n) != *n || *n < MinExportDpi || *n > MaxExportDpi)
        return UsageError{QStringLiteral("%1 needs a whole number from %2 to %3, got \"%4\"")
                              .arg(opt)
                              .arg(MinExportDpi)
                              .arg(MaxExportDpi)
                              .arg(v)};
    return static_cast<int>(*n);
}

Checked<QString> exportFile(const QString& opt, const QString& v)
{
    // The type comes from the file name alone, through exportTypeFor.
    if (!exportTypeFor(v))
        return UsageError{
            QStringLiteral("%1 writes .bmp, .jpg, .jpeg, .gif, .png, .svg or .pdf: %2")
                .arg(opt, v)};
    return v;
}

Checked<QString> pdfFile(const QString& opt, const QString& v)
{
    if (!hasExtension(v, "pdf"))
        return UsageError{QStringLiteral("%1 writes PDF only: %2").arg(opt, v)};
    return v;
}

Checked<qint64> designId(const QString& opt, const QString& v)
{
    bool ok = false;
    // Trimmed; any 64-bit signed number is taken, negative ones included.
    const qint64 id = v.trimmed().toLongLong(&ok);
    if (!ok)
        return UsageError{QStringLiteral("%1 needs a design ID, got \"%2\"").arg(opt, v)};
    return id;
}

Checked<QString> designName(const QString& opt, const QString& v)
{
    // A name of only spaces is refused, but the value is kept untrimmed.
    if (v.trimmed().isEmpty())
        return UsageError{QStringLiteral("%1 needs a name").arg(opt)};
    return v;
}

Checked<std::uint64_t> seed(const QString& opt, const QString& v)
{
    bool ok = false;
    const qulonglong n = v.trimmed().toULongLong(&ok);
    if (!ok)
        return UsageError{
            QStringLiteral("%1 needs a whole number 0 or more, got \"%2\"").arg(opt, v)};
    return static_cast<std::uint64_t>(n);
}

Checked<QString> pageList(const QString& opt, const QString& v)
{
    // The option's spelling goes into the parse so its message names it; only the message is kept.
    // The text itself is kept and parsed again by the applies, which dereference the result on the
    // strength of this check.
    Expected<PageList> list = PageList::parse(v, opt);
    if (!list)
        return UsageError{list.error().message};
    return v;
}

// "X,Y" in millimetres.
std::optional<QPointF> pointMm(const QString& v)
{
    // Exactly one comma: "150,240" gives (150, 240), while "150" and "1,2,3" are refused.
    const QStringList xy = v.split(u',');
    if (xy.size() != 2)
        return std::nullopt;
    const std::optional<double> x = parseNumber(xy[0]);
    const std::optional<double> y = parseNumber(xy[1]);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

Checked<QString> point(const QString& opt, const QString& v)
{
    if (!pointMm(v))
        return UsageError{
            QStringLiteral("%1 needs X,Y in millimetres, such as 150,240, got \"%2\"").arg(opt, v)};
    return v;
}

std::optional<StraddleEdge> edgeNamed(const QString& v)
{
    static const std::pair<const char*, StraddleEdge> edges[] = {{"right", StraddleEdge::Right},
                                                                 {"left", StraddleEdge::Left},
                                                                 {"top", StraddleEdge::Top},
                                                                 {"bottom", StraddleEdge::Bottom}};
    for (const auto& [name, edge] : edges) {
        // Trimmed and case-folded, so " Right " matches right.
        if (v.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return edge;
    }
    return std::nullopt;
}

Checked<QString> edge(const QString& opt, const QString& v)
{
    if (!edgeNamed(v))
        return UsageError{
            QStringLiteral("%1 needs right, left, top or bottom, got \"%2\"").arg(opt, v)};
    return v;
}

Checked<QString> blend(const QString& opt, const QString& v)
{
    // The trimmed, lower-case form is what is returned, so the apply compares with "multiply"
    // exactly: "Multiply " becomes multiply.
    const QString b = v.trimmed().toLower();
    if (b != QLatin1String("multiply") && b != QLatin1String("normal"))
        return UsageError{QStringLiteral("%1 needs multiply or normal, got \"%2\"").arg(opt, v)};
    return b;
}

// Millimetres, at least `lo`.
auto lengthFrom(double lo)
{
    return [=](const QString& opt, const QString& v) -> Checked<double> {
        const std::optional<double> n = parseNumber(v);
        // Only a lower bound, inclusive; no upper limit.
        if (!n || *n < lo)
            return UsageError{QStringLiteral("%1 needs millimetres, %2 or more, got \"%3\"")
                                  .arg(opt)
                                  .arg(lo)
                                  .arg(v)};
        return *n;
    };
}

// The rows of stamping: each marks the plan as asked for, which needs --stamp.
template <typename T, typename Apply> auto stamping(Apply apply)
{
    // Beside marking the option as given, hands the apply only the stamp plan.
    return [apply](RenderOptions& o, const T& v) {
        o.stampOptionGiven = true;
        apply(o.stamp, v);
    };
}

void addStampRows(std::vector<OptionRow>& t)
{
    using G = OptionGroup;
    using P = StampPlan;
    // --stamp sets the document directly, not through stamping, so it does not mark
    // stampOptionGiven itself.
    t.push_back(valued({"--stamp"}, "IN.pdf", G::Stamping,
                       "place the seal on the pages of a PDF document and write it to `-o "
                       "OUT.pdf` (OUT may be IN): as vectors at its true size, on top of each "
                       "page, keeping everything else of the document",
                       anyText, [](RenderOptions& o, const QString& v) { o.stampFile = v; }));
    t.push_back(valued({"--pages"}, "LIST", G::Stamping,
                       "the pages that get a whole seal: `last` (default), `all`, `none`, `odd`, "
                       "`even`, or numbers and ranges such as `1,3-5` (1 is the first page)",
                       pageList, stamping<QString>([](P& p, const QString& v) {
                           // The dereference holds because pageList already parsed this same text;
                           // this parse is given no option name.
                           p.pages = *PageList::parse(v);
                       })));
    t.push_back(valued({"--at"}, "X,Y", G::Stamping,
                       "the seal's centre in millimetres from the top-left corner of the page as "
                       "shown (after its rotation, inside its crop box); default 40 mm from the "
                       "right edge and 50 mm from the bottom",
                       point,
                       stamping<QString>([](P& p, const QString& v) { p.atMm = pointMm(v); })));
    t.push_back(
        valued({"--straddle"}, "EDGE", G::Stamping,
               "a seal across that edge of the pages (`right`, `left`, `top`, `bottom`), "
               "cut into one slice per page, each flush with the edge, so that the pages "
               "fanned out show the whole seal",
               edge, stamping<QString>([](P& p, const QString& v) { p.straddle = edgeNamed(v); })));
    t.push_back(valued({"--straddle-pages"}, "LIST", G::Stamping,
                       "the pages the seal across the edge spans, as `--pages` (default `all`); "
                       "one page gets none, with a notice",
                       pageList, stamping<QString>([](P& p, const QString& v) {
                           p.straddlePages = *PageList::parse(v);
                       })));
    t.push_back(valued({"--straddle-at"}, "MM", G::Stamping,
                       "the seal's centre along the edge, in millimetres from the top (left and "
                       "right edges) or from the left (default: the middle)",
                       lengthFrom(0),
                       stamping<double>([](P& p, double v) { p.straddleAtMm = v; })));
    t.push_back(valued({"--straddle-inset"}, "MM", G::Stamping,
                       "the slices moved this far inward from the edge, for printers that cannot "
                       "print at the edge (default 0)",
                       lengthFrom(0),
                       stamping<double>([](P& p, double v) { p.straddleInsetMm = v; })));
    // The bound in the help and in the check both come from MaxStraddlePages, so the two cannot
    // disagree.
    t.push_back(valued({"--straddle-max"}, "N", G::Stamping,
                       QStringLiteral("cut the seal into at most N slices, 2 to %1 (default 20); "
                                      "more pages get a seal again, in groups as even as can be")
                           .arg(MaxStraddlePages),
                       wholeIn(2, MaxStraddlePages),
                       stamping<int>([](P& p, int v) { p.straddleMax = v; })));
    t.push_back(valued({"--opacity"}, "PCT", G::Stamping,
                       "the ink's opacity, 1 to 100 (default 100)", wholeIn(1, 100),
                       stamping<int>([](P& p, int v) { p.opacityPercent = v; })));
    t.push_back(valued({"--blend"}, "MODE", G::Stamping,
                       "`multiply` (default: text under the seal stays black, as under real ink) "
                       "or `normal`",
                       blend, stamping<QString>([](P& p, const QString& v) {
                           // The value reaches here already lowered by blend.
                           p.multiply = v == QLatin1String("multiply");
                       })));
    t.push_back(valued({"--flatten"}, "DPI", G::Stamping,
                       QStringLiteral("the seal as a picture at DPI (%1 to %2) with its frosting, "
                                      "effects and `--impression` (SEED plus the page number on "
                                      "each page), for documents that must look scanned")
                           .arg(MinFlattenDpi)
                           .arg(MaxFlattenDpi),
                       wholeIn(MinFlattenDpi, MaxFlattenDpi),
                       stamping<int>([](P& p, int v) { p.flattenDpi = v; })));
    // Built with flag for its text and group, then its apply replaced so it sets both the mark and
    // the plan's force.
    OptionRow force = flag({"--force"}, G::Stamping,
                           "stamp a document that carries digital signatures, which the rewrite "
                           "invalidates",
                           &RenderOptions::stampOptionGiven);
    force.apply = [](RenderOptions& o, const OptionValue&) {
        o.stampOptionGiven = true;
        o.stamp.force = true;
    };
    t.push_back(std::move(force));
}

std::vector<OptionRow> makeTable()
{
    using G = OptionGroup;
    using O = RenderOptions;
    // The rows' order is the order of the help, the markdown and the manual page, and a group
    // heading appears wherever the group changes, so each group's rows are kept together.
    std::vector<OptionRow> t;
    // The design.
    t.push_back(valued({"--dpi"}, "N", G::Design,
                       QStringLiteral("screen density, %1 to %2 (default 96); presets are given in "
                                      "screen pixels, so it sets their millimetres")
                           .arg(MinScreenDpi)
                           .arg(MaxScreenDpi),
                       screenDpi, [](O& o, double dpi) { o.dpi = dpi; }));
    t.push_back(valued({"--kind"}, "ITEM", G::Design,
                       "seal kind entry, as a menu click: `C0` round, `C1` oval, `N1` finance, "
                       "`NF_4` `N6` `N7` `N9` `N10` square layouts, `C3` flat, `C4` diamond, `C5` "
                       "triangle (default `C0`)",
                       kindItem, [](O& o, KindItem k) {
                           o.kind = k;
                           // kindGiven records that a kind was asked for, apart from its value.
                           o.kindGiven = true;
                       }));
    t.push_back(valued({"--template"}, "ID", G::Design,
                       "a standard seal where `--kind` stands: its kind, sizes, faces and sample "
                       "texts (`--templates` lists the IDs); the invoice seal is `invoice`",
                       sealTemplate,
                       [](O& o, const QString& id) { o.sealTemplate = findTemplate(id); }));
    t.push_back(valued({"--library"}, "FILE", G::Design,
                       "the design library (an SQLite file), for `--load`, `--save` and `--list`",
                       anyText, [](O& o, const QString& v) { o.libraryFile = v; }));
    t.push_back(valued({"--load"}, "ID", G::Design,
                       "load a stored design, as the library editor opens it", designId,
                       [](O& o, qint64 id) { o.loadId = id; }));
    t.push_back(valued({"--design"}, "FILE.veve", G::Design,
                       "open a design file where `--load` stands: kind, parameters, figure, "
                       "colour, frosting and effects; `--colour`, `--frost`, `--block` and "
                       "`--effect` given beside it replace the file's own",
                       anyText, [](O& o, const QString& v) { o.designFile = v; }));
    t.push_back(valued({"--set"}, "KEY=VALUE", G::Design,
                       QStringLiteral("write one of the 46 design parameters (KEY in any case, "
                                      "lengths in millimetres); out-of-range values are clamped "
                                      "as in the designer; repeatable, in command-line order; "
                                      "`DRAWSTYLE=N` (%1 to %2) sets the kind without a preset")
                           .arg(MinDrawStyle)
                           .arg(MaxDrawStyle),
                       setting, [](O& o, const SetOption& s) { o.sets.push_back(s); }));
    t.push_back(valued({"--figure"}, "FILE", G::Design,
                       "the figure picture (BMP, JPG, GIF, ICO, WMF, EMF, PNG); shown when "
                       "`CB_STYLE` is 1",
                       anyText, [](O& o, const QString& v) { o.figureFile = v; }));
    // The settings outside the design.
    t.push_back(valued({"--colour"}, "#RRGGBB", G::Settings, "ink colour (default `#FF0000`)",
                       colour, [](O& o, const QColor& c) {
                           o.colour = c;
                           o.colourGiven = true;
                       }));
    t.push_back(valued({"--frost"}, "N", G::Settings,
                       QStringLiteral("the frosting's repetitions, %1 to %2 (default %3)")
                           .arg(Repeats.lower)
                           .arg(Repeats.upper)
                           .arg(Repeats.initial),
                       clampedWhole(Repeats.lower, Repeats.upper), [](O& o, int n) {
                           o.frost = n;
                           o.frostGiven = true;
                       }));
    t.push_back(valued({"--block"}, "N", G::Settings,
                       QStringLiteral("the frosting's grain, %1 to %2 (default %3)")
                           .arg(Grain.lower)
                           .arg(Grain.upper)
                           .arg(Grain.initial),
                       clampedWhole(Grain.lower, Grain.upper), [](O& o, int n) {
                           o.block = n;
                           o.blockGiven = true;
                       }));
    t.push_back(valued({"--effect"}, "NAME=N", G::Settings,
                       "`blur`, `lightness`, `contrast`, `saturation`, `sharpen`, `sponge`, "
                       "`rotate`, and the switches `hflip`, `vflip`, `transparent`, `grey`, "
                       "`emboss`, `invert` (1 or 0); clamped to the controls' ranges; repeatable",
                       effect, [](O& o, const QString& v) {
                           // The text is kept and also parsed into the effects; the parse's result
                           // is not looked at, since the check already parsed the same text.
                           o.effectArgs.append(v);
                           parseEffect(v, o.effects);
                       }));
    t.push_back(
        valued({"--zoom"}, "PCT", G::Settings,
               QStringLiteral("preview zoom, %1 to %2 (default 100); it also sets the pixel "
                              "size of `-o`")
                   .arg(MinZoom)
                   .arg(MaxZoom),
               clampedWhole(MinZoom, MaxZoom), [](O& o, int n) { o.zoom = n; }));
    // What is written after the pass.
    t.push_back(valued({"--save"}, "NAME", G::Outputs,
                       "store the design in the library under NAME, replacing one of that name",
                       designName, [](O& o, const QString& v) { o.saveName = v; }));
    t.push_back(valued({"--save-design"}, "FILE.veve", G::Outputs,
                       "write the design as a design file; opening it draws the same picture",
                       designFileName, [](O& o, const QString& v) { o.saveDesignFile = v; }));
    t.push_back(valued({"--trace"}, "FILE", G::Outputs,
                       "the render trace as JSON, `-` for standard output: frame, output "
                       "rectangle, centre box, outline, star, figure, every glyph, frosting "
                       "offsets, preview size and output size, and the parameters after "
                       "clamping; with `--batch` the end of each row's trace name, such as "
                       "`.trace.json`",
                       anyText, [](O& o, const QString& v) { o.traceFile = v; }));
    // Only a PNG name passes.
    t.push_back(valued({"--canvas"}, "FILE.png", G::Outputs, "the 2910 x 2910 work canvas", png(),
                       [](O& o, const QString& v) { o.canvasFile = v; }));
    t.push_back(valued({"--preview"}, "FILE.png", G::Outputs,
                       "the preview at the zoom with its effects, as the designer shows it", png(),
                       [](O& o, const QString& v) { o.previewFile = v; }));
    t.push_back(valued({"-o"}, "FILE", G::Outputs,
                       "what the export command writes: `.bmp`, `.jpg`/`.jpeg` (quality 90, "
                       "baseline), `.gif` or `.png` (the background transparent), the zoom's "
                       "picture with its effects, recording its resolution; or `.svg`/`.pdf`, the "
                       "seal as vectors at its true size, without the effects",
                       exportFile, [](O& o, const QString& v) { o.outputFile = v; }));
    t.push_back(valued({"--export-dpi"}, "N", G::Outputs,
                       QStringLiteral("pictures of `-o` at N dots per inch (%1 to %2) and the "
                                      "seal's true size, drawn smooth from the vectors, without "
                                      "the effects")
                           .arg(MinExportDpi)
                           .arg(MaxExportDpi),
                       exportDpi, [](O& o, int n) { o.exportDpi = n; }));
    t.push_back(valued({"--print-pdf"}, "FILE.pdf", G::Outputs, "the print page as PDF", pdfFile,
                       [](O& o, const QString& v) { o.printPdfFile = v; }));
    t.push_back(flag({"--engrave"}, G::Outputs,
                     "`-o` (`.svg` or `.pdf`) writes the engraving proof instead: the seal in "
                     "black, mirrored as the rubber or the laser sees it, at its true size, with "
                     "crop marks, a 10 mm scale bar and its outer size",
                     &O::engrave));
    OptionRow negative = flag({"--engrave-negative"}, G::Outputs,
                              "the engraving proof as a negative: a black field, the seal in "
                              "white (implies `--engrave`)",
                              &O::engraveNegative);
    // Replaced like --force: the negative proof turns on the proof itself as well.
    negative.apply = [](RenderOptions& o, const OptionValue&) {
        o.engrave = true;
        o.engraveNegative = true;
    };
    t.push_back(std::move(negative));
    t.push_back(flag({"--list"}, G::Outputs,
                     "print the library's designs, one a line: ID, a tab, the name", &O::list));
    // The pipeline's pictures.
    t.push_back(flag({"--labels"}, G::Pictures,
                     "beside the picture, NAME.json: its labels for recognition data (kind, size, "
                     "ink colour, each text with a box and angle per character, the star's or "
                     "figure's box, in the picture's pixels)",
                     &O::labels));
    t.push_back(valued({"--impression"}, "SEED", G::Pictures,
                       "one varied stamp impression (a small turn, frosting, lighter ink, a touch "
                       "of blur, a slight offset), the same for the same seed; in a batch each "
                       "row takes SEED plus its row number",
                       seed, [](O& o, std::uint64_t s) { o.impression = s; }));
    t.push_back(valued({"--strips"}, "N", G::Pictures,
                       QStringLiteral("the picture as N vertical strips (%1 to %2), NAME-1.EXT to "
                                      "NAME-N.EXT, for a seal stamped across page edges")
                           .arg(MinStrips)
                           .arg(MaxStrips),
                       wholeIn(MinStrips, MaxStrips), [](O& o, int n) { o.strips = n; }));
    // Called here so the stamping group falls between the pictures and the batches.
    addStampRows(t);
    // Batches.
    t.push_back(valued({"--batch"}, "TABLE.csv", G::Batches,
                       "one seal per row of a UTF-8 table; its header names parameter keys and "
                       "the columns `file`, `colour` and `kind`, and for stamping `stamp`, "
                       "`pages`, `at` and `straddle`; every row starts from the design "
                       "of the other options, then takes its own values (an empty cell keeps the "
                       "value); `-o NAME.EXT` gives the type (PNG without it), `file` the name "
                       "(else the row number)",
                       anyText, [](O& o, const QString& v) { o.batchFile = v; }));
    t.push_back(valued({"--out-dir"}, "DIR", G::Batches,
                       "where the rows' files go (made when missing)", anyText,
                       [](O& o, const QString& v) { o.outDir = v; }));
    t.push_back(valued({"--jobs"}, "N", G::Batches,
                       QStringLiteral("workers, 1 to %1 (default: one per core)").arg(MaxJobs),
                       wholeIn(1, MaxJobs), [](O& o, int n) { o.jobs = n; }));
    t.push_back(flag({"--resume"}, G::Batches, "skip the rows whose files are all there already",
                     &O::resume));
    t.push_back(flag({"--quiet"}, G::Batches, "no progress on standard error, only the problems",
                     &O::quiet));
    // The program itself.
    t.push_back(flag({"--help", "-h"}, G::Program, "print this help and end", &O::help));
    t.push_back(flag({"--version"}, G::Program, "print the version and end", &O::version));
    t.push_back(flag({"--templates"}, G::Program,
                     "print the templates, one a line: ID, a tab, the Chinese name, a tab, the "
                     "English name; and end",
                     &O::listTemplates));
    OptionRow markdown = flag({"--help-markdown"}, G::Program,
                              "print the README's option table and end", &O::helpMarkdown);
    // Hidden rows are left out of the usage, the markdown and the manual page, but findOption
    // still finds them.
    markdown.hidden = true;
    t.push_back(std::move(markdown));
    OptionRow man =
        flag({"--help-man"}, G::Program, "print the manual page in roff and end", &O::helpMan);
    man.hidden = true; // the build writes the installed page with it
    t.push_back(std::move(man));
    return t;
}

// Folds `text` into lines of at most `width` characters, each after `indent` spaces.
QString wrapped(const QString& text, int indent, int width)
{
    // Greedy wrap: words are added to the line until the next would pass the width; a single word
    // wider than that gets a line of its own, unbroken.
    QString out;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word; with indent 21 and width 79, a line holds 58
        // characters of text.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
            out += QString(indent, u' ') + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last line is always written, so empty text gives the indent and a line break.
    return out + QString(indent, u' ') + line + u'\n';
}

QString spelled(const OptionRow& row, const QString& quote)
{
    QStringList names;
    for (const QString& name : row.names)
        names << quote + name + (row.takesValue() ? u' ' + row.valueName : QString()) + quote;
    return names.join(QStringLiteral(", "));
}

} // namespace

const std::vector<OptionRow>& optionTable()
{
    // A function-local static: made once, on first call, even when several threads call first; the
    // rows' addresses stay fixed after, which findOption's index relies on.
    static const std::vector<OptionRow> table = makeTable();
    return table;
}

const OptionRow* findOption(const QString& spelled)
{
    // QHash::insert replaces, so if two rows shared a spelling the later row would win.
    static const QHash<QString, const OptionRow*> byName = [] {
        QHash<QString, const OptionRow*> names;
        for (const OptionRow& row : optionTable()) {
            for (const QString& name : row.names)
                names.insert(name, &row);
        }
        return names;
    }();
    // Null for a spelling no row has.
    return byName.value(spelled, nullptr);
}

QString optionGroupTitle(OptionGroup group)
{
    switch (group) {
    case OptionGroup::Design:
        return QStringLiteral("The design, built in this order whatever the order given");
    case OptionGroup::Settings:
        return QStringLiteral("The settings outside the design");
    case OptionGroup::Outputs:
        return QStringLiteral("Written after the render pass");
    case OptionGroup::Pictures:
        return QStringLiteral("Pictures (-o of the zoom, not with --export-dpi)");
    case OptionGroup::Stamping:
        return QStringLiteral("Stamping a PDF document");
    case OptionGroup::Batches:
        return QStringLiteral("Batches");
    case OptionGroup::Program:
        return QStringLiteral("The program");
    }
    // Reached only for a value outside the enum; gives an empty title.
    return {};
}

QString renderUsage()
{
    constexpr int Indent = 21; // the help column
    constexpr int Width = 79;
    QString out = QStringLiteral(
        "Usage: veve-render [options]\n"
        "Builds a seal design as the designer would, runs one render pass and writes\n"
        "the results.\n");
    std::optional<OptionGroup> group;
    for (const OptionRow& row : optionTable()) {
        if (row.hidden)
            continue;
        if (row.group != group) {
            group = row.group;
            out += u'\n' + optionGroupTitle(row.group) + QStringLiteral(":\n");
        }
        // Backticks are dropped for plain text, and the help is wrapped with every line indented
        // to the help column.
        const QString help = wrapped(QString(row.help).remove(u'`'), Indent, Width);
        const QString names = QStringLiteral("  ") + spelled(row, QString());
        // Names shorter than the column are padded to it and the help's first line follows with
        // its indent cut off; "  --dpi N" is 9 characters and shares its line, while "
        // --straddle-inset MM" is exactly 21 and so goes on a line of its own above the help.
        if (names.size() < Indent)
            out += names.leftJustified(Indent) + help.mid(Indent);
        else
            out += names + u'\n' + help;
    }
    return out + QStringLiteral("\nExit status: 0 done, 1 a file could not be read or written (or "
                                "a row of a batch\nfailed), 2 bad command line.\n");
}

QString optionMarkdown()
{
    // A bar in any cell is escaped so it cannot split the markdown table's columns.
    const auto cell = [](QString text) { return text.replace(u'|', QStringLiteral("\\|")); };
    QString out = QStringLiteral("| option | meaning |\n|---|---|\n");
    std::optional<OptionGroup> group;
    for (const OptionRow& row : optionTable()) {
        if (row.hidden)
            continue;
        if (row.group != group) {
            group = row.group;
            // A group is a row of its own, its title bold in the first column and the second left
            // empty.
            out += QStringLiteral("| **%1** | |\n").arg(cell(optionGroupTitle(row.group)));
        }
        // The spellings go in backticks, the help as written, its own backticks kept.
        out += QStringLiteral("| %1 | %2 |\n").arg(cell(spelled(row, "`")), cell(row.help));
    }
    return out;
}

} // namespace veve
