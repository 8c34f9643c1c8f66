#include "app/filetypenames.h"

#include <QCoreApplication>

#include <cstring>

namespace veve {

QString FileTypeNames::translate(const char* context, const char* sourceText,
                                 const char* disambiguation, int n) const
{
    if (!context || std::strcmp(context, "QAbstractFileIconProvider") != 0)
        return {};
    const QString found = QCoreApplication::translate("QFileDialog", sourceText, disambiguation, n);
    // Untranslated there too: leave the text to the other translators.
    return found == QString::fromUtf8(sourceText) ? QString() : found;
}

} // namespace veve
