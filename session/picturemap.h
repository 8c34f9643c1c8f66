#pragma once

#include <QPoint>
#include <QPointF>

namespace veve {

class SealSession;

/// Carries a point of the work canvas to the exported picture: through the reduction to the
/// preview, the flips and the turn of the effects, the output cut and a shift of the whole
/// picture. Coordinates are continuous: pixel (i, j) covers [i, i + 1) x [j, j + 1).
class PictureMap {
public:
    /// The map of the session's last pass, for its export picture shifted by `offset`.
    explicit PictureMap(const SealSession& session, QPoint offset = {});

    QPointF map(QPointF work) const;

private:
    double viewSize_ = 0;
    bool hflip_ = false;
    bool vflip_ = false;
    double cos_ = 1;
    double sin_ = 0;
    QPointF cutOrigin_;
    double scaleX_ = 1;
    double scaleY_ = 1;
    QPointF offset_;
};

} // namespace veve
