#include "app/startupprobe.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace veve {

void noteSealPainted()
{
    static bool probing = qEnvironmentVariableIsSet("VEVE_FIRST_PAINT_PROBE");
    if (!probing)
        return;
    probing = false;
    // After this event, once the painted picture has gone to the screen.
    QTimer::singleShot(0, qApp, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-paint %lld\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace veve
