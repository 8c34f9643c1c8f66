#pragma once

#include <QString>

#include <array>

namespace veve {

/// One zoom step of the two zoom menus; its index is also the item index in the zoom box.
struct ZoomStep {
    int percent;
    const char* mainItem;  ///< entry of the main menu's zoom submenu
    const char* popupItem; ///< entry of the preview's popup menu
};

inline constexpr int ZoomStepCount = 14;
inline constexpr int DefaultZoomStep = 4; // 100 %

/// 500 % down to 10 %.
const std::array<ZoomStep, ZoomStepCount>& zoomSteps();

/// The preview's edge for a zoom: rnd(percent / 100 x 291), halves to the even neighbour.
int viewSizeForZoom(int percent);

/// The zoom box's text read as the box reads it: a whole number, else 100; then clamped to
/// 1 .. 1000.
int readZoomText(const QString& text);

/// The zoom box item that reads the same as the text (ignoring case), or -1.
int zoomStepIndex(const QString& text);

} // namespace veve
