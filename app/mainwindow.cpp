/*
 * The seal designer's main window: it puts the parameter tabs, effects tab and preview into a
 * splitter, builds the File, Edit, Options and Help menus, and runs each command through
 * Messages::guard against the session, library, file commands and undo history. Each caption is
 * kept as its untranslated source beside its action, so a language change can re-translate every
 * one and then refit the panel to the new texts. The first showing sets the pixel scale from the
 * screen, draws the start-up design, marks it unchanged, restarts the history and only then opens
 * a file given at start. On destruction the undo stack is disconnected and the controls are
 * deleted before the session.
 */
#include "app/mainwindow.h"

#include "app/codefieldcheck.h"
#include "app/colourdialog.h"
#include "app/compacttabstyle.h"
#include "app/designfilecommands.h"
#include "app/effectstab.h"
#include "app/exportdialog.h"
#include "app/filedialogs.h"
#include "app/helpwindow.h"
#include "app/kindmenu.h"
#include "app/language.h"
#include "app/libraryeditor.h"
#include "app/messages.h"
#include "app/panelsplitter.h"
#include "app/parametertabs.h"
#include "app/previewpane.h"
#include "app/screenfit.h"
#include "app/stampdialog.h"
#include "app/stampsettings.h"
#include "app/templategallery.h"
#include "app/undokeys.h"
#include "app/urlopener.h"
#include "decode/figurereader.h"
#include "formats/inputfile.h"
#include "formats/pdfstamp.h"
#include "formats/sealexport.h"
#include "session/designdocument.h"
#include "session/designhistory.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace veve {

