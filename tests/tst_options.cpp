// veve-render's option table: the parser, --help and the README's table all come from it.

#include "pipeline/optionmanpage.h"
#include "pipeline/optiontable.h"
#include "pipeline/renderoptions.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace veve;

namespace {

// The two markers bracket the README's table and each ends in a newline. readmeTable looks for
// these exact strings, so the text in the README must match them character for character.
const QString BeginMarker = QStringLiteral("<!-- option table: the output of veve-render "
                                           "--help-markdown, checked by tst_options -->\n");
const QString EndMarker = QStringLiteral("<!-- end of the option table -->\n");

// status holds the exit code, or -1 when the process did not end in a normal exit. out holds
// standard output only, so anything written to standard error is never compared.
struct Run {
    int status = -1;
    QByteArray out;
};

// Starts the built binary at VEVE_RENDER_PATH and waits up to 60 seconds. A crash reports -1, so a
// check that expects status 0 fails instead of reading a meaningless exit code.
Run run(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VEVE_RENDER_PATH), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

// The README's text between the two markers; a null string when a marker is missing.
QString readmeTable()
{
    QFile file(QStringLiteral(VEVE_SOURCE_DIR "/README.md"));
    // qFatal stops the whole test binary, not only the calling test.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the README");
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype begin = text.indexOf(BeginMarker);
    const qsizetype end = text.indexOf(EndMarker);
    // A missing begin marker gives -1. A missing end marker also gives -1, which is below any
    // found begin. An end marker placed before the begin marker returns the null string too.
    if (begin < 0 || end < begin)
        return {};
    // from is the first character after the begin marker's newline. mid takes end - from
    // characters, so the end marker itself is left out. For example, begin at 100 with a
    // 90-character marker makes from 190.
    const qsizetype from = begin + BeginMarker.size();
    return text.mid(from, end - from);
}

// Every field of the options that differs from a fresh run's, as "name=value".
QStringList changed(const RenderOptions& o)
{
    // d is a default-constructed RenderOptions and serves as the baseline. An option that stores
    // exactly its default value shows up only through its "Given" flag, if it has one.
    const RenderOptions d;
    QStringList c;
    // Appends "name=value" only when differs holds. Every value string is still built, even when
    // it goes unused.
    const auto add = [&](bool differs, const char* name, const QString& value) {
        if (differs)
            c << QLatin1String(name) + u'=' + value;
    };
    const auto yes = QStringLiteral("1");
    add(o.dpi != d.dpi, "dpi", QString::number(o.dpi));
    // Prints the kind as its integer value, so the C4 case expects kind=9.
    add(o.kind != d.kind, "kind", QString::number(static_cast<int>(o.kind)));
    // The flag fields are reported whenever they are true, with no comparison against d.
    add(o.kindGiven, "kindGiven", yes);
    // The template is reported by its id, not by the text given on the command line. That is why
    // "--template Invoice" expects template=invoice.
    add(o.sealTemplate != nullptr, "template",
        QLatin1String(o.sealTemplate ? o.sealTemplate->id : ""));
    add(o.listTemplates, "listTemplates", yes);
    // Adds one entry per --set, with no default comparison. A repeated key would show twice.
    for (const SetOption& s : o.sets)
        c << QStringLiteral("set=%1:%2").arg(s.key).arg(s.number);
    // QColor::name() gives lowercase #rrggbb, which is why "#1030C0" comes back as "#1030c0".
    add(o.colour != d.colour, "colour", o.colour.name());
    add(o.frost != d.frost, "frost", QString::number(o.frost));
    add(o.block != d.block, "block", QString::number(o.block));
    add(o.zoom != d.zoom, "zoom", QString::number(o.zoom));
    // The whole effects value is compared with ==, but only its blur is printed. A change to any
    // other effect field still shows, as effects=<blur>.
    add(!(o.effects == d.effects), "effects", QString::number(o.effects.blur));
    add(o.colourGiven, "colourGiven", yes);
    add(o.frostGiven, "frostGiven", yes);
    add(o.blockGiven, "blockGiven", yes);
    add(!o.effectArgs.isEmpty(), "effectArgs", o.effectArgs.join(u','));
    add(!o.designFile.isEmpty(), "designFile", o.designFile);
    add(!o.saveDesignFile.isEmpty(), "saveDesignFile", o.saveDesignFile);
    add(!o.figureFile.isEmpty(), "figureFile", o.figureFile);
    add(!o.libraryFile.isEmpty(), "libraryFile", o.libraryFile);
    // value_or(0) serves only to print the value. Presence alone decides whether the field is
    // reported.
    add(o.loadId.has_value(), "loadId", QString::number(o.loadId.value_or(0)));
    add(!o.saveName.isEmpty(), "saveName", o.saveName);
    add(o.list, "list", yes);
    add(!o.canvasFile.isEmpty(), "canvasFile", o.canvasFile);
    add(!o.previewFile.isEmpty(), "previewFile", o.previewFile);
    add(!o.outputFile.isEmpty(), "outputFile", o.outputFile);
    add(o.exportDpi != d.exportDpi, "exportDpi", QString::number(o.exportDpi));
    add(!o.printPdfFile.isEmpty(), "printPdfFile", o.printPdfFile);
    add(o.engrave, "engrave", yes);
    add(o.engraveNegative, "engraveNegative", yes);
    add(!o.traceFile.isEmpty(), "traceFile", o.traceFile);
    add(!o.batchFile.isEmpty(), "batchFile", o.batchFile);
    add(!o.outDir.isEmpty(), "outDir", o.outDir);
    add(o.jobs != d.jobs, "jobs", QString::number(o.jobs));
    add(o.resume, "resume", yes);
    add(o.quiet, "quiet", yes);
    add(o.labels, "labels", yes);
    // The impression case passes 18446744073709551615 and expects the same digits back. The stored
    // value must therefore hold it without wrapping or being cut.
    add(o.impression.has_value(), "impression", QString::number(o.impression.value_or(0)));
    add(o.strips != d.strips, "strips", QString::number(o.strips));
    add(!o.stampFile.isEmpty(), "stampFile", o.stampFile);
    add(o.stampOptionGiven, "stampOption", yes);
    const StampPlan& p = o.stamp;
    const StampPlan& dp = d.stamp;
    // Page sets are compared through their text() form. Two sets count as equal here whenever they
    // print the same.
    add(p.pages.text() != dp.pages.text(), "pages", p.pages.text());
    // Printed as "x,y" with QString::arg(double), which drops trailing zeros. "150,240.5"
    // therefore round-trips unchanged.
    add(p.atMm.has_value(), "at",
        QStringLiteral("%1,%2")
            .arg(p.atMm.value_or(QPointF()).x())
            .arg(p.atMm.value_or(QPointF()).y()));
    // Prints the edge as its enum integer; the bottom case expects 3. Right is only the filler for
    // value_or and is never printed, because has_value() gates the entry.
    add(p.straddle.has_value(), "straddle",
        QString::number(int(p.straddle.value_or(StraddleEdge::Right))));
    add(p.straddlePages.text() != dp.straddlePages.text(), "straddlePages", p.straddlePages.text());
    add(p.straddleAtMm.has_value(), "straddleAt", QString::number(p.straddleAtMm.value_or(0)));
    add(p.straddleInsetMm != dp.straddleInsetMm, "straddleInset",
        QString::number(p.straddleInsetMm));
    add(p.straddleMax != dp.straddleMax, "straddleMax", QString::number(p.straddleMax));
    add(p.opacityPercent != dp.opacityPercent, "opacity", QString::number(p.opacityPercent));
    add(p.multiply != dp.multiply, "multiply", QString::number(p.multiply));
    add(p.flattenDpi != dp.flattenDpi, "flatten", QString::number(p.flattenDpi));
    add(p.force, "force", yes);
    add(o.help, "help", yes);
    add(o.helpMarkdown, "helpMarkdown", yes);
    add(o.helpMan, "helpMan", yes);
    add(o.version, "version", yes);
    return c;
}

// name tags the data row. fields lists every "name=value" that changed() must report, in any order
// and with nothing extra.
struct Case {
    const char* name;
    QStringList args; ///< the option under test first, then what it needs beside it
    QStringList fields;
};

// One case per spelling: what each option writes, and nothing else.
const QList<Case>& cases()
{
    // The expected fields include those of any partner options. A few rows show that the stored
    // value is not the text given: "--frost 30" must store 10, "--zoom 0" stores 1, and "--block
    // 0" leaves only blockGiven because 0 equals the default. "--stamp" alone sets no stampOption,
    // but each placement option does. "--engrave-negative" sets engrave too, and "--blend normal"
    // stores multiply 0.
    static const QList<Case> c{
        {"dpi", {"--dpi", "120"}, {"dpi=120"}},
        {"kind", {"--kind", "C4"}, {"kind=9", "kindGiven=1"}},
        {"template", {"--template", "Invoice"}, {"template=invoice"}},
        {"library", {"--library", "l.db"}, {"libraryFile=l.db"}},
        {"load", {"--load", "7", "--library", "l.db"}, {"libraryFile=l.db", "loadId=7"}},
        {"design", {"--design", "d.veve"}, {"designFile=d.veve"}},
        {"set",
         {"--set", "SPE_W=1.5", "--set", "DRAWSTYLE=2"},
         {"set=SPE_W:1.5", "set=DRAWSTYLE:2"}},
        {"figure", {"--figure", "f.png"}, {"figureFile=f.png"}},
        {"colour", {"--colour", "#1030C0"}, {"colour=#1030c0", "colourGiven=1"}},
        {"frost", {"--frost", "30"}, {"frost=10", "frostGiven=1"}},
        {"block", {"--block", "0"}, {"blockGiven=1"}},
        {"effect",
         {"--effect", "blur=3", "--effect", "hflip=1"},
         {"effects=3", "effectArgs=blur=3,hflip=1"}},
        {"zoom", {"--zoom", "0"}, {"zoom=1"}},
        {"save", {"--save", "x", "--library", "l.db"}, {"libraryFile=l.db", "saveName=x"}},
        {"save-design", {"--save-design", "s.veve"}, {"saveDesignFile=s.veve"}},
        {"trace", {"--trace", "-"}, {"traceFile=-"}},
        {"canvas", {"--canvas", "c.png"}, {"canvasFile=c.png"}},
        {"preview", {"--preview", "p.PNG"}, {"previewFile=p.PNG"}},
        {"o", {"-o", "s.svg"}, {"outputFile=s.svg"}},
        {"export-dpi", {"--export-dpi", "300"}, {"exportDpi=300"}},
        {"print-pdf", {"--print-pdf", "p.pdf"}, {"printPdfFile=p.pdf"}},
        {"engrave", {"--engrave", "-o", "s.pdf"}, {"outputFile=s.pdf", "engrave=1"}},
        {"engrave-negative",
         {"--engrave-negative", "-o", "s.svg"},
         {"outputFile=s.svg", "engrave=1", "engraveNegative=1"}},
        {"list", {"--list", "--library", "l.db"}, {"libraryFile=l.db", "list=1"}},
        {"labels", {"--labels", "-o", "s.png"}, {"outputFile=s.png", "labels=1"}},
        {"impression",
         {"--impression", "18446744073709551615", "-o", "s.png"},
         {"outputFile=s.png", "impression=18446744073709551615"}},
        {"strips", {"--strips", "3", "-o", "s.png"}, {"outputFile=s.png", "strips=3"}},
        {"stamp",
         {"--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf"}},
        {"pages",
         {"--pages", "1,3-5", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "pages=1,3-5"}},
        {"at",
         {"--at", "150,240.5", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "at=150,240.5"}},
        {"straddle",
         {"--straddle", "bottom", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "straddle=3"}},
        {"straddle-pages",
         {"--straddle-pages", "odd", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "straddlePages=odd"}},
        {"straddle-at",
         {"--straddle-at", "80", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "straddleAt=80"}},
        {"straddle-inset",
         {"--straddle-inset", "4", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "straddleInset=4"}},
        {"straddle-max",
         {"--straddle-max", "7", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "straddleMax=7"}},
        {"opacity",
         {"--opacity", "60", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "opacity=60"}},
        {"blend",
         {"--blend", "normal", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "multiply=0"}},
        {"flatten",
         {"--flatten", "300", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "flatten=300"}},
        {"force",
         {"--force", "--stamp", "in.pdf", "-o", "out.pdf"},
         {"outputFile=out.pdf", "stampFile=in.pdf", "stampOption=1", "force=1"}},
        {"batch", {"--batch", "t.csv", "--out-dir", "d"}, {"batchFile=t.csv", "outDir=d"}},
        {"out-dir", {"--out-dir", "d", "--batch", "t.csv"}, {"batchFile=t.csv", "outDir=d"}},
        {"jobs",
         {"--jobs", "4", "--batch", "t.csv", "--out-dir", "d"},
         {"batchFile=t.csv", "outDir=d", "jobs=4"}},
        {"resume",
         {"--resume", "--batch", "t.csv", "--out-dir", "d"},
         {"batchFile=t.csv", "outDir=d", "resume=1"}},
        {"quiet",
         {"--quiet", "--batch", "t.csv", "--out-dir", "d"},
         {"batchFile=t.csv", "outDir=d", "quiet=1"}},
        {"help", {"--help"}, {"help=1"}},
        {"h", {"-h"}, {"help=1"}},
        {"version", {"--version"}, {"version=1"}},
        {"templates", {"--templates"}, {"listTemplates=1"}},
        {"help-markdown", {"--help-markdown"}, {"helpMarkdown=1"}},
        {"help-man", {"--help-man"}, {"helpMan=1"}},
    };
    return c;
}

} // namespace

