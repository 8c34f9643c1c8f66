#include "session/designdocument.h"

#include "session/sealsession.h"

namespace veve {

DesignDocument documentOf(const SealSession& session)
{
    DesignDocument d;
    d.drawStyle = session.model().drawStyle();
    d.design = session.model().design();
    d.colour = session.settings().sealColour;
    d.frosting = session.settings().frosting;
    d.block = session.settings().block;
    d.effects = session.effects();
    d.figure = session.model().figure();
    d.frostingRandom = session.randomStates().frosting;
    d.effectsRandom = session.randomStates().effects;
    return d;
}

void applyDesignDocument(const DesignDocument& d, SealSession& session)
{
    DesignModel& model = session.model();
    DesignBatch batch(model);
    model.setDrawStyle(d.drawStyle);
    model.checkKindOfLoadedDesign(d.drawStyle);
    for (const ParamSpec& s : paramTable()) {
        if (s.isNumber())
            model.writeNumber(s.param, d.design.number(s.param));
        else if (s.kind == ParamKind::Choice)
            model.writeChoice(s.param, d.design.choice(s.param));
        else if (s.kind == ParamKind::Face)
            model.writeFace(s.param, d.design.string(s.param));
        else
            model.writeText(s.param, d.design.string(s.param));
    }
    model.setFigure(d.figure);
    session.setSealColour(d.colour);
    session.setFrosting(d.frosting, d.block);
    session.setEffects(d.effects); // inside the batch: laid over the closing pass
    session.replayRandomStates({d.frostingRandom, d.effectsRandom});
}

} // namespace veve
