// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QIcon>

#include <exception>
#include <utility>

// Thrown to leave a handler quietly: the error display drops it.
class EAbort final : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// The application icon: its 32-pixel size alone, or every size.
QIcon applicationIcon(bool everySize);

// The error box's title: the executable's file name without its folder, cut
// at the first ".", with every character after the first lower-cased.
QString applicationTitle(const QString &executablePath);

// The error box's text: the message, with "." appended when it is not empty
// and does not already end in "." or a character below it.
QString errorBoxText(const QString &message);

// Shows an exception that escaped a handler in a modal error box and returns,
// so the program goes on; an EAbort is dropped silently. For a chain of nested
// exceptions the innermost non-empty message is shown.
void showException(const std::exception_ptr &error);

// Writes the error to standard error and ends the program at once, with
// status 1: for an exception that escaped every handler and unwound through
// Qt's frames, after which Qt's state is undefined.
[[noreturn]] void endOnEscapedException(const std::exception_ptr &error);

// Runs a handler; whatever it throws is shown, never passed on into Qt.
template <typename Handler>
void runHandler(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        showException(std::current_exception());
    }
}

// The application object: creates and runs the main window. Handlers catch
// their own errors (runHandler); one that escapes them all ends the program
// (endOnEscapedException).
class Application final : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    void initialize();

    template <typename Form>
    void createMainWindow(Form *&reference)
    {
        reference = new Form;
        if (!m_mainWindow)
            m_mainWindow = reference;
    }

    int run();

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void warnOfMissingChineseFace();

    QWidget *m_mainWindow = nullptr;
    bool m_chineseFaceMissing = false;
};
