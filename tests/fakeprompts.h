#pragma once

#include "store/libraryprompts.h"

#include <QList>
#include <QPair>
#include <QStringList>

// Answers the library's questions from lists and records everything it was shown.
class FakePrompts : public veve::LibraryPrompts {
public:
    QStringList textAnswers;                  // one per input box; when they run out, Cancel
    QList<bool> yesAnswers;                   // one per question; when they run out, No
    QList<QStringList> inputs;                // caption, prompt, default text
    QList<QPair<QString, QString>> questions; // caption, text
    QList<QPair<QString, QString>> notices;   // caption, text

    QString askText(const QString& caption, const QString& prompt, const QString& text) override
    {
        inputs.append({caption, prompt, text});
        return textAnswers.isEmpty() ? text : textAnswers.takeFirst();
    }
    bool askYesNo(const QString& caption, const QString& question) override
    {
        questions.append({caption, question});
        return !yesAnswers.isEmpty() && yesAnswers.takeFirst();
    }
    void notify(const QString& caption, const QString& message) override
    {
        notices.append({caption, message});
    }
};
