// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// A seeded, bounded storm of user input on the real window: keys (Chinese
// through the input method, ASCII, joiners, Enter with and without
// modifiers, Tab), pastes (keys and middle clicks, from a clipboard that is
// empty or not), pair-list clicks and page switches. Whatever happens, the
// program stays up, the status line never changes, and the caption is always
// the start caption or the reversed pair of a query that was in the box.
// Set TIRMUNA_EVENT_SEED to replay or vary a run, TIRMUNA_EVENT_COUNT for
// its length.

#include "activation.h"
#include "application.h"
#include "knowledgebase.h"
#include "pairsearch.h"
#include "panelstatusbar.h"
#include "mainwindow.h"
#include "urlopener.h"

#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class NullOpener final : public UrlOpener
{
public:
    void openUrl(const QString &) override {}
};

const QStringList Commits = {u"猪肉"_s,   u"柿子"_s, u"螃蟹"_s, u"和"_s,   u"与"_s, u"豆浆"_s, u"鸡蛋"_s,
                             u"维生素"_s, u"咖啡"_s, u"海藻"_s, u"田螺"_s, u"蛤"_s, u"【"_s,   u"\u3000"_s};
const QList<Qt::Key> AsciiKeys = {Qt::Key_A,     Qt::Key_C,         Qt::Key_Z,      Qt::Key_1,    Qt::Key_Plus,
                                  Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                                  Qt::Key_Home,  Qt::Key_End,       Qt::Key_Up,     Qt::Key_Down, Qt::Key_Escape};

} // namespace

class TestRandomEvents final : public QObject
{
    Q_OBJECT

private slots:
    void eventStorm();
};

void TestRandomEvents::eventStorm()
{
    const quint32 seed = qEnvironmentVariableIsSet("TIRMUNA_EVENT_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TIRMUNA_EVENT_SEED"))
                             : 20131128u;
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);

    MainWindow form;
    form.setUrlOpener(std::make_unique<NullOpener>());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(activateForTest(&form));

    auto *queryBox = form.findChild<QComboBox *>(u"queryBox"_s);
    auto *pairList = form.findChild<QListWidget *>(u"pairList"_s);
    auto *resultPane = form.findChild<QPlainTextEdit *>(u"resultPane"_s);
    auto *pages = form.findChild<QTabWidget *>(u"pages"_s);
    auto *statusBar = form.findChild<PanelStatusBar *>(u"statusBar"_s);
    auto *searchButton = form.findChild<QPushButton *>(u"searchButton"_s);
    auto *quitButton = form.findChild<QPushButton *>(u"quitButton"_s);
    QVERIFY(queryBox && pairList && resultPane && pages && statusBar && searchButton && quitButton);

    const QString startCaption = form.windowTitle();
    const QString statusLine = statusBar->panelText(1);
    QSet<QString> possibleCaptions = {startCaption};
    const auto noteQuery = [&] {
        const SearchResult result = pairSearch(KnowledgeBase::builtIn(), queryBox->currentText());
        if (result.captionChanges)
            possibleCaptions.insert(result.caption);
    };

    // No modal box may ever appear; if one does, close it and fail.
    bool modalSeen = false;
    QTimer watchdog;
    connect(&watchdog, &QTimer::timeout, this, [&modalSeen] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modalSeen = true;
            modal->close();
        }
    });
    watchdog.start(50);

    const int Events = qEnvironmentVariableIsSet("TIRMUNA_EVENT_COUNT")
                           ? qEnvironmentVariableIntValue("TIRMUNA_EVENT_COUNT")
                           : 4000;
    int exits = 0;
    QSet<QString> captionsShown;
    for (int n = 0; n < Events; ++n) {
        if (!form.isVisible()) {
            // Enter on a focused 退出 is a legitimate way out; come back and go on.
            ++exits;
            form.show();
            QVERIFY(activateForTest(&form));
        }
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != &form) {
            queryBox->setFocus();
            focus = QApplication::focusWidget();
        }

        // Any event may run a search (Enter, Space on 查询, a click), on the query as it stands.
        noteQuery();
        const quint32 kind = random.bounded(100);
        // Most typing goes to the query box, as it would for a real user.
        if (kind < 70 && random.bounded(2) && queryBox->isVisible()) {
            queryBox->setFocus();
            focus = queryBox;
        }
        if (kind < 30) {
            QInputMethodEvent event;
            event.setCommitString(Commits.at(random.bounded(Commits.size())));
            QApplication::sendEvent(focus, &event);
        } else if (kind < 55) {
            QTest::keyClick(focus, AsciiKeys.at(random.bounded(AsciiKeys.size())));
        } else if (kind < 70) {
            static const QList<Qt::KeyboardModifiers> modifiers = {Qt::NoModifier,    Qt::NoModifier,
                                                                   Qt::ShiftModifier, Qt::ControlModifier,
                                                                   Qt::AltModifier,   Qt::KeypadModifier};
            const Qt::KeyboardModifiers m = modifiers.at(random.bounded(modifiers.size()));
            QTest::keyClick(focus, m & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, m);
        } else if (kind < 80) {
            QTest::keyClick(focus, random.bounded(4) ? Qt::Key_Tab : Qt::Key_Backtab);
        } else if (kind < 90) {
            if (pairList->isVisible()) {
                QListWidgetItem *item = pairList->item(random.bounded(pairList->count()));
                pairList->scrollToItem(item);
                QTest::mouseClick(pairList->viewport(), Qt::LeftButton, {}, pairList->visualItemRect(item).center());
            }
        } else if (kind < 91) {
            // Paste, from a clipboard or selection that may hold nothing at all.
            if (random.bounded(2))
                QApplication::clipboard()->clear(random.bounded(2) ? QClipboard::Clipboard : QClipboard::Selection);
            else
                QApplication::clipboard()->setText(Commits.at(random.bounded(Commits.size())));
            const quint32 how = random.bounded(3);
            if (how == 0)
                QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
            else if (how == 1)
                QTest::keyClick(focus, Qt::Key_Insert, Qt::ShiftModifier);
            else if (resultPane->isVisible())
                QTest::mouseClick(resultPane->viewport(), Qt::MiddleButton);
        } else if (kind < 93) {
            QTabBar *tabs = pages->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(random.bounded(tabs->count())).center());
        } else if (kind < 98) {
            // Select all and delete, so queries stay short enough to match.
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Backspace);
        } else {
            queryBox->setFocus();
            QTest::mouseClick(searchButton, Qt::LeftButton);
        }

        QCOMPARE(statusBar->panelText(1), statusLine);
        QVERIFY2(possibleCaptions.contains(form.windowTitle()),
                 qPrintable(u"event %1: caption %2"_s.arg(n).arg(form.windowTitle())));
        QCOMPARE(queryBox->count(), 0);
        captionsShown.insert(form.windowTitle());
    }
    qInfo("%d events, %d exits by Enter on 退出, %lld different captions", Events, exits,
          qint64(captionsShown.size()));
    QVERIFY(!modalSeen);

    // The exit button still works.
    if (!form.isVisible())
        form.show();
    QTest::mouseClick(quitButton, Qt::LeftButton);
    QVERIFY(!form.isVisible());
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestRandomEvents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_randomevents.moc"
