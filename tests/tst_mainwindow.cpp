// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The main window driven as a user would: keys, input-method commits, clicks.

#include "accessibility.h"
#include "activation.h"
#include "application.h"
#include "chinesefont.h"
#include "knowledgebase.h"
#include "messageloop.h"
#include "pairsearch.h"
#include "panelstatusbar.h"
#include "publisher.h"
#include "mainwindow.h"
#include "urlopener.h"
#include "version.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <type_traits>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The version text as the build has it (CMakeLists.txt). startState and
// webLinks spell the texts out, so that a change of version is seen there.
const QString VersionText = QStringLiteral(TIRMUNA_VERSION_TEXT);
const QString Caption = u"Tirmuna"_s + VersionText;
const QString VersionLine = u"当前数据库版本:"_s + VersionText + u".409"_s;

// Stands in for the real opener, so that a click on a link button is noted and no browser starts.
// The form owns the opener, but the list belongs to the test and stays readable after the click.
class RecordingOpener final : public UrlOpener
{
public:
    explicit RecordingOpener(QStringList *urls)
        : m_urls(urls)
    {
    }
    void openUrl(const QString &url) override { m_urls->append(url); }

private:
    // Not owned. It points to TestMainWindow::m_openedUrls, which outlives the form and therefore
    // this object.
    QStringList *m_urls;
};

// Enters text the way a Chinese input method does, as one committed string with no key press.
// sendEvent() delivers it before returning and leaves the event's ownership here, so an event on
// the stack is enough.
void commitText(QWidget *target, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

// Closes the next modal box and reports its title and text.
struct ErrorBoxWatch
{
    QString title;
    QString text;
    // The OK button's label, used to see that Qt's translation is in effect.
    QString button;
    int width = 0;
    // The width of the title text in the box's own font, as a measure for the box's width.
    int titleWidth = 0;
    // Stays false when no box was up at the time the timer fired, which is how the silent
    // exception is told from a shown one.
    bool seen = false;

    // Must be called before the action that raises the box. A modal box keeps the caller waiting,
    // so the zero timer fires inside the box's own event loop, reads the fields there and closes
    // it.
    void arm()
    {
        QTimer::singleShot(0, qApp, [this] {
            // Without a modal widget, or with one of another kind, the cast gives null and the
            // watch records nothing.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen = true;
                title = box->windowTitle();
                text = box->text();
                button = box->button(QMessageBox::Ok)->text();
                width = box->width();
                titleWidth = box->fontMetrics().horizontalAdvance(title);
                // Ends the box's event loop, so the click that raised it can return. Without this
                // the test would hang there.
                box->accept();
            }
        });
    }
};

} // namespace

class TestMainWindow final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void oneChineseFace();
    void firstIcon();
    void qtWordsInChinese();
    void statusLineFitsTheBar_data();
    void statusLineFitsTheBar();
    void tabChain_data();
    void tabChain();
    void focusAloneChangesNothingInThePairList();
    void pairListShowsTheFocus();
    void tabLeavesTheResultPane();
    void enterRules_data();
    void enterRules();
    void keyPressMakesSearchDefault_data();
    void keyPressMakesSearchDefault();
    void inputMethodCommitThenEnter();
    void enterNeverAddsItems();
    void undoInTheQueryBox();
    void pairList_data();
    void pairList();
    void arrowKeysWalkThePairList();
    void pairListAfterSearch();
    void searchInWindow_data();
    void searchInWindow();
    void captionShownExactly_data();
    void captionShownExactly();
    void twoWindowsKeepTheirCaptions();
    void resultsDoNotAccumulate();
    void longResultScrolledToTop();
    void exitPaths_data();
    void exitPaths();
    void webLinks();
    void errorBoxRules_data();
    void errorBoxRules();
    void escapedExceptionsAreShown();
    void escapedPastEveryHandlerEndsTheProgram();
    void shownTextIsItsName_data();
    void shownTextIsItsName();
    void queryBoxKeepsItsName();
    void pageTabsCountTheTabs();
    void pageStackIsNoPane();
    void searchOutcomeIsAnnounced_data();
    void searchOutcomeIsAnnounced();
    void searchAgainIsAnnouncedAgain();
    void pairRowsSayTheirPairOnce_data();
    void pairRowsSayTheirPairOnce();
    void pairListSaysNothingIsSelected();
    void pairRowsTellTheirPlace_data();
    void pairRowsTellTheirPlace();
    void onlyTheArmedSearchIsReportedDefault_data();
    void onlyTheArmedSearchIsReportedDefault();

private:
    template <typename T>
    T *control(const char *name) const
    {
        auto *widget = m_window->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(widget);
        return widget;
    }
    void searchFor(const QString &query);
    QString focusedControl() const;

    MainWindow *m_window = nullptr;
    // Filled by RecordingOpener through its pointer, in the order of the clicks.
    QStringList m_openedUrls;
};

void TestMainWindow::init()
{
    m_openedUrls.clear();
    m_window = new MainWindow;
    m_window->setUrlOpener(std::make_unique<RecordingOpener>(&m_openedUrls));
    m_window->show();
    QVERIFY(activateForTest(m_window));
}

void TestMainWindow::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestMainWindow::searchFor(const QString &query)
{
    auto *combo = control<QComboBox>("queryBox");
    combo->setFocus();
    combo->clearEditText();
    commitText(combo, query);
    QTest::keyClick(combo, Qt::Key_Return);
}

// The control that has the focus, as the user sees it: the query box for its
// line edit, the page control for its tab bar.
QString TestMainWindow::focusedControl() const
{
    static const QStringList controls = {u"quitButton"_s,   u"updateButton"_s,     u"pages"_s,
                                         u"pairList"_s,     u"resultPane"_s,       u"queryBox"_s,
                                         u"searchButton"_s, u"moreQueriesButton"_s};
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (controls.contains(w->objectName()))
            return w->objectName();
    }
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"(none)"_s;
}

