#include "app/codefieldcheck.h"

#include "model/texttrim.h"

#include <QLineEdit>
#include <QWidget>

namespace veve {

CodeFieldCheck::CodeFieldCheck(DesignModel& model, QWidget& boxes, QObject* parent)
    : QObject(parent), model_(model), boxes_(boxes)
{
    connect(&model_, &DesignModel::parameterChanged, this, [this](Param) { update(); });
    connect(&model_, &DesignModel::kindChanged, this, &CodeFieldCheck::update);
}

QString CodeFieldCheck::messageFor(const CreditCodeCheck& check)
{
    switch (check.problem) {
    case CreditCodeCheck::Problem::None:
    case CreditCodeCheck::Problem::Length:
        return {};
    case CreditCodeCheck::Problem::Forbidden:
        return tr("统一社会信用代码第 %1 位“%2”有误：只用数字和除 I、O、S、V、Z 以外的大写字母。")
            .arg(check.position)
            .arg(check.found);
    case CreditCodeCheck::Problem::CheckCharacter:
        return tr("统一社会信用代码第 %1 位“%2”有误：校验码应为“%3”。")
            .arg(check.position)
            .arg(check.found)
            .arg(check.expected);
    }
    return {};
}

void CodeFieldCheck::update()
{
    const SealTemplate* t = model_.activeTemplate();
    QLineEdit* box = nullptr;
    QString message;
    if (t && t->creditCode) {
        box = boxes_.findChild<QLineEdit*>(QString::fromLatin1(paramSpec(*t->creditCode).control));
        const QString code = trimBlanks(model_.design().string(*t->creditCode));
        if (code.size() == CreditCodeLength)
            message = messageFor(checkCreditCode(code));
    }
    if (marked_ && marked_ != box)
        mark(marked_, QString());
    if (box)
        mark(box, message);
}

void CodeFieldCheck::mark(QLineEdit* box, const QString& message)
{
    box->setStyleSheet(message.isEmpty() ? QString()
                                         : QStringLiteral("QLineEdit { border: 2px solid red; }"));
    box->setToolTip(message);
    marked_ = message.isEmpty() ? nullptr : box;
    message_ = message;
}

} // namespace veve
