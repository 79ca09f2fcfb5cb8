#include "startupguard.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#endif

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/stat.h>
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
    return ::stat((runtime + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}
#endif

QByteArray describe(const char *variable)
{
    if (!qEnvironmentVariableIsSet(variable))
        return QByteArray(variable) + " not set";
    return QByteArray(variable) + "=\"" + qgetenv(variable) + '"';
}

void displayFailureHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        const QByteArray message = Startup::noDisplayMessage();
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

void exitPlainlyWithoutDisplay()
{
    s_previousHandler = qInstallMessageHandler(displayFailureHandler);
}

void displayOpened()
{
    qInstallMessageHandler(s_previousHandler);
    for (const HeldMessage &held : std::as_const(s_held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        s_previousHandler(held.type, context, held.text);
    }
    s_held.clear();
}

} // namespace Startup
