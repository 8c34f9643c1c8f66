/*
 * Wraps QFileDialog for opening one file, opening several, or saving one. Each public call goes
 * through ask, which sets the file and accept modes, installs the LocalFileModel proxy through
 * localise, keeps the dialog on screen and runs it modally.
 */
#include "app/filedialogs.h"

#include "app/localfilemodel.h"
#include "app/screenfit.h"

#include <QFileDialog>

namespace veve {

namespace {

QStringList ask(QWidget* parent, const QString& caption, const QString& near, const QString& filter,
                QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, caption, near, filter);
    dialog.setFileMode(mode);
    // Only saveFile passes AnyFile, so only it gets a save dialog; both other modes open existing
    // files.
    dialog.setAcceptMode(mode == QFileDialog::AnyFile ? QFileDialog::AcceptSave
                                                      : QFileDialog::AcceptOpen);
    FileDialogs::localise(dialog);
    ScreenFit::keepOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

QString FileDialogs::openFile(QWidget* parent, const QString& caption, const QString& near,
                              const QString& filter)
{
    // value(0) gives an empty string when the dialog was cancelled and ask returned an empty list.
    return ask(parent, caption, near, filter, QFileDialog::ExistingFile).value(0);
}

QStringList FileDialogs::openFiles(QWidget* parent, const QString& caption, const QString& near,
                                   const QString& filter)
{
    return ask(parent, caption, near, filter, QFileDialog::ExistingFiles);
}

QString FileDialogs::saveFile(QWidget* parent, const QString& caption, const QString& near,
                              const QString& filter)
{
    return ask(parent, caption, near, filter, QFileDialog::AnyFile).value(0);
}

void FileDialogs::localise(QFileDialog& dialog)
{
    dialog.setProxyModel(new LocalFileModel(&dialog));
}

} // namespace veve
