// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// tirmuna's start-up, step for step as the program body does it, ending at
// the first frame of the main window.

#include "application.h"
#include "startup_common.h"
#include "startupguard.h"
#include "mainwindow.h"

int main(int argc, char *argv[])
{
    Startup::keepSessionBusFromAutolaunching();
    Startup::exitPlainlyWithoutDisplay();
    Application app(argc, argv);
    Startup::displayOpened();
    app.initialize();
    MainWindow *mainWindow = nullptr;
    app.createMainWindow(mainWindow);
    FirstFrameExit exitAfterFirstFrame;
    mainWindow->installEventFilter(&exitAfterFirstFrame);
    return app.run();
}
