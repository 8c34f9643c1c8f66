#include "app/exportdialog.h"

#include "app/screenfit.h"
#include "app/urlopener.h"
#include "formats/engravingproof.h"
#include "formats/exporter.h"
#include "formats/printpage.h"
#include "formats/sealexport.h"
#include "formats/vectorexport.h"
#include "model/texttrim.h"
#include "session/sealsession.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <atomic>
#include <memory>

namespace veve {

namespace {

// The print preview's toolbar hides what does not fit behind an overflow button: its own
// commands, print first, go to the front, where a narrow window still shows them.
void bringPrintToFront(QPrintPreviewDialog& preview)
{
    auto* bar = preview.findChild<QToolBar*>();
    if (!bar || bar->actions().isEmpty())
        return;
    QAction* front = bar->actions().first();
    int moved = 0;
    for (const char* command : {"Page setup", "Print"}) {
        const QString text = QCoreApplication::translate("QPrintPreviewDialog", command);
        for (QAction* a : bar->actions()) {
            if (a->text() == text) {
                bar->insertAction(front, a);
                front = a;
                ++moved;
                break;
            }
        }
    }
    if (moved == 0)
        return;
    bar->insertSeparator(bar->actions().at(moved));
    if (bar->actions().last()->isSeparator())
        bar->removeAction(bar->actions().last()); // the one that stood before them
}

QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

// The seal alone at its millimetre size, centred on the paper, drawn smooth from its shapes at
// the printer's resolution (at most 1200 dpi).
void drawActualSize(QPainter& painter, QPrinter& printer, const VectorSeal& shapes)
{
    const int dpi = std::min(printer.resolution(), 1200);
    const QImage seal = renderAtDpi(shapes, dpi);
    if (seal.isNull())
        return;
    const QSizeF mm = shapes.sizeMm();
    const qreal perMm = printer.resolution() / 25.4;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QSizeF size(mm.width() * perMm, mm.height() * perMm);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(paper.center() - QPointF(size.width(), size.height()) / 2, size),
                      seal);
}

} // namespace

ExportDialog::ExportDialog(QWidget* parent)
    : QDialog(parent), name_(new QLineEdit(this)), type_(new QComboBox(this)),
      resolution_(new QComboBox(this)), proof_(new QCheckBox(this)), negative_(new QCheckBox(this)),
      folderLabel_(new QLabel(this)), ok_(new QPushButton(this))
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* label = new QLabel(this);
    nameLabel_ = label;
    label->setObjectName(QStringLiteral("Label1"));
    label->setBuddy(name_);
    name_->setObjectName(QStringLiteral("Edit1"));
    name_->setMinimumWidth(150);
    type_->setObjectName(QStringLiteral("ComboBox1"));
    type_->setEditable(true);
    type_->setInsertPolicy(QComboBox::NoInsert);
    type_->addItems({QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("GIF"),
                     QStringLiteral("PNG"), QStringLiteral("SVG"), QStringLiteral("PDF")});
    type_->setCurrentText(QStringLiteral("BMP"));
    auto* resolutionLabel = new QLabel(this);
    resolutionLabel_ = resolutionLabel;
    resolutionLabel->setBuddy(resolution_);
    resolution_->setObjectName(QStringLiteral("ResolutionBox"));
    resolution_->addItem(QString(), 0);
    for (int dpi : OfferedExportDpis)
        resolution_->addItem(QString(), dpi);
    proof_->setObjectName(QStringLiteral("EngravingProofBox"));
    negative_->setObjectName(QStringLiteral("EngravingNegativeBox"));
    auto* note = new QLabel(this);
    note_ = note;
    note->setObjectName(QStringLiteral("TrueSizeNote"));
    note->setWordWrap(true);
    folderLabel_->setObjectName(QStringLiteral("FolderLabel"));
    ok_->setObjectName(QStringLiteral("Button1"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel_ = cancel;
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(type_, 0, 2);
    grid->addWidget(resolutionLabel, 1, 0);
    grid->addWidget(resolution_, 1, 1, 1, 2);
    grid->addWidget(proof_, 2, 1);
    grid->addWidget(negative_, 2, 2);
    grid->addWidget(note, 3, 0, 1, 3);
    grid->addWidget(folderLabel_, 4, 0, 1, 3);
    grid->addWidget(buttons, 5, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(name_, &QLineEdit::textChanged, this, &ExportDialog::updateOk);
    connect(type_, &QComboBox::currentTextChanged, this, &ExportDialog::updateChoices);
    connect(proof_, &QCheckBox::toggled, this, &ExportDialog::updateChoices);
    updateChoices();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    retranslate();
    setFolder(picturesFolder());
    ScreenFit::keepOnScreen(this);
}

void ExportDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        setFolder(folder_);
    }
    QDialog::changeEvent(event);
}

