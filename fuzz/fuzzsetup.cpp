#include "fuzz/fuzzsetup.h"

#include "decode/decoderhost.h"
#include "decode/decoderjobs.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace veve::fuzz {

void setUpFuzzing(bool isolationInProcess)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "veve-fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's thread storage is gone before a static application's
    // destructor would remove the faces registered by path, and that crashed every run's end.
    static auto* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    setDecodingInProcess(isolationInProcess ? &decodeRequest : nullptr);
}

void require(const QString& broken)
{
    if (broken.isEmpty())
        return;
    std::fprintf(stderr, "veve-fuzz: %s\n", broken.toUtf8().constData());
    std::abort();
}

} // namespace veve::fuzz
