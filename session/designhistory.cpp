#include "session/designhistory.h"

#include "session/designdocument.h"
#include "session/sealsession.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <chrono>

namespace veve {

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::DesignHistory)
};

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool sameState(const DesignState& a, const DesignState& b)
{
    return sameContent(a.document, b.document) && a.checks == b.checks;
}

// The parameters whose values differ.
QList<Param> changedParams(const SealDesign& a, const SealDesign& b)
{
    QList<Param> changed;
    for (const ParamSpec& s : paramTable()) {
        const bool same = s.isString() ? a.string(s.param) == b.string(s.param)
                                       : a.number(s.param) == b.number(s.param);
        if (!same)
            changed.append(s.param);
    }
    return changed;
}

// What was changed, as one thing the user changes with one control; -1 for several.
enum class Part { Kind, Figure, Colour, Effects, Frosting, Several };

struct Change {
    Part part = Part::Several;
    std::optional<Param> param;
};

Change changeBetween(const DesignState& a, const DesignState& b)
{
    const DesignDocument& x = a.document;
    const DesignDocument& y = b.document;
    if (x.drawStyle != y.drawStyle || !(a.checks == b.checks))
        return {Part::Kind, {}};
    const QList<Param> params = changedParams(x.design, y.design);
    const bool figure = !(x.figure == y.figure);
    const bool colour = x.colour.rgb() != y.colour.rgb();
    const bool effects = !(x.effects == y.effects);
    const bool frosting = x.frosting != y.frosting || x.block != y.block;
    const int parts = int(!params.isEmpty()) + figure + colour + effects + frosting;
    if (parts != 1)
        return {};
    if (params.size() == 1)
        return {Part::Several, params.first()};
    if (!params.isEmpty())
        return {};
    if (figure)
        return {Part::Figure, {}};
    if (colour)
        return {Part::Colour, {}};
    return {effects ? Part::Effects : Part::Frosting, {}};
}

// The control's caption without its colon and padding, or the tab a text box sits on, in the
// language installed now.
QString paramName(Param p)
{
    const ParamSpec& s = paramSpec(p);
    QString name = paramText(*s.label ? s.label : s.tab);
    static const QRegularExpression padding(QStringLiteral("[\\x{3000}:：]"));
    return name.remove(padding).trimmed();
}

// One step: the state before and after a change, merged with the steps that follow it while
// the same thing keeps changing.
class DesignStep : public QUndoCommand {
public:
    DesignStep(DesignHistory& history, DesignState before, DesignState after)
        : history_(history), before_(std::move(before)), after_(std::move(after)), made_(nowMs())
    {
        const Change c = changeBetween(before_, after_);
        if (c.param)
            id_ = 1000 + int(*c.param);
        else if (c.part != Part::Several && c.part != Part::Kind)
            id_ = int(c.part);
        describe();
    }
    /// Names the step in the language installed now.
    void describe() { setText(DesignHistory::describe(before_, after_)); }
    void undo() override { history_.apply(before_); }
    void redo() override
    {
        if (pushed_) {
            pushed_ = false; // the change is already made when the step is recorded
            return;
        }
        history_.apply(after_);
    }
    int id() const override { return id_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const DesignStep*>(other);
        if (next->id_ != id_ || next->made_ - made_ > DesignHistory::MergeMs)
            return false;
        after_ = next->after_;
        made_ = next->made_;
        setObsolete(sameState(before_, after_));
        return true;
    }

private:
    DesignHistory& history_;
    DesignState before_;
    DesignState after_;
    qint64 made_;
    int id_ = -1;
    bool pushed_ = true;
};

} // namespace

DesignHistory::DesignHistory(SealSession& session, QObject* parent)
    : QObject(parent), session_(session)
{
    last_ = current();
    connect(&session_, &SealSession::processedChanged, this, &DesignHistory::record);
}

DesignState DesignHistory::current() const
{
    return {documentOf(session_), session_.model().kindChecks()};
}

void DesignHistory::retranslate()
{
    for (int i = 0; i < stack_.count(); ++i)
        static_cast<DesignStep*>(const_cast<QUndoCommand*>(stack_.command(i)))->describe();
}

void DesignHistory::restart()
{
    stack_.clear();
    last_ = current();
}

QString DesignHistory::describe(const DesignState& before, const DesignState& after)
{
    const Change c = changeBetween(before, after);
    if (c.param)
        return Text::tr("Change %1").arg(paramName(*c.param));
    switch (c.part) {
    case Part::Kind:
        return Text::tr("Change the seal kind");
    case Part::Figure:
        return Text::tr("Change the figure picture");
    case Part::Colour:
        return Text::tr("Change the ink color");
    case Part::Effects:
        return Text::tr("Change the effects");
    case Part::Frosting:
        return Text::tr("Change the frosting");
    case Part::Several:
        break;
    }
    return Text::tr("Change the design");
}

void DesignHistory::record()
{
    DesignState now = current();
    if (applying_ || sameState(now, last_)) {
        last_ = std::move(now);
        return;
    }
    DesignState before = std::exchange(last_, now);
    stack_.push(new DesignStep(*this, std::move(before), std::move(now)));
}

void DesignHistory::apply(const DesignState& state)
{
    applying_ = true;
    {
        DesignBatch batch(session_.model());
        applyDesignDocument(state.document, session_);
        session_.model().restoreKindChecks(state.checks);
    }
    applying_ = false;
    last_ = current();
    emit applied();
}

} // namespace veve