namespace {

// Also used by createLayout, which gives the preview whatever of this width the panel does not
// take.
constexpr QSize InitialSize(552, 426);
constexpr const char* WindowTitle = QT_TRANSLATE_NOOP("veve::MainWindow", "Tavrin图章制作");
constexpr const char* EffectsTabName = QT_TRANSLATE_NOOP("veve::MainWindow", "特效");
// Used when the window has no screen at its first showing: 25.4 / 96 gives about 0.265 mm per
// pixel.
constexpr int DefaultDpi = 96;

// A cancelled dialog gives an invalid colour, which chooseColour treats as no choice.
QColor askColour(QWidget* parent, QColor current)
{
    ColourDialog dialog(current, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.colour() : QColor();
}

} // namespace

MainWindow::MainWindow(const FaceCatalogue& faces, QWidget* parent)
    : QMainWindow(parent), session_(faces, random_), prompts_(this), figureImport_(session_.model())
{
    setWindowTitle(tr(WindowTitle));
    setAcceptDrops(true);
    // The file commands and history must exist before the menus: createFileMenu hands the File
    // menu to files_, and createEditMenu wires the undo actions to the history's stack.
    files_ = new DesignFileCommands(session_, this, recentFilesPath(), windowTitle());
    history_ = new DesignHistory(session_, this);
    // Set before the layout and menus are built, so that fitPanel measures the controls in the
    // interface font.
    applyInterfaceFont();
    createLayout();
    createFileMenu();
    createEditMenu();
    UndoKeys::route(this);
    createOptionsMenu();
    createHelpMenu();
    createPreviewPopup();
    resize(InitialSize);
    fitPanel(); // English texts are longer than the Chinese
    ScreenFit::keepOnScreen(this);
    // Created once and kept, so its entries last for the run.
    exportDialog_ = new ExportDialog(this);

    // Needs the tabs, so it can only follow createLayout.
    codeCheck_ = new CodeFieldCheck(session_.model(), *tabs_, this);

    // Every render refreshes which controls are enabled and the output size shown in the
    // parameters.
    connect(&session_, &SealSession::rendered, this, &MainWindow::onRendered);
    connect(files_, &DesignFileCommands::titleChanged, this, &MainWindow::updateTitle);
    // A design replaced by opening a file, or changed by an undo or redo step, is shown again by
    // the effects tab.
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
    // The history is deleted with the window's children, after this object's own part: its
    // stack must not call back into a window that is no longer one.
    QObject::disconnect(&history_->stack(), nullptr, this, nullptr);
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
    tabs_->addTab(effects_, tr(EffectsTabName));
    tabs_->setCurrentIndex(0);

    preview_ = new PreviewPane(session_);
    splitter_ = new PanelSplitter;
    splitter_->addWidget(tabs_);
    splitter_->addWidget(preview_);
    // The panel may be collapsed but the preview never, and the panel's stretch of 0 sends every
    // extra pixel of a resize to the preview.
    splitter_->setCollapsible(0, true);
    splitter_->setCollapsible(1, false);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // With a panel of PanelWidth pixels, the preview gets the rest of the 552-pixel initial width.
    splitter_->setSizes(
        {PanelSplitter::PanelWidth, InitialSize.width() - PanelSplitter::PanelWidth});
    setCentralWidget(splitter_);
}

// The name set here lets other code find the action, as createFileMenu does with N_Open; the
// caption goes through keepCaption so that retranslate can replace it.
QAction* MainWindow::addCommand(QMenu* menu, const char* name, const char* caption,
                                const QKeySequence& shortcut, void (MainWindow::*command)())
{
    QAction* a = menu->addAction(QString());
    keepCaption(a, caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this,
            [this, command] { Messages::guard(this, [&] { (this->*command)(); }); });
    return a;
}

QMenu* MainWindow::addMenu(const char* caption)
{
    QMenu* menu = menuBar()->addMenu(QString());
    keepCaption(menu->menuAction(), caption);
    return menu;
}

// The source is stored as a pointer and translated again on every language change, so it must live
// as long as the window; the QT_TR_NOOP literals passed here do.
void MainWindow::keepCaption(QAction* action, const char* source)
{
    action->setText(tr(source));
    captions_.append({action, source});
}

void MainWindow::createFileMenu()
{
    QMenu* file = addMenu(QT_TR_NOOP("文件(&F)"));
    file->setObjectName(QStringLiteral("N_File"));
    addCommand(file, "N18", QT_TR_NOOP("导出为图像"), QKeySequence(Qt::CTRL | Qt::Key_A),
               &MainWindow::exportImage);
    addCommand(file, "O1", QT_TR_NOOP("存入印章库"), QKeySequence(Qt::CTRL | Qt::Key_S),
               &MainWindow::saveToLibrary);
    addCommand(file, "N11", QT_TR_NOOP("复制到剪贴板"), QKeySequence(Qt::CTRL | Qt::Key_C),
               &MainWindow::copyToClipboard);
    addCommand(file, "N_StampPdf", QT_TR_NOOP("盖章到PDF…"), QKeySequence(), &MainWindow::stampPdf);
    file->addSeparator();
    QMenu* zoom = file->addMenu(QString());
    keepCaption(zoom->menuAction(), QT_TR_NOOP("缩放预览"));
    zoom->menuAction()->setObjectName(QStringLiteral("NZoom"));
    preview_->addZoomSteps(zoom, PreviewPane::ZoomMenu::Main);
    addCommand(file, "N_PRN", QT_TR_NOOP("打印预览"), QKeySequence(Qt::CTRL | Qt::Key_P),
               &MainWindow::printPreview);
    file->addSeparator();
    addCommand(file, "X1", QT_TR_NOOP("退出(&X)"), QKeySequence(), &MainWindow::exitProgram);
    // The design file commands are appended after 退出, so the template command is moved next to
    // them below.
    files_->addTo(file);
    // Beside 新建: both start a design.
    QAction* fromTemplate = addCommand(file, "N_Template", QT_TR_NOOP("从模板新建…"),
                                       QKeySequence(), &MainWindow::newFromTemplate);
    file->removeAction(fromTemplate);
    // If no N_Open action is found, insertAction with a null position appends the action at the
    // menu's end.
    file->insertAction(file->findChild<QAction*>(QStringLiteral("N_Open")), fromTemplate);
}

void MainWindow::newFromTemplate()
{
    TemplateGallery gallery(session_.model().faces(), this);
    // A cancelled gallery or one with no template chosen leaves the design as it is.
    if (gallery.exec() != QDialog::Accepted || !gallery.chosen())
        return;
    applyTemplate(*gallery.chosen());
}

void MainWindow::applyTemplate(const SealTemplate& t)
{
    session_.model().applyTemplate(t);
}

void MainWindow::createOptionsMenu()
{
    QMenu* options = addMenu(QT_TR_NOOP("选项(&O)"));
    kinds_ = new KindMenu(session_.model(), options);
    options->addSeparator();
    addCommand(options, "N21", QT_TR_NOOP("设定颜色"), QKeySequence(Qt::CTRL | Qt::Key_Y),
               &MainWindow::chooseColour);
    addCommand(options, "N17", QT_TR_NOOP("编辑印章库"), QKeySequence(Qt::CTRL | Qt::Key_D),
               &MainWindow::editLibrary);
}

void MainWindow::createHelpMenu()
{
    QMenu* help = addMenu(QT_TR_NOOP("帮助(&H)"));
    addCommand(help, "N_HowUse", QT_TR_NOOP("使用说明"), QKeySequence(Qt::Key_F1),
               &MainWindow::showUsage);
    help->addSeparator();
    addCommand(help, "N22", QT_TR_NOOP("关于"), QKeySequence(Qt::CTRL | Qt::Key_H),
               &MainWindow::openProductPage);
    help->addSeparator();
    createLanguageMenu(help);
}

// 语言 / Language: the languages by their own names, which read the same in either language,
// and the system's language.
void MainWindow::createLanguageMenu(QMenu* help)
{
    QMenu* menu = help->addMenu(QString());
    keepCaption(menu->menuAction(), QT_TR_NOOP("语言 / Language"));
    menu->menuAction()->setObjectName(QStringLiteral("N_Language"));
    auto* group = new QActionGroup(menu);
    // Every language action is checkable and joins one exclusive group; after a choice the checks
    // are set from the choice actually held, even when chooseLanguage failed inside the guard.
    const auto add = [&](const char* name, const QString& caption, LanguageChoice choice) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, choice] {
            Messages::guard(this, [&] { chooseLanguage(choice); });
            showLanguageChoice();
        });
        languageActions_.append(a);
        return a;
    };
    add("N_LanguageChinese", QStringLiteral("中文"), LanguageChoice::Chinese);
    add("N_LanguageEnglish", QStringLiteral("English"), LanguageChoice::English);
    menu->addSeparator();
    // The language names stay as written in either language; only this caption is translated and
    // so kept.
    keepCaption(add("N_LanguageSystem", QString(), LanguageChoice::System), QT_TR_NOOP("跟随系统"));
    showLanguageChoice();
}

