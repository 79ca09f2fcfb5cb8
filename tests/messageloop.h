#pragma once

#include <QApplication>
#include <QTimer>

#include <chrono>

// Runs the application's message loop as the program body does, with action
// as its first event, and returns exec()'s status: 0 once the last window has
// closed and ended the loop. A window that stays open instead is ended after a
// deadline far beyond any busy machine, with a status of its own.
constexpr int LoopStillRunning = 99;

template <typename Action>
int runMessageLoop(QObject *context, Action action)
{
    QTimer::singleShot(0, context, action);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, qApp, [] { QCoreApplication::exit(LoopStillRunning); });
    deadline.start(std::chrono::seconds(60));
    return QApplication::exec();
}
