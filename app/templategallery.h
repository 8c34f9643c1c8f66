#pragma once

#include "model/facecatalogue.h"
#include "model/sealtemplate.h"

#include <QDialog>

class QListWidget;

namespace veve {

/// The gallery of standard seals: a picture of each template, its name, its figures and the
/// text they follow. The window applies the chosen one.
class TemplateGallery : public QDialog {
    Q_OBJECT
public:
    explicit TemplateGallery(const FaceCatalogue& faces, QWidget* parent = nullptr);

    /// The template selected now; none before a choice.
    const SealTemplate* chosen() const;
    QListWidget& list() { return *list_; }

    /// The template's name in the language installed now.
    static QString nameOf(const SealTemplate& t);
    /// Its figures in a line: size, rim, star.
    static QString figuresOf(const SealTemplate& t);

private:
    QListWidget* list_ = nullptr;
};

} // namespace veve
