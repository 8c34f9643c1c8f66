#pragma once

#include <QSplitter>

namespace veve {

/// The splitter between the parameter panel and the preview. The panel is either collapsed or
/// at least its designed width: a drag that proposes a width in between is refused.
class PanelSplitter : public QSplitter {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 209;

    explicit PanelSplitter(QWidget* parent = nullptr);

    /// Whether a proposed panel width may be taken: collapsed (2 or less) or 209 and more.
    static bool acceptsPanelWidth(int width);
    /// A drag proposes this panel width; returns whether it was taken.
    bool proposePanelWidth(int width);

protected:
    QSplitterHandle* createHandle() override;
};

} // namespace veve
