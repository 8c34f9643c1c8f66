#include "app/appsetup.h"

#include "app/language.h"

#include <QApplication>
#include <QStyleFactory>

namespace veve {

QString applicationTitle()
{
    return QApplication::translate("veve", "Kesto图章制作");
}

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("veve"));
    // No display name: Qt would append it to every window title.
    QApplication::setApplicationVersion(QStringLiteral(VEVE_VERSION));
    // The installed desktop entry, so that the window system finds its name and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.example.veve_seal.veve"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The user's choice of 帮助 > 语言 / Language, or the system's language.
    applyLanguageChoice(storedLanguageChoice());
}

} // namespace veve
