#include "model/designmodel.h"

#include "model/texttrim.h"

#include <algorithm>
#include <utility>

namespace veve {

DesignModel::DesignModel(FaceCatalogue faces, QObject* parent)
    : QObject(parent), faces_(std::move(faces))
{
}

bool DesignModel::writeNumber(Param p, double v)
{
    if (!design_.setNumber(p, v))
        return false;
    changed(p);
    return true;
}

bool DesignModel::writeNumberText(Param p, const QString& text)
{
    return writeNumber(p, readNumberText(paramSpec(p), text));
}

bool DesignModel::writeChoice(Param p, int item, WriteOrigin origin)
{
    if (!design_.setChoice(p, item))
        return false;
    emit parameterChanged(p);
    // A program write of a choice runs no reaction; a user's selection does.
    if (origin == WriteOrigin::User) {
        if (p == Param::CB_STYLE && design_.choice(p) != 0)
            emit figureImportRequested();
        requestRedraw();
    }
    return true;
}

bool DesignModel::writeFace(Param p, const QString& name)
{
    return writeText(p, faces_.find(name).value_or(QString()));
}

bool DesignModel::writeText(Param p, const QString& text)
{
    if (!design_.setString(p, text))
        return false;
    changed(p);
    return true;
}

void DesignModel::changed(Param p)
{
    emit parameterChanged(p);
    if (ringFitted() && !fitting_) {
        if (p == Param::SPE_JD || p == Param::SPE_F_W) {
            ringFitted_ = false; // set by hand: the user's now
        } else if (p == Param::LE_TXT || p == Param::SPE_F_H || p == Param::SPE_F_R ||
                   p == Param::F1_W || p == Param::F1_H) {
            DesignBatch batch(*this);
            fitRing();
            return;
        }
    }
    // The round seal keeps its frame a circle; the partner's own write finds the value in
    // place. Both changes together are one pass.
    const bool coupled = drawStyle_ == static_cast<int>(SealKind::Round) &&
                         (p == Param::PLAN_H || p == Param::PLAN_W);
    if (coupled) {
        const Param partner = p == Param::PLAN_H ? Param::PLAN_W : Param::PLAN_H;
        DesignBatch batch(*this);
        writeNumber(partner, design_.number(p));
        return;
    }
    requestRedraw();
}

void DesignModel::requestRedraw()
{
    if (batchDepth_ == 0)
        emit redrawRequested();
}

void DesignModel::beginBatch()
{
    ++batchDepth_;
}

void DesignModel::endBatch()
{
    Q_ASSERT(batchDepth_ > 0);
    if (--batchDepth_ == 0)
        emit redrawRequested();
}

void DesignModel::setDrawStyle(int style)
{
    if (style == drawStyle_)
        return;
    template_ = nullptr;
    drawStyle_ = style;
    emit kindChanged();
    requestRedraw();
}

void DesignModel::setFigure(const QImage& picture)
{
    figure_ = picture;
    requestRedraw();
}

void DesignModel::checkEntry(const KindEntry& entry)
{
    if (entry.squareLayout) {
        checkedSquare_ = entry.item;
        checkedTop_ = static_cast<int>(SealKind::Square); // the submenu's parent item
    } else {
        checkedTop_ = entry.tag;
    }
}

void DesignModel::chooseKind(KindItem item)
{
    const KindEntry& entry = kindEntry(item);
    DesignBatch batch(*this);
    template_ = nullptr;
    checkEntry(entry);
    if (!entry.squareLayout && checkedKindItem_ && kindEntry(*checkedKindItem_).squareLayout)
        checkedSquare_.reset();
    checkedKindItem_ = item;
    drawStyle_ = entry.drawStyle;
    emit kindChanged();
    if (drawStyle_ >= static_cast<int>(SealKind::Square)) {
        writeChoice(Param::CB_STYLE, 1);
        setFigure(QImage());
    } else {
        writeChoice(Param::CB_STYLE, 0);
    }
    applyPreset(presetValues(entry.preset));
}

void DesignModel::checkKindOfLoadedDesign(int style)
{
    template_ = nullptr;
    const bool known = style >= 0 && style <= static_cast<int>(SealKind::Triangle);
    checkedTop_ = known ? style : -1;
    emit kindChanged();
}

void DesignModel::restoreKindChecks(const KindChecks& checks)
{
    checkedKindItem_ = checks.item;
    checkedTop_ = checks.top;
    checkedSquare_ = checks.square;
    // After the design it belongs to is back: loading a design ends a template's fit.
    template_ = checks.followed;
    ringFitted_ = checks.ringFitted;
    emit kindChanged();
}

void DesignModel::applyPreset(const std::vector<PresetValue>& values)
{
    for (const ParamSpec& s : paramTable()) {
        const auto it = std::find_if(values.begin(), values.end(),
                                     [&s](const PresetValue& v) { return v.param == s.param; });
        if (it == values.end()) {
            if (s.kind == ParamKind::Text)
                writeText(s.param, QString());
            continue;
        }
        writeValue(s, it->value, mmPerPixel_);
    }
}

void DesignModel::writeValue(const ParamSpec& s, const std::variant<double, int, QString>& value,
                             double mmPerUnit)
{
    const double* number = std::get_if<double>(&value);
    const int* item = std::get_if<int>(&value);
    const QString* text = std::get_if<QString>(&value);
    switch (s.kind) {
    case ParamKind::Length:
        if (number)
            writeNumber(s.param, toSignificant15(static_cast<long double>(*number) * mmPerUnit));
        break;
    case ParamKind::Integer:
        if (number)
            writeNumber(s.param, *number);
        break;
    case ParamKind::Choice:
        if (item)
            writeChoice(s.param, *item);
        break;
    case ParamKind::Face:
        if (text)
            writeFace(s.param, *text);
        break;
    case ParamKind::Text:
        if (text)
            writeText(s.param, *text);
        break;
    }
}

void DesignModel::applyTemplate(const SealTemplate& t)
{
    DesignBatch batch(*this);
    chooseKind(t.kind);
    for (const ParamSpec& s : paramTable()) {
        const auto it = std::find_if(t.values.begin(), t.values.end(),
                                     [&s](const TemplateValue& v) { return v.param == s.param; });
        if (it != t.values.end())
            writeValue(s, it->value, 1.0);
        else if (s.kind == ParamKind::Text)
            writeText(s.param, QString());
    }
    template_ = &t;
    ringFitted_ = true;
    fitRing();
}

void DesignModel::fitRing()
{
    if (!ringFitted())
        return;
    const int n = static_cast<int>(trimBlanks(design_.string(Param::LE_TXT)).size());
    if (n < 2)
        return;
    const double half = design_.number(Param::SPE_F_H) / 2;
    const bool round = drawStyle_ == static_cast<int>(SealKind::Round);
    const double w = round ? 2 * design_.number(Param::SPE_F_R) : design_.number(Param::F1_W);
    const double h = round ? w : design_.number(Param::F1_H);
    const double mean = (w + h) / 4 - half;
    const double tight = std::min(w, h) / 2 - half;
    if (!(tight > 0))
        return;
    const RingSetting ring = ringSettingFor(*template_->ring, n, mean, tight);
    fitting_ = true;
    writeNumber(Param::SPE_JD, ring.span);
    writeNumber(Param::SPE_F_W, ring.halfWidth);
    fitting_ = false;
}

} // namespace veve
