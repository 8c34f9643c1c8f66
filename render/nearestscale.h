#pragma once

#include <QRectF>
#include <QSize>
#include <QTransform>

#include <vector>

namespace veve {

/// Which picture column and row each pixel of a box shows when a picture is stretched to the
/// box by nearest pixel, reckoned for a window of the box only, so the cost follows the window
/// and not the box. The picks are the ones Qt 6 makes when it scales the whole picture to the
/// whole box (QImage::scaled, Qt::FastTransformation), so figures keep their pixels: 16.16
/// fixed point stepped along the whole box, or, where Qt's painter gives up that precision (a
/// box over 32767 pixels, a scale of 512 or more), reckoned afresh every 2048 pixels of a row.
/// Exact for pictures up to 32767 pixels a side; figures are limited to 16384.
class NearestScale {
public:
    NearestScale(QSize picture, QSize box);

    /// The picture columns shown in box columns from <= k < to.
    std::vector<int> columns(int from, int to) const;
    /// The picture rows shown in box rows from <= k < to.
    std::vector<int> rows(int from, int to) const;

private:
    std::vector<int> spanColumns(int from, int to) const;
    std::vector<int> spanRows(int from, int to) const;
    bool fixedPointSpan(qreal cx, qreal cy, int length) const;

    QSize picture_;
    QSize box_;
    QTransform scale_;   // picture to box
    QRectF blitBox_;     // the box as Qt's scaling blit reckons it
    QTransform inverse_; // box pixel centres to picture, as Qt's span filler holds it
    bool spans_ = false; // Qt fills spans instead of stepping through the box
    bool fastMatrix_ = false;
};

} // namespace veve
