// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "mainwindow.h"

#include "accessibility.h"
#include "application.h"
#include "defaultbuttonrule.h"
#include "knowledgebase.h"
#include "memoedit.h"
#include "pairsearch.h"
#include "pairlistbox.h"
#include "panelstatusbar.h"
#include "publisher.h"
#include "querybox.h"
#include "skincomponent.h"
#include "tabbuttonstyle.h"
#include "urlopener.h"
#include "version.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int ClientWidth = 599;
constexpr int ClientHeight = 508;
constexpr int PairRowHeight = 19;
constexpr int StatusBarHeight = 19;

// The application font carries the Chinese face chosen at start.
QFont windowFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// Where the widget's font draws lines taller than height (a large desktop
// font, a 2x desktop), the same font at the largest pixel size whose lines fit.
void fitFontToHeight(QWidget *widget, int height)
{
    if (widget->fontMetrics().height() <= height)
        return;
    QFont font = widget->font();
    for (int pixels = QFontInfo(font).pixelSize(); pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= height)
            break;
    }
    widget->setFont(font);
}

// What a key press delivers to the query box as characters: text, Backspace,
// Escape, an Enter no button took, and Ctrl+letter control characters. Keys
// that only move or edit (Delete, Insert, arrows, Home/End, Page Up/Down,
// function keys) and modifiers alone deliver none, though X11 gives Delete
// the text "\x7f".
QString typedCharacters(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Backspace:
        return u"\b"_s;
    case Qt::Key_Escape:
        return u"\x1b"_s;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return u"\r"_s;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {};
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers()
                                            & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers == Qt::ControlModifier && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
        return QString(QChar(key->key() - Qt::Key_A + 1));
    if (modifiers)
        return {};
    QString characters;
    for (const QChar c : key->text()) {
        if (c.unicode() >= 0x20 && !(c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            characters += c;
    }
    return characters;
}

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
    , m_urlOpener(std::make_unique<DesktopUrlOpener>())
{
    Accessibility::installFactory();

    setupWindow();
    setupStatusBar();
    setupBottomRow();
    setupPages();
    setupFocus();
    setupAccessibleNames();
    connectHandlers();

    runHandler([this] { showStartState(this); });
}

MainWindow::~MainWindow()
{
    // The skin goes first, while every control it hands back to the
    // desktop's look still stands.
    delete m_skinComponent;
}

void MainWindow::setUrlOpener(std::unique_ptr<UrlOpener> opener)
{
    m_urlOpener = std::move(opener);
}

void MainWindow::setupWindow()
{
    setObjectName(u"mainWindow"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setFont(windowFont(13));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());

    m_buttonRule = new DefaultButtonRule(this);
    m_announcer = new Announcer(this);

    m_skinComponent = new SkinComponent(this);
    m_skinComponent->setObjectName(u"skinComponent"_s);
}

void MainWindow::setupStatusBar()
{
    m_statusBar = new PanelStatusBar({200, 200}, this);
    m_statusBar->setObjectName(u"statusBar"_s);
    // The desktop's status-bar size, in the window's face.
    m_statusBar->setFont(QApplication::font("QStatusBar"));
    fitFontToHeight(m_statusBar, StatusBarHeight);
    m_statusBar->setGeometry(0, ClientHeight - StatusBarHeight, ClientWidth, StatusBarHeight);
}

void MainWindow::setupBottomRow()
{
    m_quitButton = makeButton(u"quitButton"_s, u"退出"_s, this, {516, 458, 75, 25});

    m_updateButton = makeButton(u"updateButton"_s, u"软件更新"_s, this, {426, 458, 75, 25});
    m_moreQueriesButton = makeButton(u"moreQueriesButton"_s, u"更多查询"_s, this, {336, 458, 75, 25});
}

void MainWindow::setupPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"pages"_s);
    m_pages->setGeometry(0, 0, ClientWidth, 452);
    m_pages->tabBar()->setObjectName(u"pageTabs"_s);
    m_pages->setDocumentMode(true);
    // Tabs drawn as buttons, the current one pressed in: the skin's style
    // draws them so, and without a skin the desktop's buttons stand in.
    if (!m_skinComponent->isActive()) {
        auto *tabStyle = new TabButtonStyle;
        tabStyle->setParent(m_pages);
        m_pages->tabBar()->setStyle(tabStyle);
    }
    m_pages->tabBar()->setDrawBase(false);

    m_lookupPage = new QWidget;
    m_lookupPage->setObjectName(u"lookupPage"_s);
    m_aboutPage = new QWidget;
    m_aboutPage->setObjectName(u"aboutPage"_s);
    m_pages->addTab(m_lookupPage, QString());
    m_pages->addTab(m_aboutPage, u"关于"_s);

    setupLookupPage();
    setupAboutPage();
    m_pages->setCurrentIndex(0);
}

