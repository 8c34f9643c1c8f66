#pragma once

#include "model/designdocument.h"
#include "model/designmodel.h"

#include <QObject>
#include <QUndoStack>

namespace veve {

class SealSession;

/// Everything a step of the history puts back: the design with its settings (the figure
/// shared, not copied) and the kind menu's check marks.
struct DesignState {
    DesignDocument document;
    DesignModel::KindChecks checks;
};

/// The session's undo history. Every change of the design or its settings becomes one step
/// holding the state before and after it. Changes of one parameter or one setting that follow
/// each other within MergeMs merge into one step (a held spin arrow, a dragged slider, typing
/// into one box). Undo and redo each run exactly one pass.
class DesignHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int MergeMs = 1000;

    explicit DesignHistory(SealSession& session, QObject* parent = nullptr);

    QUndoStack& stack() { return stack_; }
    /// Forgets every step: history starts from the design as it is now.
    void restart();
    /// Names every step again in the language installed now (the user switched languages).
    void retranslate();
    /// What a step from one state to the other changed, for the menu ("Change 字高").
    static QString describe(const DesignState& before, const DesignState& after);
    /// Puts a state back in one pass (what undo and redo do).
    void apply(const DesignState& state);

signals:
    /// A step was undone or redone: the settings outside the model may have changed.
    void applied();

private:
    DesignState current() const;
    void record();

    SealSession& session_;
    QUndoStack stack_;
    DesignState last_;
    bool applying_ = false;
};

} // namespace veve
