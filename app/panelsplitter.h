#pragma once

#include <QSplitter>

namespace veve {

/// The splitter between the parameter panel and the preview. The panel is either collapsed or
/// at least its designed width: a drag that proposes a width in between is refused.
class PanelSplitter : public QSplitter {
    Q_OBJECT
public:
    /// The panel's designed width, for the Chinese texts; longer texts may widen it (see
    /// setPanelWidth()).
    static constexpr int PanelWidth = 209;

    explicit PanelSplitter(QWidget* parent = nullptr);

    /// Whether a proposed panel width may be taken: collapsed (2 or less) or 209 and more.
    static bool acceptsPanelWidth(int width);
    /// A drag proposes this panel width; returns whether it was taken: collapsed, or at least
    /// the panel width now.
    bool proposePanelWidth(int width);
    /// The narrowest the open panel may be: PanelWidth, or more for the texts of another
    /// language.
    void setPanelWidth(int width) { panelWidth_ = width; }
    int panelWidth() const { return panelWidth_; }

protected:
    QSplitterHandle* createHandle() override;

private:
    int panelWidth_ = PanelWidth;
};

} // namespace veve
