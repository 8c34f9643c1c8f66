#include "app/appsetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

namespace veve {

namespace {

void installTranslation(const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator; // a missing catalogue leaves that part in its source language
}

} // namespace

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
    installTranslation(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    installTranslation(QStringLiteral("veve_zh_CN"), QStringLiteral(":/i18n"));
}

} // namespace veve
