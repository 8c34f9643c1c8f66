#pragma once

// Helpers of the language tests: every text a window shows, and switching languages.

#include "app/language.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QWidget>

/// A path naming an object by its place among its parent's children, the same in any language.
inline QString objectPath(const QObject* o)
{
    QStringList parts;
    for (; o; o = o->parent()) {
        const QObject* p = o->parent();
        const int index = p ? int(p->children().indexOf(const_cast<QObject*>(o))) : 0;
        parts.prepend(QString::fromLatin1(o->metaObject()->className()) + u':' + o->objectName() +
                      u'#' + QString::number(index));
    }
    return parts.join(u'/');
}

/// Every interface text of a window and its children and actions (menus included), by where
/// it is shown. Design data is left out: text boxes, editable drop-down lists (faces, zoom,
/// export type) and the library grid's cells.
inline QMap<QString, QString> interfaceTexts(const QWidget& window)
{
    QMap<QString, QString> texts;
    texts.insert(QStringLiteral("title"), window.windowTitle());
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&window));
    for (const QWidget* w : widgets) {
        const QString at = objectPath(w);
        if (!w->toolTip().isEmpty())
            texts.insert(at + QStringLiteral("/tip"), w->toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (!label->text().isEmpty())
                texts.insert(at, label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (!button->text().isEmpty())
                texts.insert(at, button->text());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            texts.insert(at, group->title());
        } else if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                texts.insert(at + u'/' + QString::number(i), bar->tabText(i));
        } else if (const auto* box = qobject_cast<const QComboBox*>(w)) {
            if (!box->isEditable()) {
                for (int i = 0; i < box->count(); ++i)
                    texts.insert(at + u'/' + QString::number(i), box->itemText(i));
            }
        } else if (const auto* grid = qobject_cast<const QTableWidget*>(w)) {
            for (int i = 0; i < grid->columnCount(); ++i)
                texts.insert(at + QStringLiteral("/header") + QString::number(i),
                             grid->horizontalHeaderItem(i)->text());
        } else if (w->isWindow() && w != &window && !w->windowTitle().isEmpty()) {
            texts.insert(at + QStringLiteral("/title"), w->windowTitle());
        }
    }
    for (const QAction* a : window.findChildren<QAction*>()) {
        if (!a->isSeparator() && !a->text().isEmpty())
            texts.insert(objectPath(a), a->text());
    }
    return texts;
}

/// The texts that hold Chinese. In English only the language menu may: it names Chinese in
/// Chinese, and its title is in both languages.
inline QStringList chineseTexts(const QMap<QString, QString>& texts)
{
    static const QRegularExpression chinese(
        QStringLiteral("[\\p{Han}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]"));
    QStringList found;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        const QString& text = it.value();
        if (text == QStringLiteral("中文") || text.startsWith(QStringLiteral("语言 / ")))
            continue;
        if (text.contains(chinese))
            found << it.key() + QStringLiteral(": ") + text;
    }
    return found;
}

/// The differences between two snapshots, one a line.
inline QStringList differences(const QMap<QString, QString>& a, const QMap<QString, QString>& b)
{
    QStringList out;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (b.value(it.key(), QStringLiteral("<none>")) != it.value())
            out << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") +
                       b.value(it.key(), QStringLiteral("<none>"));
    }
    for (auto it = b.begin(); it != b.end(); ++it) {
        if (!a.contains(it.key()))
            out << it.key() + QStringLiteral(": <none> -> ") + it.value();
    }
    return out;
}
