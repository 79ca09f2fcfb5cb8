// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "startupguard.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#endif

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#define TIRMUNA_SESSION_BUS_GUARD
#endif

using namespace Qt::StringLiterals;

namespace {

const char BusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// A folder that no one creates (the home of system accounts without one).
const char NoBusAddress[] = "unix:path=/nonexistent/tirmuna-no-session-bus";

// A variable the program changed for itself, and what the user had.
struct UserVariable
{
    const char *name;
    bool set;
    QByteArray value;
};
QList<UserVariable> s_changed;

QtMessageHandler s_previousHandler = nullptr;

// Messages that only say that a platform plugin failed to load, held back
// while the display is being opened: they are misleading when no display is
// there, and replayed as they were when it opens.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> s_held;

#ifdef TIRMUNA_SESSION_BUS_GUARD
// libdbus takes the bus in the runtime folder before trying to start one.
bool runtimeFolderHasBus()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat info;
    const QByteArray bus = runtime + "/bus";
    return ::stat(bus.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}
#endif

QByteArray describe(const char *variable)
{
    if (!qEnvironmentVariableIsSet(variable))
        return QByteArray(variable) + " not set";
    return QByteArray(variable) + "=\"" + qgetenv(variable) + '"';
}

void replayHeld()
{
    for (const HeldMessage &held : std::as_const(s_held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        s_previousHandler(held.type, context, held.text);
    }
    s_held.clear();
}

#ifdef TIRMUNA_SESSION_BUS_GUARD
// Whether something accepts a connection at the address, within a second.
bool answers(int family, const sockaddr *address, socklen_t length)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool connected = ::connect(fd, address, length) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd wait = {fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        connected = ::poll(&wait, 1, 1000) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0
                    && error == 0;
    }
    ::close(fd);
    return connected;
}

// A local socket by path; abstract when the path starts with '@'.
bool localSocketAnswers(const QByteArray &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (path.startsWith('@'))
        address.sun_path[0] = '\0';
    return answers(AF_UNIX, reinterpret_cast<const sockaddr *>(&address),
                   socklen_t(offsetof(sockaddr_un, sun_path) + size_t(path.size())));
}

// The X server DISPLAY names ([host]:number[.screen]), as libxcb finds it.
bool xServerAnswers()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return false;
    QByteArray host = display.left(colon);
    QByteArray number = display.mid(colon + 1);
    number.truncate(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
    if (number.isEmpty())
        return false;
    if (host.startsWith('/'))
        return localSocketAnswers(display.left(display.indexOf('.') < colon ? display.size() : display.indexOf('.')));
    if (host.isEmpty() || host == "unix")
        return localSocketAnswers("@/tmp/.X11-unix/X" + number) || localSocketAnswers("/tmp/.X11-unix/X" + number);
    bool ok = false;
    const int port = 6000 + number.toInt(&ok);
    if (!ok)
        return false;
    addrinfo hints = {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return false;
    bool any = false;
    for (const addrinfo *a = found; a && !any; a = a->ai_next)
        any = answers(a->ai_family, a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(found);
    return any;
}

// The Wayland compositor WAYLAND_DISPLAY names (wayland-0 when unset), as
// libwayland finds it.
bool waylandAnswers()
{
    const QByteArray name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("wayland-0")
                                                                           : qgetenv("WAYLAND_DISPLAY");
    if (name.startsWith('/'))
        return localSocketAnswers(name);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && localSocketAnswers(runtime + '/' + name);
}
#endif

void displayFailureHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Why a plugin failed to load (a library missing, a plugin not
        // found) is what the user needs when a display is there.
        replayHeld();
        const QByteArray message = Startup::displayAnswers() ? Startup::noPlatformPluginMessage()
                                                             : Startup::noDisplayMessage();
        std::fwrite(message.constData(), 1, size_t(message.size()), stderr);
        std::fflush(stderr);
        // Nothing of the program exists yet that would need tearing down.
        std::_Exit(1);
    }
    if (context.category && qstrcmp(context.category, "qt.qpa.plugin") == 0) {
        s_held.append({type, context.category, text});
        return;
    }
    s_previousHandler(type, context, text);
}

} // namespace

namespace Startup {

void keepSessionBusFromAutolaunching()
{
#ifdef TIRMUNA_SESSION_BUS_GUARD
    if (!qEnvironmentVariableIsEmpty(BusVariable) || runtimeFolderHasBus())
        return;
    s_changed.append({BusVariable, qEnvironmentVariableIsSet(BusVariable), qgetenv(BusVariable)});
    qputenv(BusVariable, NoBusAddress);
#endif
}

void keepToOwnPlugins()
{
#ifdef Q_OS_WIN
    for (const char *name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        s_changed.append({name, true, qgetenv(name)});
        qunsetenv(name);
    }
#endif
}

void requireOwnPlatformPlugin()
{
#ifdef Q_OS_WIN
    // Before any Qt object: the program's folder from Windows itself.
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
        if (length == 0)
            return;
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
    // Only the shipped layout, whose qt.conf puts the plugins beside the program.
    if (GetFileAttributesW((folder + L"qt.conf").c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    const std::wstring plugin = folder + L"platforms\\qwindows.dll";
    if (GetFileAttributesW(plugin.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    const QString file = QString::fromStdWString(plugin);
    const QByteArray line = "tirmuna: the window could not be opened: its platform plugin is missing ("
                            + file.toUtf8() + ").\ntirmuna: 无法打开窗口：缺少平台插件（" + file.toUtf8() + "）。\n";
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    const QString text = u"无法打开窗口：缺少平台插件“%1”。\n\n它可能被杀毒软件隔离了。请从隔离区恢复它，"
                         u"或者重新安装 Tirmuna 食物相克查询（免安装版请重新解压）。"_s.arg(file);
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()), L"Tirmuna 食物相克查询",
                MB_OK | MB_ICONERROR);
    std::exit(1);
#endif
}

QProcessEnvironment userEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const UserVariable &user : std::as_const(s_changed)) {
        const QString name = QString::fromLatin1(user.name);
        if (user.set)
            environment.insert(name, QString::fromLocal8Bit(user.value));
        else
            environment.remove(name);
    }
    return environment;
}

#ifdef Q_OS_WIN
UserEnvironment::UserEnvironment()
{
    for (const UserVariable &user : std::as_const(s_changed)) {
        m_own.append({user.name, qEnvironmentVariableIsSet(user.name), qgetenv(user.name)});
        if (user.set)
            qputenv(user.name, user.value);
        else
            qunsetenv(user.name);
    }
}

UserEnvironment::~UserEnvironment()
{
    for (const Variable &own : std::as_const(m_own)) {
        if (own.set)
            qputenv(own.name, own.value);
        else
            qunsetenv(own.name);
    }
}

#endif

QByteArray noDisplayMessage()
{
#ifdef Q_OS_WIN
    // Windows always has a desktop to draw on: what fails is the platform
    // plugin, missing from the program's folder or refusing to start.
    const QByteArray plugin = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? describe("QT_QPA_PLATFORM")
                                                                           : QByteArray("platforms\\qwindows.dll");
    return "tirmuna: the window could not be opened: its platform plugin did not start (" + plugin
           + ").\n"
             "tirmuna: 无法打开窗口：平台插件未能启动（"
           + plugin + "）。\n";
#else
    QByteArrayList tried = {describe("DISPLAY"), describe("WAYLAND_DISPLAY")};
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        tried.append(describe("QT_QPA_PLATFORM"));
    const QByteArray variables = tried.join(", ");
    return "tirmuna: no graphical display could be opened (" + variables
           + ").\n"
             "tirmuna: 无法打开图形显示（"
           + variables + "）。\n";
#endif
}

bool displayAnswers()
{
#ifdef Q_OS_WIN
    return true;
#elif defined(TIRMUNA_SESSION_BUS_GUARD)
    // The display the named platform would use; with none named, or one that
    // uses neither, whichever display is there.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(';').constFirst().toLower();
    if (platform == "xcb")
        return xServerAnswers();
    if (platform.startsWith("wayland"))
        return waylandAnswers();
    return xServerAnswers() || waylandAnswers();
#else
    return false;
#endif
}

QByteArray noPlatformPluginMessage()
{
#ifdef Q_OS_WIN
    return noDisplayMessage();
#else
    const QByteArray plugin = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? describe("QT_QPA_PLATFORM")
                                                                           : QByteArray("QT_QPA_PLATFORM not set");
    return "tirmuna: a display answers, but the window could not be opened: its platform plugin could not be "
           "loaded ("
           + plugin
           + ").\n"
             "tirmuna: 显示可以连接，但无法打开窗口：平台插件未能加载（"
           + plugin + "）。\n";
#endif
}

void exitPlainlyWithoutDisplay()
{
    s_previousHandler = qInstallMessageHandler(displayFailureHandler);
}

void displayOpened()
{
    qInstallMessageHandler(s_previousHandler);
    replayHeld();
}

} // namespace Startup
