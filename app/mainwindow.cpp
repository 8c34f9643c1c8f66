#include "app/mainwindow.h"

#include "app/compacttabstyle.h"
#include "app/designfilecommands.h"
#include "app/effectstab.h"
#include "app/exportdialog.h"
#include "app/helpwindow.h"
#include "app/kindmenu.h"
#include "app/libraryeditor.h"
#include "app/messages.h"
#include "app/panelsplitter.h"
#include "app/parametertabs.h"
#include "app/previewpane.h"
#include "app/screenfit.h"
#include "app/urlopener.h"
#include "output/figurereader.h"
#include "preview/designhistory.h"
#include "preview/sealexport.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>

namespace veve {

namespace {

constexpr QSize InitialSize(552, 426);
constexpr int DefaultDpi = 96;

QColor askColour(QWidget* parent, QColor current)
{
    QColorDialog dialog(current, parent);
    ScreenFit::keepOnScreen(&dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

} // namespace

MainWindow::MainWindow(const FaceCatalogue& faces, QWidget* parent)
    : QMainWindow(parent), session_(faces), prompts_(this), figureImport_(session_.model())
{
    setWindowTitle(tr("Tavrin图章制作"));
    setAcceptDrops(true);
    files_ = new DesignFileCommands(session_, this, recentFilesPath(), windowTitle());
    history_ = new DesignHistory(session_, this);
    QFont f(faces.family(QStringLiteral("宋体")));
    f.setPixelSize(12);
    setFont(f);
    createLayout();
    createFileMenu();
    createEditMenu();
    createOptionsMenu();
    createHelpMenu();
    createPreviewPopup();
    resize(InitialSize);
    ScreenFit::keepOnScreen(this);
    // Created once and kept, so its entries last for the run.
    exportDialog_ = new ExportDialog(this);

    connect(&session_, &SealSession::rendered, this, &MainWindow::onRendered);
    connect(files_, &DesignFileCommands::titleChanged, this, &MainWindow::updateTitle);
    connect(files_, &DesignFileCommands::designReplaced, effects_, &EffectsTab::showSession);
    connect(history_, &DesignHistory::applied, effects_, &EffectsTab::showSession);
    connect(parameters_, &ParameterTabs::figureButtonClicked, this, &MainWindow::importFigure);
    connect(parameters_, &ParameterTabs::linkClicked, this, &MainWindow::openProductPage);
    // A user's choice of the custom figure: the choice's own write closes with the pass.
    connect(&session_.model(), &DesignModel::figureImportRequested, this,
            [this] { figureImport_.run(this); });
}

MainWindow::~MainWindow()
{
    // The controls go while the session they write into still exists: a control losing the
    // focus on the way out may still react.
    delete takeCentralWidget();
}

void MainWindow::createLayout()
{
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("PageCont"));
    tabs_->setMinimumWidth(PanelSplitter::PanelWidth);
    tabs_->tabBar()->setStyle(new CompactTabStyle(tabs_->tabBar()));
    parameters_ = new ParameterTabs(session_.model(), tabs_);
    effects_ = new EffectsTab(session_);
    effects_->setObjectName(QStringLiteral("TabEffects"));
    tabs_->addTab(effects_, tr("特效"));
    tabs_->setCurrentIndex(0);

    preview_ = new PreviewPane(session_);
    splitter_ = new PanelSplitter;
    splitter_->addWidget(tabs_);
    splitter_->addWidget(preview_);
    splitter_->setCollapsible(0, true);
    splitter_->setCollapsible(1, false);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes(
        {PanelSplitter::PanelWidth, InitialSize.width() - PanelSplitter::PanelWidth});
    setCentralWidget(splitter_);
}

QAction* MainWindow::addCommand(QMenu* menu, const char* name, const QString& caption,
                                const QKeySequence& shortcut, void (MainWindow::*command)())
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this,
            [this, command] { Messages::guard(this, [&] { (this->*command)(); }); });
    return a;
}

void MainWindow::createFileMenu()
{
    QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
    file->setObjectName(QStringLiteral("N_File"));
    addCommand(file, "N18", tr("导出为图像"), QKeySequence(Qt::CTRL | Qt::Key_A),
               &MainWindow::exportImage);
    addCommand(file, "O1", tr("存入印章库"), QKeySequence(Qt::CTRL | Qt::Key_S),
               &MainWindow::saveToLibrary);
    addCommand(file, "N11", tr("复制到剪贴板"), QKeySequence(Qt::CTRL | Qt::Key_C),
               &MainWindow::copyToClipboard);
    file->addSeparator();
    QMenu* zoom = file->addMenu(tr("缩放预览"));
    zoom->menuAction()->setObjectName(QStringLiteral("NZoom"));
    preview_->addZoomSteps(zoom, PreviewPane::ZoomMenu::Main);
    addCommand(file, "N_PRN", tr("打印预览"), QKeySequence(Qt::CTRL | Qt::Key_P),
               &MainWindow::printPreview);
    file->addSeparator();
    addCommand(file, "X1", tr("退出(&X)"), QKeySequence(), &MainWindow::exitProgram);
    files_->addTo(file);
}

