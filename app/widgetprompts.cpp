#include "app/widgetprompts.h"

#include <QInputDialog>
#include <QMessageBox>

namespace veve {

WidgetPrompts::WidgetPrompts(QWidget* parent) : parent_(parent) {}

QString WidgetPrompts::askText(const QString& caption, const QString& prompt, const QString& text)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, text, &ok);
    return ok ? answer : text; // Cancel gives the default back
}

bool WidgetPrompts::askYesNo(const QString& caption, const QString& question)
{
    return QMessageBox::question(parent_, caption, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void WidgetPrompts::notify(const QString& caption, const QString& message)
{
    // The notices break lines with a carriage return alone, which a Qt label does not show.
    QString shown = message;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::Warning, caption, shown, QMessageBox::Ok, parent_);
    box.exec();
}

} // namespace veve
