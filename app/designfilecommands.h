#pragma once

#include "model/designdocument.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace veve {

class SealSession;

/// The window's design-file commands: new, open, save, save as and the recent files, the
/// question before unsaved changes are dropped, and the title that names the open file.
/// A design counts as changed when it differs from the one last opened, saved or started.
class DesignFileCommands : public QObject {
    Q_OBJECT
public:
    /// What the user answers about unsaved changes.
    enum class Answer { Save, Discard, Cancel };
    /// Asks for a file to open (save false) or to save under (save true); empty: cancelled.
    /// `near` is an existing folder to open in, and for saving the proposed file in it.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& near)>;
    using UnsavedQuestion = std::function<Answer(QWidget* parent, const QString& text)>;

    /// `recentFile` is the settings file that keeps the recent files; `programTitle` is the
    /// window's own title, which the file's name goes in front of.
    DesignFileCommands(SealSession& session, QWidget* window, const QString& recentFile,
                       const QString& programTitle);

    /// Puts the commands at the top of the file menu, with a separator below them.
    void addTo(QMenu* file);
    /// Shows the commands' captions in the language installed now.
    void retranslate();
    /// The window's own title changed (its language).
    void setProgramTitle(const QString& title);

    /// Takes the design as it is now as the unchanged one (after the start-up design).
    void markUnchanged();
    bool isChanged() const;
    const QString& currentFile() const { return current_; }
    QStringList recentFiles() const;
    /// The window title: the program's title, after the file's name when one is open, with
    /// the place of the changed mark.
    QString windowTitle() const;

    /// Asks whether to save unsaved changes; true when the caller may drop the design.
    bool mayDropDesign();

    bool newDesign();
    bool open();
    /// Opens a design file; a file that cannot be read changes nothing and is reported.
    bool openFile(const QString& path);
    bool save();
    bool saveAs();

    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void setUnsavedQuestion(UnsavedQuestion question) { question_ = std::move(question); }

signals:
    /// The design was replaced (new, open): the window shows the session's settings again.
    void designReplaced();
    /// The title or the changed mark may have changed.
    void titleChanged();

private:
    bool saveTo(const QString& path);
    void remember(const QString& path);
    void forget(const QString& path);
    void fillRecentMenu();
    QString choose(bool save);

    SealSession& session_;
    QWidget* window_;
    QString recentFile_;
    QString programTitle_;
    QString current_;
    DesignDocument unchanged_;
    QMenu* recentMenu_ = nullptr;
    QList<std::pair<QAction*, const char*>> captions_;
    FileChooser chooser_;
    UnsavedQuestion question_;
};

} // namespace veve
