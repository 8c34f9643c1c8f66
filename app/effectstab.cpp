#include "app/effectstab.h"

#include "app/messages.h"
#include "app/rotationbox.h"
#include "app/wheelguard.h"
#include "session/sealsession.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <iterator>
#include <tuple>
#include <utility>

namespace veve {

namespace {

struct SwitchRow {
    Effect effect;
    const char* name;
};

// Screen order, filled row by row into two columns.
constexpr SwitchRow Switches[] = {
    {Effect::HFlip, "CB_HorizontallyFlipped"}, {Effect::VFlip, "CB_VerticallyFlipped"},
    {Effect::Transparent, "CB_Transparent"},   {Effect::Grey, "CB_GrayScale"},
    {Effect::Emboss, "CB_Embossed"},           {Effect::Invert, "CB_Inverted"},
};

struct SliderRow {
    Effect effect;
    const char* slider;
    const char* caption;
};

constexpr SliderRow Sliders[] = {
    {Effect::Blur, "TB_Gaussianblur", "LB_Gaussianblur"},
    {Effect::Lightness, "TB_Lightness", "LB_Lightness"},
    {Effect::Contrast, "TB_Contrast", "LB_Contrast"},
    {Effect::Saturation, "TB_Saturation", "LB_Saturation"},
    {Effect::Sharpen, "TB_Sharpen", "LB_Sharpen"},
    {Effect::Sponge, "TB_Sponge", "LB_Sponge"},
};

QSlider* makeSlider(const char* name, Effect effect)
{
    const EffectRow& e = effectRow(effect);
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(e.lower, e.upper);
    s->setValue(e.initial);
    if (e.tick > 0) {
        s->setTickInterval(e.tick);
        s->setTickPosition(QSlider::TicksBelow);
    }
    WheelGuard::protect(s);
    return s;
}

QLabel* makeLabel(const char* name, const QString& text)
{
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

EffectsTab::EffectsTab(SealSession& session, QWidget* parent)
    : QScrollArea(parent), session_(session)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    addSwitches(column);
    addRotation(column);
    addSliders(column);
    addFrosting(column);
    column->addStretch(1);
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    connect(&session_, &SealSession::effectsUnavailable, this, &EffectsTab::reportUnavailable);
}

void EffectsTab::reportUnavailable(const QString& message)
{
    // Once: every later slider step would fail the same way.
    if (std::exchange(unavailableReported_, true))
        return;
    Messages::failure(this, Failure{message});
}

void EffectsTab::addSwitches(QVBoxLayout* column)
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    static_assert(std::size(Switches) == std::tuple_size_v<decltype(switches_)>);
    for (int i = 0; i < int(switches_.size()); ++i) {
        auto* box = new QCheckBox(tr(effectRow(Switches[i].effect).label));
        box->setObjectName(QString::fromLatin1(Switches[i].name));
        connect(box, &QCheckBox::clicked, this, &EffectsTab::applyEffects);
        grid->addWidget(box, i / 2, i % 2);
        switches_[i] = box;
    }
    column->addLayout(grid);
}

void EffectsTab::addRotation(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    auto* label = makeLabel("Label44", tr(effectRow(Effect::Rotation).label));
    rotationLabel_ = label;
    rotation_ = new RotationBox;
    rotation_->setObjectName(QStringLiteral("SP_rotate"));
    WheelGuard::protect(rotation_);
    label->setBuddy(rotation_);
    connect(rotation_, &RotationBox::angleChanged, this, &EffectsTab::applyEffects);
    row->addWidget(label);
    row->addWidget(rotation_, 1);
    column->addLayout(row);
    column->addSpacing(4);
}

void EffectsTab::addSliders(QVBoxLayout* column)
{
    static_assert(std::size(Sliders) == std::tuple_size_v<decltype(sliders_)>);
    for (size_t i = 0; i < sliders_.size(); ++i) {
        const SliderRow& r = Sliders[i];
        labels_[i] = makeLabel(r.caption, effectLabel(r.effect, effectRow(r.effect).initial));
        sliders_[i] = makeSlider(r.slider, r.effect);
        connect(sliders_[i], &QSlider::valueChanged, this, &EffectsTab::applyEffects);
        column->addWidget(labels_[i]);
        column->addWidget(sliders_[i]);
    }
}

void EffectsTab::addFrosting(QVBoxLayout* column)
{
    frostingLabel_ =
        makeLabel("LB_MS", effectLabel(Effect::Frosting, effectRow(Effect::Frosting).initial));
    blockLabel_ =
        makeLabel("LB_BLOCK", effectLabel(Effect::Block, effectRow(Effect::Block).initial));
    frosting_ = makeSlider("TB_MS", Effect::Frosting);
    block_ = makeSlider("TB_Block", Effect::Block);
    auto* arrow = new QLabel(QStringLiteral("←→"));
    QFont bold = arrow->font();
    bold.setBold(true);
    arrow->setFont(bold);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    grid->addWidget(frostingLabel_, 0, 0);
    grid->addWidget(blockLabel_, 0, 2);
    grid->addWidget(frosting_, 1, 0);
    grid->addWidget(arrow, 1, 1);
    grid->addWidget(block_, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 1);
    column->addSpacing(4);
    column->addLayout(grid);
    connect(frosting_, &QSlider::valueChanged, this, &EffectsTab::applyFrosting);
    connect(block_, &QSlider::valueChanged, this, &EffectsTab::applyFrosting);
}

EffectSettings EffectsTab::settings() const
{
    EffectSettings s;
    for (size_t i = 0; i < sliders_.size(); ++i) // the position, not the number its label shows
        s.setValue(Sliders[i].effect, sliders_[i]->value());
    for (size_t i = 0; i < switches_.size(); ++i)
        s.setValue(Switches[i].effect, switches_[i]->isChecked());
    s.rotation = rotation_->angle();
    return s;
}

void EffectsTab::showSession()
{
    const EffectSettings& e = session_.effects();
    for (size_t i = 0; i < sliders_.size(); ++i) {
        const QSignalBlocker quietSlider(sliders_[i]);
        sliders_[i]->setValue(e.value(Sliders[i].effect));
        const QSignalBlocker quietSwitch(switches_[i]);
        switches_[i]->setChecked(e.value(Switches[i].effect) != 0);
    }
    {
        const QSignalBlocker quiet(rotation_);
        rotation_->setValue(e.rotation);
    }
    const QSignalBlocker quietFrosting(frosting_);
    const QSignalBlocker quietBlock(block_);
    frosting_->setValue(session_.settings().frosting);
    block_->setValue(session_.settings().block);
    updateLabels();
}

void EffectsTab::retranslate()
{
    for (size_t i = 0; i < switches_.size(); ++i)
        switches_[i]->setText(tr(effectRow(Switches[i].effect).label));
    rotationLabel_->setText(tr(effectRow(Effect::Rotation).label));
    updateLabels();
}

void EffectsTab::updateLabels()
{
    for (size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setText(effectLabel(Sliders[i].effect, sliders_[i]->value()));
    frostingLabel_->setText(effectLabel(Effect::Frosting, frosting_->value()));
    blockLabel_->setText(effectLabel(Effect::Block, block_->value()));
}

void EffectsTab::applyEffects()
{
    updateLabels();
    Messages::guard(this, [this] { session_.setEffects(settings()); });
}

void EffectsTab::applyFrosting()
{
    updateLabels();
    Messages::guard(this, [this] { session_.setFrosting(frosting_->value(), block_->value()); });
}

} // namespace veve