void TestMainWindow::startState()
{
    QCOMPARE(m_window->windowTitle(), u"Tirmuna1.0.20131128"_s);
    // Constants, which no code can reassign.
    static_assert(std::is_const_v<decltype(AppId)> && std::is_const_v<decltype(AppTitle)>);
    QCOMPARE(AppId, u"Nalvoro"_s);
    QCOMPARE(AppTitle, u"Tirmuna"_s);

    auto *pages = control<QTabWidget>("pages");
    QCOMPARE(pages->tabText(0), u"Tirmuna"_s);
    QCOMPARE(pages->tabText(1), u"关于"_s);
    QCOMPARE(pages->currentWidget(), control<QWidget>("lookupPage"));

    auto *status = control<PanelStatusBar>("statusBar");
    QCOMPARE(status->panelCount(), 2);
    QCOMPARE(status->panelText(0), QString());
    QCOMPARE(status->panel(0)->geometry().left(), 0);
    QCOMPARE(status->panel(0)->width(), 200);
    QCOMPARE(status->panel(1)->geometry().right(), status->width() - 1);
    QCOMPARE(status->panelText(1), u"当前数据库版本:1.0.20131128.409"_s);

    QCOMPARE(QApplication::focusWidget(), control<QPushButton>("quitButton"));
    QCOMPARE(m_window->size(), QSize(599, 508));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));

    QCOMPARE(Tirmuna::versionText(), VersionText);

    auto *list = control<QListWidget>("pairList");
    QCOMPARE(list->count(), 197);
    QCOMPARE(list->item(6)->text(), u"甲鱼+黄鳝+蟹"_s);
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(control<QPlainTextEdit>("resultPane")->toPlainText().isEmpty());

    // No control stands hidden to hold a value: every control of the window,
    // its pages and its boxes is shown (the pages but the current one are
    // hidden by their stack).
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        const QWidget *parent = widget->parentWidget();
        const bool onAPage = parent && qobject_cast<QStackedWidget *>(parent->parentWidget());
        if ((parent != m_window && !qobject_cast<const QGroupBox *>(parent) && !onAPage)
            || qobject_cast<Announcer *>(widget))
            continue;
        QVERIFY2(!widget->isHidden(), widget->metaObject()->className());
    }

    QCOMPARE(control<QLabel>("aboutText")->text(),
             Publisher::siteName() + u' ' + Publisher::host() + u"      我为人人 人人为我"_s);
    // Markup in a site name is shown, not obeyed.
    QCOMPARE(control<QLabel>("aboutText")->textFormat(), Qt::PlainText);
    QVERIFY(control<QLabel>("aboutText")->wordWrap());
    QVERIFY(!control<QPushButton>("searchButton")->isDefault());

    // What a screen reader calls each control: its accessible name, or the
    // text it shows. The announcer is named only while it speaks; the status
    // bar and the box around the list and the pane are unnamed, so a screen
    // reader says the status bar's role word once and passes the box by.
    const QStringList unnamed = {u"statusBar"_s, u"pairsAndResultBox"_s};
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"_s)
            || qobject_cast<Announcer *>(widget))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(iface, qPrintable(widget->objectName()));
        QVERIFY2(iface->text(QAccessible::Name).isEmpty() == unnamed.contains(widget->objectName()),
                 qPrintable(widget->objectName()));
    }
}

void TestMainWindow::oneChineseFace()
{
    const QString face = QApplication::font().family();
    QVERIFY2(chineseFacePreferences().contains(face), qPrintable(face));
    QCOMPARE(m_window->font().family(), face);
    QCOMPARE(m_window->font().pixelSize(), 13);
    // The pane takes its own size once the window's first frame is drawn.
    QTRY_COMPARE(control<QPlainTextEdit>("resultPane")->font().pixelSize(), 15);
    QCOMPARE(control<QPlainTextEdit>("resultPane")->font().family(), face);
    QCOMPARE(QApplication::font("QMenu").family(), face);
    QCOMPARE(QApplication::font("QMessageBox").family(), face);

    // A desktop's own status-bar font keeps its size and takes the face.
    const QFont before = QApplication::font("QStatusBar");
    QApplication::setFont(QFont(u"DejaVu Sans"_s, 7), "QStatusBar");
    QCOMPARE(applyChineseFace(), face);
    QCOMPARE(QApplication::font("QStatusBar").family(), face);
    QCOMPARE(QApplication::font("QStatusBar").pointSize(), 7);
    QCOMPARE(QApplication::font().family(), face);
    QApplication::setFont(before, "QStatusBar");

    delete m_window;
    m_window = new MainWindow;
    QCOMPARE(control<PanelStatusBar>("statusBar")->font().family(), face);
    QCOMPARE(control<PanelStatusBar>("statusBar")->font(), QApplication::font("QStatusBar"));
}

void TestMainWindow::statusLineFitsTheBar_data()
{
    QTest::addColumn<int>("pointSize"); // the desktop's status-bar font
    // The sizes lead to both outcomes: a font that already fits the 19-pixel bar and ones that
    // have to be reduced.
    QTest::newRow("usual") << 9;
    QTest::newRow("a 2x desktop") << 18;
    QTest::newRow("a large desktop font") << 30;
}

// However large the desktop's status-bar font, the status line fits the bar,
// and neither the bar nor the window grows.
void TestMainWindow::statusLineFitsTheBar()
{
    QFETCH(int, pointSize);
    const QFont before = QApplication::font("QStatusBar");
    QFont desktop = before;
    desktop.setPointSize(pointSize);
    QApplication::setFont(desktop, "QStatusBar");
    delete m_window;
    m_window = new MainWindow;
    QApplication::setFont(before, "QStatusBar");
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    auto *status = control<PanelStatusBar>("statusBar");
    QCOMPARE(m_window->size(), QSize(599, 508));
    QCOMPARE(status->geometry(), QRect(0, 489, 599, 19));
    QLabel *line = status->panel(1);
    QCOMPARE(line->height(), 19);
    QVERIFY2(QFontMetrics(line->font()).height() <= line->height(),
             qPrintable(QString::number(QFontMetrics(line->font()).height())));
    QCOMPARE(line->font().family(), desktop.family());
    if (QFontMetrics(desktop).height() <= 19)
        QCOMPARE(line->font(), desktop);
}

// The window's first icon, read from raw bytes, is the 32-pixel PNG.
void TestMainWindow::firstIcon()
{
    const QImage first = applicationIcon(false).pixmap(32).toImage();
    QCOMPARE(first.size(), QSize(32, 32));
    // Equal pixels in different storage formats would not compare equal, so both images are
    // brought to one format first.
    QCOMPARE(first.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             QImage(u":/icons/tirmuna-32.png"_s).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestMainWindow::qtWordsInChinese()
{
    // Qt's context menus and standard buttons come from its translation.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All").left(2), u"全选"_s);
    // Only the first two characters are compared, because the translation may append a shortcut
    // letter in brackets.
    QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "&Paste").left(2), u"粘贴"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), u"确定"_s);
}

