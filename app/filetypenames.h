#pragma once

#include <QTranslator>

namespace veve {

/// Qt 6 asks for the file dialog's type names ("Folder", "%1 File") under a context that
/// Debian's Qt catalogues do not have yet; they hold the same texts under the file dialog's
/// own context. This translator answers the new context from the old one, so that a Chinese
/// file dialog says "文件夹" and not "Folder".
class FileTypeNames : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

} // namespace veve
