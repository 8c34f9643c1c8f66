// Each folder is a library with the neighbours it may include; an include of any other folder is
// a layering fault, found here before it becomes a link cycle.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

// The root of the source tree, compiled in through VEVE_SOURCE_DIR; every folder name in the table
// is relative to it.
const QString Top = QStringLiteral(VEVE_SOURCE_DIR);

// folder -> the folders its sources may include besides itself.
const std::map<QString, QStringList>& allowed()
{
    // In the order written, each list names only folders listed above it, which keeps the include
    // graph free of cycles; app and pipeline may not include each other, and cli may include
    // pipeline but not app.
    static const std::map<QString, QStringList> table{
        {"model", {}},
        {"render", {"model"}},
        {"session", {"model", "render"}},
        {"decode", {"model"}},
        {"formats", {"model", "render", "session", "decode"}},
        {"store", {"model", "decode"}},
        {"pipeline", {"model", "render", "session", "decode", "formats", "store"}},
        {"app", {"model", "render", "session", "decode", "formats", "store"}},
        {"cli", {"model", "render", "session", "decode", "formats", "store", "pipeline"}},
    };
    return table;
}

// Folders that are not part of the program: they may include anything.
const QStringList Outside{"tests", "bench", "fuzz",  "tools",   "build",       "resources",
                          "docs",  "data",  "cmake", "scripts", "translations"};

// Recurses into subfolders and collects only .cpp and .h files; the paths start with Top, so
// faults are reported relative to it.
QStringList sourcesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(Top + '/' + folder, {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// "folder/file.h" includes of one source, as (line, folder).
QList<std::pair<int, QString>> includedFolders(const QString& path)
{
    // Only quoted includes whose path begins with a folder name and '/'. Angle-bracket includes
    // and folderless ones are ignored, and the ^ anchor makes an include inside a // comment fail
    // to match.
    static const QRegularExpression include("^\\s*#\\s*include\\s+\"([A-Za-z0-9_]+)/");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<std::pair<int, QString>> found;
    int line = 0;
    while (!file.atEnd()) {
        // Counts every line read, blank ones included, so reported line numbers start at 1 and
        // match the file.
        ++line;
        const auto m = include.match(QString::fromUtf8(file.readLine()));
        if (m.hasMatch())
            found.append({line, m.captured(1)});
    }
    return found;
}

} // namespace

class TstLayers : public QObject {
    Q_OBJECT
private slots:
    void includesStayInTheirLayers_data();
    void includesStayInTheirLayers();
    void everyFolderWithSourcesHasALayer();
    void aForbiddenIncludeIsFound();
};

void TstLayers::includesStayInTheirLayers_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("mayInclude");
    // One row per table entry, named after its folder.
    for (const auto& [folder, mayInclude] : allowed())
        QTest::newRow(qPrintable(folder)) << folder << mayInclude;
}

void TstLayers::includesStayInTheirLayers()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, mayInclude);
    const QStringList files = sourcesIn(folder);
    // A folder in the table with no sources fails, so the table cannot keep a row for a folder
    // that holds no code.
    QVERIFY2(!files.isEmpty(), qPrintable(folder + " has no sources"));
    QStringList faults;
    for (const QString& path : files) {
        for (const auto& [line, included] : includedFolders(path)) {
            // A folder may always include itself; any other folder must be in its list.
            if (included != folder && !mayInclude.contains(included))
                faults << QStringLiteral("%1:%2 includes %3/")
                              .arg(QDir(Top).relativeFilePath(path))
                              .arg(line)
                              .arg(included);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TstLayers::everyFolderWithSourcesHasALayer()
{
    const QStringList folders = QDir(Top).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders) {
        // Hidden folders, build folders and the Outside list are skipped; so is any folder without
        // sources.
        if (folder.startsWith('.') || folder.startsWith("build") || Outside.contains(folder))
            continue;
        if (sourcesIn(folder).isEmpty())
            continue;
        // count() on a std::map is 0 or 1, so this fails exactly when the folder has no row.
        QVERIFY2(allowed().count(folder) == 1,
                 qPrintable(folder + "/ holds sources but has no row in the layer table"));
    }
}

// The scanner itself: a source that includes a later layer is reported with its line.
void TstLayers::aForbiddenIncludeIsFound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("x.cpp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#include \"render/star.h\"\n\n  #  include \"store/librarystore.h\"\n#include "
               "<QString>\n// #include \"app/x.h\" is not an include\n");
    file.close();
    const auto found = includedFolders(file.fileName());
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0], (std::pair<int, QString>{1, "render"}));
    QCOMPARE(found[1], (std::pair<int, QString>{3, "store"}));
}

QTEST_GUILESS_MAIN(TstLayers)
#include "tst_layers.moc"