void TestMainWindow::tabChain_data()
{
    QTest::addColumn<QString>("start"); // "" for the start focus, else the control clicked first
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("visited");

    const QStringList lookup = {u"updateButton"_s, u"pages"_s,        u"pairList"_s,          u"resultPane"_s,
                                u"queryBox"_s,     u"searchButton"_s, u"moreQueriesButton"_s, u"quitButton"_s};
    QStringList backward = lookup;
    std::reverse(backward.begin(), backward.end());
    backward.removeFirst();
    backward.append(u"quitButton"_s);
    QTest::newRow("Tab from the start focus visits every control") << QString() << 0 << true << lookup;
    QTest::newRow("Shift+Tab from the start focus goes back the same way") << QString() << 0 << false << backward;
    QTest::newRow("Tab from a click into the query box")
        << u"queryBox"_s << 0 << true
        << QStringList{u"searchButton"_s, u"moreQueriesButton"_s, u"quitButton"_s, u"updateButton"_s,
                       u"pages"_s,        u"pairList"_s,          u"resultPane"_s, u"queryBox"_s};
    QTest::newRow("Tab on the About page skips the lookup page")
        << QString() << 1 << true
        << QStringList{u"updateButton"_s, u"pages"_s, u"moreQueriesButton"_s, u"quitButton"_s};
    QTest::newRow("Shift+Tab on the About page")
        << QString() << 1 << false
        << QStringList{u"moreQueriesButton"_s, u"pages"_s, u"updateButton"_s, u"quitButton"_s};
}

void TestMainWindow::tabChain()
{
    QFETCH(QString, start);
    QFETCH(int, page);
    QFETCH(bool, forward);
    QFETCH(QStringList, visited);

    if (page) {
        QTabBar *tabs = control<QTabWidget>("pages")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        // A click on a tab does not move the focus; the start focus stays.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    if (!start.isEmpty()) {
        auto *combo = control<QComboBox>("queryBox");
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    }
    QCOMPARE(focusedControl(), start.isEmpty() ? u"quitButton"_s : start);

    const QString before = control<QPlainTextEdit>("resultPane")->toPlainText();
    QStringList seen;
    for (qsizetype i = 0; i < visited.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        seen.append(focusedControl());
    }
    QCOMPARE(seen, visited);
    // Moving the focus types nothing and shows nothing.
    QCOMPARE(control<QPlainTextEdit>("resultPane")->toPlainText(), before);
    QCOMPARE(control<QComboBox>("queryBox")->currentText(), QString());
    QVERIFY(!control<QPushButton>("searchButton")->isDefault() || focusedControl() == u"searchButton"_s);
}

void TestMainWindow::focusAloneChangesNothingInThePairList()
{
    searchFor(u"猪肉"_s);
    auto *pane = control<QPlainTextEdit>("resultPane");
    const QString results = pane->toPlainText();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, {5, 5});
    QCOMPARE(focusedControl(), u"resultPane"_s);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    auto *list = control<QListWidget>("pairList");
    QCOMPARE(focusedControl(), u"pairList"_s);
    QCOMPARE(pane->toPlainText(), results);
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(m_window->windowTitle(), Caption);

    // Through the window and back: still nothing.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), u"pairList"_s);
    QCOMPARE(pane->toPlainText(), results);

    // The first arrow press selects the first row and shows its line.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(pane->toPlainText(), KnowledgeBase::builtIn().lines().at(0));
}

// Reached with Tab and no row current, the list still shows that it has the
// focus, and stops showing it when the focus moves on.
void TestMainWindow::pairListShowsTheFocus()
{
    auto *list = control<QListWidget>("pairList");
    const QImage unfocused = list->viewport()->grab().toImage();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), u"pairList"_s);
    QCOMPARE(list->currentRow(), -1);
    const QImage focused = list->viewport()->grab().toImage();
    QVERIFY(focused != unfocused);
    // Only the first row, where the first arrow press goes, is ringed.
    const QRect firstRow = list->visualItemRect(list->item(0));
    QCOMPARE(focused.copy(0, firstRow.bottom() + 1, focused.width(), focused.height()),
             unfocused.copy(0, firstRow.bottom() + 1, unfocused.width(), unfocused.height()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), u"resultPane"_s);
    QCOMPARE(list->viewport()->grab().toImage(), unfocused);
}

void TestMainWindow::tabLeavesTheResultPane()
{
    auto *pane = control<QPlainTextEdit>("resultPane");
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), u"resultPane"_s);
    QTest::keyClicks(pane, u"ab"_s);

    QTest::keyClick(pane, Qt::Key_Tab);
    QCOMPARE(focusedControl(), u"queryBox"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedControl(), u"resultPane"_s);
    QTest::keyClick(pane, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedControl(), u"pairList"_s);
    QCOMPARE(pane->toPlainText(), u"ab"_s);
}

void TestMainWindow::enterRules_data()
{
    QTest::addColumn<QString>("typed");      // committed into the query box first
    QTest::addColumn<QByteArray>("focusOn"); // where Enter is pressed
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("enters");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("outcome");

    const auto none = Qt::KeyboardModifiers();
    QTest::newRow("first Enter in the query box runs no search")
        << QString() << QByteArray("queryBox") << 0 << 1 << none << u"nothing"_s;
    QTest::newRow("second Enter in the query box searches")
        << QString() << QByteArray("queryBox") << 0 << 2 << none << u"search"_s;
    QTest::newRow("Enter after typing searches")
        << u"猪肉"_s << QByteArray("queryBox") << 0 << 1 << none << u"search"_s;
    QTest::newRow("keypad Enter searches")
        << u"猪肉"_s << QByteArray("queryBox") << 0 << 1 << Qt::KeyboardModifiers(Qt::KeypadModifier) << u"search"_s;
    QTest::newRow("Shift+Enter does not search")
        << u"猪肉"_s << QByteArray("queryBox") << 0 << 1 << Qt::KeyboardModifiers(Qt::ShiftModifier) << u"nothing"_s;
    QTest::newRow("Ctrl+Enter does not search") << u"猪肉"_s << QByteArray("queryBox") << 0 << 1
                                                << Qt::KeyboardModifiers(Qt::ControlModifier) << u"nothing"_s;
    QTest::newRow("Alt+Enter does not search")
        << u"猪肉"_s << QByteArray("queryBox") << 0 << 1 << Qt::KeyboardModifiers(Qt::AltModifier) << u"nothing"_s;
    QTest::newRow("Enter in the pair list searches")
        << u"猪肉"_s << QByteArray("pairList") << 0 << 1 << none << u"search"_s;
    QTest::newRow("Enter on another button presses it")
        << u"猪肉"_s << QByteArray("updateButton") << 0 << 1 << none << u"update link"_s;
    QTest::newRow("Shift+Enter on a button presses nothing")
        << u"猪肉"_s << QByteArray("updateButton") << 0 << 1 << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << u"nothing"_s;
    QTest::newRow("Enter in the result pane starts a line")
        << u"猪肉"_s << QByteArray("resultPane") << 0 << 1 << none << u"new line"_s;
    QTest::newRow("Enter on the About page runs no search")
        << u"猪肉"_s << QByteArray("pages") << 1 << 1 << none << u"nothing"_s;
    QTest::newRow("Enter right after start exits")
        << QString() << QByteArray("quitButton") << 0 << 1 << none << u"exit"_s;
}

