#pragma once

#include "formats/pdfstamp.h"
#include "model/failure.h"
#include "model/paramtable.h"
#include "model/sealkind.h"
#include "model/sealtemplate.h"
#include "session/effects.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace veve {

/// One --set, checked against its parameter's kind while the options are read.
struct SetOption {
    std::optional<Param> param; ///< none for DRAWSTYLE
    QString key;                ///< as written
    QString value;              ///< as written
    double number = 0;          ///< numbers, choices and DRAWSTYLE
    QString notice;             ///< a text cut to its longest, said when it is applied
};

/// The kinds DRAWSTYLE takes (round to triangle).
inline constexpr int MinDrawStyle = static_cast<int>(SealKind::Round);
inline constexpr int MaxDrawStyle = static_cast<int>(SealKind::Triangle);

/// The screen densities --dpi takes.
inline constexpr double MinScreenDpi = 1;
inline constexpr double MaxScreenDpi = 10000;

/// Everything a headless run was asked for.
struct RenderOptions {
    double dpi = 96;
    KindItem kind = KindItem::C0;
    bool kindGiven = false;
    /// --template: applied where the kind entry is, instead of it; none when not given.
    const SealTemplate* sealTemplate = nullptr;
    bool listTemplates = false;
    std::vector<SetOption> sets; ///< in command-line order
    QColor colour = QColor(255, 0, 0);
    int frost = 0;          ///< repetitions, clamped to 0 .. 10
    int block = 1;          ///< grain, clamped to 1 .. 5
    int zoom = 100;         ///< percent, clamped to 1 .. 1000
    EffectSettings effects; ///< clamped to the controls' ranges
    /// Which settings the command line gave: over a design file only those replace its own.
    bool colourGiven = false;
    bool frostGiven = false;
    bool blockGiven = false;
    QStringList effectArgs; ///< every --effect as written, in order
    QString designFile;     ///< --design, applied where --load is
    QString saveDesignFile; ///< --save-design, written after the pass
    QString figureFile;
    QString libraryFile;
    std::optional<qint64> loadId;
    QString saveName;
    bool list = false;
    QString canvasFile;
    QString previewFile;
    QString outputFile;
    int exportDpi = 0; ///< 0: the zoom's picture
    QString printPdfFile;
    /// -o as the engraver's proof: black, mirrored, at true size with marks around it.
    bool engrave = false;
    bool engraveNegative = false;
    QString traceFile; ///< "-" for standard output; in a batch the suffix of each row's name
    /// A pipeline: one seal per row of a table, written into a folder.
    QString batchFile;
    QString outDir;
    int jobs = 0; ///< workers; 0: one per core
    bool resume = false;
    bool quiet = false;
    /// Beside the picture of -o: the labels, a varied impression, strips across pages.
    bool labels = false;
    std::optional<std::uint64_t> impression;
    int strips = 0; ///< 0: one picture
    /// A PDF document to stamp the seal onto, written to -o, and how.
    QString stampFile;
    StampPlan stamp;
    bool stampOptionGiven = false; ///< any option of the plan, which needs --stamp
    bool help = false;
    bool helpMarkdown = false; ///< the README's option table
    bool helpMan = false;      ///< the manual page, in roff
    bool version = false;

    /// The run prints something (help, version, the templates) and draws nothing.
    bool printsOnly() const { return help || helpMarkdown || helpMan || version || listTemplates; }
};

/// Reads one --set KEY=VALUE, checking the key and the value against the parameter's kind.
Expected<SetOption> parseSet(const QString& arg);

/// Reads the command line (without the program name) through the option table. Nothing is
/// applied to a design here; every failure is a usage failure.
Expected<RenderOptions> parseRenderOptions(const QStringList& args);

/// A finite number as the options write it, blanks around it allowed.
std::optional<double> parseNumber(const QString& text);

/// Applies one --effect NAME=VALUE to `effects`, clamping numbers like the sliders.
Expected<void> parseEffect(const QString& arg, EffectSettings& effects);

/// A design name as --list prints it, and any text a message quotes (say() passes every
/// message through it): one line, nothing a terminal would act on. Controls,
/// line separators and the backslash are written as escapes (\n, \t, \x1b, \u2028, \\).
QString listedName(const QString& name);

} // namespace veve
