#pragma once

#include "model/failure.h"

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace veve {

/// One modal message as the user sees it.
struct Message {
    QMessageBox::Icon icon = QMessageBox::Warning;
    QString caption;
    QString text;
};

/// The designer's message boxes with their fixed captions, and the general error report for
/// a command that fails. Tests replace the handler so that no box blocks them.
class Messages {
public:
    using Handler = std::function<void(QWidget* parent, const Message&)>;

    /// A notice: caption "提示", warning icon, OK.
    static void notice(QWidget* parent, const QString& text);
    /// A failed save: caption "警告", warning icon, OK.
    static void warning(QWidget* parent, const QString& text);
    /// What the core reports as failed, as a notice: the one way a Failure reaches the user.
    static void failure(QWidget* parent, const Failure& failure);
    /// A command ended by an error: its text in a box, the window stays usable.
    static void errorReport(QWidget* parent, const QString& text);

    /// Runs a command; an exception escaping it ends the command and is reported.
    static void guard(QWidget* parent, const std::function<void()>& command);

    /// Replaces the handler; an empty one restores the real message boxes.
    static void setHandler(Handler handler);

private:
    static void show(QWidget* parent, const Message& message);
};

} // namespace veve
