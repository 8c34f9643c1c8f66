#pragma once

#include "store/libraryprompts.h"

#include <QPointer>
#include <QWidget>

namespace veve {

/// The library's questions and notices as modal boxes over a window.
class WidgetPrompts : public LibraryPrompts {
public:
    explicit WidgetPrompts(QWidget* parent = nullptr);

    QString askText(const QString& caption, const QString& prompt, const QString& text) override;
    bool askYesNo(const QString& caption, const QString& question) override;
    void notify(const QString& caption, const QString& message) override;

private:
    QWidget* owner() const;

    QPointer<QWidget> parent_;
};

} // namespace veve
