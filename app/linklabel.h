#pragma once

#include <QLabel>

namespace veve {

/// A label that reads as a web link (blue, underlined, hand cursor) and reports a click.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void keepRoomForUnderline();
};

} // namespace veve
