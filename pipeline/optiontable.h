#pragma once

#include "pipeline/renderoptions.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace veve {

/// Where an option stands in --help, in this order.
enum class OptionGroup { Design, Settings, Outputs, Pictures, Stamping, Batches, Program };

/// A value as an option's check read it, handed to its apply; nothing for a switch.
using OptionValue = std::variant<std::monostate, int, double, qint64, std::uint64_t, QString,
                                 QColor, KindItem, SetOption>;

/// One option of veve-render, declared once: the parser, --help and the README's table read it.
struct OptionRow {
    QStringList names; ///< every spelling accepted; the first is the one messages prefer
    QString valueName; ///< empty for a switch
    OptionGroup group = OptionGroup::Program;
    QString help;        ///< one paragraph; `code` in backquotes, dropped in --help
    bool hidden = false; ///< accepted, but left out of --help and the README
    /// Reads the value as spelled after `spelled`, touching nothing; a usage error, or the value.
    std::function<Expected<OptionValue>(const QString& spelled, const QString& value)> check;
    /// Writes a checked value into the options.
    std::function<void(RenderOptions& o, const OptionValue& value)> apply;

    bool takesValue() const { return !valueName.isEmpty(); }
};

/// Every option, grouped in --help's order.
const std::vector<OptionRow>& optionTable();

/// The row of one spelling; none for an unknown option.
const OptionRow* findOption(const QString& spelled);

/// The heading of a group in --help.
QString optionGroupTitle(OptionGroup group);

/// The text of --help.
QString renderUsage();

/// The README's option table as Markdown, one line a row.
QString optionMarkdown();

} // namespace veve
