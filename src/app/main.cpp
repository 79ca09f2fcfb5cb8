// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The program body: create the application object and the main window, then
// run the message loop until the window closes.

#include "application.h"
#include "dllsearch.h"
#include "startupguard.h"
#include "mainwindow.h"

int main(int argc, char *argv[])
{
    Dll::searchOnlyProgramFolderAndSystem();
    Startup::keepSessionBusFromAutolaunching();
    Startup::keepToOwnPlugins();
    Startup::requireOwnPlatformPlugin();
    Startup::exitPlainlyWithoutDisplay();
    // The window takes no arguments. Qt would act on its own (-platform,
    // -platformpluginpath, -style...), so that a shortcut or a file
    // association could choose which plugin, and so which code, the window
    // runs: Qt is given the program's name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    Application app(qtArgc, argv);
    Startup::displayOpened();
    app.initialize();
    MainWindow *mainWindow = nullptr;
    app.createMainWindow(mainWindow);
    return app.run();
}
