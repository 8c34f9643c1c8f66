#include "render/nearestscale.h"

#include <QImage>
#include <QRectF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace veve {

namespace {

constexpr int kFixedScale = 1 << 16;
// Qt's span filler works through a row in runs of this many pixels.
constexpr int kRun = 2048;
// Beyond these Qt's painter does not trust its fixed point stepping.
constexpr qreal kPrecision = 0x7fff;
constexpr qreal kLargestStepScale = 512;

bool beyondPrecision(QSize picture, const QTransform& scale)
{
    const QRectF box = scale.mapRect(QRectF(QPointF(0, 0), QSizeF(picture)));
    return picture.width() > kPrecision || picture.height() > kPrecision ||
           box.left() < -kPrecision || box.top() < -kPrecision || box.right() > kPrecision ||
           box.bottom() > kPrecision || box.width() > kPrecision || box.height() > kPrecision ||
           scale.m11() >= kLargestStepScale || scale.m22() >= kLargestStepScale;
}

std::vector<int> counting(int from, int to)
{
    std::vector<int> out(static_cast<size_t>(std::max(to - from, 0)));
    std::iota(out.begin(), out.end(), from);
    return out;
}

// Qt's scaling blit: a 16.16 step, truncated, added up from just under half a step in.
std::vector<int> stepped(int pictureSide, qreal boxSide, int from, int to)
{
    const qreal s = pictureSide / boxSide;
    const auto step = static_cast<quint32>(static_cast<int>(0x00010000 * s));
    const auto first = static_cast<quint32>(qCeil((0 + qreal(0.5) - 0) * s * 65536) - 1);
    std::vector<int> out;
    out.reserve(static_cast<size_t>(std::max(to - from, 0)));
    for (int k = from; k < to; ++k) {
        const auto pick = static_cast<int>((first + quint32(k) * step) >> 16);
        out.push_back(std::min(pick, pictureSide - 1));
    }
    return out;
}

} // namespace

NearestScale::NearestScale(QSize picture, QSize box) : picture_(picture), box_(box)
{
    const QTransform stretch = QTransform::fromScale(qreal(box.width()) / picture.width(),
                                                     qreal(box.height()) / picture.height());
    scale_ = QImage::trueMatrix(stretch, picture.width(), picture.height());
    const QPointF far = QPointF(picture.width(), picture.height()) * scale_;
    blitBox_ = QRectF(QPointF(0, 0) * scale_, far);
    spans_ = beyondPrecision(picture, scale_);
    // The span filler nudges by 1/65536 before inverting, to round off the right way.
    QTransform nudge;
    nudge.translate(1.0 / kFixedScale, 1.0 / kFixedScale);
    inverse_ = (nudge * scale_).inverted();
    const qreal f1 = inverse_.m11() * inverse_.m11() + inverse_.m21() * inverse_.m21();
    const qreal f2 = inverse_.m12() * inverse_.m12() + inverse_.m22() * inverse_.m22();
    fastMatrix_ = inverse_.isAffine() && f1 < 1e4 && f2 < 1e4 && f1 > 1.0 / kFixedScale &&
                  f2 > 1.0 / kFixedScale && qAbs(inverse_.dx()) < 1e4 && qAbs(inverse_.dy()) < 1e4;
}

std::vector<int> NearestScale::columns(int from, int to) const
{
    if (box_ == picture_) // Qt hands back the picture itself
        return counting(from, to);
    if (spans_)
        return spanColumns(from, to);
    return stepped(picture_.width(), blitBox_.width(), from, to);
}

std::vector<int> NearestScale::rows(int from, int to) const
{
    if (box_ == picture_)
        return counting(from, to);
    if (spans_)
        return spanRows(from, to);
    return stepped(picture_.height(), blitBox_.height(), from, to);
}

// Whether Qt's span filler steps a run in fixed point (else in floating point).
bool NearestScale::fixedPointSpan(qreal cx, qreal cy, int length) const
{
    if (!fastMatrix_)
        return false;
    const QTransform& m = inverse_;
    qreal fx = (m.m21() * cy + m.m11() * cx + m.dx()) * kFixedScale;
    qreal fy = (m.m22() * cy + m.m12() * cx + m.dy()) * kFixedScale;
    qreal lowest = std::min(fx, fy);
    qreal highest = std::max(fx, fy);
    fx += std::trunc(m.m11() * kFixedScale) * length;
    fy += std::trunc(m.m12() * kFixedScale) * length;
    lowest = std::min(lowest, std::min(fx, fy));
    highest = std::max(highest, std::max(fx, fy));
    return lowest >= std::numeric_limits<int>::min() && highest <= std::numeric_limits<int>::max();
}

// Qt's span filler: every run of a row starts afresh from its first pixel's centre.
std::vector<int> NearestScale::spanColumns(int from, int to) const
{
    const QTransform& m = inverse_;
    const int last = picture_.width() - 1;
    const qreal cy = qreal(0.5); // the same for every row of a picture up to 32767 high
    std::vector<int> out;
    out.reserve(static_cast<size_t>(std::max(to - from, 0)));
    for (int start = from / kRun * kRun; start < to; start += kRun) {
        const int length = std::min(kRun, box_.width() - start);
        const qreal cx = start + qreal(0.5);
        const int skip = std::max(from - start, 0);
        const int end = std::min(length, to - start);
        if (fixedPointSpan(cx, cy, length)) {
            const int step = static_cast<int>(m.m11() * kFixedScale);
            const int fx = static_cast<int>((m.m21() * cy + m.m11() * cx + m.dx()) * kFixedScale);
            for (int i = skip; i < end; ++i)
                out.push_back(std::clamp((fx + i * step) >> 16, 0, last));
        } else {
            qreal fx = m.m21() * cy + m.m11() * cx + m.dx();
            for (int i = 0; i < end; ++i, fx += m.m11()) {
                if (i >= skip)
                    out.push_back(std::clamp(qFloor(fx), 0, last));
            }
        }
    }
    return out;
}

// A row's picture row is the same in every run, and the same in fixed and floating point.
std::vector<int> NearestScale::spanRows(int from, int to) const
{
    const QTransform& m = inverse_;
    const int last = picture_.height() - 1;
    const qreal cx = qreal(0.5);
    std::vector<int> out;
    out.reserve(static_cast<size_t>(std::max(to - from, 0)));
    for (int y = from; y < to; ++y) {
        const qreal cy = y + qreal(0.5);
        out.push_back(std::clamp(qFloor(m.m22() * cy + m.m12() * cx + m.dy()), 0, last));
    }
    return out;
}

} // namespace veve
