// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The window on a real X server (Xvfb, the xcb platform), for what the
// offscreen platform hides: offscreen always has clipboard data, and its
// focus handling is not the desktop's.

#include "application.h"
#include "messageloop.h"
#include "publisher.h"
#include "startupguard.h"
#include "mainwindow.h"
#include "urlopener.h"
#include "version.h"

#include <QClipboard>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

// Changes to this process's environment while armed. Another thread (input
// methods, the accessibility bridge) may read the environment at any time,
// and glibc's setenv beside a getenv is a data race.
std::atomic<bool> s_countEnvironmentChanges = false;
// Atomic, since the replacements of setenv, unsetenv and putenv below can be entered from any
// thread. It grows only while s_countEnvironmentChanges is set.
std::atomic<int> s_environmentChanges = 0;

// RTLD_NEXT starts the search after this object, so it finds the C library's function and not the
// replacement of the same name here. Calling setenv by its plain name inside the replacement would
// recurse without end.
template <typename Function>
Function realFunction(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Qt's qputenv and qunsetenv come here, ahead of the C library.
extern "C" int setenv(const char *name, const char *value, int overwrite)
{
    // Counted on entry, so a call counts even if it fails, keeps an existing value because
    // overwrite is 0, or writes the value that was already there.
    if (s_countEnvironmentChanges)
        ++s_environmentChanges;
    // The lookup runs once, on the first call, and the language makes that initialisation safe
    // between threads.
    static const auto real = realFunction<int (*)(const char *, const char *, int)>("setenv");
    return real(name, value, overwrite);
}

extern "C" int unsetenv(const char *name)
{
    // Removing a variable that is not set counts as a change too.
    if (s_countEnvironmentChanges)
        ++s_environmentChanges;
    static const auto real = realFunction<int (*)(const char *)>("unsetenv");
    return real(name);
}

// The C library keeps the pointer given to putenv as part of the environment, so the string is
// handed on as it is and not copied.
extern "C" int putenv(char *assignment)
{
    if (s_countEnvironmentChanges)
        ++s_environmentChanges;
    static const auto real = realFunction<int (*)(char *)>("putenv");
    return real(assignment);
}

namespace {

// A file that is missing or cannot be opened reads as empty, so a test can poll a path before
// another process has written it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Installed by init in each new window, so that a test which clicks a link button by accident
// starts nothing on the desktop.
class NullOpener final : public UrlOpener
{
public:
    void openUrl(const QString &) override {}
};

// Sends the request and waits for its reply. With only_if_exists false the server creates an
// unknown atom, so XCB_ATOM_NONE here means that the request itself failed. The reply is allocated
// by xcb and belongs to the caller.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name),
                              nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The atoms a window lists in its WM_PROTOCOLS property.
QList<xcb_atom_t> windowProtocols(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t protocols)
{
    QList<xcb_atom_t> atoms;
    // Reads from offset 0, at most 32 four-byte units, which is 32 atoms, and leaves the property
    // in place.
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, window, protocols, XCB_ATOM_ATOM, 0, 32), nullptr);
    // A window without the property answers with format 0, and a failed request gives no reply;
    // both end as an empty list. The length is in bytes, so a value of 12 bytes holds three atoms.
    if (reply && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        atoms = QList<xcb_atom_t>(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around each test function and each of its
// data rows, so every row starts with a fresh window and an empty clipboard.
class TestRealDisplay final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pasteFromNothing_data();
    void pasteFromNothing();
    void pasteFromNothingKeepsTheSelection_data();
    void pasteFromNothingKeepsTheSelection();
    void pasteStillWorks();
    void tabChainBothWays();
    void closeBoxEndsTheProgram();
    void webLinkLeavesTheEnvironmentAlone();

private:
    // Looks through all descendants for the object name and the type together, so a control that
    // is renamed or changes its class has to be changed here as well.
    template <typename T>
    T *child(const char *name) const
    {
        auto *widget = m_window->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(widget);
        return widget;
    }

    // Owned by the test: made in init, deleted in cleanup and null in between.
    MainWindow *m_window = nullptr;
};

void TestRealDisplay::initTestCase()
{
    // A failure in initTestCase keeps the test functions from running, so a run on another
    // platform fails instead of passing for the wrong reason.
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
}

void TestRealDisplay::init()
{
    // Nobody owns the clipboard or the selection, as after login or after
    // the program that copied has quit.
    QApplication::clipboard()->clear(QClipboard::Clipboard);
    QApplication::clipboard()->clear(QClipboard::Selection);
    // Giving up the clipboard goes through the X server, so the empty state is polled for and not
    // assumed at once.
    QTRY_VERIFY(QApplication::clipboard()->text(QClipboard::Clipboard).isEmpty());

    m_window = new MainWindow;
    m_window->setUrlOpener(std::make_unique<NullOpener>());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    // Until the window is active there is no focus widget, and the tests send their keys to
    // QApplication::focusWidget().
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestRealDisplay::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestRealDisplay::pasteFromNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("how");
    // Two controls by three ways of pasting make six rows, with names such as "queryBox, middle
    // click".
    for (const QString &control : {u"resultPane"_s, u"queryBox"_s}) {
        for (const QString &how : {u"Ctrl+V"_s, u"Shift+Insert"_s, u"middle click"_s})
            QTest::addRow("%s, %s", qPrintable(control), qPrintable(how)) << control << how;
    }
}

void TestRealDisplay::pasteFromNothing()
{
    QFETCH(QString, control);
    QFETCH(QString, how);

    // The pane is a scroll area and takes mouse events on its viewport; the combo box takes them
    // on its line edit.
    QWidget *target = control == u"resultPane"_s
                          ? static_cast<QWidget *>(child<QPlainTextEdit>("resultPane")->viewport())
                          : child<QComboBox>("queryBox")->lineEdit();
    QTest::mouseClick(target, Qt::LeftButton);
    // Keys go to whatever holds the focus after the click. For the pane that is the text edit, not
    // the viewport that was clicked.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    if (how == u"Ctrl+V"_s)
        QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    else if (how == u"Shift+Insert"_s)
        QTest::keyClick(focus, Qt::Key_Insert, Qt::ShiftModifier);
    else
        QTest::mouseClick(target, Qt::MiddleButton);

    // Still here, and nothing was pasted.
    QVERIFY(m_window->isVisible());
    // Both controls are compared, not just the target, so text landing in the other one is noticed
    // too.
    QCOMPARE(child<QPlainTextEdit>("resultPane")->toPlainText(), QString());
    QCOMPARE(child<QComboBox>("queryBox")->currentText(), QString());
}

void TestRealDisplay::pasteFromNothingKeepsTheSelection_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QKeyCombination>("key");
    for (const QString &control : {u"resultPane"_s, u"queryBox"_s}) {
        QTest::addRow("%s, Ctrl+V", qPrintable(control))
            << control << QKeyCombination(Qt::ControlModifier, Qt::Key_V);
        QTest::addRow("%s, Shift+Insert", qPrintable(control))
            << control << QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert);
    }
}

