#include "app/libraryeditor.h"

#include "app/screenfit.h"
#include "design/texttrim.h"
#include "library/librarypicture.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veve {

namespace {

constexpr int RowHeight = 115;
constexpr int IdRole = Qt::UserRole;

QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem* thumbnailItem(const QByteArray& bytes)
{
    QTableWidgetItem* item = readOnlyItem(QString());
    // A thumbnail that cannot be read leaves its cell empty; the design itself is fine.
    const FigureResult picture =
        decodeLibraryPicture(bytes, QStringLiteral("BrowPIC"), LibraryPictureUse::Thumbnail);
    if (!picture.ok())
        return item;
    // A thumbnail is the seal at 100 %, often larger than its cell: shrink it to fit whole.
    const QSize cell(RowHeight - 2, RowHeight - 2);
    QImage shown = picture.picture;
    if (shown.width() > cell.width() || shown.height() > cell.height())
        shown = shown.scaled(cell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    item->setData(Qt::DecorationRole, QPixmap::fromImage(shown));
    return item;
}

} // namespace

LibraryEditor::LibraryEditor(DesignLibrary& library, LibraryPrompts& prompts, QWidget* parent)
    : QDialog(parent), library_(library), prompts_(prompts), grid_(new QTableWidget(0, 3, this))
{
    setWindowTitle(tr("编辑图单库"));
    resize(401, 412);
    ScreenFit::keepOnScreen(this);
    grid_->setHorizontalHeaderLabels({tr("ID"), tr("名称"), tr("预览")});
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
    grid_->viewport()->installEventFilter(this);

    // The buttons keep to the bottom right when the window grows.
    auto* strip = new QVBoxLayout;
    strip->addStretch(1);
    strip->addWidget(addButton(tr("删除(&D)"), &LibraryEditor::deleteCurrent));
    strip->addWidget(addButton(tr("全部删除"), &LibraryEditor::deleteAll));
    strip->addSpacing(82);
    strip->addWidget(addButton(tr("打开(&O)"), &LibraryEditor::accept));
    strip->addWidget(addButton(tr("关闭(&X)"), &LibraryEditor::reject));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(strip);

    connect(grid_, &QTableWidget::currentCellChanged, this, &LibraryEditor::rowChanged);
    reload(0);
}

QPushButton* LibraryEditor::addButton(const QString& caption, void (LibraryEditor::*slot)())
{
    auto* button = new QPushButton(caption, this);
    button->setFixedSize(65, 22);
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
    QString error;
    const QList<LibraryEntry> entries = library_.store().entries(true, &error);
    if (!error.isEmpty())
        prompts_.notify(DesignLibrary::failureCaption(), error);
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
    grid_->setCurrentCell(qBound(0, row, int(entries.size()) - 1), 0);
    rowChanged();
}

void LibraryEditor::rowChanged()
{
    const int row = grid_->rowCount() > 0 ? grid_->currentRow() : -1;
    selectedId_ = row >= 0 ? std::optional<qint64>(idAt(row)) : std::nullopt;
    setWindowTitle(
        tr("编辑图单库   -   ( %1 / %2 )").arg(row >= 0 ? row + 1 : -1).arg(grid_->rowCount()));
}

void LibraryEditor::selectId(qint64 id)
{
    for (int r = 0; r < grid_->rowCount(); ++r) {
        if (idAt(r) == id) {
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
    const int row = grid_->currentRow();
    const StoreResult r = library_.store().remove(*selectedId_);
    if (r.status == StoreResult::Status::Failed)
        prompts_.notify(DesignLibrary::failureCaption(), r.message);
    reload(row);
    rowChanged(); // also when no row is left: "( -1 / 0 )"
}

void LibraryEditor::deleteAll()
{
    if (!selectedId_)
        return;
    if (!prompts_.askYesNo(DesignLibrary::noticeCaption(), tr("确定全部删除?")))
        return;
    const StoreResult r = library_.store().removeAll();
    if (!r.ok()) {
        prompts_.notify(DesignLibrary::failureCaption(), r.message);
        return;
    }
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
    if (name.isEmpty() || name == current)
        return;
    const StoreResult r = library_.store().rename(oldId, name);
    switch (r.status) {
    case StoreResult::Status::Done:
        grid_->item(row, 1)->setText(name);
        return;
    case StoreResult::Status::NameTaken:
        prompts_.notify(DesignLibrary::noticeCaption(), tr("该图章方案名称已存在!"));
        selectId(r.id);
        return;
    case StoreResult::Status::Missing:
        prompts_.notify(DesignLibrary::noticeCaption(), DesignLibrary::removedMessage());
        reload(row);
        rowChanged();
        return;
    case StoreResult::Status::Failed:
        prompts_.notify(DesignLibrary::failureCaption(), r.message);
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
        return true;
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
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

void LibraryEditor::run(DesignLibrary& library, DesignModel& model, LibraryPrompts& prompts,
                        QWidget* parent)
{
    if (!library.isReady())
        return;
    LibraryEditor editor(library, prompts, parent);
    if (editor.exec() != QDialog::Accepted)
        return;
    if (const std::optional<qint64> id = editor.selectedId())
        library.loadCommand(model, *id, prompts);
}

} // namespace veve