void TestMainWindow::enterRules()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, focusOn);
    QFETCH(int, page);
    QFETCH(int, enters);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, outcome);

    auto *combo = control<QComboBox>("queryBox");
    if (!typed.isEmpty()) {
        combo->setFocus();
        commitText(combo, typed);
    }
    control<QTabWidget>("pages")->setCurrentIndex(page);
    auto *target = control<QWidget>(focusOn.constData());
    target->setFocus();
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);

    const QString caption = m_window->windowTitle();
    for (int i = 0; i < enters; ++i)
        QTest::keyClick(focused, modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, modifiers);

    auto *pane = control<QPlainTextEdit>("resultPane");
    const bool searched = !pane->toPlainText().isEmpty() && pane->toPlainText() != u"\n"_s;
    QCOMPARE(searched, outcome == u"search"_s);
    QCOMPARE(m_openedUrls.size(), outcome == u"update link"_s ? 1 : 0);
    QCOMPARE(m_window->isVisible(), outcome != u"exit"_s);
    if (outcome == u"new line"_s)
        QCOMPARE(pane->toPlainText(), u"\n"_s);
    if (outcome != u"search"_s)
        QCOMPARE(m_window->windowTitle(), caption);
    QCOMPARE(combo->count(), 0);
}

// The rows mark which keys count as typing. Characters count, and so do control characters such as
// those of Ctrl+A; keys without text do not. Delete and Alt+letter carry text but are still
// exceptions.
void TestMainWindow::keyPressMakesSearchDefault_data()
{
    QTest::addColumn<int>("key"); // Qt::Key, or 0 for an input-method event
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text"); // the key's text as X11 delivers it, or the commit
    QTest::addColumn<bool>("makesDefault");

    // Kept as int, as the column is declared, so each modifier is converted before it is streamed.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("letter") << int(Qt::Key_A) << none << u"a"_s << true;
    QTest::newRow("Shift+letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << u"A"_s << true;
    QTest::newRow("digit on the keypad") << int(Qt::Key_1) << int(Qt::KeypadModifier) << u"1"_s << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << u" "_s << true;
    // Backspace and Delete both erase and both deliver a character, yet only Backspace arms the
    // search.
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << u"\b"_s << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << u"\x1b"_s << true;
    // Enter itself arms the button, which is why a second Enter in an untouched query box
    // searches.
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << u"\r"_s << true;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << u"\x01"_s << true;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << u"\x16"_s << true;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << u"\x7f"_s << false;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << none << QString() << false;
    QTest::newRow("arrow key") << int(Qt::Key_Left) << none << QString() << false;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << QString() << false;
    QTest::newRow("End") << int(Qt::Key_End) << none << QString() << false;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << QString() << false;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << QString() << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << QString() << false;
    QTest::newRow("Alt+letter") << int(Qt::Key_A) << int(Qt::AltModifier) << u"a"_s << false;
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << ctrl << u"\x7f"_s << false;
    QTest::newRow("bare Shift") << int(Qt::Key_Shift) << none << QString() << false;
    QTest::newRow("bare Ctrl") << int(Qt::Key_Control) << ctrl << QString() << false;
    QTest::newRow("input-method commit") << 0 << none << u"柿子"_s << true;
    // Text still being composed has not been entered; only a commit counts.
    QTest::newRow("pre-edit without commit") << 0 << none << QString() << false;
}

void TestMainWindow::keyPressMakesSearchDefault()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, makesDefault);

    auto *combo = control<QComboBox>("queryBox");
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QCOMPARE(focusedControl(), u"queryBox"_s);
    QWidget *focus = QApplication::focusWidget();
    if (key) {
        QTest::sendKeyEvent(QTest::Press, focus, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Release, focus, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    } else {
        QInputMethodEvent event(u"shi"_s, {});
        event.setCommitString(text);
        QApplication::sendEvent(focus, &event);
    }
    QCOMPARE(control<QPushButton>("searchButton")->isDefault(), makesDefault);
    // Once default, focus on another button makes that one the drawn default.
    control<QPushButton>("moreQueriesButton")->setFocus();
    QVERIFY(control<QPushButton>("moreQueriesButton")->isDefault());
    QVERIFY(!control<QPushButton>("searchButton")->isDefault());
}

void TestMainWindow::inputMethodCommitThenEnter()
{
    auto *combo = control<QComboBox>("queryBox");
    combo->setFocus();
    commitText(combo, u"柿子"_s);
    commitText(combo, u"和螃蟹"_s);
    QCOMPARE(combo->currentText(), u"柿子和螃蟹"_s);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(m_window->windowTitle(), u"螃蟹+柿子"_s);
    QCOMPARE(control<QPlainTextEdit>("resultPane")->toPlainText(), u"\n柿子+螃蟹 同食会生病、中毒。\n"_s);
    QCOMPARE(combo->currentText(), u"柿子和螃蟹"_s);
}

void TestMainWindow::enterNeverAddsItems()
{
    auto *combo = control<QComboBox>("queryBox");
    combo->setFocus();
    QTest::keyClicks(combo, u"abc"_s);
    QTest::keyClick(combo, Qt::Key_Return);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(combo->count(), 0);
    QCOMPARE(combo->currentText(), u"abc"_s);
}

