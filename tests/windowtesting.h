#pragma once

// Helpers shared by the designer window's tests.

#include "app/mainwindow.h"
#include "testfaces.h"

#include <QAction>
#include <QTest>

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
