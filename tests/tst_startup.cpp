// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The built programs started as a user's desktop starts them, in the
// surroundings that break start-ups: no session bus and a PATH that names the
// current folder, no display, no Chinese font, Qt's own options on the
// command line. Runs on an Xvfb of its own.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The caption, from the build's version text (CMakeLists.txt).
const QString WindowTitle = u"^"_s + QRegularExpression::escape(u"Tirmuna"_s + QStringLiteral(TIRMUNA_VERSION_TEXT))
                            + u"$"_s;

// A stand-in for a program looked up along PATH: it writes its environment
// to a file of the same name beside it, so a test sees that it ran, and with
// what.
void writeRecorder(const QString &folder, const QString &name)
{
    QFile script(folder + u'/' + name);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nenv > \"$0.ran\"\nexit 1\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Runs xdotool against the test's display; its --sync options wait on the
// X server's state, not on time.
bool xdotool(const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess tool;
    tool.start(u"xdotool"_s, arguments);
    if (!tool.waitForFinished(120'000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return false;
    if (output)
        *output = tool.readAllStandardOutput().trimmed();
    return true;
}

// The window, started in the given surroundings and ended, by its id, with
// the test that started it.
class Window final : public QProcess
{
public:
    Window(const QProcessEnvironment &environment, const QString &folder = QString(),
           const QStringList &arguments = {})
    {
        setProcessEnvironment(environment);
        setWorkingDirectory(folder);
        // The window this build made, or the one $TIRMUNA_PROGRAM names (the
        // Debian package's tests point it at /usr/bin).
        start(qEnvironmentVariable("TIRMUNA_PROGRAM", QStringLiteral(TIRMUNA_PROGRAM_PATH)), arguments);
    }
    ~Window() override
    {
        kill();
        waitForFinished();
    }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStartup final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void noBusIsStarted_data();
    void noBusIsStarted();
    void noDisplay_data();
    void noDisplay();
    void heldMessagesFollowAnOpenedDisplay();
    void noChineseFace();
    void qtOptionsIgnored_data();
    void qtOptionsIgnored();
};

void TestStartup::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "runs on an X server of its own (run-on-xvfb.sh)");
    QVERIFY2(!QStandardPaths::findExecutable(u"xdotool"_s).isEmpty(), "needs xdotool");
}

void TestStartup::noBusIsStarted_data()
{
    QTest::addColumn<QString>("busAddress");

    // libdbus would start dbus-launch, found along PATH: with its empty
    // entry, in the current folder.
    QTest::newRow("no bus named") << QString();
    // A bus the user named is theirs, for the window and for the browser.
    QTest::newRow("a bus named") << u"unix:path=/nonexistent/users-own-bus"_s;
}

// The window starts, no dbus-launch runs from the current folder, and the
// opener that 软件更新 starts sees the user's environment, not the window's.
void TestStartup::noBusIsStarted()
{
    QFETCH(QString, busAddress);

    QTemporaryDir current, tools, runtime;
    QVERIFY(current.isValid() && tools.isValid() && runtime.isValid());
    writeRecorder(current.path(), u"dbus-launch"_s);
    writeRecorder(tools.path(), u"xdg-open"_s);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    if (!busAddress.isEmpty())
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, busAddress);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"BROWSER"_s);
    // No bus waits in this runtime folder, where libdbus looks first.
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    environment.insert(u"PATH"_s, tools.path() + u":/usr/bin:/bin:"_s);

    Window window(environment, current.path());
    QVERIFY(window.waitForStarted());

    // The session bus is asked for while the window is built, before it is
    // shown; keys go to it once it has the input focus.
    QByteArray id;
    QVERIFY2(xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(window.processId()),
                      u"--name"_s, WindowTitle},
                     &id),
             "the window was never shown");
    QVERIFY(!QFile::exists(current.filePath(u"dbus-launch.ran"_s)));
    QVERIFY(window.state() == QProcess::Running);

    // Focus starts on 退出; one Tab reaches 软件更新, and Space presses it.
    QVERIFY(xdotool({u"windowfocus"_s, u"--sync"_s, QString::fromLatin1(id)}));
    QVERIFY(xdotool({u"key"_s, u"Tab"_s, u"space"_s}));
    const QString ran = tools.filePath(u"xdg-open.ran"_s);
    QTRY_VERIFY_WITH_TIMEOUT(readAll(ran).contains("\nPATH="), 120'000);
    const QByteArray opened = readAll(ran);
    const QByteArray expected = busAddress.isEmpty() ? QByteArray()
                                                     : "DBUS_SESSION_BUS_ADDRESS=" + busAddress.toUtf8();
    QByteArray seen;
    for (const QByteArray &line : opened.split('\n')) {
        if (line.startsWith("DBUS_SESSION_BUS_ADDRESS="))
            seen = line;
    }
    QCOMPARE(seen, expected);
    QVERIFY(!QFile::exists(current.filePath(u"dbus-launch.ran"_s)));
}

void TestStartup::noDisplay_data()
{
    QTest::addColumn<QString>("display"); // "live": the test's own X server
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("held"); // what Qt said of the plugin, passed on

    QTest::newRow("nothing set") << QString() << QString() << false << u"DISPLAY not set, WAYLAND_DISPLAY not set"_s
                                 << u"qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\""_s;
    // Display numbers that high are never handed out: the connection is refused.
    QTest::newRow("X server refuses") << u":9417"_s << QString() << false << u"DISPLAY=\":9417\""_s
                                      << u"qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\""_s;
    // Whether or not Qt's Wayland plugin is installed, no compositor answers.
    QTest::newRow("Wayland asked for, none there")
        << QString() << u"wayland"_s << false << u"QT_QPA_PLATFORM=\"wayland\""_s << u"qt.qpa.plugin: Could not "_s;
    // The display is there; the plugin is what is missing.
    QTest::newRow("a live X server, no such plugin")
        << u"live"_s << u"nosuch"_s << true << u"QT_QPA_PLATFORM=\"nosuch\""_s
        << u"qt.qpa.plugin: Could not find the Qt platform plugin \"nosuch\""_s;
    QTest::newRow("a live X server, two plugins, neither there")
        << u"live"_s << u"nosuch;none"_s << true << u"QT_QPA_PLATFORM=\"nosuch;none\""_s
        << u"qt.qpa.plugin: Could not find the Qt platform plugin \"none\""_s;
}