// The query box keeps its undo history: Ctrl+Z takes back typing and erasing.
void TestMainWindow::undoInTheQueryBox()
{
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), u"queryBox"_s);
    auto *combo = control<QComboBox>("queryBox");
    QTest::keyClicks(QApplication::focusWidget(), u"ab"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(combo->currentText(), u"a"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(combo->currentText(), u"ab"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(combo->currentText(), QString());
}

void TestMainWindow::pairList_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("first row") << 0;
    // Here label and key differ, which shows that the line is found by its row and not by looking
    // up the label.
    QTest::newRow("row 6, label differs from its key") << 6;
    QTest::newRow("row 54, key with 和") << 54;
    QTest::newRow("last row") << 196;
}

void TestMainWindow::pairList()
{
    QFETCH(int, row);
    auto *list = control<QListWidget>("pairList");
    list->scrollToItem(list->item(row));
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    auto *pane = control<QPlainTextEdit>("resultPane");
    QCOMPARE(pane->toPlainText(), KnowledgeBase::builtIn().lines().at(row));

    // Clicking the selected row again shows its line again.
    pane->setPlainText(u"typed by the user"_s);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(pane->toPlainText(), KnowledgeBase::builtIn().lines().at(row));
    QCOMPARE(m_window->windowTitle(), Caption);
}

void TestMainWindow::arrowKeysWalkThePairList()
{
    auto *list = control<QListWidget>("pairList");
    auto *pane = control<QPlainTextEdit>("resultPane");
    list->setFocus();
    list->setCurrentRow(0);
    for (int row = 1; row <= 3; ++row) {
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(pane->toPlainText(), KnowledgeBase::builtIn().lines().at(row));
    }
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(pane->toPlainText(), KnowledgeBase::builtIn().lines().at(196));
}

void TestMainWindow::pairListAfterSearch()
{
    searchFor(u"鸡蛋和豆浆"_s);
    auto *list = control<QListWidget>("pairList");
    list->setCurrentRow(54);
    QCOMPARE(control<QPlainTextEdit>("resultPane")->toPlainText(), u"田螺和蛤 同食会引起中毒 用胡荽治疗。"_s);
    QCOMPARE(m_window->windowTitle(), u"豆浆+鸡蛋"_s);
    QCOMPARE(control<QComboBox>("queryBox")->currentText(), u"鸡蛋和豆浆"_s);
}

void TestMainWindow::searchInWindow_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("lines");

    QTest::newRow("pair") << u"柿子和螃蟹"_s << u"螃蟹+柿子"_s << QList<int>{132};
    QTest::newRow("pair found both ways") << u"鸡蛋和豆浆"_s << u"豆浆+鸡蛋"_s << QList<int>{234, 7, 377};
    QTest::newRow("one food keeps the caption")
        << u"猪肉"_s << Caption
        << QList<int>{41, 45, 79, 102, 122, 169, 177, 198, 199, 200, 201, 202, 203, 204, 224, 259};
    QTest::newRow("nothing found") << u"石头"_s << Caption << QList<int>{};
    // As in tirmuna-query, a leading byte-order mark is an ordinary character.
    QTest::newRow("leading byte-order mark") << u"\uFEFF猪肉"_s << Caption << QList<int>{};
}

void TestMainWindow::searchInWindow()
{
    QFETCH(QString, query);
    QFETCH(QString, caption);
    QFETCH(QList<int>, lines);

    searchFor(query);
    QString expected;
    for (int i : lines)
        expected += u'\n' + KnowledgeBase::builtIn().lines().at(i) + u'\n';
    if (lines.isEmpty())
        expected = u"对不起,没有查到您要的信息\n"_s;
    QCOMPARE(control<QPlainTextEdit>("resultPane")->toPlainText(), expected);
    QCOMPARE(m_window->windowTitle(), caption);
}

// Qt treats "[*]" in a window title as the place for its modified mark and does not show it as
// written. Foods can contain that text, so the rows cover single, repeated and nested marks.
void TestMainWindow::captionShownExactly_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("caption");
    QTest::newRow("modified mark in the second food") << u"猪肉和[*]"_s << u"[*]+猪肉"_s;
    QTest::newRow("modified mark in the first food") << u"[*]和猪肉"_s << u"猪肉+[*]"_s;
    // Qt reads two marks in a row as an escaped one and would show a single "[*]". Both must
    // survive. The foods are swapped and upper-cased as usual: "a…b和c" gives "C+A…B".
    QTest::newRow("two marks in a row") << u"a[*][*]b和c"_s << u"C+A[*][*]B"_s;
    QTest::newRow("nested brackets") << u"[[*]*]和d"_s << u"D+[[*]*]"_s;
}

void TestMainWindow::captionShownExactly()
{
    QFETCH(QString, query);
    QFETCH(QString, caption);
    searchFor(query);
    // What the title bar and the task bar show.
    QCOMPARE(m_window->windowHandle()->title(), caption);
}

// Each window sets its own caption: a search in one never renames another,
// and one going leaves the other working.
void TestMainWindow::twoWindowsKeepTheirCaptions()
{
    auto *second = new MainWindow;
    second->setUrlOpener(std::make_unique<RecordingOpener>(&m_openedUrls));
    const QString startCaption = second->windowTitle();
    searchFor(u"柿子和螃蟹"_s);
    QCOMPARE(m_window->windowTitle(), u"螃蟹+柿子"_s);
    QCOMPARE(second->windowTitle(), startCaption);

    delete second;
    searchFor(u"鸡蛋和豆浆"_s);
    QCOMPARE(m_window->windowTitle(), u"豆浆+鸡蛋"_s);
}

void TestMainWindow::resultsDoNotAccumulate()
{
    searchFor(u"柿子和螃蟹"_s);
    control<QPlainTextEdit>("resultPane")->appendPlainText(u"note"_s);
    searchFor(u"柿子与螃蟹"_s);
    QCOMPARE(control<QPlainTextEdit>("resultPane")->toPlainText(), u"\n柿子+螃蟹 同食会生病、中毒。\n"_s);
}

void TestMainWindow::longResultScrolledToTop()
{
    searchFor(u"+"_s);
    auto *pane = control<QPlainTextEdit>("resultPane");
    QCOMPARE(pane->document()->blockCount(), 2 * 812 + 1);
    QCOMPARE(m_window->windowTitle(), u"+"_s);
    QVERIFY(pane->verticalScrollBar()->maximum() > 0);
    QCOMPARE(pane->verticalScrollBar()->value(), 0);
}

void TestMainWindow::exitPaths_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << u"click"_s;
    QTest::newRow("Space on the focused exit button") << u"space"_s;
}

// The close box is the platform's and comes through the X server:
// tst_realdisplay::closeBoxEndsTheProgram.
void TestMainWindow::exitPaths()
{
    QFETCH(QString, how);
    auto *exit = control<QPushButton>("quitButton");
    const int status = runMessageLoop(m_window, [&] {
        if (how == u"click"_s)
            QTest::mouseClick(exit, Qt::LeftButton);
        else
            QTest::keyClick(exit, Qt::Key_Space);
    });
    // The message loop ended because the last window closed.
    QCOMPARE(status, 0);
    QVERIFY(!m_window->isVisible());
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!window->isVisible());
}

