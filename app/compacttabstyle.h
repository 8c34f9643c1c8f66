#pragma once

#include <QProxyStyle>

namespace veve {

/// The application's style with narrower tab padding, so that the five tabs fit the
/// 209-pixel panel without scroll arrows.
class CompactTabStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit CompactTabStyle(QObject* parent = nullptr);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

} // namespace veve
