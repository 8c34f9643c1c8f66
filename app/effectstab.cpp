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

namespace veve {

namespace {

struct SwitchRow {
    const char* name;
    const char* caption;
};

// Screen order, filled row by row into two columns.
constexpr SwitchRow Switches[] = {
    {"CB_HorizontallyFlipped", QT_TRANSLATE_NOOP("veve::EffectsTab", "水平翻转")},
    {"CB_VerticallyFlipped", QT_TRANSLATE_NOOP("veve::EffectsTab", "垂直翻转")},
    {"CB_Transparent", QT_TRANSLATE_NOOP("veve::EffectsTab", "透明背景")},
    {"CB_GrayScale", QT_TRANSLATE_NOOP("veve::EffectsTab", "灰度")},
    {"CB_Embossed", QT_TRANSLATE_NOOP("veve::EffectsTab", "浮雕")},
    {"CB_Inverted", QT_TRANSLATE_NOOP("veve::EffectsTab", "反相")},
};

constexpr const char* RotationLabel = QT_TRANSLATE_NOOP("veve::EffectsTab", "绕中心旋转角度");

struct SliderRow {
    EffectLabel label;
    const char* slider;
    const char* caption;
    int lower;
    int upper;
    int initial;
    int tick; // 0: no ticks
};

constexpr SliderRow Sliders[] = {
    {EffectLabel::Blur, "TB_Gaussianblur", "LB_Gaussianblur", 0, 20, 0, 0},
    {EffectLabel::Lightness, "TB_Lightness", "LB_Lightness", 0, 255, 0, 13},
    {EffectLabel::Contrast, "TB_Contrast", "LB_Contrast", -500, 500, 0, 50},
    {EffectLabel::Saturation, "TB_Saturation", "LB_Saturation", -256, 254, -1, 27},
    {EffectLabel::Sharpen, "TB_Sharpen", "LB_Sharpen", 0, 100, 0, 5},
    {EffectLabel::Sponge, "TB_Sponge", "LB_Sponge", 0, 20, 0, 0},
};

QSlider* makeSlider(const char* name, int lower, int upper, int initial, int tick)
{
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(lower, upper);
    s->setValue(initial);
    if (tick > 0) {
        s->setTickInterval(tick);
        s->setTickPosition(QSlider::TicksBelow);
    }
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
}

void EffectsTab::addSwitches(QVBoxLayout* column)
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(tr(Switches[i].caption));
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
    auto* label = makeLabel("Label44", tr(RotationLabel));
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
    for (int i = 0; i < 6; ++i) {
        const SliderRow& r = Sliders[i];
        labels_[i] = makeLabel(r.caption, effectLabel(r.label, r.initial));
        sliders_[i] = makeSlider(r.slider, r.lower, r.upper, r.initial, r.tick);
        connect(sliders_[i], &QSlider::valueChanged, this, &EffectsTab::applyEffects);
        column->addWidget(labels_[i]);
        column->addWidget(sliders_[i]);
    }
}

void EffectsTab::addFrosting(QVBoxLayout* column)
{
    frostingLabel_ = makeLabel("LB_MS", effectLabel(EffectLabel::Frosting, 0));
    blockLabel_ = makeLabel("LB_BLOCK", effectLabel(EffectLabel::Block, 1));
    frosting_ = makeSlider("TB_MS", 0, 10, 0, 0);
    block_ = makeSlider("TB_Block", 1, 5, 1, 0);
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
    s.blur = sliders_[0]->value();
    s.lightness = sliders_[1]->value();
    s.contrast = sliders_[2]->value();
    s.saturation = sliders_[3]->value(); // the position, not the number its label shows
    s.sharpen = sliders_[4]->value();
    s.sponge = sliders_[5]->value();
    s.hflip = switches_[0]->isChecked();
    s.vflip = switches_[1]->isChecked();
    s.transparent = switches_[2]->isChecked();
    s.grey = switches_[3]->isChecked();
    s.emboss = switches_[4]->isChecked();
    s.invert = switches_[5]->isChecked();
    s.rotation = rotation_->angle();
    return s;
}

void EffectsTab::showSession()
{
    const EffectSettings& e = session_.effects();
    const int values[6] = {e.blur, e.lightness, e.contrast, e.saturation, e.sharpen, e.sponge};
    const bool checks[6] = {e.hflip, e.vflip, e.transparent, e.grey, e.emboss, e.invert};
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker quietSlider(sliders_[i]);
        sliders_[i]->setValue(values[i]);
        const QSignalBlocker quietSwitch(switches_[i]);
        switches_[i]->setChecked(checks[i]);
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
    for (int i = 0; i < 6; ++i)
        switches_[i]->setText(tr(Switches[i].caption));
    rotationLabel_->setText(tr(RotationLabel));
    updateLabels();
}

void EffectsTab::updateLabels()
{
    for (int i = 0; i < 6; ++i)
        labels_[i]->setText(effectLabel(Sliders[i].label, sliders_[i]->value()));
    frostingLabel_->setText(effectLabel(EffectLabel::Frosting, frosting_->value()));
    blockLabel_->setText(effectLabel(EffectLabel::Block, block_->value()));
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