// Each private slot runs as one test. A slot whose name ends in _data feeds rows to the slot of
// the same name without that suffix.
class TstOptions : public QObject {
    Q_OBJECT
private slots:
    void everySpellingIsOnceInTheTable();
    void everySpellingHasACase();
    void eachOptionWritesItsOwnField_data();
    void eachOptionWritesItsOwnField();
    void checksTouchNothing();
    void helpIsTheTable();
    void readmeTableIsTheTable();
    void manPageListsEveryOption_data();
    void manPageListsEveryOption();
    void manPageIsPlainRoff();
};

// Every row needs at least one name, help text and an apply function. Every spelling must start
// with '-' and appear in one row only.
void TstOptions::everySpellingIsOnceInTheTable()
{
    QSet<QString> seen;
    for (const OptionRow& row : optionTable()) {
        QVERIFY(!row.names.isEmpty());
        QVERIFY2(!row.help.isEmpty(), qPrintable(row.names.first()));
        QVERIFY2(row.apply != nullptr, qPrintable(row.names.first()));
        // A value is checked before it is applied; a switch has nothing to check.
        QCOMPARE(row.check != nullptr, row.takesValue());
        for (const QString& name : row.names) {
            QVERIFY2(name.startsWith(u'-'), qPrintable(name));
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
            // Compares addresses, so findOption must return a pointer to the very row in
            // optionTable(), not a copy of it.
            QCOMPARE(findOption(name), &row);
        }
    }
    QCOMPARE(findOption(QStringLiteral("--bogus")), nullptr);
}

