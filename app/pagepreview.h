#pragma once

#include "render/vectorseal.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>

namespace veve {

/// A document page shown large with the seal over it at true size, scaled with the page: the
/// user drags the seal to place it. Positions are the seal's centre in millimetres from the
/// shown page's top-left corner, as stamping takes them. A picture of the stamped page, when
/// given, is shown instead of the page with the seal drawn over it.
class PagePreview : public QWidget {
    Q_OBJECT
public:
    explicit PagePreview(QWidget* parent = nullptr);

    /// The page's size as shown; its picture comes later (a blank sheet until then).
    void setPageSize(QSizeF sizeMm);
    void setPagePicture(const QImage& picture);
    /// The page as the stamped file shows it; a null picture goes back to the drawn seal.
    void setResult(const QImage& stamped);
    bool showsResult() const { return !result_.isNull(); }

    void setSeal(const VectorSeal& seal);
    /// Whether a whole seal goes on this page (else the seal is drawn as an outline only).
    void setSealOnPage(bool on);
    void setInk(int opacityPercent, bool multiply);
    void setPosition(QPointF centreMm);
    QPointF position() const { return position_; }

    /// Where the page is drawn in the widget, and its scale.
    QRectF pageRect() const;
    double pixelsPerMm() const;
    /// Where the seal is drawn in the widget.
    QRectF sealRect() const;

    QSize sizeHint() const override { return {520, 600}; }

signals:
    /// The user moved the seal (drag).
    void positionChanged(QPointF centreMm);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage& sealPicture();

    QSizeF pageMm_{210, 297};
    QImage page_;
    QImage result_;
    std::optional<VectorSeal> seal_;
    QSizeF sealMm_;
    QImage sealPicture_; // at the scale it was drawn for
    double sealPictureScale_ = 0;
    bool sealOnPage_ = true;
    int opacity_ = 100;
    bool multiply_ = true;
    QPointF position_;
    std::optional<QPointF> grab_; // the seal's centre minus the pointer, in millimetres
};

} // namespace veve
