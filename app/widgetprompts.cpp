#include "app/widgetprompts.h"

#include "app/screenfit.h"

#include <QInputDialog>
#include <QMessageBox>

namespace veve {

WidgetPrompts::WidgetPrompts(QWidget* parent) : parent_(parent) {}

QWidget* WidgetPrompts::owner() const
{
    // Over a window not shown yet (the library warning at start-up) a box belongs to no
    // window, so that it opens in the middle of the screen.
    return parent_ && parent_->window()->isVisible() ? parent_.data() : nullptr;
}

QString WidgetPrompts::askText(const QString& caption, const QString& prompt, const QString& text)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    ScreenFit::keepOnScreen(&dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : text; // Cancel: the default
}

bool WidgetPrompts::askYesNo(const QString& caption, const QString& question)
{
    return QMessageBox::question(owner(), caption, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void WidgetPrompts::notify(const QString& caption, const QString& message)
{
    // The notices break lines with a carriage return alone, which a Qt label does not show.
    QString shown = message;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::Warning, caption, shown, QMessageBox::Ok, owner());
    box.exec();
}

} // namespace veve