// A stray paste with nothing to paste must not wipe what is selected.
void TestRealDisplay::pasteFromNothingKeepsTheSelection()
{
    QFETCH(QString, control);
    QFETCH(QKeyCombination, key);

    const bool pane = control == u"resultPane"_s;
    if (pane)
        child<QPlainTextEdit>("resultPane")->setPlainText(u"猪肉"_s);
    else
        child<QComboBox>("queryBox")->setEditText(u"猪肉"_s);
    QTest::mouseClick(pane ? static_cast<QWidget *>(child<QPlainTextEdit>("resultPane")->viewport())
                           : child<QComboBox>("queryBox")->lineEdit(),
                      Qt::LeftButton);
    // With the whole text selected, a paste that replaced the selection by nothing would leave an
    // empty control, and the comparison below would see that.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());

    QCOMPARE(pane ? child<QPlainTextEdit>("resultPane")->toPlainText() : child<QComboBox>("queryBox")->currentText(),
             u"猪肉"_s);
}

// The counterpart of the tests with an empty clipboard: a pane that ignored every paste would pass
// those and fail here.
void TestRealDisplay::pasteStillWorks()
{
    QApplication::clipboard()->setText(u"柿子和螃蟹"_s);
    QTest::mouseClick(child<QPlainTextEdit>("resultPane")->viewport(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(child<QPlainTextEdit>("resultPane")->toPlainText(), u"柿子和螃蟹"_s);
    QApplication::clipboard()->clear(QClipboard::Clipboard);
}

void TestRealDisplay::tabChainBothWays()
{
    // The order expected from Tab. quitButton stands last because it has the focus in a new
    // window, so the first Tab wraps round to updateButton.
    const QList<QWidget *> chain = {child<QPushButton>("updateButton"),
                                    child<QTabWidget>("pages")->tabBar(),
                                    child<QListWidget>("pairList"),
                                    child<QPlainTextEdit>("resultPane"),
                                    child<QComboBox>("queryBox"),
                                    child<QPushButton>("searchButton"),
                                    child<QPushButton>("moreQueriesButton"),
                                    child<QPushButton>("quitButton")};
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("quitButton"));
    for (QWidget *expected : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // The focus is on quitButton, index 7, so the first step back expects index 6,
    // moreQueriesButton. Index 0 is updateButton, and -1 stands for the wrap to quitButton, eight
    // steps in all.
    for (qsizetype i = chain.size() - 2; i >= -1; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), i >= 0 ? chain.at(i) : child<QPushButton>("quitButton"));
    }
    // Moving through the pair list selected nothing and showed nothing.
    QVERIFY(child<QListWidget>("pairList")->selectedItems().isEmpty());
    QCOMPARE(child<QPlainTextEdit>("resultPane")->toPlainText(), QString());
}

