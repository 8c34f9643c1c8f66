// veve: the seal designer.

#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "render/systemfaces.h"

#include <QApplication>

#include <cstdio>

using namespace veve;

int main(int argc, char** argv)
{
    // The font configuration is read while Qt starts. The catalogue is built when the window
    // asks for it, so nothing reads Qt's font database beside the window's own start.
    const SystemFacesAhead faces;
    QApplication app(argc, argv);
    setUpApplication();
    if (QApplication::arguments().value(1) == QLatin1String("--version")) {
        std::printf("veve %s\n", VEVE_VERSION);
        return 0;
    }
    MainWindow window(systemFaceCatalogue());
    if (const QString file = QApplication::arguments().value(1); !file.isEmpty())
        window.openAtStart(file); // `veve FILE.veve`: opened once the start-up design is drawn
    window.openLibrary();         // a warning, if any, comes before the window shows
    window.centreOnScreen();
    window.show(); // the first showing sets the pixel density and draws the round seal
    return app.exec();
}
