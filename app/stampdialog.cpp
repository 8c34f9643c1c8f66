/*
 * Builds the dialog that stamps the session's seal onto a copy of a document and lets the user
 * save that copy. `settings_` is the shared state: `readControls` copies the controls into it,
 * `showSettings` copies it back with `showing_` set, and a dragged seal or a typed position writes
 * `atMm` directly. Every change goes through `changed`, which validates, marks any preview under
 * way as stale and restarts a single-shot timer; its timeout runs `startResult` on the thread
 * pool, and `deliverResult` keeps only the newest answer. Saving runs `save`, then `write` in the
 * background, then `finishWrite`, which can go back to `write` once more with the plan forced.
 */
#include "app/stampdialog.h"

#include "app/filedialogs.h"
#include "app/messages.h"
#include "app/pagepreview.h"
#include "decode/pagerenderer.h"
#include "formats/exporter.h"
#include "formats/stamppicture.h"
#include "session/sealsession.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace veve {

namespace {

// Thumbnails are drawn at twice this width, for sharp icons; the icon cell is 96 x 144 and the
// list is 136 pixels wide.
constexpr int ThumbnailWidth = 96;
// Offered until the settings hold a picture resolution of their own; `showSettings` only sets the
// box when the output is a picture.
constexpr int DefaultFlattenDpi = 300;
// The large page: sharp at the preview's size on most screens, quick to draw.
constexpr int PageWidth = 1200;
// The preview of the stamped page waits for the user to pause.
constexpr int ResultDelayMs = 350;

// Runs `work` on the thread pool and hands its result to `done` on the window's thread, unless
// the dialog has gone by then.
template <typename Work, typename Done> void inBackground(QObject* owner, Work work, Done done)
{
    // The QPointer turns null when `owner` is destroyed; it is read only on the application's
    // thread, just before `done` would run.
    QPointer<QObject> guard(owner);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done]() mutable {
        auto result = work();
        // Queued through qApp, so `done` always runs on the application's thread; it is the guard,
        // not the context object, that decides whether it still runs.
        QMetaObject::invokeMethod(
            qApp,
            [guard, done, result = std::move(result)] {
                if (guard)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

// A thin edge, so that a white page stands out from the white list.
QImage framed(QImage page)
{
    // Paints on the copy taken by value; a 2-pixel pen on a rectangle inset by 1 keeps the whole
    // stroke inside the image.
    QPainter p(&page);
    p.setPen(QPen(Qt::gray, 2));
    p.drawRect(QRectF(page.rect()).adjusted(1, 1, -1, -1));
    return page;
}

// A blank sheet of the page's proportions until its picture comes.
QIcon blankPage(QSizeF mm)
{
    // Height follows the page's proportions: a 210 x 297 mm page gives 96 * 297 / 210 = 135, then
    // a 192 x 270 sheet. The clamp keeps very long or very flat pages between 16 and 400.
    const int height = std::clamp(int(ThumbnailWidth * mm.height() / mm.width()), 16, 400);
    QImage sheet(ThumbnailWidth * 2, height * 2, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    return QIcon(QPixmap::fromImage(framed(sheet)));
}

} // namespace

// `seal_` is derived once from the session's vector seal; `alive_` is shared with the thumbnail
// job so that it can outlive the dialog.
StampDialog::StampDialog(const QByteArray& document, const QString& path, const DocumentPages& info,
                         const SealSession& session, const QString& settingsFile, QWidget* parent)
    : QDialog(parent), document_(document), path_(path), info_(info), session_(session),
      settingsFile_(settingsFile), settings_(StampSettings::load(settingsFile)),
      seal_(stampSealOf(session.vectorSeal())), alive_(std::make_shared<std::atomic<bool>>(true))
{
    setWindowTitle(tr("盖章到PDF – %1").arg(QFileInfo(path).fileName()));
    thumbnails_ = new QListWidget;
    thumbnails_->setViewMode(QListView::IconMode);
    thumbnails_->setFlow(QListView::TopToBottom);
    thumbnails_->setWrapping(false);
    thumbnails_->setMovement(QListView::Static);
    thumbnails_->setIconSize(QSize(ThumbnailWidth, ThumbnailWidth * 3 / 2));
    thumbnails_->setFixedWidth(ThumbnailWidth + 40);
    preview_ = new PagePreview;
    preview_->setSeal(session.vectorSeal());
    previewNote_ = new QLabel;
    previewNote_->setWordWrap(true);
    auto* middle = new QVBoxLayout;
    middle->addWidget(preview_, 1);
    middle->addWidget(previewNote_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(thumbnails_);
    layout->addLayout(middle, 1);
    layout->addWidget(createOptions());
    // Each `changed` restarts this single-shot timer, so the stamped preview is made 350 ms after
    // the last change, not once per keystroke.
    resultTimer_ = new QTimer(this);
    resultTimer_->setSingleShot(true);
    resultTimer_->setInterval(ResultDelayMs);
    connect(resultTimer_, &QTimer::timeout, this, &StampDialog::startResult);
    // `showPage` only calls `setCurrentRow` when the row differs, so this connection cannot loop.
    connect(thumbnails_, &QListWidget::currentRowChanged, this, &StampDialog::showPage);
    // A seal dragged on the preview becomes an explicit position, no longer the default one.
    connect(preview_, &PagePreview::positionChanged, this, [this](QPointF at) {
        settings_.atMm = at;
        updatePlacement();
        changed();
    });
    // Placeholder icons come before the settings, since `showSettings` ends in `readControls` and
    // `updatePlacement`, which read `info_.pages[shown_]` with `shown_` still 0.
    fillThumbnails();
    showSettings();
    resize(1100, 720);
    // The last page, where seals usually go, unless the pages say otherwise.
    thumbnails_->setCurrentRow(int(info_.pages.size()) - 1);
}

StampDialog::~StampDialog()
{
    *alive_ = false;
}

void StampDialog::done(int result)
{
    // Closing is refused while a copy is being written, so its result is still reported by this
    // dialog.
    if (writing_)
        return; // the copy being written is reported first
    // Stored for every result, accept or reject alike.
    settings_.store(settingsFile_);
    QDialog::done(result);
}

QWidget* StampDialog::createOptions()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(createPlacement());
    column->addWidget(createStraddle());
    column->addWidget(createInk());
    column->addStretch(1);
    auto* buttons = new QDialogButtonBox;
    save_ = buttons->addButton(tr("保存…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("关闭"), QDialogButtonBox::RejectRole);
    // Only `rejected` reaches the dialog; Save runs `save()` and leaves the dialog open.
    connect(save_, &QPushButton::clicked, this, &StampDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    box->setFixedWidth(300);
    return box;
}

QWidget* StampDialog::createPlacement()
{
    auto* group = new QGroupBox(tr("整章"));
    auto* form = new QFormLayout(group);
    pages_ = new QLineEdit;
    pages_->setToolTip(tr("last（末页）、all、none、odd、even，或 1,3-5 这样的页码"));
    pagesError_ = new QLabel;
    pagesError_->setWordWrap(true);
    pagesError_->setStyleSheet(QStringLiteral("color: #c00000"));
    form->addRow(tr("页码"), pages_);
    form->addRow(pagesError_);
    // Each position box allows 0 to 5000 mm with two decimals; `showPage` narrows the maxima to
    // the shown page.
    const auto mmBox = [] {
        auto* b = new QDoubleSpinBox;
        b->setDecimals(2);
        b->setRange(0, 5000);
        return b;
    };
    x_ = mmBox();
    y_ = mmBox();
    auto* at = new QHBoxLayout;
    at->addWidget(x_);
    at->addWidget(y_);
    auto* usual = new QPushButton(tr("默认"));
    usual->setToolTip(tr("距右边 40 mm、距下边 50 mm"));
    form->addRow(tr("位置 (mm)"), at);
    form->addRow(QString(), usual);
    connect(pages_, &QLineEdit::textChanged, this, &StampDialog::readControls);
    for (QDoubleSpinBox* b : {x_, y_}) {
        connect(b, &QDoubleSpinBox::valueChanged, this, [this] {
            // `updatePlacement` writes both boxes with `showing_` set, so a default position shown
            // there is not turned into a fixed one.
            if (showing_)
                return;
            settings_.atMm = QPointF(x_->value(), y_->value());
            updatePlacement();
            changed();
        });
    }
    connect(usual, &QPushButton::clicked, this, [this] {
        // An empty position means `defaultPosition()`, which is worked out again for each page
        // shown.
        settings_.atMm.reset();
        updatePlacement();
        changed();
    });
    return group;
}

QWidget* StampDialog::createStraddle()
{
    auto* group = new QGroupBox(tr("骑缝章"));
    auto* form = new QFormLayout(group);
    straddle_ = new QComboBox;
    // The "none" entry carries no data: `readControls` treats index 0 as no straddle, and the
    // other entries carry their StraddleEdge as an int that `showSettings` finds again with
    // `findData`.
    straddle_->addItem(tr("无"));
    straddle_->addItem(tr("右边"), int(StraddleEdge::Right));
    straddle_->addItem(tr("左边"), int(StraddleEdge::Left));
    straddle_->addItem(tr("上边"), int(StraddleEdge::Top));
    straddle_->addItem(tr("下边"), int(StraddleEdge::Bottom));
    straddlePages_ = new QLineEdit;
    straddleError_ = new QLabel;
    straddleError_->setWordWrap(true);
    straddleError_->setStyleSheet(QStringLiteral("color: #c00000"));
    straddleAt_ = new QDoubleSpinBox;
    // -1 is the minimum, and there the special text is shown; `readControls` turns any negative
    // value into an unset position and `showSettings` writes an unset one back as -1.
    straddleAt_->setRange(-1, 5000);
    straddleAt_->setDecimals(1);
    straddleAt_->setSuffix(QStringLiteral(" mm"));
    straddleAt_->setSpecialValueText(tr("居中"));
    inset_ = new QDoubleSpinBox;
    inset_->setRange(0, 100);
    inset_->setDecimals(1);
    inset_->setSuffix(QStringLiteral(" mm"));
    straddle_->setObjectName(QStringLiteral("straddle"));
    straddlePages_->setObjectName(QStringLiteral("straddlePages"));
    form->addRow(tr("边"), straddle_);
    form->addRow(tr("页码"), straddlePages_);
    form->addRow(straddleError_);
    form->addRow(tr("沿边位置"), straddleAt_);
    form->addRow(tr("向内"), inset_);
    connect(straddle_, &QComboBox::currentIndexChanged, this, &StampDialog::readControls);
    connect(straddlePages_, &QLineEdit::textChanged, this, &StampDialog::readControls);
    connect(straddleAt_, &QDoubleSpinBox::valueChanged, this, &StampDialog::readControls);
    connect(inset_, &QDoubleSpinBox::valueChanged, this, &StampDialog::readControls);
    return group;
}

QWidget* StampDialog::createInk()
{
    auto* group = new QGroupBox(tr("印迹"));
    auto* form = new QFormLayout(group);
    opacity_ = new QSpinBox;
    opacity_->setRange(1, 100);
    opacity_->setSuffix(QStringLiteral(" %"));
    blend_ = new QComboBox;
    // Index 0 is multiply, index 1 normal, as `readControls` and `showSettings` map it.
    blend_->addItem(tr("正片叠底"));
    blend_->addItem(tr("正常"));
    output_ = new QComboBox;
    // Index 1 means a flattened picture at `dpi_`; index 0 stores a resolution of 0, which
    // `sealFor` reads as vector output.
    output_->addItem(tr("矢量"));
    output_->addItem(tr("图片"));
    dpi_ = new QSpinBox;
    dpi_->setRange(MinFlattenDpi, MaxFlattenDpi);
    dpi_->setSuffix(QStringLiteral(" dpi"));
    dpi_->setValue(DefaultFlattenDpi);
    opacity_->setObjectName(QStringLiteral("opacity"));
    blend_->setObjectName(QStringLiteral("blend"));
    output_->setObjectName(QStringLiteral("output"));
    dpi_->setObjectName(QStringLiteral("flattenDpi"));
    form->addRow(tr("不透明度"), opacity_);
    form->addRow(tr("混合"), blend_);
    form->addRow(tr("印章"), output_);
    form->addRow(tr("分辨率"), dpi_);
    connect(opacity_, &QSpinBox::valueChanged, this, &StampDialog::readControls);
    connect(blend_, &QComboBox::currentIndexChanged, this, &StampDialog::readControls);
    connect(output_, &QComboBox::currentIndexChanged, this, &StampDialog::readControls);
    connect(dpi_, &QSpinBox::valueChanged, this, &StampDialog::readControls);
    return group;
}

void StampDialog::fillThumbnails()
{
    const int count = int(info_.pages.size());
    for (int i = 0; i < count; ++i) {
        // Every page gets a blank sheet of its own proportions at once, so the list is complete
        // before any picture is drawn.
        auto* item = new QListWidgetItem(
            blankPage(QSizeF(info_.pages[size_t(i)].widthMm, info_.pages[size_t(i)].heightMm)),
            QString::number(i + 1));
        thumbnails_->addItem(item);
    }
    // One job for all: the decoder's page renderer draws one page at a time anyway, and the
    // first page comes first.
    const QByteArray document = document_;
    // The job captures copies and a QPointer only; it never touches `this` on the pool thread.
    const std::shared_ptr<std::atomic<bool>> alive = alive_;
    QPointer<StampDialog> self(this);
    QThreadPool::globalInstance()->start([document, alive, self, count] {
        for (int i = 0; i < count && *alive; ++i) {
            Expected<QImage> page = renderDocumentPage(document, i, ThumbnailWidth * 2);
            // A page that fails keeps its blank sheet.
            if (!page)
                continue; // the large page says why
            QMetaObject::invokeMethod(
                qApp,
                [self, i, picture = framed(*page)] {
                    if (self && self->thumbnails_->item(i))
                        self->thumbnails_->item(i)->setIcon(QIcon(QPixmap::fromImage(picture)));
                },
                Qt::QueuedConnection);
        }
    });
}

void StampDialog::showPage(int index)
{
    // Out-of-range rows are ignored, among them the -1 that `currentRowChanged` sends when no row
    // is current.
    if (index < 0 || index >= int(info_.pages.size()))
        return;
    // Set before `setCurrentRow`, whose signal calls back into this method with the same index and
    // then returns at the row check.
    shown_ = index;
    if (thumbnails_->currentRow() != index)
        thumbnails_->setCurrentRow(index);
    const DocumentPage& page = info_.pages[size_t(index)];
    preview_->setPageSize(QSizeF(page.widthMm, page.heightMm));
    // Limits typed positions to the shown page's size in millimetres.
    x_->setMaximum(page.widthMm);
    y_->setMaximum(page.heightMm);
    updatePlacement();
    requestPage();
    // Whole seals depend on which page is shown, so the stamped preview must be made again.
    changed();
}

void StampDialog::requestPage()
{
    const QByteArray document = document_;
    const int index = shown_;
    inBackground(
        this, [document, index] { return renderDocumentPage(document, index, PageWidth); },
        [this, index](const Expected<QImage>& page) {
            // A reply for a page the user has since left is dropped.
            if (index != shown_)
                return;
            if (page)
                preview_->setPagePicture(*page);
            else
                previewNote_->setText(page.error().message);
        });
}

void StampDialog::readControls()
{
    // While `showSettings` fills the controls one by one, half-filled controls are not read back;
    // it calls this once at the end.
    if (showing_)
        return;
    settings_.pages = pages_->text().trimmed();
    const int edge = straddle_->currentIndex();
    settings_.straddle =
        edge <= 0 ? std::nullopt : std::optional(StraddleEdge(straddle_->currentData().toInt()));
    settings_.straddlePages = straddlePages_->text().trimmed();
    settings_.straddleAtMm =
        straddleAt_->value() < 0 ? std::nullopt : std::optional(straddleAt_->value());
    settings_.straddleInsetMm = inset_->value();
    settings_.opacityPercent = opacity_->value();
    settings_.multiply = blend_->currentIndex() == 0;
    // 0 stands for vector output; the resolution is kept only for picture output.
    settings_.flattenDpi = output_->currentIndex() == 1 ? dpi_->value() : 0;
    dpi_->setEnabled(output_->currentIndex() == 1);
    // The straddle's page list, position and inset only apply once an edge is chosen.
    for (QWidget* w : {static_cast<QWidget*>(straddlePages_), static_cast<QWidget*>(straddleAt_),
                       static_cast<QWidget*>(inset_)})
        w->setEnabled(settings_.straddle.has_value());
    updatePlacement();
    changed();
}

void StampDialog::showSettings()
{
    // Each setter below emits a change signal; the flag makes `readControls` ignore them all.
    showing_ = true;
    pages_->setText(settings_.pages);
    straddle_->setCurrentIndex(settings_.straddle ? straddle_->findData(int(*settings_.straddle))
                                                  : 0);
    straddlePages_->setText(settings_.straddlePages);
    straddleAt_->setValue(settings_.straddleAtMm.value_or(-1));
    inset_->setValue(settings_.straddleInsetMm);
    opacity_->setValue(settings_.opacityPercent);
    blend_->setCurrentIndex(settings_.multiply ? 0 : 1);
    output_->setCurrentIndex(settings_.flattenDpi > 0 ? 1 : 0);
    // Otherwise the box keeps its current value, so switching to picture output offers 300 dpi or
    // the last one used.
    if (settings_.flattenDpi > 0)
        dpi_->setValue(settings_.flattenDpi);
    showing_ = false;
    readControls();
}

// A wrong page list is shown beside its field and keeps the dialog from saving.
void StampDialog::validate()
{
    const int count = int(info_.pages.size());
    // Passes when the list parses and resolves against the page count; the label is shown only
    // with a reason.
    const auto check = [count](const QString& text, QLabel* error) {
        QString why;
        if (const Expected<PageList> list = PageList::parse(text); !list)
            why = tr("写法不对：可用 last、all、none、odd、even 或 1,3-5 这样的页码");
        else if (const auto pages = list->resolve(count); !pages)
            why = tr("没有这样的页：文档共 %1 页").arg(count);
        error->setText(why);
        error->setVisible(!why.isEmpty());
        return why.isEmpty();
    };
    bool good = check(settings_.pages, pagesError_);
    // `check` runs before `&& good`, so the straddle's error is updated even when the whole-seal
    // list is already wrong; without a straddle, the comma expression hides its error and counts
    // as passing.
    good = (settings_.straddle ? check(settings_.straddlePages, straddleError_)
                               : (straddleError_->hide(), true)) &&
           good;
    // "none" with no straddle leaves nothing to stamp; it is shown under the page list, and only
    // once both lists are valid.
    const bool nothing = settings_.pages == u"none" && !settings_.straddle;
    if (good && nothing) {
        pagesError_->setText(tr("没有要盖章的页"));
        pagesError_->show();
    }
    save_->setEnabled(good && !nothing && !writing_);
}

void StampDialog::changed()
{
    validate();
    ++generation_; // a preview under way is stale
    // The old stamped page is cleared at once, while opacity and blend show on the preview without
    // waiting for the timer.
    preview_->setResult({});
    preview_->setInk(settings_.opacityPercent, settings_.multiply);
    previewNote_->setText(tr("拖动印章放到页面上；稍候显示盖章后的效果。"));
    // Previews run when the settings could be saved, and also for "none", whose Save stays
    // disabled when no straddle is set.
    if (save_->isEnabled() || settings_.pages == u"none")
        resultTimer_->start();
    else
        resultTimer_->stop();
}

QPointF StampDialog::defaultPosition() const
{
    // Reads `info_.pages[shown_]`: the offsets are taken from the right and bottom edges of the
    // shown page.
    const DocumentPage& page = info_.pages[size_t(shown_)];
    return {page.widthMm - DefaultAtFromRightMm, page.heightMm - DefaultAtFromBottomMm};
}

bool StampDialog::wholeSealOnShownPage() const
{
    const Expected<PageList> list = PageList::parse(settings_.pages);
    if (!list)
        return false;
    const auto pages = list->resolve(int(info_.pages.size()));
    // Page lists count from 1 and `shown_` from 0, hence `shown_ + 1`; a list that does not parse
    // or resolve counts as no seal here.
    return pages && std::find(pages->begin(), pages->end(), shown_ + 1) != pages->end();
}

void StampDialog::updatePlacement()
{
    const QPointF at = settings_.atMm.value_or(defaultPosition());
    // Guarded so that the boxes' handlers do not take this written value for the user's own.
    showing_ = true;
    x_->setValue(at.x());
    y_->setValue(at.y());
    showing_ = false;
    preview_->setPosition(at);
    preview_->setSealOnPage(wholeSealOnShownPage());
}

Expected<StampSeal> StampDialog::sealFor(const StampPlan& plan)
{
    StampSeal seal = seal_;
    // A resolution of 0 or less means vector output: the seal as built from the session.
    if (plan.flattenDpi <= 0)
        return seal;
    auto found = flat_.find(plan.flattenDpi);
    // One flattened picture per resolution, failures included, so each resolution is flattened at
    // most once per dialog.
    if (found == flat_.end())
        found = flat_.emplace(plan.flattenDpi, flatStampPicture(session_, plan.flattenDpi)).first;
    if (!found->second)
        return fail(found->second.error());
    const QImage picture = *found->second;
    // The picture is the same whatever size is asked of it.
    seal.picture = [picture](int) -> Expected<QImage> { return picture; };
    return seal;
}

// The shown page as the stamped file will show it: the document stamped as planned (whole
// seals on this page only, the straddle as it falls), and that page drawn.
void StampDialog::startResult()
{
    // One preview runs at a time; a request while busy is remembered, and `deliverResult` starts
    // it afresh with the settings then current.
    if (resultBusy_) {
        resultAgain_ = true;
        return;
    }
    Expected<StampPlan> plan = settings_.plan();
    if (!plan)
        return;
    // Whole seals go on the shown page only when its number is in the list, otherwise on none; the
    // straddle is left as planned, so it falls as it would in the file.
    plan->pages = *PageList::parse(wholeSealOnShownPage() ? QString::number(shown_ + 1)
                                                          : QStringLiteral("none"));
    // Forcing also lets a signed document be previewed without asking about its signatures.
    plan->force = true; // a preview writes nothing
    Expected<StampSeal> seal = sealFor(*plan);
    if (!seal) {
        previewNote_->setText(seal.error().message);
        return;
    }
    resultBusy_ = true;
    const int generation = generation_;
    const QByteArray document = document_;
    const int page = shown_;
    inBackground(
        this,
        [document, seal = *seal, plan = *plan, page]() -> Expected<QImage> {
            Expected<StampedDocument> stamped = stampDocument(document, seal, plan);
            if (!stamped && stamped.error().kind == Failure::Kind::Usage)
                return renderDocumentPage(document, page, PageWidth); // nothing on this page
            // Any other failure is shown in the note under the preview.
            if (!stamped)
                return fail(std::move(stamped).error());
            return renderDocumentPage(stamped->bytes, page, PageWidth);
        },
        [this, generation](const Expected<QImage>& result) { deliverResult(generation, result); });
}

void StampDialog::deliverResult(int generation, const Expected<QImage>& result)
{
    // Cleared first, so the `startResult` below can run; a result made while a newer request
    // waited is discarded and the newer one started.
    resultBusy_ = false;
    if (resultAgain_) {
        resultAgain_ = false;
        startResult();
        return;
    }
    // A change since this preview began, for example generation 5 started and the user edited
    // twice more, drops it.
    if (generation != generation_)
        return;
    if (!result) {
        previewNote_->setText(result.error().message);
        return;
    }
    preview_->setResult(*result);
    previewNote_->setText(tr("预览：保存后的页面。"));
    emit resultShown();
}

QString StampDialog::suggestedTarget(const QString& path)
{
    // For "/docs/report.v2.pdf" the complete base name is "report.v2", giving
    // "/docs/report.v2-stamped.pdf".
    const QFileInfo in(path);
    return in.dir().filePath(in.completeBaseName() + QStringLiteral("-stamped.pdf"));
}

bool StampDialog::ask(const QString& text)
{
    // A set `question_` replaces the message box; the box itself defaults to No.
    if (question_)
        return question_(this, text);
    return QMessageBox::question(this, tr("盖章到PDF"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool StampDialog::askToBreakSignatures()
{
    return ask(
        tr("“%1”带有数字签名。盖章会使签名失效。仍要盖章吗？").arg(QFileInfo(path_).fileName()));
}

QString StampDialog::chooseTarget()
{
    const QString suggested = suggestedTarget(path_);
    // A set `chooser_` replaces the file dialog.
    if (chooser_)
        return chooser_(this, suggested);
    // The file dialog asks before it replaces a file.
    return FileDialogs::saveFile(this, tr("保存盖章后的PDF"), suggested, tr("PDF 文档 (*.pdf)"));
}

void StampDialog::save()
{
    Expected<StampPlan> plan = settings_.plan();
    // Does nothing for settings that do not form a plan or while a copy is being written.
    if (!plan || writing_)
        return;
    if (info_.signedDocument && !askToBreakSignatures()) {
        emit saveFinished(false);
        return;
    }
    // Only a document known to be signed, and confirmed above, is stamped with force.
    plan->force = info_.signedDocument;
    const QString target = chooseTarget();
    if (target.isEmpty()) {
        emit saveFinished(false);
        return;
    }
    // Stored before writing, so the choices are kept even if the write fails.
    settings_.store(settingsFile_);
    write(*plan, target);
}

void StampDialog::write(StampPlan plan, const QString& target)
{
    // The seal is made first; a flattening failure is reported before anything is marked busy.
    Expected<StampSeal> seal = sealFor(plan);
    if (!seal) {
        Messages::failure(this, seal.error());
        emit saveFinished(false);
        return;
    }
    writing_ = true;
    // Disables Save for as long as `writing_` is set; `done` refuses to close meanwhile.
    validate();
    // Busy, not counted: the decoder stamps the document in one go.
    auto* busy = new QProgressDialog(tr("正在盖章并保存…"), QString(), 0, 0, this);
    busy->setWindowModality(Qt::WindowModal);
    busy->setMinimumDuration(300);
    const QByteArray document = document_;
    const QString path = path_;
    inBackground(
        this,
        [document, path, seal = *seal, plan, target]() -> Expected<StampedDocument> {
            Expected<StampedDocument> stamped = stampDocument(document, seal, plan, path);
            if (!stamped)
                return stamped;
            if (Expected<void> written = writeWholeFile(stamped->bytes, target); !written)
                return fail(std::move(written).error());
            return stamped;
        },
        [this, busy, plan, target](const Expected<StampedDocument>& done) {
            busy->deleteLater();
            // Cleared before `finishWrite`, which may call `write` again with a forced plan.
            writing_ = false;
            validate();
            finishWrite(plan, target, done);
        });
}

void StampDialog::finishWrite(const StampPlan& plan, const QString& target,
                              const Expected<StampedDocument>& done)
{
    // Signatures found only while stamping: asked about once, and if confirmed written again with
    // force to the same target, without choosing the file anew.
    if (!done && done.error().key == u"signed" && !plan.force) {
        // Signatures the first reading did not show.
        if (askToBreakSignatures()) {
            StampPlan forced = plan;
            forced.force = true;
            write(forced, target);
            return;
        }
        emit saveFinished(false);
        return;
    }
    if (!done) {
        Messages::failure(this, done.error());
        emit saveFinished(false);
        return;
    }
    QString text = tr("已保存盖章后的文档：%1").arg(QDir::toNativeSeparators(target));
    // Each notice from stamping goes on a line of its own under the saved path.
    for (const QString& notice : done->notices)
        text += QLatin1Char('\n') + notice;
    Messages::notice(this, text);
    emit saveFinished(true);
}

} // namespace veve