// Only each case's first argument counts. An option that appears only as a partner, such as
// --library after --load, still needs a case of its own.
void TstOptions::everySpellingHasACase()
{
    QSet<QString> tested;
    for (const Case& c : cases())
        tested.insert(c.args.first());
    for (const OptionRow& row : optionTable()) {
        for (const QString& name : row.names)
            QVERIFY2(tested.contains(name), qPrintable(name + " has no case"));
    }
}

void TstOptions::eachOptionWritesItsOwnField_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("fields");
    for (const Case& c : cases())
        QTest::newRow(c.name) << c.args << c.fields;
}

void TstOptions::eachOptionWritesItsOwnField()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, fields);
    // When the parser refuses the command line, its message becomes the failure text.
    const auto parsed = parseRenderOptions(args);
    if (!parsed)
        QFAIL(qPrintable(parsed.error().message));
    // Sorting both lists makes order irrelevant. Duplicates still count, so a field reported twice
    // fails.
    QStringList got = changed((*parsed));
    got.sort();
    fields.sort();
    QCOMPARE(got, fields);
}

// The whole command line is read before anything is applied: a refused value leaves no trace.
void TstOptions::checksTouchNothing()
{
    // Calls the row's check on its own, with no RenderOptions at all. The result is only the value
    // that apply would be given.
    const OptionRow* frost = findOption(QStringLiteral("--frost"));
    QVERIFY(frost);
    const auto refused = frost->check(QStringLiteral("--frost"), QStringLiteral("1.5"));
    // A refused value carries no value. messageOf turns it into the text the user sees, naming
    // both the option and the rejected input.
    QVERIFY(!refused.has_value());
    QCOMPARE(messageOf(refused), QStringLiteral("--frost needs a whole number, got \"1.5\""));
    const auto read = frost->check(QStringLiteral("--frost"), QStringLiteral("12"));
    // The check returns a variant holding the value already altered. "12" comes back as the int
    // 10, and std::get throws if the variant holds another type.
    QCOMPARE(std::get<int>(*read), 10);
}

