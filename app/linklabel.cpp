#include "app/linklabel.h"

#include <QMouseEvent>

#include <algorithm>

namespace veve {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    keepRoomForUnderline();
}

void LinkLabel::keepRoomForUnderline()
{
    // Faces with a shallow descent (the Song substitute among them) put the underline below
    // the line's box, where a label of the text's own height cuts it off.
    // The text is drawn clipped to the label, from its top; one pixel more for the rounding of
    // the line's position.
    const QFontMetrics fm(font());
    const int below = fm.underlinePos() + fm.lineWidth() + 1 - fm.descent();
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMinimumHeight(fm.height() + std::max(0, below));
}

void LinkLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        keepRoomForUnderline();
    QLabel::changeEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace veve
