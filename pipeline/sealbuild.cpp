#include "pipeline/sealbuild.h"

#include "decode/figurereader.h"
#include "formats/designfile.h"
#include "model/creditcode.h"
#include "model/texttrim.h"
#include "session/designdocument.h"
#include "session/impression.h"
#include "session/sealsession.h"
#include "session/zoom.h"
#include "store/designlibrary.h"

#include <cstdio>

namespace veve {

namespace {

void applySet(DesignModel& model, const SetOption& s, QStringList& warnings)
{
    if (!s.notice.isEmpty())
        warnings << QStringLiteral("warning: ") + s.notice;
    if (!s.param) {
        model.setDrawStyle(static_cast<int>(s.number));
        return;
    }
    switch (paramSpec(*s.param).kind) {
    case ParamKind::Length:
    case ParamKind::Integer:
        model.writeNumber(*s.param, s.number);
        break;
    case ParamKind::Choice:
        model.writeChoice(*s.param, static_cast<int>(s.number));
        break;
    case ParamKind::Face:
        model.writeFace(*s.param, s.value);
        if (model.design().string(*s.param).isEmpty() && !s.value.isEmpty())
            warnings
                << QStringLiteral("warning: no face \"%1\" here; %2 is empty").arg(s.value, s.key);
        break;
    case ParamKind::Text:
        model.writeText(*s.param, s.value);
        break;
    }
}

// A draft may carry a made-up number: a wrong code is said, and the seal still drawn.
void checkCodeField(const QString& text, QStringList& warnings)
{
    const QString code = trimBlanks(text);
    if (code.size() != CreditCodeLength)
        return;
    if (const CreditCodeCheck check = checkCreditCode(code); !check.ok())
        warnings << QStringLiteral("notice: ") + check.message();
}

// The settings outside the design; over a design file only those the command line gave
// replace the file's.
void applySettings(SealSession& session, const RenderOptions& o, bool fromFile)
{
    if (!fromFile || o.colourGiven)
        session.setSealColour(o.colour);
    const RenderSettings& held = session.settings();
    session.setFrosting(!fromFile || o.frostGiven ? o.frost : held.frosting,
                        !fromFile || o.blockGiven ? o.block : held.block);
    session.setViewSize(viewSizeForZoom(o.zoom));
    EffectSettings effects = fromFile ? session.effects() : EffectSettings();
    for (const QString& arg : o.effectArgs)
        parseEffect(arg, effects); // checked when the options were read
    session.setEffects(effects);
}

// An impression replaces the frosting and adds its turn, lightness and blur to the effects.
void applyImpression(SealSession& session, const Impression& imp)
{
    session.setFrosting(imp.frosting, imp.block);
    EffectSettings effects = session.effects();
    effects.rotation = std::clamp(effects.rotation + imp.rotation, -360, 360);
    effects.lightness = std::clamp(effects.lightness + imp.lightness, 0, 255);
    effects.blur = std::clamp(effects.blur + imp.blurAt(session.settings().viewSize), 0, 20);
    session.setEffects(effects);
    session.replayRandomStates({imp.frostingRandom, imp.effectsRandom});
}

} // namespace

Expected<BuildInputs> readBuildInputs(const RenderOptions& o, QStringList& warnings)
{
    BuildInputs inputs;
    if (!o.designFile.isEmpty()) {
        Expected<DesignDocument> read = readDesignFile(o.designFile);
        if (!read)
            return fail(std::move(read).error());
        inputs.document = std::move(*read);
        for (const QString& notice : inputs.document->notices)
            warnings << QStringLiteral("warning: ") + notice;
    }
    if (!o.figureFile.isEmpty()) {
        Expected<QImage> figure = readFigure(o.figureFile);
        if (!figure)
            return fail(std::move(figure).error());
        inputs.figure = std::move(*figure);
    }
    return inputs;
}

Expected<void> buildSeal(SealSession& session, DesignLibrary* library, const RenderOptions& o,
                         const BuildInputs& inputs, QStringList& warnings)
{
    DesignModel& model = session.model();
    DesignBatch batch(model);
    session.setMmPerPixel(25.4 / o.dpi);
    if (o.sealTemplate)
        model.applyTemplate(*o.sealTemplate);
    else
        model.chooseKind(o.kind);
    if (o.loadId && library) {
        const Expected<StoreAnswer> loaded = library->load(model, *o.loadId);
        if (!loaded)
            return fail(loaded.error().message, o.libraryFile);
        if (!loaded->done())
            return fail(loaded->notice, o.libraryFile);
        if (!loaded->notice.isEmpty())
            warnings << QStringLiteral("warning: ") + loaded->notice;
    }
    if (inputs.document)
        applyDesignDocument(*inputs.document, session);
    for (const SetOption& s : o.sets)
        applySet(model, s, warnings);
    if (const SealTemplate* t = model.activeTemplate(); t && t->creditCode)
        checkCodeField(model.design().string(*t->creditCode), warnings);
    if (inputs.figure)
        model.setFigure(*inputs.figure);
    applySettings(session, o, inputs.document.has_value());
    if (o.impression)
        applyImpression(session, Impression::fromSeed(*o.impression));
    // The effects' module is opened only now that they are asked for; without it no picture
    // would show them.
    if (!session.effects().isNeutral()) {
        if (Expected<void> loaded = loadEffects(); !loaded)
            return fail(std::move(loaded).error());
    }
    return {};
}

void say(const QString& message)
{
    // Messages quote cells, names and keys: nothing in them may act on the terminal.
    std::fprintf(stderr, "veve-render: %s\n", listedName(message).toLocal8Bit().constData());
}

int exitStatusFor(const Failure& failure)
{
    say(failure.message);
    return failure.kind == Failure::Kind::Usage ? 2 : 1;
}

Expected<BuildInputs> readBuildInputsSaying(const RenderOptions& o)
{
    QStringList warnings;
    Expected<BuildInputs> inputs = readBuildInputs(o, warnings);
    for (const QString& w : warnings)
        say(w);
    return inputs;
}

} // namespace veve