void TstOptions::helpIsTheTable()
{
    // The expected bytes are renderUsage() in the local 8-bit encoding. They are compared raw with
    // the stdout of both help spellings.
    const QByteArray usage = renderUsage().toLocal8Bit();
    for (const char* spelling : {"--help", "-h"}) {
        const Run r = run({QString::fromLatin1(spelling)});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, usage);
    }
    // No usage line may exceed 80 columns.
    for (const QString& line : renderUsage().split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
    // Builds the label as help prints it. For instance, a row spelled --out and -o with value name
    // FILE gives "\n  --out FILE, -o FILE". A switch gets no value part.
    for (const OptionRow& row : optionTable()) {
        QStringList spellings;
        for (const QString& name : row.names)
            spellings << name + (row.takesValue() ? u' ' + row.valueName : QString());
        const QString label = QStringLiteral("\n  ") + spellings.join(QStringLiteral(", "));
        // The label must begin a line after two spaces and be followed by a space or a newline. A
        // label that is only the prefix of a longer one, such as --straddle inside
        // --straddle-pages, therefore does not count.
        const bool listed =
            renderUsage().contains(label + u' ') || renderUsage().contains(label + u'\n');
        // Visible rows must be listed and hidden rows must not be.
        QVERIFY2(listed != row.hidden, qPrintable(label));
    }
}

