#pragma once

#include "app/figureimport.h"
#include "app/widgetprompts.h"
#include "session/sealsession.h"
#include "store/designlibrary.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTabWidget;

namespace veve {

class DesignFileCommands;
class DesignHistory;
class EffectsTab;
class ExportDialog;
class CodeFieldCheck;
struct SealTemplate;
class KindMenu;
class PanelSplitter;
class ParameterTabs;
class PreviewPane;
class StampDialog;

/// The designer window: the parameter and effect tabs on the left, the zoomable preview on
/// the right, the menus and the small commands. The design lives in the session's model; the
/// controls only show it and write the user's edits into it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// Returns the chosen colour, or none when the user cancelled.
    using ColourChooser = std::function<std::optional<QColor>(QWidget* parent, QColor current)>;
    /// Returns the PDF document to stamp, or an empty string when the user cancelled.
    using DocumentChooser = std::function<QString(QWidget* parent, const QString& folder)>;

    explicit MainWindow(const FaceCatalogue& faces, QWidget* parent = nullptr);
    ~MainWindow() override;

    SealSession& session() { return session_; }
    ParameterTabs& parameters() { return *parameters_; }
    PreviewPane& preview() { return *preview_; }
    PanelSplitter& splitter() { return *splitter_; }
    KindMenu& kinds() { return *kinds_; }
    FigureImport& figureImport() { return figureImport_; }
    DesignFileCommands& files() { return *files_; }
    DesignHistory& history() { return *history_; }
    CodeFieldCheck& codeCheck() { return *codeCheck_; }

    /// Sets the kind, every parameter, the faces and the sample texts of a template: one
    /// pass, one step of the history.
    void applyTemplate(const SealTemplate& t);

    /// A design file to open once the start-up design is drawn (`veve FILE.veve`).
    void openAtStart(const QString& path) { startFile_ = path; }
    /// Where the recent files are kept: the user's configuration folder.
    static QString recentFilesPath();

    /// Replaces the colour dialog (tests); an empty chooser restores it.
    void setColourChooser(ColourChooser chooser) { colourChooser_ = std::move(chooser); }
    /// Replaces the document dialog of 盖章到PDF, and runs `hook` instead of the stamp
    /// dialog's exec (tests, screenshots); empty ones restore them.
    void setStampHooks(DocumentChooser chooser, std::function<void(StampDialog&)> hook)
    {
        documentChooser_ = std::move(chooser);
        stampDialogHook_ = std::move(hook);
    }
    /// Where the stamp dialog keeps its choices: the user's configuration folder.
    static QString stampSettingsPath();

    void centreOnScreen();

    /// Opens the design library; when it cannot be opened the user is told, and saving,
    /// loading and the library editor do nothing.
    void openLibrary(const QString& path = LibraryStore::defaultPath());
    DesignLibrary& library() { return library_; }
    ExportDialog& exportDialog() { return *exportDialog_; }

public slots:
    /// Opens the template gallery and applies the chosen template.
    void newFromTemplate();
    void exportImage();
    void saveToLibrary();
    void copyToClipboard();
    void stampPdf();
    void printPreview();
    void editLibrary();

    void chooseColour();
    void openProductPage();
    void exitProgram();
    void showUsage();
    void importFigure();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createLayout();
    void createFileMenu();
    void createEditMenu();
    void createOptionsMenu();
    void createHelpMenu();
    void createPreviewPopup();
    void createLanguageMenu(QMenu* help);
    /// Adds a command whose caption is `caption` (a QT_TR_NOOP source) translated.
    QAction* addCommand(QMenu* menu, const char* name, const char* caption,
                        const QKeySequence& shortcut, void (MainWindow::*command)());
    QMenu* addMenu(const char* caption);
    /// Shows `source` translated on `action` now and after every change of language.
    void keepCaption(QAction* action, const char* source);
    /// Shows every text in the language installed now (the user switched languages).
    void applyInterfaceFont();
    void retranslate();
    void updateUndoTexts();
    /// The panel width the tabs' texts need: PanelWidth for the Chinese ones.
    int neededPanelWidth() const;
    /// Widens or narrows the panel to what its texts need; the window grows or shrinks with
    /// it, so the preview keeps its width.
    void fitPanel();
    void showLanguageChoice();
    void onRendered();
    void updateTitle();
    void dropFile(const QString& path);

    Random random_; // the designer's one generator, shared with the library editor's drawing
    SealSession session_;
    DesignLibrary library_;
    WidgetPrompts prompts_;
    ExportDialog* exportDialog_ = nullptr;
    FigureImport figureImport_;
    ColourChooser colourChooser_;
    DocumentChooser documentChooser_;
    std::function<void(StampDialog&)> stampDialogHook_;
    QTabWidget* tabs_ = nullptr;
    ParameterTabs* parameters_ = nullptr;
    EffectsTab* effects_ = nullptr;
    PreviewPane* preview_ = nullptr;
    PanelSplitter* splitter_ = nullptr;
    CodeFieldCheck* codeCheck_ = nullptr;
    KindMenu* kinds_ = nullptr;
    QAction* copyFromPopup_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    struct Caption {
        QPointer<QAction> action;
        const char* source;
    };
    QList<Caption> captions_;
    QList<QAction*> languageActions_; // Chinese, English, the system's
    DesignFileCommands* files_ = nullptr;
    DesignHistory* history_ = nullptr;
    QString startFile_;
    bool started_ = false;
};

} // namespace veve
