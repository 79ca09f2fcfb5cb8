#pragma once

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>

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
            QTimer::singleShot(0, this, &FirstFrameExit::finish);
        }
        return false;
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

    static void finish()
    {
        QGuiApplication::sync();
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