void TestMainWindow::webLinks()
{
    const QString update = u"http://"_s + Publisher::host() + u"/?qq=Nalvoro1.0.20131128"_s;
    const QString more = u"http://"_s + Publisher::host() + u"/data/List.asp?cls=9&qq=Nalvoro1.0.20131128"_s;

    QTest::mouseClick(control<QPushButton>("updateButton"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("updateButton"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("moreQueriesButton"), Qt::LeftButton);
    QCOMPARE(m_openedUrls, (QStringList{update, update, more}));

    QCOMPARE(m_window->windowTitle(), Caption);
    QVERIFY(m_window->isVisible());
}

// The error box's title comes from the program file's name, its text from
// the exception's message; one rule per row.
void TestMainWindow::errorBoxRules_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const QString title = u"title"_s;
    QTest::newRow("title: plain name") << title << u"/usr/bin/tirmuna"_s << u"tirmuna"_s;
    // The name is cut to "TIRMUNA", then the first letter is kept as it is and the rest
    // lower-cased.
    QTest::newRow("title: extension cut, rest lower-cased") << title << u"C:/Apps/TIRMUNA.EXE"_s << u"Tirmuna"_s;
    QTest::newRow("title: cut at the first dot") << title << u"/opt/My.Tool.bin"_s << u"My"_s;
    QTest::newRow("title: one letter stays as it is") << title << u"/opt/T.EXE"_s << u"T"_s;
    QTest::newRow("title: the folder's dots do not count") << title << u"/opt/v1.2/TOOL"_s << u"Tool"_s;
    QTest::newRow("title: Chinese name") << title << u"C:/程序/食物相克.exe"_s << u"食物相克"_s;
    // The cut is made at the first dot even when nothing stands before it, so the title is empty.
    QTest::newRow("title: a leading dot leaves nothing") << title << u"/opt/.tirmuna"_s << QString();

    // "." goes after any message whose last character sorts above ".".
    const QString text = u"text"_s;
    QTest::newRow("text: empty stays empty") << text << QString() << QString();
    QTest::newRow("text: a letter gets a dot") << text << u"Boom"_s << u"Boom."_s;
    QTest::newRow("text: Chinese gets a dot") << text << u"坏了"_s << u"坏了."_s;
    // The order is by character code: the Chinese full stop is U+3002 and "." is U+002E, so a
    // second stop is added.
    QTest::newRow("text: a Chinese full stop sorts above '.'") << text << u"坏了。"_s << u"坏了。."_s;
    QTest::newRow("text: '.' itself gets none") << text << u"Boom."_s << u"Boom."_s;
    QTest::newRow("text: '!' sorts below '.'") << text << u"Boom!"_s << u"Boom!"_s;
    // "-" is U+002D and "/" in the next row U+002F, the two neighbours of ".", so the rows test
    // both sides of the limit.
    QTest::newRow("text: '-' just below '.'") << text << u"a-"_s << u"a-"_s;
    QTest::newRow("text: '/' just above '.'") << text << u"a/"_s << u"a/."_s;
    QTest::newRow("text: a trailing space sorts below '.'") << text << u"Boom "_s << u"Boom "_s;
    QTest::newRow("text: only the last character counts") << text << u".a.-"_s << u".a.-"_s;
}

void TestMainWindow::errorBoxRules()
{
    QFETCH(QString, part);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // Any part other than "title" is taken as text, so a mistyped part would test the wrong
    // function.
    QCOMPARE(part == u"title"_s ? applicationTitle(input) : errorBoxText(input), expected);
}

void TestMainWindow::escapedExceptionsAreShown()
{
    // A handler that throws, wired the way the window wires its own.
    QPushButton button(u"boom"_s, m_window);
    int mode = 0;
    connect(&button, &QPushButton::clicked, this, [&mode] {
        runHandler([&mode] {
            if (mode == 0)
                throw std::runtime_error("磁盘已满");
            if (mode == 1) {
                try {
                    throw std::runtime_error("inner cause");
                } catch (...) {
                    std::throw_with_nested(std::runtime_error("outer"));
                }
            }
            throw EAbort();
        });
    });
    button.show();

    ErrorBoxWatch watch;
    watch.arm();
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(watch.seen);
    QCOMPARE(watch.title, u"tst_mainwindow"_s);
    QCOMPARE(watch.text, u"磁盘已满."_s);
    QCOMPARE(watch.button, u"确定"_s);
    // Wide enough for its title beside the frame's icon and buttons.
    QVERIFY2(watch.width >= watch.titleWidth + 150, qPrintable(QString::number(watch.width)));

    mode = 1;
    watch = {};
    watch.arm();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(watch.text, u"inner cause."_s);

    mode = 2;
    watch = {};
    watch.arm();
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!watch.seen);
    QTest::qWait(0);

    // And the program goes on.
    QVERIFY(m_window->isVisible());
    QTest::mouseClick(control<QPushButton>("updateButton"), Qt::LeftButton);
    QCOMPARE(m_openedUrls.size(), 1);
}

// An exception that no handler caught has unwound through Qt: the
// application writes it out and ends, in a child process of this test.
void TestMainWindow::escapedPastEveryHandlerEndsTheProgram()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TIRMUNA_TEST_ESCAPE"_s, u"1"_s);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120'000));
    // Lines end the platform's way (CR LF on Windows).
    const QByteArray errors = child.readAllStandardError().replace("\r\n", "\n");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 1, errors.constData());
    QVERIFY2(errors.contains("tirmuna: an error escaped every handler, so the program ends: 坏了\n"),
             errors.constData());
}

void TestMainWindow::shownTextIsItsName_data()
{
    QTest::addColumn<QString>("label"); // object name, or "panel N" of the status bar
    QTest::newRow("the About text") << u"aboutText"_s;
    QTest::newRow("the query hint") << u"queryHint"_s;
    QTest::newRow("the status line with the version") << u"panel 1"_s;
    QTest::newRow("the empty status panel") << u"panel 0"_s;
}

// A text shown on screen reaches a screen reader as the name of its control,
// never replaced by another name nor moved into a description.
void TestMainWindow::shownTextIsItsName()
{
    QFETCH(QString, label);
    const QLabel *shown = label.startsWith(u"panel "_s)
                              ? control<PanelStatusBar>("statusBar")->panel(label.mid(6).toInt())
                              : m_window->findChild<QLabel *>(label);
    QVERIFY(shown);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(const_cast<QLabel *>(shown));
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), shown->text());
    QCOMPARE(iface->text(QAccessible::Description), QString());
    if (label == u"panel 1"_s)
        QCOMPARE(iface->text(QAccessible::Name), VersionLine);
}

// Qt names an editable combo box by its text on Linux; the query box keeps its name.
void TestMainWindow::queryBoxKeepsItsName()
{
    auto *combo = control<QComboBox>("queryBox");
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    QCOMPARE(iface->text(QAccessible::Name), u"要查询的食物"_s);
    searchFor(u"猪肉"_s);
    QCOMPARE(iface->text(QAccessible::Name), u"要查询的食物"_s);
    QCOMPARE(iface->text(QAccessible::Value), u"猪肉"_s);
    // The edit that takes the typing is the box's focus child, as in Qt's own interface.
    QCOMPARE(iface->childCount(), 2);
    QCOMPARE(iface->focusChild(), QAccessible::queryAccessibleInterface(combo->lineEdit()));
    QCOMPARE(iface->indexOfChild(iface->child(1)), 1);
    QCOMPARE(iface->child(1)->parent(), iface);
    QCOMPARE(control<QLabel>("queryHint")->text(), u"如：“猪肉”或“柿子和螃蟹”"_s);
}

