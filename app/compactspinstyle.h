#pragma once

#include <QProxyStyle>

namespace veve {

/// The application's style with narrower spin buttons, so that two number boxes side by side
/// in the 209-pixel panel still show seven characters ("12.3456", "-291.00") whole.
class CompactSpinStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit CompactSpinStyle(QObject* parent = nullptr);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
};

} // namespace veve