void ExportDialog::retranslate()
{
    setWindowTitle(tr("FSel"));
    // The offered name follows the language until the user writes another.
    const QString offered = tr("印章");
    if (name_->text() == defaultName_)
        name_->setText(offered);
    defaultName_ = offered;
    ok_->setText(tr("确定"));
    cancel_->setText(tr("取消"));
    nameLabel_->setText(tr("文件名"));
    resolutionLabel_->setText(tr("分辨率(&R)"));
    resolution_->setItemText(0, tr("按缩放比例"));
    for (int i = 1; i < resolution_->count(); ++i)
        resolution_->setItemText(i, tr("%1 dpi，实际尺寸").arg(resolution_->itemData(i).toInt()));
    note_->setText(tr("SVG、PDF 和指定分辨率的图片按实际尺寸输出，不含特效。"));
    proof_->setText(tr("刻章稿(&E)"));
    proof_->setToolTip(tr("黑色、左右镜像的印章，按实际尺寸，带裁切线、10 毫米比例尺和外形尺寸"));
    negative_->setText(tr("负片(&N)"));
}

// Vectors have no resolution: they are the true size at any scale. Only they can be the
// engraving proof.
void ExportDialog::updateChoices()
{
    const auto t = exportTypeFor(QStringLiteral("x.") + type_->currentText());
    const bool vector = t && isVectorType(*t);
    resolution_->setEnabled(!vector);
    proof_->setEnabled(vector);
    negative_->setEnabled(vector && proof_->isChecked());
}

void ExportDialog::setFolder(const QString& folder)
{
    folder_ = folder;
    const QString shown = QDir::toNativeSeparators(folder);
    folderLabel_->setText(
        folderLabel_->fontMetrics().elidedText(tr("保存到 %1").arg(shown), Qt::ElideMiddle, 280));
    folderLabel_->setToolTip(shown);
}

QString ExportDialog::targetPath() const
{
    return QDir(folder_).filePath(name_->text() + QLatin1Char('.') + type_->currentText());
}

void ExportDialog::setPrompts(Question confirmReplace, Notice notify)
{
    confirmReplace_ = std::move(confirmReplace);
    notify_ = std::move(notify);
}

int ExportDialog::resolution() const
{
    return resolution_->currentData().toInt();
}

bool ExportDialog::engravingProof() const
{
    return proof_->isEnabled() && proof_->isChecked();
}

bool ExportDialog::engravingNegative() const
{
    return engravingProof() && negative_->isChecked();
}

std::optional<QString> ExportDialog::exportSeal(const SealSession& session)
{
    if (busy_ || exec() != QDialog::Accepted)
        return std::nullopt; // cancelled or closed: nothing is written
    return writeWith([&](ExportType type) {
        if (engravingProof() && isVectorType(type))
            return ExportJob::ofProof(session, type, engravingNegative());
        return ExportJob::ofSeal(session, type, resolution());
    });
}

std::optional<QString> ExportDialog::writeSeal(const QImage& bitmap, QRgb transparent)
{
    if (busy_)
        return std::nullopt;
    return writeWith(
        [&](ExportType type) { return ExportJob::ofPicture(bitmap, transparent, type); });
}

std::optional<std::pair<QString, QWidget*>> ExportDialog::refusal() const
{
    const QString name = name_->text();
    if (trimBlanks(name).isEmpty() || name.contains(QLatin1Char('/')))
        return std::pair(tr("文件名不能为空，也不能含有“/”。"), static_cast<QWidget*>(name_));
    if (!exportTypeFor(targetPath())) {
        return std::pair(tr("不能导出为“%1”类型。请选择 BMP、JPG、GIF、PNG、SVG 或 PDF。")
                             .arg(type_->currentText()),
                         static_cast<QWidget*>(type_));
    }
    return std::nullopt;
}

void ExportDialog::accept()
{
    const auto refused = refusal();
    if (!refused) {
        QDialog::accept();
        return;
    }
    notify(refused->first);
    // Back to the dialog, the entry selected for typing over.
    refused->second->setFocus(Qt::OtherFocusReason);
    if (refused->second == name_)
        name_->selectAll();
    else
        type_->lineEdit()->selectAll();
}

