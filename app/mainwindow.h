#pragma once

#include "app/figureimport.h"
#include "preview/sealsession.h"

#include <QColor>
#include <QMainWindow>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTabWidget;

namespace veve {

class EffectsTab;
class KindMenu;
class PanelSplitter;
class ParameterTabs;
class PreviewPane;

/// The designer window: the parameter and effect tabs on the left, the zoomable preview on
/// the right, the menus and the small commands. The design lives in the session's model; the
/// controls only show it and write the user's edits into it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// Returns the chosen colour, or none when the user cancelled.
    using ColourChooser = std::function<std::optional<QColor>(QWidget* parent, QColor current)>;

    explicit MainWindow(const FaceCatalogue& faces, QWidget* parent = nullptr);
    ~MainWindow() override;

    SealSession& session() { return session_; }
    ParameterTabs& parameters() { return *parameters_; }
    PreviewPane& preview() { return *preview_; }
    PanelSplitter& splitter() { return *splitter_; }
    KindMenu& kinds() { return *kinds_; }
    FigureImport& figureImport() { return figureImport_; }

    /// Replaces the colour dialog (tests); an empty chooser restores it.
    void setColourChooser(ColourChooser chooser) { colourChooser_ = std::move(chooser); }

    void centreOnScreen();

public slots:
    // Commands that other parts of the program fill in; their menu entries stay disabled
    // until then.
    void exportImage();
    void saveToLibrary();
    void copyToClipboard();
    void printPreview();
    void editLibrary();

    void chooseColour();
    void openProductPage();
    void exitProgram();
    void showUsage();
    void importFigure();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createLayout();
    void createFileMenu();
    void createOptionsMenu();
    void createHelpMenu();
    void createPreviewPopup();
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& shortcut, void (MainWindow::*command)());
    void onRendered();

    SealSession session_;
    FigureImport figureImport_;
    ColourChooser colourChooser_;
    QTabWidget* tabs_ = nullptr;
    ParameterTabs* parameters_ = nullptr;
    EffectsTab* effects_ = nullptr;
    PreviewPane* preview_ = nullptr;
    PanelSplitter* splitter_ = nullptr;
    KindMenu* kinds_ = nullptr;
    QAction* copyFromPopup_ = nullptr;
    bool started_ = false;
};

} // namespace veve