void TestMainWindow::pageTabsCountTheTabs()
{
    QTabBar *bar = control<QTabWidget>("pages")->tabBar();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(bar);
    QCOMPARE(iface->role(), QAccessible::PageTabList);
    QCOMPARE(iface->text(QAccessible::Name), u"页面标签"_s);
    // Two tabs; the scroll buttons are hidden, so they do not count.
    QCOMPARE(iface->childCount(), 2);
    const QStringList names = {u"Tirmuna"_s, u"关于"_s};
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface *tab = iface->child(i);
        QVERIFY(tab);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), names.at(i));
        QCOMPARE(tab->parent(), iface);
        QCOMPARE(iface->indexOfChild(tab), i);
        QCOMPARE(tab->state().selected, i == 0);
    }
    // Tabbing onto the bar, a screen reader is taken on to the current tab.
    QCOMPARE(iface->focusChild(), nullptr);
    // From 退出, where the focus starts: 软件更新, then the bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(iface->focusChild(), iface->child(0));
    // Press on a tab switches the page, as a click does.
    iface->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control<QTabWidget>("pages")->currentIndex(), 1);
    QVERIFY(iface->child(1)->state().selected);
}

void TestMainWindow::pageStackIsNoPane()
{
    const auto *pages = control<QTabWidget>("pages");
    QWidget *stack = pages->currentWidget()->parentWidget();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(stack);
    QVERIFY(iface->role() != QAccessible::LayeredPane);
    QCOMPARE(iface->text(QAccessible::Name), QString());
    // The current page only: a hidden page is met by a screen reader once it shows.
    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0)->object(), control<QWidget>("lookupPage"));
    QCOMPARE(iface->indexOfChild(QAccessible::queryAccessibleInterface(control<QWidget>("aboutPage"))), -1);
    control<QTabWidget>("pages")->setCurrentIndex(1);
    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0)->object(), control<QWidget>("aboutPage"));
    QCOMPARE(iface->child(0)->parent(), iface);
    QCOMPARE(iface->indexOfChild(iface->child(0)), 0);
}

void TestMainWindow::searchOutcomeIsAnnounced_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("byButton"); // Space on 查询, else Enter in the query box
    QTest::addColumn<QString>("spoken");
    const QString persimmon = KnowledgeBase::builtIn().lines().at(132);
    QTest::newRow("one line found: the line") << u"柿子和螃蟹"_s << false << persimmon;
    QTest::newRow("many found: how many") << u"猪肉"_s << false << u"查到 16 条信息"_s;
    QTest::newRow("a pair found both ways: how many") << u"鸡蛋和豆浆"_s << true << u"查到 3 条信息"_s;
    QTest::newRow("nothing found: the pane's words") << u"石头"_s << false << NoResultMessage.toString();
    QTest::newRow("nothing found by Space on 查询") << u"石头"_s << true << NoResultMessage.toString();
}

// The outcome of a search is spoken as a notification that shows nothing:
// the focus stays, and the caption, the status line and the pane are as a
// search leaves them without it.
void TestMainWindow::searchOutcomeIsAnnounced()
{
    QFETCH(QString, query);
    QFETCH(bool, byButton);
    QFETCH(QString, spoken);

    auto *announcer = m_window->findChild<Announcer *>();
    QVERIFY(announcer);
    QVERIFY(!announcer->isVisible());
    auto *combo = control<QComboBox>("queryBox");
    if (byButton) {
        combo->setFocus();
        commitText(combo, query);
        auto *button = control<QPushButton>("searchButton");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(focusedControl(), u"searchButton"_s);
    } else {
        searchFor(query);
        QCOMPARE(focusedControl(), u"queryBox"_s);
    }
    QVERIFY(announcer->isVisible());
    QCOMPARE(announcer->size(), QSize(0, 0));
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QCOMPARE(iface->text(QAccessible::Name), spoken);

    const SearchResult result = pairSearch(KnowledgeBase::builtIn(), query);
    QCOMPARE(control<QPlainTextEdit>("resultPane")->toPlainText(),
             QString(result.paneText).replace(u"\r\n"_s, u"\n"_s));
    QCOMPARE(m_window->windowTitle(), result.captionChanges ? result.caption : Caption);
    QCOMPARE(control<PanelStatusBar>("statusBar")->panelText(0), QString());
    QCOMPARE(control<PanelStatusBar>("statusBar")->panelText(1), VersionLine);
}

namespace {

// What the announcer told a screen reader: each time it is shown, Qt sends
// the screen reader its ObjectShow with the name it then has. (Qt's update
// handler sees nothing on the offscreen platform, whose accessibility is
// never active.)
struct AnnouncementRecorder final : QObject
{
    QStringList announced;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            announced.append(QAccessible::queryAccessibleInterface(watched)->text(QAccessible::Name));
        return false;
    }
};

} // namespace

// Every search is told, also one whose outcome is the same as the last one's:
// the user asked again and waits for an answer.
void TestMainWindow::searchAgainIsAnnouncedAgain()
{
    auto *announcer = m_window->findChild<Announcer *>();
    QVERIFY(announcer);
    AnnouncementRecorder recorder;
    announcer->installEventFilter(&recorder);
    const QString line = KnowledgeBase::builtIn().lines().at(132);
    searchFor(u"柿子和螃蟹"_s);
    searchFor(u"柿子和螃蟹"_s);
    searchFor(u"石头"_s);
    searchFor(u"石头"_s);
    searchFor(u"柿子和螃蟹"_s);
    QCOMPARE(recorder.announced,
             (QStringList{line, line, NoResultMessage.toString(), NoResultMessage.toString(), line}));
}

void TestMainWindow::pairRowsSayTheirPairOnce_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("first row") << 0;
    // "甲鱼+黄鳝+蟹" heads the line "甲鱼+黄鳝+螃蟹 …": the line's own pair goes.
    QTest::newRow("label spelt otherwise than its line's pair") << 6;
    QTest::newRow("last row") << 196;
}