std::optional<QString> ExportDialog::writeWith(const JobMaker& makeJob)
{
    if (const auto refused = refusal()) {
        notify(refused->first);
        return std::nullopt;
    }
    const QString path = targetPath();
    const auto type = exportTypeFor(path);
    if (!ensureFolder() || (QFileInfo::exists(path) && !confirmReplace(path)))
        return std::nullopt;
    const Expected<ExportOutcome> written = runJob(makeJob(*type), path);
    if (!written) {
        notify(tr("导出失败：%1").arg(written.error().message));
        return std::nullopt;
    }
    if (*written == ExportOutcome::Cancelled)
        return std::nullopt;
    UrlOpener::open(QUrl::fromLocalFile(path));
    return path;
}

// The job runs on its own thread while this one goes on painting; the progress dialog shows
// once the job has taken longer than the delay, and is modal from then on. The job holds
// values only, so a design changed in the meantime does not reach it.
Expected<ExportOutcome> ExportDialog::runJob(const ExportJob& job, const QString& path)
{
    struct Shared {
        std::atomic<bool> stop{false};
        std::atomic<int> percent{0};
        std::optional<Expected<ExportOutcome>> result;
    };
    const auto shared = std::make_shared<Shared>();
    busy_ = true;
    QProgressDialog progress(tr("正在导出 %1…").arg(QFileInfo(path).fileName()), tr("取消"), 0, 100,
                             parentWidget());
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(tr("导出为图像"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(progressDelay_);
    progress.setValue(0);
    connect(&progress, &QProgressDialog::canceled, this, [shared] { shared->stop = true; });
    QTimer poll;
    connect(&poll, &QTimer::timeout, &progress, [&] {
        if (!progress.wasCanceled())
            progress.setValue(shared->percent);
    });
    poll.start(50);
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([shared, job, path] {
        shared->result = job.run(path, [&shared](int percent) {
            shared->percent = percent;
            return !shared->stop;
        });
    }));
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    busy_ = false;
    return std::move(*shared->result);
}

void ExportDialog::updateOk()
{
    // A name of blanks alone names no file ("   .BMP").
    ok_->setEnabled(!trimBlanks(name_->text()).isEmpty());
}

bool ExportDialog::ensureFolder()
{
    if (QDir().mkpath(folder_))
        return true;
    notify(tr("无法创建导出文件夹 %1。").arg(QDir::toNativeSeparators(folder_)));
    return false;
}

bool ExportDialog::confirmReplace(const QString& path)
{
    const QString text = tr("%1 已存在。要替换它吗？").arg(QDir::toNativeSeparators(path));
    if (confirmReplace_)
        return confirmReplace_(text);
    return QMessageBox::question(parentWidget(), tr("导出为图像"), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void ExportDialog::notify(const QString& text)
{
    if (notify_)
        notify_(text);
    else
        QMessageBox::warning(isVisible() ? this : parentWidget(), tr("导出为图像"), text);
}

void copySealToClipboard(const SealSession& session)
{
    QGuiApplication::clipboard()->setImage(session.outputBitmap(OutputSizeRule::Export));
}

void preparePrintPreview(QPrintPreviewDialog& preview, const QImage& seal,
                         const VectorSeal* trueSize)
{
    bringPrintToFront(preview);
    ScreenFit::keepOnScreen(&preview);
    QPrinter* printer = preview.printer();
    printer->setPageLayout(printPageLayout());
    printer->setFullPage(true); // coordinates from the paper's corner, as the layout has them
    QAction* actual = nullptr;
    if (trueSize) {
        // Beside the page layout, which stays the default.
        if (auto* bar = preview.findChild<QToolBar*>()) {
            bar->addSeparator();
            actual = bar->addAction(ExportDialog::tr("实际尺寸"));
            actual->setObjectName(QStringLiteral("ActualSizeAction"));
            actual->setCheckable(true);
            QObject::connect(actual, &QAction::toggled, &preview, [&preview] {
                if (auto* widget = preview.findChild<QPrintPreviewWidget*>())
                    widget->updatePreview();
            });
        }
    }
    const std::optional<VectorSeal> shapes =
        trueSize ? std::optional<VectorSeal>(*trueSize) : std::nullopt;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [seal, shapes, actual](QPrinter* p) {
                         QPainter painter(p);
                         if (actual && actual->isChecked() && shapes)
                             drawActualSize(painter, *p, *shapes);
                         else
                             drawPrintPage(painter, seal);
                     });
}

void showPrintPreview(const SealSession& session, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(ExportDialog::tr("打印预览"));
    const VectorSeal shapes = session.vectorSeal();
    preparePrintPreview(preview, session.outputBitmap(OutputSizeRule::Export), &shapes);
    preview.exec();
}

} // namespace veve
