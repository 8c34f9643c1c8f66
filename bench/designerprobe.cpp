// The designer as it starts, with one thing added for bench_startup: at its first painted seal
// it prints "first-paint NANOSECONDS" (the monotonic clock, comparable with the launcher's) and
// ends. The shipped program carries no such hook.

#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "app/previewimage.h"
#include "render/systemfaces.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace veve;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication();
    MainWindow window(systemFaceCatalogue());
    auto* preview = window.findChild<PreviewImage*>();
    if (!preview) {
        std::fprintf(stderr, "designerprobe: the window has no preview\n");
        return 1;
    }
    QObject::connect(
        preview, &PreviewImage::sealPainted, &app,
        [] {
            // After this event, once the painted picture has gone to the screen.
            QTimer::singleShot(0, qApp, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-paint %lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        },
        Qt::SingleShotConnection);
    window.openLibrary();
    window.centreOnScreen();
    window.show();
    return app.exec();
}
