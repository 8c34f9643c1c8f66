/*
 * Shows each seal template in a dialog as an icon with three lines of text: its name, its figures
 * and its source. Each item keeps the template's id, and chosen() looks the id up again with
 * findTemplate. The pictures are rendered by a single scratch SealSession, which takes each
 * template in turn. OK is enabled only while an item is current, and activating an item accepts
 * the dialog.
 */
#include "app/templategallery.h"

#include "session/sealsession.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace veve {

namespace {

// The starting size fits a 4 × 3 grid: 4·250+60 = 1060 by 3·(112+84)+70 = 658 pixels.
constexpr int PictureSize = 112;
constexpr int GridWidth = 250;
constexpr int TextHeight = 84;

// Four significant digits with no trailing zeros, so 42.0 shows as "42" and 12.5 as "12.5".
QString mm(double v)
{
    return QString::number(v, 'g', 4);
}

// The seal at 100 % on white, scaled down to the gallery's picture size.
QPixmap pictureOf(SealSession& scratch, const SealTemplate& t)
{
    // Applying a template replaces the scratch model's design, so each picture shows only its own
    // template.
    scratch.model().applyTemplate(t);
    const QImage seal = scratch.outputBitmap(OutputSizeRule::Thumbnail);
    QPixmap square(PictureSize, PictureSize);
    square.fill(Qt::white);
    // A failed render still gives the template a blank white icon.
    if (seal.isNull())
        return square;
    // The seal fits a 104-pixel box with its aspect ratio kept and is then centred; a 208×104 seal
    // becomes 104×52 and is drawn at (4, 30).
    const QImage scaled = seal.scaled(PictureSize - 8, PictureSize - 8, Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation);
    QPainter p(&square);
    p.drawImage((PictureSize - scaled.width()) / 2, (PictureSize - scaled.height()) / 2, scaled);
    return square;
}

} // namespace

TemplateGallery::TemplateGallery(const FaceCatalogue& faces, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("从模板新建"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("TemplateList"));
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(PictureSize, PictureSize));
    // Room for a name, the figures and the source over several lines, none cut short.
    list_->setGridSize(QSize(GridWidth, PictureSize + TextHeight));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    SealSession scratch(faces);
    for (const SealTemplate& t : sealTemplates()) {
        auto* item = new QListWidgetItem(
            QIcon(pictureOf(scratch, t)),
            nameOf(t) + u'\n' + figuresOf(t) + u'\n' + QString::fromUtf8(t.source), list_);
        item->setData(Qt::UserRole, QString::fromLatin1(t.id));
        item->setToolTip(item->text());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    // OK stays disabled until currentItemChanged reports a non-null item.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::currentItemChanged, this, [buttons](QListWidgetItem* item) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(item != nullptr);
    });
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(4 * GridWidth + 60, 3 * (PictureSize + TextHeight) + 70);
}

// Returns null when no item is current; otherwise returns whatever findTemplate gives for the
// stored id.
const SealTemplate* TemplateGallery::chosen() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item ? findTemplate(item->data(Qt::UserRole).toString()) : nullptr;
}

QString TemplateGallery::nameOf(const SealTemplate& t)
{
    return QCoreApplication::translate("veve::Templates", t.nameZh);
}

QString TemplateGallery::figuresOf(const SealTemplate& t)
{
    // When kind is C0 the size is a single diameter taken from width; the star part is added only
    // when star is greater than 0.
    const bool round = t.kind == KindItem::C0;
    QString size =
        round ? tr("直径 %1 mm").arg(mm(t.width)) : tr("%1 × %2 mm").arg(mm(t.width), mm(t.height));
    size += tr("，边宽 %1 mm").arg(mm(t.rim));
    if (t.star > 0)
        size += tr("，五星 %1 mm").arg(mm(t.star));
    return size;
}

} // namespace veve
