#include "app/designfilecommands.h"

#include "app/filedialogs.h"
#include "app/messages.h"
#include "app/screenfit.h"
#include "formats/designfile.h"
#include "session/designdocument.h"
#include "session/sealsession.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

namespace veve {

namespace {

constexpr int RecentCount = 10;
const QString RecentKey = QStringLiteral("recentFiles");
constexpr const char* RecentCaption = QT_TRANSLATE_NOOP("veve::DesignFileCommands", "最近打开");

DesignFileCommands::Answer askAboutChanges(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, DesignFileCommands::tr("提示"), text,
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(DesignFileCommands::tr("保存"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(DesignFileCommands::tr("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(DesignFileCommands::tr("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return DesignFileCommands::Answer::Save;
    if (box.clickedButton() == discard)
        return DesignFileCommands::Answer::Discard;
    return DesignFileCommands::Answer::Cancel;
}

QString askForFile(QWidget* parent, bool save, const QString& near)
{
    QFileDialog dialog(parent,
                       save ? DesignFileCommands::tr("图章设计另存为")
                            : DesignFileCommands::tr("打开图章设计"),
                       near, DesignFileCommands::tr("图章设计文件 (*.veve)"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("veve"));
    FileDialogs::localise(dialog);
    ScreenFit::keepOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

DesignFileCommands::DesignFileCommands(SealSession& session, QWidget* window,
                                       const QString& recentFile, const QString& programTitle)
    : QObject(window), session_(session), window_(window), recentFile_(recentFile),
      programTitle_(programTitle)
{
    connect(&session_, &SealSession::processedChanged, this, &DesignFileCommands::titleChanged);
}

void DesignFileCommands::addTo(QMenu* file)
{
    QAction* first = file->actions().value(0);
    const auto add = [&](const char* name, const char* caption, const QKeySequence& keys,
                         bool (DesignFileCommands::*command)()) {
        auto* a = new QAction(tr(caption), file);
        captions_.append({a, caption});
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this,
                [this, command] { Messages::guard(window_, [&] { (this->*command)(); }); });
        file->insertAction(first, a);
    };
    add("N_New", QT_TR_NOOP("新建"), QKeySequence(Qt::CTRL | Qt::Key_N),
        &DesignFileCommands::newDesign);
    add("N_Open", QT_TR_NOOP("打开…"), QKeySequence(Qt::CTRL | Qt::Key_O),
        &DesignFileCommands::open);
    add("N_SaveFile", QT_TR_NOOP("保存"), QKeySequence(), &DesignFileCommands::save);
    add("N_SaveAs", QT_TR_NOOP("另存为…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        &DesignFileCommands::saveAs);
    recentMenu_ = new QMenu(tr(RecentCaption), file);
    recentMenu_->setObjectName(QStringLiteral("N_Recent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &DesignFileCommands::fillRecentMenu);
    file->insertMenu(first, recentMenu_);
    file->insertSeparator(first);
    fillRecentMenu();
}

void DesignFileCommands::retranslate()
{
    for (const auto& [action, caption] : std::as_const(captions_))
        action->setText(tr(caption));
    recentMenu_->setTitle(tr(RecentCaption));
}

void DesignFileCommands::setProgramTitle(const QString& title)
{
    programTitle_ = title;
    emit titleChanged();
}

void DesignFileCommands::markUnchanged()
{
    unchanged_ = documentOf(session_);
    emit titleChanged();
}

bool DesignFileCommands::isChanged() const
{
    return !sameContent(documentOf(session_), unchanged_);
}

QString DesignFileCommands::windowTitle() const
{
    if (current_.isEmpty())
        return programTitle_ + QStringLiteral("[*]");
    return QFileInfo(current_).fileName() + QStringLiteral("[*] - ") + programTitle_;
}

QStringList DesignFileCommands::recentFiles() const
{
    return QSettings(recentFile_, QSettings::IniFormat).value(RecentKey).toStringList();
}

bool DesignFileCommands::mayDropDesign()
{
    if (!isChanged())
        return true;
    const QString text = tr("图章方案已修改，是否保存？");
    switch (question_ ? question_(window_, text) : askAboutChanges(window_, text)) {
    case Answer::Save:
        return save();
    case Answer::Discard:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool DesignFileCommands::newDesign()
{
    if (!mayDropDesign())
        return false;
    {
        DesignBatch batch(session_.model());
        session_.setSealColour(QColor(0xff, 0, 0));
        session_.setFrosting(0, 1);
        session_.setEffects(EffectSettings());
        session_.model().setFigure(QImage());
        session_.model().chooseKind(KindItem::C0);
    }
    current_.clear();
    markUnchanged();
    emit designReplaced();
    return true;
}

bool DesignFileCommands::open()
{
    if (!mayDropDesign())
        return false;
    const QString path = choose(false);
    return !path.isEmpty() && openFile(path);
}

bool DesignFileCommands::openFile(const QString& path)
{
    const Expected<DesignDocument> read = readDesignFile(path);
    if (!read) {
        if (!QFileInfo::exists(path) && recentFiles().contains(path)) {
            forget(path);
            Messages::notice(window_, tr("文件“%1”已不存在，已从最近打开的列表中移除。").arg(path));
        } else {
            Messages::failure(window_, read.error());
        }
        return false;
    }
    const DesignDocument& document = *read;
    applyDesignDocument(document, session_);
    current_ = QFileInfo(path).absoluteFilePath();
    markUnchanged();
    remember(current_);
    emit designReplaced();
    if (!document.notices.isEmpty())
        Messages::notice(window_, document.notices.join(u'\n'));
    return true;
}

bool DesignFileCommands::save()
{
    return current_.isEmpty() ? saveAs() : saveTo(current_);
}

bool DesignFileCommands::saveAs()
{
    const QString path = choose(true);
    return !path.isEmpty() && saveTo(path);
}

bool DesignFileCommands::saveTo(const QString& path)
{
    if (const Expected<void> written = writeDesignFile(documentOf(session_), path); !written) {
        Messages::failure(window_, written.error());
        return false;
    }
    current_ = QFileInfo(path).absoluteFilePath();
    markUnchanged();
    remember(current_);
    return true;
}

QString DesignFileCommands::choose(bool save)
{
    // A folder that does not exist would be taken by the dialog as the file's name.
    QStringList folders;
    if (!current_.isEmpty())
        folders << QFileInfo(current_).absolutePath();
    if (!recentFiles().isEmpty())
        folders << QFileInfo(recentFiles().constFirst()).absolutePath();
    folders << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            << QDir::homePath();
    QString near = QDir::currentPath();
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            near = folder;
            break;
        }
    }
    if (save) {
        const QString name = current_.isEmpty() ? tr("印章") + QStringLiteral(".veve")
                                                : QFileInfo(current_).fileName();
        near = QDir(near).filePath(name);
    }
    return chooser_ ? chooser_(window_, save, near) : askForFile(window_, save, near);
}

void DesignFileCommands::remember(const QString& path)
{
    QSettings settings(recentFile_, QSettings::IniFormat);
    QStringList files = settings.value(RecentKey).toStringList();
    files.removeAll(path);
    files.prepend(path);
    settings.setValue(RecentKey, files.mid(0, RecentCount));
    fillRecentMenu(); // a disabled submenu never asks to be filled
}

void DesignFileCommands::forget(const QString& path)
{
    QSettings settings(recentFile_, QSettings::IniFormat);
    QStringList files = settings.value(RecentKey).toStringList();
    files.removeAll(path);
    settings.setValue(RecentKey, files);
    fillRecentMenu();
}

void DesignFileCommands::fillRecentMenu()
{
    if (!recentMenu_)
        return;
    recentMenu_->clear();
    const QStringList files = recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* a = recentMenu_->addAction(
            QStringLiteral("&%1 %2")
                .arg((i + 1) % 10)
                .arg(QDir::toNativeSeparators(path).replace(u'&', QStringLiteral("&&"))));
        connect(a, &QAction::triggered, this, [this, path] {
            Messages::guard(window_, [&] {
                if (mayDropDesign())
                    openFile(path);
            });
        });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

} // namespace veve