void MainWindow::createOptionsMenu()
{
    QMenu* options = menuBar()->addMenu(tr("选项(&O)"));
    kinds_ = new KindMenu(session_.model(), options);
    options->addSeparator();
    addCommand(options, "N21", tr("设定颜色"), QKeySequence(Qt::CTRL | Qt::Key_Y),
               &MainWindow::chooseColour);
    addCommand(options, "N17", tr("编辑印章库"), QKeySequence(Qt::CTRL | Qt::Key_D),
               &MainWindow::editLibrary);
}

void MainWindow::createHelpMenu()
{
    QMenu* help = menuBar()->addMenu(tr("帮助(&H)"));
    addCommand(help, "N_HowUse", tr("使用说明"), QKeySequence(Qt::Key_F1), &MainWindow::showUsage);
    help->addSeparator();
    addCommand(help, "N22", tr("关于"), QKeySequence(Qt::CTRL | Qt::Key_H),
               &MainWindow::openProductPage);
}

void MainWindow::createPreviewPopup()
{
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupM"));
    preview_->addZoomSteps(popup, PreviewPane::ZoomMenu::Popup);
    popup->addSeparator();
    copyFromPopup_ = addCommand(popup, "N_Copy", tr("复制到剪贴板"), QKeySequence(),
                                &MainWindow::copyToClipboard);
    preview_->setPopupMenu(popup);
}

void MainWindow::createEditMenu()
{
    QMenu* edit = menuBar()->addMenu(tr("编辑(&E)"));
    edit->setObjectName(QStringLiteral("N_Edit"));
    // Each shows what it undoes ("撤销 修改 字高") and is disabled when there is nothing.
    QAction* undo = history_->stack().createUndoAction(edit, tr("撤销"));
    undo->setObjectName(QStringLiteral("N_Undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = history_->stack().createRedoAction(edit, tr("重做"));
    redo->setObjectName(QStringLiteral("N_Redo"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addAction(undo);
    edit->addAction(redo);
}

void MainWindow::centreOnScreen()
{
    ScreenFit::centreOnScreen(this);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (started_)
        return; // only the first showing starts the design
    started_ = true;
    const double dpi = screen() ? screen()->logicalDotsPerInch() : DefaultDpi;
    session_.setMmPerPixel(25.4 / dpi);
    Messages::guard(this, [this] { session_.model().chooseKind(KindItem::C0); });
    files_->markUnchanged();
    history_->restart(); // the start-up design is where undoing stops
    if (!startFile_.isEmpty())
        Messages::guard(this, [this] { files_->openFile(startFile_); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (files_->mayDropDesign())
        event->accept();
    else
        event->ignore();
}

QString MainWindow::recentFilesPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("recent-files.ini"));
}

void MainWindow::updateTitle()
{
    setWindowTitle(files_->windowTitle());
    setWindowModified(files_->isChanged());
}

namespace {

// The one local file a drag carries, or nothing.
QString draggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile())
        return {};
    const QString path = data->urls()[0].toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"veve" || figureSuffixes().contains(suffix) ? path : QString();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = draggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    Messages::guard(this, [&] { dropFile(path); });
}

// A design file is opened; a picture becomes the figure, with the figure choice set.
void MainWindow::dropFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(u"veve", Qt::CaseInsensitive) == 0) {
        if (files_->mayDropDesign())
            files_->openFile(path);
        return;
    }
    DesignBatch batch(session_.model());
    if (figureImport_.importFile(this, path))
        session_.model().writeChoice(Param::CB_STYLE, 1);
}

void MainWindow::onRendered()
{
    parameters_->applyEnabling(session_.model().design());
    parameters_->showOutputSize(session_.result().trace.outputSize);
}

void MainWindow::openLibrary(const QString& path)
{
    library_.openAtStartup(prompts_, path);
}

void MainWindow::exportImage()
{
    exportDialog_->exportSeal(session_); // the dialog tells the user what went wrong
}

void MainWindow::saveToLibrary()
{
    library_.saveCommand(session_, prompts_);
}

void MainWindow::copyToClipboard()
{
    // A picture too large to hold is refused before it is made.
    if (const QString refusal = outputSizeRefusal(session_); !refusal.isEmpty())
        Messages::notice(this, refusal);
    else
        copySealToClipboard(session_);
}

void MainWindow::printPreview()
{
    if (const QString refusal = outputSizeRefusal(session_); !refusal.isEmpty())
        Messages::notice(this, refusal);
    else
        showPrintPreview(session_, this);
}

void MainWindow::editLibrary()
{
    LibraryEditor::run(library_, session_.model(), prompts_, this);
}

void MainWindow::chooseColour()
{
    const QColor current = session_.settings().sealColour;
    const std::optional<QColor> chosen = colourChooser_
                                             ? colourChooser_(this, current)
                                             : std::optional<QColor>(askColour(this, current));
    if (chosen && chosen->isValid())
        session_.setSealColour(*chosen);
    session_.redraw(); // also after a cancel, as the command always redraws
}

void MainWindow::openProductPage()
{
    UrlOpener::open(QUrl(QString::fromLatin1(ProductWebPage))); // a failure is silent
}

void MainWindow::exitProgram()
{
    close(); // as the window's close box does
}

void MainWindow::showUsage()
{
    showHelp(this);
}

void MainWindow::importFigure()
{
    Messages::guard(this, [this] { figureImport_.run(this); });
}

} // namespace veve
