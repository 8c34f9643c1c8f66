/*
 * Replaces the splitter's handles with ones that turn a drag into a proposed panel width and ask
 * PanelSplitter whether to take it. Only a collapsed panel, or a width at least the current panel
 * width, is taken.
 */
#include "app/panelsplitter.h"

#include <QMouseEvent>
#include <QSplitterHandle>

namespace veve {

namespace {

// Asks the splitter before moving, instead of moving wherever the mouse goes.
class PanelSplitterHandle : public QSplitterHandle {
public:
    explicit PanelSplitterHandle(PanelSplitter* parent) : QSplitterHandle(Qt::Horizontal, parent) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            grabOffset_ = e->position().toPoint().x();
        QSplitterHandle::mousePressEvent(e);
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        // Pointer position in the splitter's coordinates minus the grab offset gives the handle's
        // left edge, which is the panel width. The base move is not called, so the handle only
        // moves when the width is taken.
        const int x =
            parentWidget()->mapFromGlobal(e->globalPosition().toPoint()).x() - grabOffset_;
        static_cast<PanelSplitter*>(splitter())->proposePanelWidth(x);
    }

private:
    int grabOffset_ = 0;
};

} // namespace

PanelSplitter::PanelSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("cxSplitter1"));
    setHandleWidth(8);
    setOpaqueResize(true);
}

bool PanelSplitter::acceptsPanelWidth(int width)
{
    return width <= 2 || width >= PanelWidth;
}

bool PanelSplitter::proposePanelWidth(int width)
{
    // Example: with the panel widened to 240, a proposed 220 passes acceptsPanelWidth() but is
    // refused here, while 2 collapses the panel to 0.
    if (!acceptsPanelWidth(width) || (width > 2 && width < panelWidth_))
        return false;
    // Handle 1 is the one between the first two widgets, the panel and the preview.
    moveSplitter(width <= 2 ? 0 : width, 1);
    return true;
}

QSplitterHandle* PanelSplitter::createHandle()
{
    return new PanelSplitterHandle(this);
}

} // namespace veve
