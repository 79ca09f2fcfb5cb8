#pragma once

// What the program arranges before its application object exists, which
// connects to the display and, for screen readers, to the session bus.

#include <QByteArray>

namespace Startup {

// Asked for the session bus when none is named, libdbus runs "dbus-launch"
// looked up along PATH, which may name the current folder. Nothing here needs
// a bus the session does not already have: when none is named and the runtime
// folder holds none, this names an address where no bus can be, so the lookup
// fails at once and nothing is started.
void keepSessionBusFromAutolaunching();

// Qt ends a program whose display cannot be opened with an abort, a core file
// and advice to reinstall. Until displayOpened(), that failure instead says
// which display was tried and exits with status 1.
void exitPlainlyWithoutDisplay();
void displayOpened();

// The environment variables as the user had them, for as long as the object
// lives: programs the window starts (the opener, the browser) must not see
// what keepSessionBusFromAutolaunching() set.
class UserEnvironment final
{
public:
    UserEnvironment();
    ~UserEnvironment();
    UserEnvironment(const UserEnvironment &) = delete;
    UserEnvironment &operator=(const UserEnvironment &) = delete;

private:
    QByteArray m_busAddress;
};

// The line the program writes to standard error when no graphical display
// could be opened, naming the variables it tried.
QByteArray noDisplayMessage();

} // namespace Startup
