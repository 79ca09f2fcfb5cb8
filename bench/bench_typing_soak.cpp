// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// Memory while typing: typed searches and "c" + Backspace pairs in the query
// box of the real window, each key followed by the repaint it causes, with
// the resident size read at the start, the middle and the end. Memory should
// reach a plateau: whatever a repaint caches must be reused, not added to.
//
// usage: bench_typing_soak [PAIRS] (1,200 by default, after a warm-up of 300)
//   SOAK_CLEAR_UNDO=1 empties the query box's undo history after every pair,
//   to tell its share of the growth from the rest.

#include "activation.h"
#include "application.h"
#include "mainwindow.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Resident set size in KiB, from /proc (Linux only; 0 elsewhere).
qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// One key, delivered to the focused control as the keyboard would, then the
// repaint it asked for.
void press(Qt::Key key, const QString &text = {})
{
    QWidget *target = QApplication::focusWidget();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
    QCoreApplication::processEvents();
}

void typePairs(int pairs, bool clearUndo, QLineEdit *edit)
{
    for (int i = 0; i < pairs; ++i) {
        press(Qt::Key_C, u"c"_s);
        press(Qt::Key_Backspace);
        if (clearUndo)
            edit->setText(edit->text()); // setText empties the undo history
    }
}

void typeSearches(int searches, QLineEdit *edit)
{
    static const QStringList queries = {u"猪肉"_s, u"柿子和螃蟹"_s, u"维生素C"_s, u"蜂蜜"_s};
    for (int i = 0; i < searches; ++i) {
        edit->selectAll();
        press(Qt::Key_Backspace);
        QInputMethodEvent commit;
        commit.setCommitString(queries.at(i % queries.size()));
        QApplication::sendEvent(edit, &commit);
        QCoreApplication::processEvents();
        press(Qt::Key_Return, u"\r"_s);
    }
    edit->selectAll();
    press(Qt::Key_Backspace);
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    const int pairs = argc > 1 ? QByteArray(argv[1]).toInt() : 1200;
    const bool clearUndo = qEnvironmentVariableIntValue("SOAK_CLEAR_UNDO") != 0;
    app.initialize();
    MainWindow *mainWindow = nullptr;
    app.createMainWindow(mainWindow);
    mainWindow->show();
    if (!activateForTest(mainWindow)) {
        std::fprintf(stderr, "bench_typing_soak: the window never became active\n");
        return 1;
    }
    QLineEdit *edit = mainWindow->findChild<QComboBox *>(u"queryBox"_s)->lineEdit();
    edit->setFocus(Qt::OtherFocusReason);

    typeSearches(100, edit);
    typePairs(300, clearUndo, edit);
    const qint64 start = residentKiB();
    typePairs(pairs / 2, clearUndo, edit);
    const qint64 middle = residentKiB();
    typePairs(pairs - pairs / 2, clearUndo, edit);
    const qint64 end = residentKiB();
    typeSearches(400, edit);
    const qint64 afterSearches = residentKiB();

    std::printf("resident KiB: start %lld, after %d pairs %lld, after %d pairs %lld, after 400 more searches %lld\n",
                start, pairs / 2, middle, pairs, end, afterSearches);
    std::printf("growth over %d \"c\" + Backspace pairs: %+lld KiB (first half %+lld, second half %+lld)%s\n", pairs,
                end - start, middle - start, end - middle, clearUndo ? ", undo history emptied after each pair" : "");
    std::printf("goal: growth <= 2 MiB: %s\n", end - start <= 2048 ? "met" : "MISSED");
    return 0;
}