// When the window cannot be opened it says why and exits with status 1: no
// abort, no core file, no advice to reinstall. Qt's own lines on the plugin
// come first; then the window's, which says whether a display answered.
void TestStartup::noDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(bool, answers);
    QFETCH(QString, named);
    QFETCH(QString, held);

    QTemporaryDir current, runtime;
    QVERIFY(current.isValid() && runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString liveDisplay = environment.value(u"DISPLAY"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    // No compositor waits in this runtime folder.
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    if (!display.isEmpty())
        environment.insert(u"DISPLAY"_s, display == u"live"_s ? liveDisplay : display);
    if (!platform.isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);

    Window window(environment, current.path());
    QVERIFY(window.waitForFinished(120'000));
    const QString errors = QString::fromUtf8(window.readAllStandardError());

    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 1);
    const QString english = answers ? u"tirmuna: a display answers, but the window could not be opened: its platform "
                                      u"plugin could not be loaded ("_s
                                    : u"tirmuna: no graphical display could be opened ("_s;
    const QString chinese = answers ? u"tirmuna: 显示可以连接，但无法打开窗口：平台插件未能加载（"_s
                                    : u"tirmuna: 无法打开图形显示（"_s;
    QVERIFY2(errors.contains(english), qPrintable(errors));
    QVERIFY2(errors.contains(chinese), qPrintable(errors));
    QVERIFY2(!errors.contains(answers ? u"no graphical display"_s : u"a display answers"_s), qPrintable(errors));
    QVERIFY2(errors.contains(named), qPrintable(errors));
    QVERIFY2(errors.indexOf(held) >= 0 && errors.indexOf(held) < errors.indexOf(english), qPrintable(errors));
    QVERIFY2(!errors.contains(u"Reinstalling"_s), qPrintable(errors));
    QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A plugin that failed before the one that opened the display is still
// reported, once the display is open.
void TestStartup::heldMessagesFollowAnOpenedDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"nosuch;xcb"_s);
    Window window(environment);
    QVERIFY(window.waitForStarted());
    QVERIFY2(xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(window.processId()),
                      u"--name"_s, WindowTitle}),
             "the window was never shown");
    // Passed on before the window was built, so already in the pipe: a wait
    // for more ends only when nothing more comes.
    const QByteArray held = "qt.qpa.plugin: Could not find the Qt platform plugin \"nosuch\"";
    window.setReadChannel(QProcess::StandardError);
    QByteArray errors = window.readAllStandardError();
    while (!errors.contains(held) && window.waitForReadyRead(10'000))
        errors += window.readAllStandardError();
    QVERIFY2(errors.contains(held), errors.constData());
    QVERIFY(window.state() == QProcess::Running);
}

// With no Chinese face installed the window says so, readably without one,
// and runs on.
void TestStartup::noChineseFace()
{
    const QString dejaVu = u"/usr/share/fonts/truetype/dejavu"_s;
    if (!QDir(dejaVu).exists())
        QSKIP("needs DejaVu, the font Debian's fontconfig comes with");

    QTemporaryDir fonts;
    QVERIFY(fonts.isValid());
    QFile config(fonts.filePath(u"fonts.conf"_s));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                 "<fontconfig>\n  <dir>"
                 + dejaVu.toUtf8() + "</dir>\n  <cachedir>" + fonts.path().toUtf8()
                 + "/cache</cachedir>\n</fontconfig>\n");
    config.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, config.fileName());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    Window window(environment);
    QVERIFY(window.waitForStarted());

    // The notice's second line ends it.
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += window.readAllStandardError()).contains("fonts-noto-cjk.\n"), 120'000);
    QVERIFY2(errors.contains("tirmuna: No Chinese font is installed, so Chinese text shows as empty boxes."),
             errors.constData());
    QVERIFY2(errors.contains("\ntirmuna: Wèi ānzhuāng zhōngwén zìtǐ"), errors.constData());
    QVERIFY(window.state() == QProcess::Running);
}

void TestStartup::qtOptionsIgnored_data()
{
    QTest::addColumn<QStringList>("arguments");

    // Each would keep the window off this display, or keep it from starting.
    QTest::newRow("-platform offscreen") << QStringList{u"-platform"_s, u"offscreen"_s};
    QTest::newRow("-platform nonexistent") << QStringList{u"-platform"_s, u"nonexistent"_s};
    QTest::newRow("-platformpluginpath and -platform")
        << QStringList{u"-platformpluginpath"_s, u"/nonexistent"_s, u"-platform"_s, u"bait"_s};
    QTest::newRow("-display of a refusing X server") << QStringList{u"-display"_s, u":9417"_s};
}

// The window takes no arguments: Qt's own options on its command line, as a
// launcher or a file association might add them, choose nothing.
void TestStartup::qtOptionsIgnored()
{
    QFETCH(QStringList, arguments);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    Window window(environment, QString(), arguments);
    QVERIFY(window.waitForStarted());
    QVERIFY2(xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(window.processId()),
                      u"--name"_s, WindowTitle}),
             "the window was never shown on this display");
    QVERIFY(window.state() == QProcess::Running);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
