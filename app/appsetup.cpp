#include "app/appsetup.h"

#include <QApplication>
#include <QStyleFactory>

namespace veve {

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("veve"));
    QApplication::setApplicationDisplayName(QApplication::translate("veve", "Kesto图章制作"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

} // namespace veve
