#pragma once

#include <QColor>
#include <QDialog>

class QColorDialog;

namespace veve {

/// The ink colour dialog: Qt's colour picker in a window that fits any screen. The picker
/// alone has a fixed size larger than a small or scaled screen (1024 x 768 at 2x offers
/// 512 x 384), which cut off its OK and Cancel; here it scrolls, and the buttons stay in view.
class ColourDialog : public QDialog {
    Q_OBJECT
public:
    explicit ColourDialog(QColor current, QWidget* parent = nullptr);

    QColor colour() const;

private:
    QColorDialog* picker_;
};

} // namespace veve
