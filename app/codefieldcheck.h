#pragma once

#include "model/creditcode.h"
#include "model/designmodel.h"

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

namespace veve {

/// Marks the text box of a template's credit code while its 18 characters are wrong: a red
/// frame, and a tooltip that names the wrong character and the check character it needs. A
/// draft may use a made-up number, so the seal is drawn all the same.
class CodeFieldCheck : public QObject {
    Q_OBJECT
public:
    /// `boxes` holds the parameter text boxes, named by their controls.
    CodeFieldCheck(DesignModel& model, QWidget& boxes, QObject* parent = nullptr);

    /// The marked box's message; empty while nothing is marked.
    QString message() const { return message_; }
    /// Says the message again in the language installed now.
    void retranslate() { update(); }

    static QString messageFor(const CreditCodeCheck& check);

private:
    void update();
    void mark(QLineEdit* box, const QString& message);

    DesignModel& model_;
    QWidget& boxes_;
    QPointer<QLineEdit> marked_;
    QString message_;
};

} // namespace veve
