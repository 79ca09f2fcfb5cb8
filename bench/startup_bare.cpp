// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The yardstick for start-up: a bare Qt window of the main window's size,
// ending at its first frame.

#include "startup_common.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(599, 508);
    FirstFrameExit exitAfterFirstFrame;
    window.installEventFilter(&exitAfterFirstFrame);
    window.show();
    return app.exec();
}
