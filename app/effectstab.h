#pragma once

#include "session/effects.h"

#include <QScrollArea>

#include <array>

class QCheckBox;
class QLabel;
class QSlider;
class QVBoxLayout;

namespace veve {

class RotationBox;
class SealSession;

/// The tab "特效": six effect sliders, six switches and the rotation angle laid over the
/// preview without a pass, and the two frosting sliders, which run one.
class EffectsTab : public QScrollArea {
    Q_OBJECT
public:
    explicit EffectsTab(SealSession& session, QWidget* parent = nullptr);

    /// The settings the controls hold now.
    EffectSettings settings() const;
    /// Shows the session's effects and frosting (a design opened or undone) without writing
    /// them back.
    void showSession();

    /// Shows the captions in the language installed now (the window calls it: the panel's
    /// width follows the texts).
    void retranslate();

private:
    void addSwitches(QVBoxLayout* column);
    void addRotation(QVBoxLayout* column);
    void addSliders(QVBoxLayout* column);
    void addFrosting(QVBoxLayout* column);
    void applyEffects();
    void applyFrosting();
    void updateLabels();
    void reportUnavailable(const QString& message);

    SealSession& session_;
    std::array<QCheckBox*, 6> switches_{};
    std::array<QSlider*, 6> sliders_{};
    std::array<QLabel*, 6> labels_{};
    RotationBox* rotation_ = nullptr;
    QSlider* frosting_ = nullptr;
    QSlider* block_ = nullptr;
    QLabel* frostingLabel_ = nullptr;
    QLabel* blockLabel_ = nullptr;
    QLabel* rotationLabel_ = nullptr;
    bool unavailableReported_ = false;
};

} // namespace veve