void MainWindow::setupLookupPage()
{
    auto *pageLayout = new QVBoxLayout(m_lookupPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    m_queryRow = new QGroupBox(m_lookupPage);
    m_queryRow->setObjectName(u"queryRow"_s);
    m_queryRow->setFixedHeight(51);
    pageLayout->addWidget(m_queryRow);

    m_queryHint = new QLabel(u"如：“猪肉”或“柿子和螃蟹”"_s, m_queryRow);
    m_queryHint->setObjectName(u"queryHint"_s);
    m_queryHint->setGeometry(118, 21, 182, 19);

    m_queryBox = new QueryBox(m_queryRow);
    m_queryBox->setObjectName(u"queryBox"_s);
    m_queryBox->setEditable(true);
    // Enter must never turn the typed query into a list item.
    m_queryBox->setInsertPolicy(QComboBox::NoInsert);
    m_queryBox->setGeometry(303, 17, 199, 27);

    m_searchButton = makeButton(u"searchButton"_s, u"查询"_s, m_queryRow, {508, 17, 75, 25});

    m_pairsAndResultBox = new QGroupBox(m_lookupPage);
    m_pairsAndResultBox->setObjectName(u"pairsAndResultBox"_s);
    pageLayout->addWidget(m_pairsAndResultBox, 1);

    auto *boxLayout = new QHBoxLayout(m_pairsAndResultBox);
    boxLayout->setContentsMargins(2, 21, 2, 2);
    boxLayout->setSpacing(0);

    m_pairList = new PairListBox(m_pairsAndResultBox);
    m_pairList->setObjectName(u"pairList"_s);
    m_pairList->setFixedWidth(159);
    m_pairList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pairList->setUniformItemSizes(true);
    m_pairList->setItemDelegate(new PairRowDelegate(PairRowHeight, m_pairList));
    m_pairList->addItems(KnowledgeBase::builtInPairLabels());
    boxLayout->addWidget(m_pairList);

    // A screen reader reads a row by its pair, then the reason its line
    // gives, so the pair is said once; the pane still shows the whole line.
    const QStringList &lines = KnowledgeBase::builtIn().lines();
    for (int i = 0; i < m_pairList->count(); ++i)
        m_pairList->item(i)->setData(Qt::AccessibleDescriptionRole, pairRowReason(lines.at(i)));

    m_resultPane = new MemoEdit(m_pairsAndResultBox);
    m_resultPane->setObjectName(u"resultPane"_s);
    // Its own 15-pixel face follows the first frame (see eventFilter): the
    // pane starts empty, so the first frame looks the same and lays out and
    // loads one face less.
    installEventFilter(this);
    m_resultPane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultPane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_resultPane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    boxLayout->addWidget(m_resultPane, 1);
}

void MainWindow::setupAboutPage()
{
    m_aboutText = new QLabel(Publisher::siteName() + u' ' + Publisher::host() + u"      我为人人 人人为我"_s,
                             m_aboutPage);
    m_aboutText->setObjectName(u"aboutText"_s);
    m_aboutText->setTextFormat(Qt::PlainText);
    m_aboutText->setWordWrap(true);
    m_aboutText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_aboutText->setGeometry(152, 152, 329, 33);
}

void MainWindow::setupFocus()
{
    // Siblings by their place in the tab order, a container's children where
    // the container stands.
    // The container itself takes no part in the chain: as the tab bar's
    // focus proxy Tab would land on it again after the last button. Its tab
    // bar stands for it.
    m_pages->setFocusProxy(nullptr);
    m_pages->setFocusPolicy(Qt::NoFocus);
    const QList<QWidget *> order = {m_quitButton, m_updateButton, m_pages->tabBar(), m_pairList,
                                    m_resultPane, m_queryBox,     m_searchButton,    m_moreQueriesButton};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    m_quitButton->setFocus(Qt::OtherFocusReason);
}

// A control showing a text of its own (a label, a status panel, a tab) is
// named by that text, as Qt does when no name is set; the others are named
// here.
void MainWindow::setupAccessibleNames()
{
    // The status bar and the box around the list and the pane stay unnamed:
    // a screen reader says the status bar's role word and then its line, and
    // passes a nameless box by instead of announcing it on the way in.
    const QList<std::pair<QWidget *, QString>> names = {
        {m_quitButton, u"退出"_s},          {m_updateButton, u"软件更新"_s}, {m_pages, u"页面"_s},
        {m_pages->tabBar(), u"页面标签"_s}, {m_lookupPage, u"查询页"_s},     {m_aboutPage, u"关于页"_s},
        {m_pairList, u"食物搭配列表"_s},    {m_resultPane, u"查询结果"_s},   {m_queryRow, u"查询"_s},
        {m_queryBox, u"要查询的食物"_s},    {m_searchButton, u"查询"_s},     {m_moreQueriesButton, u"更多查询"_s},
    };
    for (const auto &[widget, name] : names)
        widget->setAccessibleName(name);
    // The box says its name, its text and its hint. The edit inside it that
    // takes the typing stays unnamed: Orca reads an empty box by its edit's
    // name as if it were the box's text, which said the name twice.
    m_queryBox->setAccessibleDescription(m_queryHint->text());
}

void MainWindow::connectHandlers()
{
    connect(m_quitButton, &QPushButton::clicked, this, [this] { runHandler([this] { quit(m_quitButton); }); });
    connect(m_updateButton, &QPushButton::clicked, this,
            [this] { runHandler([this] { openUpdatePage(m_updateButton); }); });
    connect(m_moreQueriesButton, &QPushButton::clicked, this,
            [this] { runHandler([this] { openMoreQueriesPage(m_moreQueriesButton); }); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { runHandler([this] { search(m_searchButton); }); });
    // A click on the row already selected shows its line again, like any selection.
    const auto listClick = [this] { runHandler([this] { showSelectedPairLine(m_pairList); }); };
    connect(m_pairList, &QListWidget::currentRowChanged, this, listClick);
    connect(m_pairList, &QListWidget::clicked, this, listClick);
    m_queryBox->installEventFilter(this);
    m_pages->tabBar()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Paint) {
        removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { m_resultPane->setFont(windowFont(15)); });
    }
    // Tabbing onto the page tabs reads the current tab, as moving between them does.
    if (watched == m_pages->tabBar() && event->type() == QEvent::FocusIn)
        Accessibility::focusChildAfterFocusIn(m_pages->tabBar());
    if (watched == m_queryBox) {
        if (event->type() == QEvent::KeyPress)
            fireKeyPress(typedCharacters(static_cast<QKeyEvent *>(event)));
        else if (event->type() == QEvent::InputMethod)
            fireKeyPress(static_cast<QInputMethodEvent *>(event)->commitString());
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::fireKeyPress(const QString &characters)
{
    for (QChar key : characters)
        runHandler([this, &key] { queryBoxKeyPressed(m_queryBox, key); });
}

void MainWindow::setCaption(const QString &caption)
{
    // Qt reads "[*]" in a title as the modified mark; "[*][*]" shows one "[*]".
    QString title = caption;
    setWindowTitle(title.replace(u"[*]"_s, u"[*][*]"_s));
}

void MainWindow::showStartState(QObject *source)
{
    Q_UNUSED(source);
    setCaption(AppTitle.toString() + Tirmuna::versionText());
    m_pages->setTabText(0, AppTitle.toString());
    m_statusBar->setPanelText(1, u"当前数据库版本:"_s + Tirmuna::versionText() + u'.'
                                     + QString::number(KnowledgeBase::builtIn().lines().count()));
}

void MainWindow::quit(QObject *source)
{
    Q_UNUSED(source);
    close();
}

void MainWindow::openUpdatePage(QObject *source)
{
    Q_UNUSED(source);
    openWebLink(u"/?qq="_s);
}

void MainWindow::openMoreQueriesPage(QObject *source)
{
    Q_UNUSED(source);
    openWebLink(u"/data/List.asp?cls=9&qq="_s);
}

void MainWindow::openWebLink(const QString &pathAndQuery)
{
    m_urlOpener->openUrl(u"http://"_s + Publisher::host() + pathAndQuery + AppId.toString() + Tirmuna::versionText());
}

void MainWindow::showSelectedPairLine(QObject *source)
{
    Q_UNUSED(source);
    // ItemIndex: the selected row; focus alone selects none.
    const QModelIndexList selected = m_pairList->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int i = selected.constFirst().row();
    m_resultPane->setPlainText(KnowledgeBase::builtIn().lines().at(i));
}

void MainWindow::search(QObject *source)
{
    Q_UNUSED(source);
    const SearchResult result = pairSearch(KnowledgeBase::builtIn(), m_queryBox->currentText());
    if (result.captionChanges)
        setCaption(result.caption);

    QString text = result.paneText;
    text.replace(u"\r\n"_s, u"\n"_s);
    m_resultPane->setPlainText(text);
    m_resultPane->moveCursor(QTextCursor::Start);
    m_resultPane->verticalScrollBar()->setValue(0);
    m_announcer->announce(searchOutcome(result));
}

// What a search found, in a few words a screen reader says: the line when one
// was found, how many otherwise, or the pane's own text when none was.
QString MainWindow::searchOutcome(const SearchResult &result) const
{
    if (result.matchedLines.isEmpty())
        return NoResultMessage.toString();
    if (result.matchedLines.size() == 1)
        return KnowledgeBase::builtIn().lines().at(result.matchedLines.constFirst());
    return u"查到 %1 条信息"_s.arg(result.matchedLines.size());
}

void MainWindow::queryBoxKeyPressed(QObject *source, QChar &key)
{
    Q_UNUSED(source);
    Q_UNUSED(key);
    m_buttonRule->setDefaultButton(m_searchButton);
}
