// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

// What the program arranges before its application object exists, which
// connects to the display and, for screen readers, to the session bus.

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>

namespace Startup {

// Asked for the session bus when none is named, libdbus runs "dbus-launch"
// looked up along PATH, which may name the current folder. Nothing here needs
// a bus the session does not already have: when none is named and the runtime
// folder holds none, this names an address where no bus can be, so the lookup
// fails at once and nothing is started.
void keepSessionBusFromAutolaunching();

// On Windows the window's plugins are the ones beside it. Qt would also take
// a platform plugin, or any other, from folders named by QT_PLUGIN_PATH or
// QT_QPA_PLATFORM_PLUGIN_PATH, ahead of its own, so that whoever sets them
// chooses code the window runs, and QT_QPA_PLATFORM left in the environment
// would ask for a plugin the folder does not ship: the program drops all three
// for itself. Does nothing elsewhere, where Qt's plugins are the system's.
void keepToOwnPlugins();

// On Windows, in the shipped folder (its qt.conf beside the program), a
// missing platforms\qwindows.dll (an antivirus may quarantine it) ends the
// program with status 1 and a box of its own, in Chinese, naming the file,
// before Qt would show its English one. Does nothing elsewhere.
void requireOwnPlatformPlugin();

// Qt ends a program whose display cannot be opened with an abort, a core file
// and advice to reinstall. Until displayOpened(), that failure instead prints
// the held messages of why a platform plugin did not load, says which display
// was tried or, when one answers, that the plugin could not be loaded, and
// exits with status 1.
void exitPlainlyWithoutDisplay();
void displayOpened();

// The environment as the user had it, for the programs the window starts
// (the opener, the browser): without what keepSessionBusFromAutolaunching()
// and keepToOwnPlugins() changed. The program's own environment is left as it
// is.
QProcessEnvironment userEnvironment();

#ifdef Q_OS_WIN
// The environment variables as the user had them, for as long as the object
// lives, for the shell, which hands a program the caller's environment.
class UserEnvironment final
{
public:
    UserEnvironment();
    ~UserEnvironment();
    UserEnvironment(const UserEnvironment &) = delete;
    UserEnvironment &operator=(const UserEnvironment &) = delete;

private:
    struct Variable
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Variable> m_own;
};
#endif

// The line the program writes to standard error when no graphical display
// could be opened, naming the variables it tried; on Windows, where the
// desktop is always there, naming the platform plugin that did not start.
QByteArray noDisplayMessage();

// The line written instead when a display answers but no platform plugin
// could be loaded for it; on Windows the same as noDisplayMessage().
QByteArray noPlatformPluginMessage();

// Whether the display the platform would use accepts a connection: the X
// server DISPLAY names or the Wayland compositor, as QT_QPA_PLATFORM asks;
// on Windows, always.
bool displayAnswers();

} // namespace Startup
