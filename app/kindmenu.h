#pragma once

#include "model/sealkind.h"

#include <QObject>

#include <array>

class QAction;
class QActionGroup;
class QMenu;

namespace veve {

class DesignModel;

/// The kind entries of the options menu: the top-level kinds with the "方形章" submenu, two
/// radio groups whose check marks follow the model.
class KindMenu : public QObject {
    Q_OBJECT
public:
    /// Adds the entries to `menu`.
    KindMenu(DesignModel& model, QMenu* menu);

    QAction* action(KindItem item) const { return actions_[static_cast<int>(item)]; }
    /// The "方形章" item (C2), which only opens its submenu.

    /// Sets every check mark from the model.
    void showChecks();
    /// Shows the captions in the language installed now.
    void retranslate();

private:
    QAction* addEntry(QMenu* menu, const KindEntry& entry, QActionGroup* group);

    DesignModel& model_;
    std::array<QAction*, KindItemCount> actions_{};
    QAction* squareItem_ = nullptr;
};

} // namespace veve