// A screen reader reads a pair row by its label, then the reason its line
// gives without the line's pair; selecting the row still shows the whole line.
void TestMainWindow::pairRowsSayTheirPairOnce()
{
    QFETCH(int, row);
    auto *list = control<QListWidget>("pairList");
    QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(list)->child(row);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::ListItem);
    QCOMPARE(cell->text(QAccessible::Name), list->item(row)->text());
    const QString line = KnowledgeBase::builtIn().lines().at(row);
    const QString reason = cell->text(QAccessible::Description);
    QVERIFY2(!reason.isEmpty() && reason == reason.trimmed(), qPrintable(reason));
    // What is left out is exactly the line's first word.
    QVERIFY2(line.endsWith(u' ' + reason), qPrintable(line));
    QVERIFY2(!line.first(line.size() - reason.size() - 1).contains(u' '), qPrintable(line));

    list->setFocus();
    list->setCurrentRow(row);
    QCOMPARE(control<QPlainTextEdit>("resultPane")->toPlainText(), line);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
    QCOMPARE(QAccessible::queryAccessibleInterface(list)->indexOfChild(cell), row);
    QCOMPARE(cell->parent(), QAccessible::queryAccessibleInterface(list));
}

void TestMainWindow::pairListSaysNothingIsSelected()
{
    auto *list = control<QListWidget>("pairList");
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(iface->text(QAccessible::Name), u"食物搭配列表"_s);
    QCOMPARE(iface->text(QAccessible::Description), u"未选中任何搭配"_s);
    // Tabbing in selects nothing, so nothing changes.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), u"pairList"_s);
    QCOMPARE(iface->text(QAccessible::Description), u"未选中任何搭配"_s);
    QCOMPARE(iface->focusChild(), nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(iface->text(QAccessible::Description), QString());
    // Entering the list again, a screen reader is taken on to this row.
    QCOMPARE(iface->focusChild(), iface->child(0));
}

void TestMainWindow::pairRowsTellTheirPlace_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("first row") << 0;
    QTest::newRow("a row off screen") << 150;
    QTest::newRow("last row") << 196;
}

// A screen reader meets a row as one object however it reaches it (the
// list's children, its table, its focus, its selection), and (Qt 6.8 on) is
// told the row's place among all rows and the list's size, not only among
// the rows on screen.
void TestMainWindow::pairRowsTellTheirPlace()
{
    QFETCH(int, row);
    auto *list = control<QListWidget>("pairList");
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface *cell = iface->child(row);
    QVERIFY(cell);
    QCOMPARE(iface->child(row), cell);
    QCOMPARE(iface->childCount(), 197);
    QVERIFY(iface->tableInterface());
    QCOMPARE(iface->tableInterface()->rowCount(), 197);
    QCOMPARE(iface->tableInterface()->cellAt(row, 0), cell);
    QCOMPARE(cell->tableCellInterface()->table(), iface);

    list->setFocus();
    list->setCurrentRow(row);
    QCOMPARE(iface->focusChild(), cell);
    QVERIFY(cell->state().selected);
    QCOMPARE(iface->tableInterface()->selectedCells(), QList<QAccessibleInterface *>{cell});
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleSelectionInterface *selection = iface->selectionInterface();
    QVERIFY(selection);
    QCOMPARE(selection->selectedItemCount(), 1);
    QCOMPARE(selection->selectedItem(0), cell);
    QVERIFY(selection->isSelected(cell));
    // Selecting another row moves the one selection there.
    QAccessibleInterface *other = iface->child(row == 0 ? 1 : row - 1);
    QVERIFY(selection->select(other));
    QVERIFY(selection->isSelected(other));
    QVERIFY(!selection->isSelected(cell));
    QCOMPARE(selection->selectedItem(0), other);

    const auto attributes = [](QAccessibleInterface *of) {
        QAccessibleAttributesInterface *attributes = of->attributesInterface();
        return attributes
                   ? attributes->attributeValue(QAccessible::Attribute::Custom).value<QHash<QString, QString>>()
                   : QHash<QString, QString>();
    };
    QCOMPARE(attributes(iface).value(u"setsize"_s), u"197"_s);
    QCOMPARE(attributes(cell).value(u"setsize"_s), u"197"_s);
    QCOMPARE(attributes(cell).value(u"posinset"_s), QString::number(row + 1));
#endif
}

void TestMainWindow::onlyTheArmedSearchIsReportedDefault_data()
{
    QTest::addColumn<int>("tabsBefore"); // from 退出
    QTest::addColumn<bool>("typed");     // a key pressed in the query box
    QTest::addColumn<int>("tabsAfter");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("reported"); // the button reported as the default, if any
    QTest::newRow("at start, on 退出") << 0 << false << 0 << u"quitButton"_s << QString();
    QTest::newRow("query box, nothing typed") << 5 << false << 0 << u"queryBox"_s << QString();
    QTest::newRow("query box after a key") << 5 << true << 0 << u"queryBox"_s << u"searchButton"_s;
    QTest::newRow("on 查询 after a key") << 5 << true << 1 << u"searchButton"_s << u"searchButton"_s;
    QTest::newRow("on 更多查询 after a key") << 5 << true << 2 << u"moreQueriesButton"_s << QString();
    QTest::newRow("round to the page tabs after a key") << 5 << true << 5 << u"pages"_s << u"searchButton"_s;
}

// Orca names the default button of a window (its status-bar command); a
// button is reported so only where Enter would press it from elsewhere. Which
// button is drawn as the default stays as the Enter key's rule draws it.
void TestMainWindow::onlyTheArmedSearchIsReportedDefault()
{
    QFETCH(int, tabsBefore);
    QFETCH(bool, typed);
    QFETCH(int, tabsAfter);
    QFETCH(QString, focused);
    QFETCH(QString, reported);

    QCOMPARE(focusedControl(), u"quitButton"_s);
    for (int i = 0; i < tabsBefore; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (typed)
        QTest::keyClicks(QApplication::focusWidget(), u"zhu"_s);
    for (int i = 0; i < tabsAfter; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(), focused);

    for (const char *name : {"quitButton", "updateButton", "moreQueriesButton", "searchButton"}) {
        auto *button = control<QPushButton>(name);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), button->accessibleName());
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QVERIFY2(iface->state().defaultButton == (reported == QString::fromLatin1(name)), name);
        // The focused button is drawn as the default, as before.
        if (button->hasFocus())
            QVERIFY(button->isDefault());
    }
}

// The child of escapedPastEveryHandlerEndsTheProgram: an event handler that
// throws, outside every handler's catch. Status 2 says the program went on,
// 3 that it showed a box.
int escapeThroughQt()
{
    struct Thrower final : QObject
    {
        bool event(QEvent *) override { throw std::runtime_error("坏了"); }
    } thrower;
    QTimer::singleShot(0, qApp, [] {
        if (QApplication::activeModalWidget())
            std::_Exit(3);
    });
    QEvent event(QEvent::User);
    QApplication::sendEvent(&thrower, &event);
    return 2;
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    if (qEnvironmentVariableIsSet("TIRMUNA_TEST_ESCAPE"))
        return escapeThroughQt();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
