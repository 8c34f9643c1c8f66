#pragma once

// Helpers shared by the designer window's tests.

#include "app/mainwindow.h"
#include "testfaces.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <QStandardPaths>

#include <memory>

// The window keeps recent files in the user's configuration folder: tests use Qt's test
// folders instead of the real ones.
inline const bool windowTestPaths = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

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

/// The 1024 x 768 screen at 2x that ctest gives the window tests beside the usual one
/// (tests/data/screens.json): 512 x 384 logical pixels. The test stops when it is missing.
inline QScreen* smallScreen()
{
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == QLatin1String("small"))
            return s;
    }
    qFatal("no small screen: run the window tests through ctest, which configures one");
}

/// Puts a window that is not shown yet on `screen`, near the top-left corner.
inline void placeOn(QWidget* window, QScreen* screen)
{
    window->setScreen(screen);
    window->move(screen->availableGeometry().topLeft() + QPoint(30, 20));
}

/// The frame of a shown window lies whole on the available area of the given screen.
inline bool whollyOn(const QWidget& window, const QScreen* screen)
{
    return window.screen() == screen &&
           screen->availableGeometry().contains(window.frameGeometry());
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
