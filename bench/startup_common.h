// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>

#ifdef TIRMUNA_XCB_ROUND_TRIP
#include <xcb/xcb.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// Ends the program at the watched window's first frame: once its first paint
// has been flushed to the display and the display server has answered a round
// trip. _exit skips the teardown, which is no part of starting up.
//
// With TIRMUNA_FIRST_FRAME_MEMORY naming a file, the process's private dirty
// memory and its peak resident size at that moment are appended to the file
// first, one "Name: value kB" line each.
class FirstFrameExit final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // The paint is flushed before control returns to the event loop.
            // High priority: ahead of anything else queued, which belongs
            // after the first frame.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            finish();
        return QObject::event(event);
    }

private:
    static void copyLines(const char *from, const char *name, std::FILE *to)
    {
        std::FILE *in = std::fopen(from, "r");
        if (!in)
            return;
        char line[256];
        while (std::fgets(line, sizeof line, in)) {
            if (std::strncmp(line, name, std::strlen(name)) == 0)
                std::fputs(line, to);
        }
        std::fclose(in);
    }

    // One request answered by the display server: everything sent before it,
    // the frame included, has been handled. QGuiApplication::sync() would also
    // run pending events, which is work after the first frame.
    static void roundTrip()
    {
#ifdef TIRMUNA_XCB_ROUND_TRIP
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t *connection = x11->connection();
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            return;
        }
#endif
        QGuiApplication::sync();
    }

    static void finish()
    {
        roundTrip();
        if (const char *report = std::getenv("TIRMUNA_FIRST_FRAME_MEMORY")) {
            if (std::FILE *out = std::fopen(report, "a")) {
                copyLines("/proc/self/smaps_rollup", "Private_Dirty:", out);
                copyLines("/proc/self/status", "VmHWM:", out);
                std::fclose(out);
            }
        }
        _exit(0);
    }

    bool m_done = false;
};
