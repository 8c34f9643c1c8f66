/*
 * Shows the designer's messages through one shared handler. notice, failure, warning and
 * errorReport each build a Message and pass it to show(), which gives it to the handler set by
 * setHandler() or, when none is set, opens a modal box with one OK button. guard() turns any
 * exception that escapes a command into an error report.
 */
#include "app/messages.h"

#include "app/appsetup.h"

#include <QCoreApplication>

#include <new>

namespace veve {

namespace {

Messages::Handler& handler()
{
    static Messages::Handler h;
    return h;
}

// Gives tr() the veve::Messages translation context without making Messages a QObject.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::Messages)
};

} // namespace

void Messages::notice(QWidget* parent, const QString& text)
{
    show(parent, {QMessageBox::Warning, Text::tr("提示"), text});
}

void Messages::failure(QWidget* parent, const Failure& failure)
{
    notice(parent, failure.message);
}

void Messages::warning(QWidget* parent, const QString& text)
{
    show(parent, {QMessageBox::Warning, Text::tr("警告"), text});
}

void Messages::errorReport(QWidget* parent, const QString& text)
{
    show(parent, {QMessageBox::Critical, applicationTitle(), text});
}

void Messages::guard(QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        errorReport(parent, Text::tr("内存不足。"));
    } catch (const std::exception& e) {
        errorReport(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        errorReport(parent, Text::tr("未知错误。"));
    }
}

void Messages::setHandler(Handler h)
{
    handler() = std::move(h);
}

void Messages::show(QWidget* parent, const Message& message)
{
    if (handler()) {
        handler()(parent, message);
        return;
    }
    QMessageBox box(message.icon, message.caption, message.text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace veve