// The README's table is the table in the code, whole: edit the rows, then paste the output
// of `veve-render --help-markdown` between the markers.
void TstOptions::readmeTableIsTheTable()
{
    const QString readme = readmeTable();
    QVERIFY2(!readme.isNull(), "the README lacks the option table's markers");
    // Blank lines around the table keep Markdown from reading the markers into it.
    const QString expected = u'\n' + optionMarkdown() + u'\n';
    const QStringList have = readme.split(u'\n');
    const QStringList want = expected.split(u'\n');
    // Compares line by line first, so a mismatch reports the first differing line with both
    // versions. The whole-string compare after the loop then catches tables that differ only in
    // length.
    for (qsizetype i = 0; i < std::min(have.size(), want.size()); ++i) {
        QVERIFY2(
            have.at(i) == want.at(i),
            qPrintable(QStringLiteral("line %1 of the table: the README has\n%2\nthe code has\n%3")
                           .arg(i)
                           .arg(have.at(i), want.at(i))));
    }
    QCOMPARE(readme, expected);
    // The binary's own output must equal optionMarkdown() exactly, without the blank lines that
    // surround it in the README.
    const Run r = run({QStringLiteral("--help-markdown")});
    QCOMPARE(r.status, 0);
    QCOMPARE(QString::fromUtf8(r.out), optionMarkdown());
}

