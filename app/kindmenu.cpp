/*
 * Builds the seal-kind entries of a menu and keeps their check marks in step with the model. The
 * constructor walks kindEntries() once. Plain kinds go straight into the menu. Square-layout kinds
 * go into a submenu, created at the first such entry, whose own item joins the top-level group.
 * Each entry's trigger asks the model to change kind and then redraws every mark. Kind changes
 * reported by the model also redraw them.
 */
#include "app/kindmenu.h"

#include "app/messages.h"
#include "model/designmodel.h"

#include <QActionGroup>
#include <QMenu>

namespace veve {

namespace {

// Marked for translation under the "veve::KindMenu" context, so the tr() calls in the constructor
// and retranslate() find it.
constexpr const char* SquareCaption = QT_TRANSLATE_NOOP("veve::KindMenu", "方形章");

} // namespace

KindMenu::KindMenu(DesignModel& model, QMenu* menu) : QObject(menu), model_(model)
{
    // Radio groups that may have no mark: the model decides the marks (see showChecks).
    auto* top = new QActionGroup(this);
    // ExclusiveOptional lets a group show no mark at all, which a plain exclusive group would not
    // allow.
    top->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    auto* square = new QActionGroup(this);
    square->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    QMenu* squareMenu = nullptr;
    for (const KindEntry& entry : kindEntries()) {
        if (!entry.squareLayout) {
            addEntry(menu, entry, top);
            continue;
        }
        if (!squareMenu) {
            squareMenu = menu->addMenu(tr(SquareCaption));
            squareItem_ = squareMenu->menuAction();
            squareItem_->setObjectName(QStringLiteral("C2"));
            squareItem_->setCheckable(true);
            top->addAction(squareItem_);
        }
        addEntry(squareMenu, entry, square);
        // The separator follows the N1 entry and splits the submenu in two.
        if (entry.item == KindItem::N1)
            squareMenu->addSeparator();
    }
    connect(&model_, &DesignModel::kindChanged, this, &KindMenu::showChecks);
    showChecks();
}

QAction* KindMenu::addEntry(QMenu* menu, const KindEntry& entry, QActionGroup* group)
{
    QAction* a = menu->addAction(tr(entry.caption));
    a->setObjectName(QString::fromLatin1(entry.name));
    a->setCheckable(true);
    group->addAction(a);
    const KindItem item = entry.item;
    connect(a, &QAction::triggered, this, [this, menu, item] {
        Messages::guard(menu->parentWidget(), [&] { model_.chooseKind(item); });
        showChecks(); // also when the command failed half-way
    });
    // The action is stored by its item's index, which is what action() reads back.
    actions_[static_cast<int>(item)] = a;
    return a;
}

void KindMenu::retranslate()
{
    for (const KindEntry& entry : kindEntries())
        action(entry.item)->setText(tr(entry.caption));
    squareItem_->setText(tr(SquareCaption));
}

void KindMenu::showChecks()
{
    const int top = model_.checkedTopLevel();
    const auto square = model_.checkedSquareItem();
    for (const KindEntry& entry : kindEntries()) {
        QAction* a = action(entry.item);
        // Square-layout entries are matched by item, the others by comparing their tag with the
        // checked top level.
        a->setChecked(entry.squareLayout ? square == entry.item : top == entry.tag);
    }
    // The submenu's own item is marked whenever the top level is the square kind.
    squareItem_->setChecked(top == static_cast<int>(SealKind::Square));
}

} // namespace veve
