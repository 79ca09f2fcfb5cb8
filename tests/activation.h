// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

// Makes a shown window the active one, as a user's click would, and says
// whether it became so. activateWindow() asks the window system, which grants
// it on X11 and offscreen. A Wayland compositor decides for itself and
// activates a window only through a seat's keyboard focus; weston's headless
// backend has no seat before weston 16, so there the window would never
// become active, and Qt is told directly, as its Wayland plugin tells it on
// the compositor's word. Once a process has seen that, it skips the wait.
inline bool activateForTest(QWidget *window)
{
    static bool compositorActivates = true;
    // Not qWaitForWindowActive(): where a platform says it cannot activate
    // windows (Qt 6.4's Wayland), that only waits for the window to show.
    const auto active = [window] { return QApplication::activeWindow() == window; };
    window->activateWindow();
    const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    if (!wayland || compositorActivates) {
        if (QTest::qWaitFor(active, wayland ? 2000 : 5000))
            return true;
        if (!wayland)
            return false;
        compositorActivates = false;
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
    return QTest::qWaitFor(active);
}
