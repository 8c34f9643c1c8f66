#pragma once

// Helpers shared by the designer window's tests.

#include "app/mainwindow.h"
#include "testfaces.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

inline std::unique_ptr<veve::MainWindow> shownWindow()
{
    auto w = std::make_unique<veve::MainWindow>(testFaces());
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qFatal("the window was not shown");
    return w;
}

/// A named child; the test stops when it is missing.
template <class T = QWidget> T* child(const QObject& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

inline QAction* action(const QObject& w, const char* name)
{
    return child<QAction>(w, name);
}

/// Selects an item of a drop-down list as the user does, by the keyboard.
inline void pickWithKeyboard(QComboBox* box, int item)
{
    box->setFocus();
    while (box->currentIndex() < item)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > item)
        QTest::keyClick(box, Qt::Key_Up);
}
/// One notch of the mouse wheel over the middle of `w`, as the window system delivers it: to
/// the widget under the pointer first, then up through its parents until one takes it.
inline void wheelOver(QWidget* w, int notches)
{
    QPoint at = w->rect().center();
    QWidget* target = w->childAt(at) ? w->childAt(at) : w;
    at = target->mapFrom(w, at);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(target, &e); // sendEvent() would take the flag away
}
