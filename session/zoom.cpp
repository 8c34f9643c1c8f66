#include "session/zoom.h"

#include "model/paramtable.h"

#include <algorithm>

namespace veve {

namespace {

const std::array<ZoomStep, ZoomStepCount> kSteps = {{
    {500, "N_SCroll", "NS500"},
    {400, "N4001", "NS400"},
    {300, "N3002", "NS300"},
    {200, "N2001", "NS200"},
    {100, "N1001", "NS100"},
    {90, "N901", "NS90"},
    {80, "N801", "NS80"},
    {70, "N701", "NS70"},
    {60, "N601", "NS60"},
    {50, "N501", "NS50"},
    {40, "N401", "NS40"},
    {30, "N301", "NS30"},
    {20, "N201", "NS20"},
    {10, "N101", "NS10"},
}};

} // namespace

const std::array<ZoomStep, ZoomStepCount>& zoomSteps()
{
    return kSteps;
}

int viewSizeForZoom(int percent)
{
    return static_cast<int>(roundHalfEven(static_cast<long double>(percent) / 100 * 291));
}

int readZoomText(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok)
        return 100;
    return static_cast<int>(std::clamp<qlonglong>(n, 1, 1000));
}

int zoomStepIndex(const QString& text)
{
    for (int i = 0; i < ZoomStepCount; ++i) {
        if (text.compare(QString::number(kSteps[i].percent), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace veve
