#pragma once

#include <QStringList>

class QFileDialog;
class QWidget;

namespace veve {

/// Qt's file dialogs, speaking the program's language in their lists too (sizes, dates, type
/// names), and fitted to the screen. Empty results: cancelled.
class FileDialogs {
public:
    static QString openFile(QWidget* parent, const QString& caption, const QString& near,
                            const QString& filter);
    static QStringList openFiles(QWidget* parent, const QString& caption, const QString& near,
                                 const QString& filter);
    /// Asks before it replaces a file.
    static QString saveFile(QWidget* parent, const QString& caption, const QString& near,
                            const QString& filter);
    /// Makes a dialog built elsewhere speak the program's language in its lists.
    static void localise(QFileDialog& dialog);
};

} // namespace veve