// The close box as a window manager delivers it: WM_DELETE_WINDOW in a client
// message from another X client. Closing the last window ends the message loop.
void TestRealDisplay::closeBoxEndsTheProgram()
{
    // xcb_connect returns an object even when it fails, and that too must be disconnected, so the
    // guard is set up before the error check.
    xcb_connection_t *wm = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([wm] { xcb_disconnect(wm); });
    QVERIFY(!xcb_connection_has_error(wm));
    const xcb_atom_t protocols = internAtom(wm, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = internAtom(wm, "WM_DELETE_WINDOW");
    const auto window = xcb_window_t(m_window->winId());
    // A window manager sends it only to a window that asks for it; to others
    // it closes the connection instead.
    QVERIFY(windowProtocols(wm, window, protocols).contains(deleteWindow));

    const int status = runMessageLoop(m_window, [&] {
        // The layout ICCCM gives for such a message: the type is WM_PROTOCOLS, the first value
        // names the protocol and the second is a timestamp.
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols;
        event.data.data32[0] = deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the event to the client that created the
        // window. The flush is needed because xcb only buffers the request.
        xcb_send_event(wm, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(wm);
    });
    QCOMPARE(status, 0);
    QVERIFY(!m_window->isVisible());
}

// 软件更新 starts the desktop's handler with the user's environment as its
// own; this process's environment is never changed for it.
void TestRealDisplay::webLinkLeavesTheEnvironmentAlone()
{
    QTemporaryDir tools, runtime;
    QVERIFY(tools.isValid() && runtime.isValid());
    QFile recorder(tools.filePath(u"xdg-open"_s));
    QVERIFY(recorder.open(QIODevice::WriteOnly));
    // The arguments are written before the environment, so once the .ran file has content the
    // .args file is complete. Both files lie beside the script, since $0 is its path.
    recorder.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\nenv > \"$0.ran\"\nexit 1\n");
    // Closing writes the buffered script out, and Linux refuses to execute a file that is still
    // open for writing.
    recorder.close();
    QVERIFY(recorder.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // As at start-up without a session bus: the program names one where none
    // can be, for itself alone.
    const QByteArray path = qgetenv("PATH");
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // A failed QVERIFY returns from the function at once, so only a guard brings these variables
    // back for the tests that follow.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        qputenv("XDG_RUNTIME_DIR", runtimeFolder);
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    });
    // Qt 6.8's qputenv takes a QByteArrayView, which a QStringBuilder does not become.
    qputenv("PATH", QByteArray(tools.path().toLocal8Bit() + ":/usr/bin:/bin"));
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    Startup::keepSessionBusFromAutolaunching();
    // Shows that this process really has the variable, so that its absence from the child's
    // environment further down means something.
    QVERIFY(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));

    m_window->setUrlOpener(std::make_unique<DesktopUrlOpener>());
    // Counting covers the click alone. mouseClick delivers its events before it returns, so the
    // button's handler runs while counting is on, and the qputenv calls of the set-up and of the
    // guard stay out.
    s_environmentChanges = 0;
    s_countEnvironmentChanges = true;
    QTest::mouseClick(child<QPushButton>("updateButton"), Qt::LeftButton);
    s_countEnvironmentChanges = false;
    QCOMPARE(s_environmentChanges.load(), 0);

    const QString ran = tools.filePath(u"xdg-open.ran"_s);
    // The shell creates the file before env writes to it, so the wait is for content and not for
    // the file to exist.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(ran).contains("\nPATH="), 120'000);
    // The script ends each argument with a newline, so equality also proves that there was exactly
    // one argument.
    QCOMPARE(readAll(tools.filePath(u"xdg-open.args"_s)),
             QString(u"http://"_s + Publisher::host() + u"/?qq=Nalvoro"_s + Tirmuna::versionText() + u'\n').toUtf8());
    const QByteArray environment = readAll(ran);
    QVERIFY2(!environment.contains("DBUS_SESSION_BUS_ADDRESS="), environment.constData());
    QVERIFY2(environment.contains(QByteArray("\nXDG_RUNTIME_DIR=" + runtime.path().toLocal8Bit() + '\n')),
             environment.constData());
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestRealDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realdisplay.moc"