// The indices follow the order of the add calls in createLanguageMenu: Chinese, English, then the
// system's language.
void MainWindow::showLanguageChoice()
{
    switch (currentLanguageChoice()) {
    case LanguageChoice::Chinese:
        languageActions_[0]->setChecked(true);
        break;
    case LanguageChoice::English:
        languageActions_[1]->setChecked(true);
        break;
    case LanguageChoice::System:
        languageActions_[2]->setChecked(true);
        break;
    }
}

void MainWindow::createPreviewPopup()
{
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupM"));
    preview_->addZoomSteps(popup, PreviewPane::ZoomMenu::Popup);
    popup->addSeparator();
    copyFromPopup_ = addCommand(popup, "N_Copy", QT_TR_NOOP("复制到剪贴板"), QKeySequence(),
                                &MainWindow::copyToClipboard);
    preview_->setPopupMenu(popup);
}

void MainWindow::createEditMenu()
{
    QMenu* edit = addMenu(QT_TR_NOOP("编辑(&E)"));
    edit->setObjectName(QStringLiteral("N_Edit"));
    // Each shows what it undoes ("撤销 修改 字高") and is disabled when there is nothing.
    QUndoStack& stack = history_->stack();
    // Left empty here; updateUndoTexts fills in the text.
    undo_ = edit->addAction(QString());
    undo_->setObjectName(QStringLiteral("N_Undo"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo_->setEnabled(stack.canUndo());
    connect(undo_, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(&stack, &QUndoStack::canUndoChanged, undo_, &QAction::setEnabled);
    redo_ = edit->addAction(QString());
    redo_->setObjectName(QStringLiteral("N_Redo"));
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    redo_->setEnabled(stack.canRedo());
    connect(redo_, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::canRedoChanged, redo_, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, this, &MainWindow::updateUndoTexts);
    connect(&stack, &QUndoStack::redoTextChanged, this, &MainWindow::updateUndoTexts);
    updateUndoTexts();
}

void MainWindow::updateUndoTexts()
{
    // As QUndoStack names its own actions: the prefix, a space and the step's text.
    const auto prefixed = [](const QString& prefix, const QString& step) {
        // For example, a step named "修改 字高" gives "撤销 修改 字高"; with no step the text is just "撤销".
        return step.isEmpty() ? prefix : prefix + u' ' + step;
    };
    undo_->setText(prefixed(tr("撤销"), history_->stack().undoText()));
    redo_->setText(prefixed(tr("重做"), history_->stack().redoText()));
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void MainWindow::applyInterfaceFont()
{
    // Chinese in 宋体 as the window was designed; English in the desktop's sans face, whose
    // Latin letters read better than a Chinese face's. The same pixel height either way.
    QFont f = currentLanguage() == Language::English
                  ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                  : QFont(session_.model().faces().family(QStringLiteral("宋体")));
    // A pixel size rather than a point size, so the layout keeps the same height on any screen
    // density.
    f.setPixelSize(12);
    setFont(f);
}

void MainWindow::retranslate()
{
    // The font comes first and fitPanel last, so the panel is measured only once every text and
    // the font are the new ones.
    applyInterfaceFont();
    for (const Caption& c : std::as_const(captions_)) {
        if (c.action)
            c.action->setText(tr(c.source));
    }
    tabs_->setTabText(tabs_->indexOf(effects_), tr(EffectsTabName));
    parameters_->retranslate();
    effects_->retranslate(); // before the panel is fitted to the texts
    kinds_->retranslate();
    files_->setProgramTitle(tr(WindowTitle));
    files_->retranslate();
    history_->retranslate();
    codeCheck_->retranslate();
    updateUndoTexts();
    updateTitle();
    showLanguageChoice();
    fitPanel();
}

// Besides returning the width, this sets each scrolling page's minimum width; the result is the
// largest of the default panel width, the tab bar's hint plus the frames and the tab widget's own
// minimum.
int MainWindow::neededPanelWidth() const
{
    // Every page as wide as its content needs, so that none scrolls sideways; the tab bar whole.
    for (int i = 0; i < tabs_->count(); ++i) {
        auto* page = qobject_cast<QScrollArea*>(tabs_->widget(i));
        if (!page || !page->widget())
            continue;
        // The layouts of hidden pages settle only when shown: drop their cached sizes now.
        for (QWidget* w : page->widget()->findChildren<QWidget*>())
            w->updateGeometry();
        for (QLayout* l : page->widget()->findChildren<QLayout*>())
            l->invalidate();
        // The content's minimum width plus the frame on both sides, so the page never needs a
        // horizontal scroll bar.
        page->setMinimumWidth(page->widget()->minimumSizeHint().width() + 2 * page->frameWidth());
    }
    const int frame = 2 * tabs_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs_);
    return std::max({PanelSplitter::PanelWidth, tabs_->tabBar()->sizeHint().width() + frame,
                     tabs_->minimumSizeHint().width()});
}

// For example, with a panel of 200 and a needed 240, a panel open at 200 opens to 240 and the
// window grows by 40; one open at 260 stays at 260 and the window keeps its width.
void MainWindow::fitPanel()
{
    const int panel = neededPanelWidth();
    const int before = splitter_->panelWidth();
    if (panel == before)
        return;
    tabs_->setMinimumWidth(panel);
    splitter_->setPanelWidth(panel);
    const QList<int> sizes = splitter_->sizes();
    if (sizes.value(0) <= 2)
        return; // collapsed: it opens at the new width
    // A panel at its narrowest stays so; a wider one keeps its width while that is enough.
    const int open = sizes[0] == before ? panel : std::max(sizes[0], panel);
    // The window changes by exactly what the panel gains or loses, so the preview keeps its size.
    resize(width() + open - sizes[0], height());
    splitter_->setSizes({open, sizes[1]});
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
    // 25.4 millimetres per inch divided by the logical density gives the millimetres per pixel.
    session_.setMmPerPixel(25.4 / dpi);
    Messages::guard(this, [this] { session_.model().chooseKind(KindItem::C0); });
    // The start-up design is drawn first, then marked unchanged, so drawing it does not count as
    // an edit.
    files_->markUnchanged();
    history_->restart(); // the start-up design is where undoing stops
    // A file named at start is opened only after the start-up design exists, so it replaces that
    // design.
    if (!startFile_.isEmpty())
        Messages::guard(this, [this] { files_->openFile(startFile_); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // When the file commands refuse to drop the current design, the close is ignored and the
    // window stays open.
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
    // A drag of several files, of none or of a non-local URL is refused as a whole.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile())
        return {};
    const QString path = data->urls()[0].toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is lowered first, so FILE.VEVE and a picture's upper-case suffix are accepted
    // too.
    return suffix == u"veve" || figureSuffixes().contains(suffix) ? path : QString();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Without the accept the drop is refused, and the drag never reaches dropEvent.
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
    // A design file replaces the design only when the file commands allow the current one to be
    // dropped.
    if (QFileInfo(path).suffix().compare(u"veve", Qt::CaseInsensitive) == 0) {
        if (files_->mayDropDesign())
            files_->openFile(path);
        return;
    }
    // The batch is held across both the import and the choice write; the choice is set to 1 only
    // when the import succeeds.
    DesignBatch batch(session_.model());
    if (figureImport_.importFile(this, path))
        session_.model().writeChoice(Param::CB_STYLE, 1);
}

void MainWindow::onRendered()
{
    parameters_->applyEnabling(session_.model().design());
    const RenderTrace& trace = session_.result().trace;
    // The second argument is true when the output rectangle lies off the canvas.
    parameters_->showOutputSize(trace.outputSize, !onCanvas(trace.outputRect));
}

void MainWindow::openLibrary(const QString& path)
{
    library_.openAtStartup(prompts_, path);
}

void MainWindow::exportImage()
{
    exportDialog_->exportSeal(session_); // the dialog tells the user what went wrong
}

QString MainWindow::stampSettingsPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("stamp.ini"));
}

void MainWindow::stampPdf()
{
    StampSettings kept = StampSettings::load(stampSettingsPath());
    // documentChooser_ and stampDialogHook_, when set, replace the file dialog and the modal
    // dialog run.
    const QString path = documentChooser_
                             ? documentChooser_(this, kept.folder)
                             : FileDialogs::openFile(this, tr("选择要盖章的PDF文档"), kept.folder,
                                                     tr("PDF 文档 (*.pdf)"));
    if (path.isEmpty())
        return;
    // The folder is stored as soon as a file is chosen, before the file is read, so even an
    // unreadable document's folder is remembered.
    kept.folder = QFileInfo(path).absolutePath();
    kept.store(stampSettingsPath());
    // Read here, as the library and figures are; the document's own parsing is the decoder's.
    Expected<QByteArray> document = readInputFile(path, MaxDocumentBytes);
    if (!document) {
        Messages::failure(this, document.error());
        return;
    }
    const Expected<DocumentPages> pages = documentPages(*document, path);
    if (!pages) {
        Messages::failure(this, pages.error());
        return;
    }
    StampDialog dialog(*document, path, *pages, session_, stampSettingsPath(), this);
    ScreenFit::keepOnScreen(&dialog);
    if (stampDialogHook_)
        stampDialogHook_(dialog);
    else
        dialog.exec();
}

void MainWindow::saveToLibrary()
{
    // The library gets the design as a document together with a thumbnail-sized bitmap of the
    // seal.
    library_.saveCommand(documentOf(session_), session_.outputBitmap(OutputSizeRule::Thumbnail),
                         prompts_);
}

void MainWindow::copyToClipboard()
{
    // A picture too large to hold is refused before it is made.
    if (const Expected<void> fits = outputSizeFits(session_); !fits)
        Messages::failure(this, fits.error());
    else
        copySealToClipboard(session_);
}

void MainWindow::printPreview()
{
    if (const Expected<void> fits = outputSizeFits(session_); !fits)
        Messages::failure(this, fits.error());
    else
        showPrintPreview(session_, this);
}

void MainWindow::editLibrary()
{
    LibraryEditor::run(library_, session_.model(), random_, prompts_, this);
}

void MainWindow::chooseColour()
{
    const QColor current = session_.settings().sealColour;
    // A chooser giving no colour and a dialog giving an invalid one both leave the colour as it
    // was.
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
