/*
 * Writes the manual page by walking the option table in its order: a fixed head, a subsection each
 * time the group changes, one tagged paragraph per shown row, then the fixed exit status and
 * see-also sections. Hidden rows are left out, and every piece of table text goes through escaped.
 */
#include "pipeline/optionmanpage.h"

#include "pipeline/optiontable.h"

#include <optional>

namespace veve {

namespace {

// roff reads a backslash as an escape and a hyphen as a breakable hyphen; options must come out
// as the minus signs a reader can paste into a shell.
QString escaped(QString text)
{
    // Backslashes are replaced first; done after the hyphens, the backslashes just added would be
    // escaped again.
    text.replace(u'\\', QStringLiteral("\\e"));
    text.replace(u'-', QStringLiteral("\\-"));
    return text;
}

// The help's `code` in bold; a line starting with a dot or a quote would be a request.
QString paragraph(const QString& help)
{
    QString out;
    // Odd-numbered pieces lie between a pair of backticks: "give `-o FILE` here" splits into three
    // pieces, the middle one bold.
    const QStringList parts = help.split(u'`');
    for (qsizetype i = 0; i < parts.size(); ++i)
        out +=
            i % 2 ? QStringLiteral("\\fB%1\\fR").arg(escaped(parts.at(i))) : escaped(parts.at(i));
    // The zero-width \& keeps the line from being read as a request.
    if (out.startsWith(u'.') || out.startsWith(u'\''))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

QString label(const OptionRow& row)
{
    QStringList names;
    for (const QString& name : row.names) {
        QString n = QStringLiteral("\\fB%1\\fR").arg(escaped(name));
        // The value name follows each spelling in italics.
        if (row.takesValue())
            n += QStringLiteral(" \\fI%1\\fR").arg(escaped(row.valueName));
        names << n;
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

QString optionManPage(const QString& version)
{
    QString out =
        QStringLiteral(".TH VEVE\\-RENDER 1 \"\" \"veve %1\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "veve\\-render \\- draw Chinese seal designs without a window\n"
                       ".SH SYNOPSIS\n"
                       ".B veve\\-render\n"
                       "[\\fIoptions\\fR]\n"
                       ".SH DESCRIPTION\n"
                       "\\fBveve\\-render\\fR builds a seal design as the designer \\fBveve\\fR(1) "
                       "would, runs one render pass and writes the results: pictures, vectors at "
                       "the seal's true size, the print page, a trace of the pass, rows of a "
                       "design library, or PDF documents with the seal stamped on them.\n"
                       ".PP\n"
                       "Options may come in any order. The design is built in the order of the "
                       "first group below, whatever the order given; the outputs are written "
                       "after the pass.\n"
                       ".SH OPTIONS\n")
            .arg(escaped(version));
    // Starts empty, so the first row always opens a subsection; a group whose rows were not
    // together in the table would get a heading each time it reappears.
    std::optional<OptionGroup> group;
    for (const OptionRow& row : optionTable()) {
        if (row.hidden)
            continue;
        if (row.group != group) {
            group = row.group;
            out += QStringLiteral(".SS \"%1\"\n").arg(escaped(optionGroupTitle(row.group)));
        }
        out += QStringLiteral(".TP\n%1\n%2\n").arg(label(row), paragraph(row.help));
    }
    out += QStringLiteral(".SH \"EXIT STATUS\"\n"
                          ".TP\n0\ndone\n"
                          ".TP\n1\na file could not be read or written, or a row of a batch "
                          "failed\n"
                          ".TP\n2\na bad command line; nothing was written\n"
                          ".SH \"SEE ALSO\"\n"
                          "\\fBveve\\fR(1)\n");
    return out;
}

} // namespace veve
