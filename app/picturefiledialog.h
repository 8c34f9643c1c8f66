#pragma once

#include <QFileDialog>

class QLabel;

namespace veve {

/// The picture-open dialog of the figure import: Qt's own file dialog, the same on every
/// desktop, with a preview of the picture under the cursor beside the list and the list's
/// columns wide enough for what they show.
class PictureFileDialog : public QFileDialog {
    Q_OBJECT
public:
    PictureFileDialog(QWidget* parent, const QString& caption, const QString& filter);

    /// The preview pane: the picture as the figure readers read it, or empty.
    QLabel* preview() const { return preview_; }

private:
    void showPreview(const QString& path);
    void fitColumns();

    QLabel* preview_;
    QString shownPath_;
};

} // namespace veve