namespace {

// An option name in roff, with minus signs a reader can paste into a shell.
QString manSpelling(QString name)
{
    // replace works on the by-value copy, so "--help" becomes "\-\-help" and the caller's string
    // is left alone.
    return name.replace(u'-', QStringLiteral("\\-"));
}

QString manName(const QString& name)
{
    // Wraps the escaped spelling in bold and returns to roman, so "-o" becomes "\fB\-o\fR".
    return QStringLiteral("\\fB") + manSpelling(name) + QStringLiteral("\\fR");
}

} // namespace

void TstOptions::manPageListsEveryOption_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("hidden");
    // Adds one data row per table row, tagged by its first spelling.
    for (const OptionRow& row : optionTable())
        QTest::newRow(qPrintable(row.names.first())) << row.names << row.hidden;
}

// Each visible option is an item of its own whose tag holds every spelling; a hidden one is
// nowhere in the page.
void TstOptions::manPageListsEveryOption()
{
    QFETCH(QStringList, names);
    QFETCH(bool, hidden);
    // Any version string serves here, because only the option items are inspected.
    const QStringList lines = optionManPage(QStringLiteral("9.9.9")).split(u'\n');
    qsizetype tags = 0;
    // An item is a ".TP" request followed by a tag line that begins with the bold first spelling.
    // Starting at 1 gives every candidate line a preceding line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i - 1) != QLatin1String(".TP") ||
            !lines.at(i).startsWith(manName(names.first())))
            continue;
        ++tags;
        for (const QString& name : names)
            QVERIFY2(lines.at(i).contains(manName(name)), qPrintable(lines.at(i)));
        // The line after the tag must exist and be non-empty, since it carries the option's help.
        QVERIFY2(i + 1 < lines.size() && !lines.at(i + 1).isEmpty(), "an item without its help");
    }
    // A visible row must yield exactly one item, so a spelling tagged twice fails. A hidden row
    // must yield none.
    QCOMPARE(tags, hidden ? 0 : 1);
    if (hidden)
        QVERIFY(!optionManPage(QStringLiteral("9.9.9")).contains(manSpelling(names.first())));
}

// No line is a request by accident, every hyphen is a minus sign, no backquote is left, and the
// program prints the page of its own version.
void TstOptions::manPageIsPlainRoff()
{
    // Uses the build's real version so the page can be compared with the binary's output at the
    // end.
    const QString page = optionManPage(QStringLiteral(VEVE_VERSION));
    // The title line holds the name with its hyphen escaped, section 1, an empty date field and
    // "veve " plus the version.
    QVERIFY(page.startsWith(QStringLiteral(".TH VEVE\\-RENDER 1 \"\" \"veve " VEVE_VERSION "\"")));
    // Lists the only requests allowed. Any other line starting with '.' would be taken by roff as
    // a request.
    const QRegularExpression request(QStringLiteral("^\\.(TH|SH|SS|TP|PP|B)( |$)"));
    for (const QString& line : page.split(u'\n', Qt::SkipEmptyParts)) {
        QVERIFY2(!line.startsWith(u'.') || request.match(line).hasMatch(), qPrintable(line));
        // A leading apostrophe is also a control character in roff, so no line may start with one.
        QVERIFY2(!line.startsWith(u'\''), qPrintable(line));
        // The lookbehind flags any '-' not preceded by a backslash, so even a hyphen in prose must
        // be written \-.
        QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("(?<!\\\\)-"))),
                 qPrintable(line));
        QVERIFY2(!line.contains(u'`'), qPrintable(line));
    }
    // "EXIT STATUS" is quoted because it holds a space. Each heading must end its line.
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "\"EXIT STATUS\""})
        QVERIFY2(page.contains(QStringLiteral(".SH ") + QLatin1String(section) + u'\n'), section);
    // The binary's --help-man output must equal the page built for this version byte for byte.
    const Run r = run({QStringLiteral("--help-man")});
    QCOMPARE(r.status, 0);
    QCOMPARE(QString::fromUtf8(r.out), page);
}

QTEST_GUILESS_MAIN(TstOptions)
#include "tst_options.moc"
