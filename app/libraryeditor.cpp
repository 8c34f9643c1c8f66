/*
 * A modal dialog that edits the design library in a three-column grid of id, name and thumbnail.
 * reload() rebuilds the rows from the store and picks a current row. rowChanged() then sets
 * selectedId_ and the title counts. The buttons delete one entry or all, and accept or reject.
 * run() loads the selected id into the model only when the dialog is accepted. setFaces() shows
 * the grid's context-menu actions that export the selected design or import files. Captions are
 * kept untranslated in captions_ so that retranslate() can translate them again on each language
 * change.
 */
#include "app/libraryeditor.h"

#include "app/filedialogs.h"
#include "app/screenfit.h"
#include "formats/designfile.h"
#include "model/texttrim.h"
#include "session/designdocument.h"
#include "session/sealsession.h"
#include "store/librarypicture.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veve {

namespace {

// Sets the row height, the thumbnail column width and the icon size. Thumbnails are fitted into a
// square of RowHeight - 2 = 113 pixels.
constexpr int RowHeight = 115;
constexpr QSize ButtonSize(65, 22);
// The entry id is kept as data on the column-0 item, and idAt() reads it from there rather than
// parsing the shown text.
constexpr int IdRole = Qt::UserRole;

QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Without ItemIsEditable the cells cannot be edited in place, so a new name has to go through
    // renameCurrent().
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem* thumbnailItem(const QByteArray& bytes)
{
    QTableWidgetItem* item = readOnlyItem(QString());
    // A thumbnail that cannot be read leaves its cell empty; the design itself is fine.
    const Expected<QImage> picture =
        decodeLibraryPicture(bytes, QStringLiteral("BrowPIC"), LibraryPictureUse::Thumbnail);
    if (!picture)
        return item;
    // A thumbnail is the seal at 100 %, often larger than its cell: shrink it to fit whole.
    const QSize cell(RowHeight - 2, RowHeight - 2);
    QImage shown = *picture;
    // Only larger pictures shrink. A 300×200 thumbnail becomes 113×75, while an 80×60 one stays as
    // it is.
    if (shown.width() > cell.width() || shown.height() > cell.height())
        shown = shown.scaled(cell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    item->setData(Qt::DecorationRole, QPixmap::fromImage(shown));
    return item;
}

LibraryEditor::FileChooser& fileChooser()
{
    // Empty by default, so chooseFiles() falls back to the file dialogs. It is shared by every
    // editor and set through setFileChooser().
    static LibraryEditor::FileChooser chooser;
    return chooser;
}

// When saving, it returns at most one path. When opening, it returns any number. An empty list
// means the user cancelled.
QStringList chooseFiles(QWidget* parent, bool save, const QString& suggested)
{
    if (fileChooser())
        return fileChooser()(parent, save, suggested);
    const QString filter = LibraryEditor::tr("图章设计文件 (*.veve)");
    if (save) {
        const QString path =
            FileDialogs::saveFile(parent, LibraryEditor::tr("导出为设计文件"), suggested, filter);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    return FileDialogs::openFiles(parent, LibraryEditor::tr("导入设计文件"),
                                  QFileInfo(suggested).absolutePath(), filter);
}

// A file name in the documents folder made from a design name: nothing in it can leave the
// folder or confuse a file manager.
QString suggestedFile(const QString& name)
{
    // For example, "a/b" becomes "a_b.veve", and an empty name or ".x" gets the prefix "design".
    // The name is cut to 100 characters before the extension is added.
    QString file = name;
    for (QChar& c : file) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    if (file.isEmpty() || file.startsWith(u'.'))
        file.prepend(QStringLiteral("design"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(file.left(100) + QStringLiteral(".veve"));
}

} // namespace

LibraryEditor::LibraryEditor(DesignLibrary& library, LibraryPrompts& prompts, QWidget* parent)
    : QDialog(parent), library_(library), prompts_(prompts), grid_(new QTableWidget(0, 3, this))
{
    // The window is resized before keepOnScreen() so that the designed size is the one that gets
    // fitted.
    resize(401, 412);
    ScreenFit::keepOnScreen(this);
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 122);
    grid_->setColumnWidth(2, RowHeight);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->setIconSize(QSize(RowHeight, RowHeight));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->installEventFilter(this); // the window sees keys before the grid
    // Double clicks arrive at the viewport and not at the grid itself, so the viewport needs its
    // own filter.
    grid_->viewport()->installEventFilter(this);

    // The buttons keep to the bottom right when the window grows.
    auto* strip = new QVBoxLayout;
    strip->addStretch(1);
    // The captions are QT_TR_NOOP sources. addButton() stores them in captions_, and retranslate()
    // translates them.
    strip->addWidget(addButton(QT_TR_NOOP("删除(&D)"), &LibraryEditor::deleteCurrent));
    strip->addWidget(addButton(QT_TR_NOOP("全部删除"), &LibraryEditor::deleteAll));
    strip->addSpacing(82);
    strip->addWidget(addButton(QT_TR_NOOP("打开(&O)"), &LibraryEditor::accept));
    strip->addWidget(addButton(QT_TR_NOOP("关闭(&X)"), &LibraryEditor::reject));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(strip);

    // reload() blocks this signal while it rebuilds the rows and then calls rowChanged() itself.
    connect(grid_, &QTableWidget::currentCellChanged, this, &LibraryEditor::rowChanged);
    addTransferActions();
    // Runs before reload(0), so an empty library keeps the plain title that retranslate() set.
    retranslate();
    reload(0);
}

void LibraryEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void LibraryEditor::retranslate()
{
    grid_->setHorizontalHeaderLabels({tr("ID"), tr("名称"), tr("预览")});
    // The buttons share one width: their designed one, or what the longest caption needs.
    int width = ButtonSize.width();
    QList<QPushButton*> buttons;
    // captions_ holds only buttons and actions, so anything that is not a button is cast to
    // QAction.
    for (const auto& [object, caption] : std::as_const(captions_)) {
        if (auto* button = qobject_cast<QPushButton*>(object)) {
            button->setText(tr(caption));
            QString shown = button->text();
            // Each lone '&' mnemonic marker is dropped before measuring, so "删除(&D)" is measured
            // as "删除(D)". Each button then gets 16 pixels of padding.
            shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            width = std::max(width, button->fontMetrics().horizontalAdvance(shown) + 16);
            buttons.append(button);
        } else {
            static_cast<QAction*>(object)->setText(tr(caption));
        }
    }
    for (QPushButton* button : buttons)
        button->setFixedSize(width, ButtonSize.height());
    updateTitle();
}

void LibraryEditor::updateTitle()
{
    if (!titleRows_) {
        setWindowTitle(tr("编辑图单库"));
        return;
    }
    // For example "( 3 / 10 )". After the last row is deleted, it reads "( -1 / 0 )".
    setWindowTitle(
        tr("编辑图单库   -   ( %1 / %2 )").arg(titleRows_->first).arg(titleRows_->second));
}

LibraryEditor::~LibraryEditor() = default;

// Design files in and out, from the grid's own menu: the window's buttons stay as they are.
void LibraryEditor::addTransferActions()
{
    const auto add = [this](const char* name, const char* caption, void (LibraryEditor::*slot)()) {
        auto* a = new QAction(grid_);
        captions_.append({a, caption});
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(false); // until there are faces to draw with
        connect(a, &QAction::triggered, this, slot);
        grid_->addAction(a);
        transfer_.append(a);
    };
    add("ExportDesign", QT_TR_NOOP("导出为设计文件…"), &LibraryEditor::exportCurrent);
    add("ImportDesigns", QT_TR_NOOP("导入设计文件…"), &LibraryEditor::importFiles);
    // The visible actions of the grid become its right-click menu. Hidden ones do not appear.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void LibraryEditor::setFaces(const FaceCatalogue& faces, Random& random)
{
    faces_ = faces;
    // The Random is kept by pointer, so it must outlive the editor, as it does in run().
    random_ = &random;
    for (QAction* a : transfer_)
        a->setVisible(true);
}

void LibraryEditor::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void LibraryEditor::exportCurrent()
{
    // Needs both a selected entry and the faces that setFaces() provides.
    if (!selectedId_ || !faces_)
        return;
    const Expected<DesignDocument> stored = library_.storedDocument(*selectedId_, *faces_);
    if (!stored) {
        prompts_.notify(DesignLibrary::failureCaption(), stored.error().message);
        return;
    }
    // The name comes from the current row, which rowChanged() keeps matched to selectedId_.
    const QString name = grid_->item(grid_->currentRow(), 1)->text();
    const QString path = chooseFiles(this, true, suggestedFile(name)).value(0);
    if (path.isEmpty())
        return;
    if (const Expected<void> written = writeDesignFile(*stored, path); !written)
        prompts_.notify(DesignLibrary::failureCaption(), written.error().message);
}

void LibraryEditor::importFiles()
{
    if (!faces_)
        return;
    // Only the last successful import gets selected afterwards. A failed file is reported and
    // skipped.
    std::optional<qint64> last;
    for (const QString& path : chooseFiles(this, false, suggestedFile(QString()))) {
        const Expected<DesignDocument> read = readDesignFile(path);
        if (!read) {
            prompts_.notify(DesignLibrary::failureCaption(), read.error().message);
            continue;
        }
        // One scratch session is made at the first readable file and reused for every later one.
        if (!scratch_)
            scratch_ = std::make_unique<SealSession>(*faces_, *random_);
        const DesignDocument& document = *read;
        applyDesignDocument(document, *scratch_); // draws the thumbnail
        const Expected<StoreAnswer> r =
            library_.importDocument(document, scratch_->outputBitmap(OutputSizeRule::Thumbnail),
                                    QFileInfo(path).completeBaseName());
        if (r && r->done())
            last = r->id;
        else
            prompts_.notify(DesignLibrary::failureCaption(), r ? r->notice : r.error().message);
    }
    if (last) {
        // After the rebuild the signals are live again, so selectId() moving the current cell
        // triggers rowChanged().
        reload(0);
        selectId(*last);
    }
}

QPushButton* LibraryEditor::addButton(const char* caption, void (LibraryEditor::*slot)())
{
    auto* button = new QPushButton(this);
    captions_.append({button, caption});
    button->setFixedSize(ButtonSize);
    button->setAutoDefault(false); // Enter belongs to the grid: it opens the current design
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

qint64 LibraryEditor::idAt(int row) const
{
    return grid_->item(row, 0)->data(IdRole).toLongLong();
}

void LibraryEditor::reload(int row)
{
    Expected<QList<LibraryEntry>> listed = library_.store().entries(true);
    // A failed listing is reported and then shown as an empty grid.
    if (!listed)
        prompts_.notify(DesignLibrary::failureCaption(), listed.error().message);
    const QList<LibraryEntry> entries = listed ? std::move(*listed) : QList<LibraryEntry>();
    // Stops rowChanged() from firing for every row during the rebuild. It is called once at the
    // end instead.
    const QSignalBlocker block(grid_);
    grid_->setRowCount(0);
    grid_->setRowCount(int(entries.size()));
    for (int r = 0; r < entries.size(); ++r) {
        QTableWidgetItem* id = readOnlyItem(QString::number(entries[r].id));
        id->setData(IdRole, entries[r].id);
        id->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(r, 0, id);
        grid_->setItem(r, 1, readOnlyItem(entries[r].name));
        grid_->setItem(r, 2, thumbnailItem(entries[r].thumbnail));
    }
    if (entries.isEmpty()) {
        selectedId_.reset();
        return; // no row became current: the caption stays as it is
    }
    // The row is clamped: deleting row 4 of 5 leaves 4 entries, so row 3 becomes current.
    grid_->setCurrentCell(qBound(0, row, int(entries.size()) - 1), 0);
    rowChanged();
}

void LibraryEditor::rowChanged()
{
    const int row = grid_->rowCount() > 0 ? grid_->currentRow() : -1;
    selectedId_ = row >= 0 ? std::optional<qint64>(idAt(row)) : std::nullopt;
    // Holds the row counted from 1 together with the row count, or -1 when no row is current.
    titleRows_ = {row >= 0 ? row + 1 : -1, grid_->rowCount()};
    updateTitle();
}

void LibraryEditor::selectId(qint64 id)
{
    for (int r = 0; r < grid_->rowCount(); ++r) {
        if (idAt(r) == id) {
            // Keeps the current column when there is one, else uses column 0.
            grid_->setCurrentCell(r, grid_->currentColumn() < 0 ? 0 : grid_->currentColumn());
            return;
        }
    }
}

void LibraryEditor::deleteCurrent()
{
    if (!selectedId_)
        return;
    if (!prompts_.askYesNo(DesignLibrary::noticeCaption(), tr("确定删除?")))
        return;
    // Taken before the removal so that the entry moving up into this position becomes current.
    const int row = grid_->currentRow();
    const Expected<StoreAnswer> r = library_.store().remove(*selectedId_);
    if (!r)
        prompts_.notify(DesignLibrary::failureCaption(), r.error().message);
    // Reloads even after a failure, so the grid shows what the store actually holds.
    reload(row);
    rowChanged(); // also when no row is left: "( -1 / 0 )"
}

void LibraryEditor::deleteAll()
{
    // Needs a selected entry, so the button does nothing on an empty grid.
    if (!selectedId_)
        return;
    if (!prompts_.askYesNo(DesignLibrary::noticeCaption(), tr("确定全部删除?")))
        return;
    const Expected<StoreAnswer> r = library_.store().removeAll();
    if (!r) {
        prompts_.notify(DesignLibrary::failureCaption(), r.error().message);
        return;
    }
    // A rejected dialog makes run() return without loading anything.
    reject(); // closes without opening anything
}

void LibraryEditor::renameCurrent()
{
    if (!selectedId_)
        return;
    const qint64 oldId = *selectedId_;
    const int row = grid_->currentRow();
    const QString current = grid_->item(row, 1)->text();
    const QString name =
        trimBlanks(prompts_.askText(tr("修改图章方案名称"), tr("请输入新名称　　"), current));
    // A blank or unchanged answer cancels the rename.
    if (name.isEmpty() || name == current)
        return;
    const Expected<StoreAnswer> r = library_.store().rename(oldId, name);
    if (!r) {
        prompts_.notify(DesignLibrary::failureCaption(), r.error().message);
        return;
    }
    switch (r->outcome) {
    case StoreAnswer::Outcome::Done:
        // A successful rename updates only the name cell. The id and the row stay the same.
        grid_->item(row, 1)->setText(name);
        return;
    case StoreAnswer::Outcome::NameTaken:
        prompts_.notify(DesignLibrary::noticeCaption(), tr("该图章方案名称已存在!"));
        // Moves the selection to the entry that already has that name.
        selectId(r->id);
        return;
    case StoreAnswer::Outcome::Missing:
        prompts_.notify(DesignLibrary::noticeCaption(), DesignLibrary::removedMessage());
        // The entry has vanished from the store, so the rows are rebuilt around the same position.
        reload(row);
        rowChanged();
        return;
    }
}

bool LibraryEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The design under the pointer, even when no press moved the current row there first.
        const QModelIndex under =
            grid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (under.isValid())
            grid_->setCurrentCell(under.row(), under.column());
        renameCurrent();
        // Returning true stops the default double-click handling, so a double click always means
        // renaming.
        return true;
    }
    // The grid's own key handling never sees Enter or Delete, because the filter takes them first.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // An accepted dialog makes run() load the selected design.
            accept();
            return true;
        case Qt::Key_Delete:
            deleteCurrent();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LibraryEditor::run(DesignLibrary& library, DesignModel& model, Random& random,
                        LibraryPrompts& prompts, QWidget* parent)
{
    // If the library is not ready, no window opens.
    if (!library.isReady())
        return;
    LibraryEditor editor(library, prompts, parent);
    editor.setFaces(model.faces(), random);
    if (editor.exec() != QDialog::Accepted)
        return;
    // selectedId() gives the entry that was current when the dialog was accepted, if there was
    // one.
    if (const std::optional<qint64> id = editor.selectedId())
        library.loadCommand(model, *id, prompts);
}

} // namespace veve
