#include "session/picturemap.h"

#include "session/sealsession.h"

#include <numbers>

#include <cmath>

namespace veve {

PictureMap::PictureMap(const SealSession& session, QPoint offset)
    : viewSize_(session.result().trace.viewSize), hflip_(session.effects().hflip),
      vflip_(session.effects().vflip), offset_(offset)
{
    // The effects clamp the turn the same way and skip whole turns.
    const int degrees = std::clamp(session.effects().rotation, -360, 360);
    const double turn = (((degrees % 360) + 360) % 360) * std::numbers::pi / 180;
    cos_ = std::cos(turn);
    sin_ = std::sin(turn);
    const OutputCut cut = session.outputCutFor(OutputSizeRule::Export);
    cutOrigin_ = QPointF(cut.source.left, cut.source.top);
    // A cut of another size than its bitmap is scaled onto it.
    if (cut.source.width() > 0 && cut.source.height() > 0) {
        scaleX_ = double(cut.bitmap.width()) / cut.source.width();
        scaleY_ = double(cut.bitmap.height()) / cut.source.height();
    }
}

QPointF PictureMap::map(QPointF work) const
{
    QPointF p = work * (viewSize_ / CanvasSize);
    if (hflip_)
        p.rx() = viewSize_ - p.x();
    if (vflip_)
        p.ry() = viewSize_ - p.y();
    // Clockwise on screen (y grows downwards) about the preview's centre, as the effect turns.
    const double c = viewSize_ / 2;
    const double dx = p.x() - c;
    const double dy = p.y() - c;
    p = QPointF(c + dx * cos_ - dy * sin_, c + dx * sin_ + dy * cos_);
    p -= cutOrigin_;
    return QPointF(p.x() * scaleX_, p.y() * scaleY_) + offset_;
}

} // namespace veve
