#include "app/picturefiledialog.h"

#include "app/filedialogs.h"
#include "app/screenfit.h"
#include "decode/figurereader.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeView>

namespace veve {

namespace {

constexpr QSize PreviewSize(180, 180);
constexpr QSize InitialSize(840, 460);
constexpr int PlacesWidth = 130; // "Computer" and a user's name whole

} // namespace

PictureFileDialog::PictureFileDialog(QWidget* parent, const QString& caption, const QString& filter)
    : QFileDialog(parent, caption, QString(), filter), preview_(new QLabel)
{
    setOption(QFileDialog::DontUseNativeDialog); // a native dialog has no room for a preview
    setOption(QFileDialog::ReadOnly);
    setFileMode(QFileDialog::ExistingFile);
    setViewMode(QFileDialog::Detail);
    FileDialogs::localise(*this);
    preview_->setObjectName(QStringLiteral("picturePreview"));
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(PreviewSize);
    preview_->setFrameShape(QFrame::StyledPanel);
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"))) {
        splitter->addWidget(preview_);
        splitter->setStretchFactor(1, 1); // the list takes what the window gains
        splitter->setSizes({PlacesWidth, InitialSize.width() - PlacesWidth - PreviewSize.width(),
                            PreviewSize.width()});
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    // The file under the cursor in the list, or the one whose name is typed.
    connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::showPreview);
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        connect(name, &QLineEdit::textChanged, this, [this](const QString& text) {
            showPreview(text.isEmpty() ? QString() : directory().absoluteFilePath(text));
        });
    }
    fitColumns();
    resize(InitialSize);
    ScreenFit::keepOnScreen(this);
}

void PictureFileDialog::showPreview(const QString& path)
{
    if (path == shownPath_)
        return; // the list and the name box both report a pick
    shownPath_ = path;
    preview_->clear();
    if (!QFileInfo(path).isFile())
        return;
    // Read as the import will read it, behind the same limits.
    const Expected<QImage> read = readFigure(path);
    if (!read)
        return;
    const QImage& picture = *read;
    const QSize room = preview_->isVisible() ? preview_->contentsRect().size() : PreviewSize;
    // Filling the pane either way; a small picture grows in whole pixels, sharp as drawn.
    const bool grows = picture.width() < room.width() && picture.height() < room.height();
    preview_->setPixmap(QPixmap::fromImage(picture.scaled(
        room, Qt::KeepAspectRatio, grows ? Qt::FastTransformation : Qt::SmoothTransformation)));
}

void PictureFileDialog::fitColumns()
{
    auto* list = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    // Every column shows what it holds whole; a list wider than the window scrolls.
    QHeaderView* header = list->header();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
}

} // namespace veve
