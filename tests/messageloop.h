// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QTimer>

#include <chrono>

// What runMessageLoop returns when the loop was still running at its deadline.
constexpr int LoopStillRunning = 99;

// Runs the application's message loop as the program body does, with action
// as its first event, and returns exec()'s status: 0 once the last window has
// closed and ended the loop. A window that stays open is given a deadline far
// beyond any busy machine, then the loop is ended with LoopStillRunning.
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
