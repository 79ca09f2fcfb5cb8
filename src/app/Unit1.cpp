// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "Unit1.h"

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
#include "skindata.h"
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

TForm1::TForm1(QWidget *parent)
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

    runHandler([this] { FormCreate(this); });
}

TForm1::~TForm1()
{
    // The skin goes first, while every control it hands back to the
    // desktop's look still stands.
    delete SkinData1;
}

void TForm1::setUrlOpener(std::unique_ptr<UrlOpener> opener)
{
    m_urlOpener = std::move(opener);
}

void TForm1::setupWindow()
{
    setObjectName(u"Form1"_s);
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

    SkinData1 = new TSkinData(this);
    SkinData1->setObjectName(u"SkinData1"_s);
}

void TForm1::setupStatusBar()
{
    StatusBar1 = new PanelStatusBar({200, 200}, this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    // The desktop's status-bar size, in the window's face.
    StatusBar1->setFont(QApplication::font("QStatusBar"));
    fitFontToHeight(StatusBar1, StatusBarHeight);
    StatusBar1->setGeometry(0, ClientHeight - StatusBarHeight, ClientWidth, StatusBarHeight);
}

void TForm1::setupBottomRow()
{
    Button1 = makeButton(u"Button1"_s, u"退出"_s, this, {516, 458, 75, 25});

    Button2 = makeButton(u"Button2"_s, u"软件更新"_s, this, {426, 458, 75, 25});
    Button4 = makeButton(u"Button4"_s, u"更多查询"_s, this, {336, 458, 75, 25});
}

void TForm1::setupPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setGeometry(0, 0, ClientWidth, 452);
    PageControl1->tabBar()->setObjectName(u"PageControl1Tabs"_s);
    PageControl1->setDocumentMode(true);
    // Tabs drawn as buttons, the current one pressed in: the skin's style
    // draws them so, and without a skin the desktop's buttons stand in.
    if (!SkinData1->Active()) {
        auto *tabStyle = new TabButtonStyle;
        tabStyle->setParent(PageControl1);
        PageControl1->tabBar()->setStyle(tabStyle);
    }
    PageControl1->tabBar()->setDrawBase(false);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(u"TabSheet1"_s);
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(u"TabSheet2"_s);
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, u"关于"_s);

    setupLookupPage();
    setupAboutPage();
    PageControl1->setCurrentIndex(0);
}

void TForm1::setupLookupPage()
{
    auto *pageLayout = new QVBoxLayout(TabSheet1);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    GroupBox2 = new QGroupBox(TabSheet1);
    GroupBox2->setObjectName(u"GroupBox2"_s);
    GroupBox2->setFixedHeight(51);
    pageLayout->addWidget(GroupBox2);

    Label2 = new QLabel(u"如：“猪肉”或“柿子和螃蟹”"_s, GroupBox2);
    Label2->setObjectName(u"Label2"_s);
    Label2->setGeometry(118, 21, 182, 19);

    ComboBox1 = new QueryBox(GroupBox2);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setEditable(true);
    // Enter must never turn the typed query into a list item.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(303, 17, 199, 27);

    Button_Search = makeButton(u"Button_Search"_s, u"查询"_s, GroupBox2, {508, 17, 75, 25});

    GroupBox1 = new QGroupBox(TabSheet1);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    pageLayout->addWidget(GroupBox1, 1);

    auto *boxLayout = new QHBoxLayout(GroupBox1);
    boxLayout->setContentsMargins(2, 21, 2, 2);
    boxLayout->setSpacing(0);

    ListBox1 = new PairListBox(GroupBox1);
    ListBox1->setObjectName(u"ListBox1"_s);
    ListBox1->setFixedWidth(159);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setItemDelegate(new PairRowDelegate(PairRowHeight, ListBox1));
    ListBox1->addItems(KnowledgeBase::builtInPairLabels());
    boxLayout->addWidget(ListBox1);

    // A screen reader reads a row by its pair, then the reason its line
    // gives, so the pair is said once; the pane still shows the whole line.
    const QStringList &lines = KnowledgeBase::builtIn().lines();
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setData(Qt::AccessibleDescriptionRole, pairRowReason(lines.at(i)));

    Memo_Info = new MemoEdit(GroupBox1);
    Memo_Info->setObjectName(u"Memo_Info"_s);
    // Its own 15-pixel face follows the first frame (see eventFilter): the
    // pane starts empty, so the first frame looks the same and lays out and
    // loads one face less.
    installEventFilter(this);
    Memo_Info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo_Info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Info->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    boxLayout->addWidget(Memo_Info, 1);
}

void TForm1::setupAboutPage()
{
    Label1 = new QLabel(Publisher::siteName() + u' ' + Publisher::host() + u"      我为人人 人人为我"_s, TabSheet2);
    Label1->setObjectName(u"Label1"_s);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(152, 152, 329, 33);
}

void TForm1::setupFocus()
{
    // Siblings by their place in the tab order, a container's children where
    // the container stands.
    // The container itself takes no part in the chain: as the tab bar's
    // focus proxy Tab would land on it again after the last button. Its tab
    // bar stands for it.
    PageControl1->setFocusProxy(nullptr);
    PageControl1->setFocusPolicy(Qt::NoFocus);
    const QList<QWidget *> order = {Button1,   Button2,   PageControl1->tabBar(), ListBox1,
                                    Memo_Info, ComboBox1, Button_Search,          Button4};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    Button1->setFocus(Qt::OtherFocusReason);
}

// A control showing a text of its own (a label, a status panel, a tab) is
// named by that text, as Qt does when no name is set; the others are named
// here.
void TForm1::setupAccessibleNames()
{
    // The status bar and the box around the list and the pane stay unnamed:
    // a screen reader says the status bar's role word and then its line, and
    // passes a nameless box by instead of announcing it on the way in.
    const QList<std::pair<QWidget *, QString>> names = {
        {Button1, u"退出"_s},          {Button2, u"软件更新"_s},
        {PageControl1, u"页面"_s},     {PageControl1->tabBar(), u"页面标签"_s},
        {TabSheet1, u"查询页"_s},      {TabSheet2, u"关于页"_s},
        {ListBox1, u"食物搭配列表"_s}, {Memo_Info, u"查询结果"_s},
        {GroupBox2, u"查询"_s},        {ComboBox1, u"要查询的食物"_s},
        {Button_Search, u"查询"_s},    {Button4, u"更多查询"_s},
    };
    for (const auto &[widget, name] : names)
        widget->setAccessibleName(name);
    // The box says its name, its text and its hint. The edit inside it that
    // takes the typing stays unnamed: Orca reads an empty box by its edit's
    // name as if it were the box's text, which said the name twice.
    ComboBox1->setAccessibleDescription(Label2->text());
}

void TForm1::connectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, [this] { runHandler([this] { Button1Click(Button1); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { runHandler([this] { Button2Click(Button2); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { runHandler([this] { Button4Click(Button4); }); });
    connect(Button_Search, &QPushButton::clicked, this,
            [this] { runHandler([this] { Button_SearchClick(Button_Search); }); });
    // A click on the row already selected shows its line again, like any selection.
    const auto listClick = [this] { runHandler([this] { ListBox1Click(ListBox1); }); };
    connect(ListBox1, &QListWidget::currentRowChanged, this, listClick);
    connect(ListBox1, &QListWidget::clicked, this, listClick);
    ComboBox1->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Paint) {
        removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { Memo_Info->setFont(windowFont(15)); });
    }
    // Tabbing onto the page tabs reads the current tab, as moving between them does.
    if (watched == PageControl1->tabBar() && event->type() == QEvent::FocusIn)
        Accessibility::focusChildAfterFocusIn(PageControl1->tabBar());
    if (watched == ComboBox1) {
        if (event->type() == QEvent::KeyPress)
            fireKeyPress(typedCharacters(static_cast<QKeyEvent *>(event)));
        else if (event->type() == QEvent::InputMethod)
            fireKeyPress(static_cast<QInputMethodEvent *>(event)->commitString());
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::fireKeyPress(const QString &characters)
{
    for (QChar key : characters)
        runHandler([this, &key] { ComboBox1KeyPress(ComboBox1, key); });
}

void TForm1::setCaption(const QString &caption)
{
    // Qt reads "[*]" in a title as the modified mark; "[*][*]" shows one "[*]".
    QString title = caption;
    setWindowTitle(title.replace(u"[*]"_s, u"[*][*]"_s));
}

void TForm1::FormCreate(QObject *Sender)
{
    Q_UNUSED(Sender);
    setCaption(AppTitle.toString() + Tirmuna::versionText());
    PageControl1->setTabText(0, AppTitle.toString());
    StatusBar1->setPanelText(1, u"当前数据库版本:"_s + Tirmuna::versionText() + u'.'
                                    + QString::number(KnowledgeBase::builtIn().lines().count()));
}

void TForm1::Button1Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    close();
}

void TForm1::Button2Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    openWebLink(u"/?qq="_s);
}

void TForm1::Button4Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    openWebLink(u"/data/List.asp?cls=9&qq="_s);
}

void TForm1::openWebLink(const QString &pathAndQuery)
{
    m_urlOpener->openUrl(u"http://"_s + Publisher::host() + pathAndQuery + AppId.toString() + Tirmuna::versionText());
}

void TForm1::ListBox1Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    // ItemIndex: the selected row; focus alone selects none.
    const QModelIndexList selected = ListBox1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int i = selected.constFirst().row();
    Memo_Info->setPlainText(KnowledgeBase::builtIn().lines().at(i));
}

void TForm1::Button_SearchClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    const SearchResult result = pairSearch(KnowledgeBase::builtIn(), ComboBox1->currentText());
    if (result.captionChanges)
        setCaption(result.caption);

    QString text = result.paneText;
    text.replace(u"\r\n"_s, u"\n"_s);
    Memo_Info->setPlainText(text);
    Memo_Info->moveCursor(QTextCursor::Start);
    Memo_Info->verticalScrollBar()->setValue(0);
    m_announcer->announce(searchOutcome(result));
}

// What a search found, in a few words a screen reader says: the line when one
// was found, how many otherwise, or the pane's own text when none was.
QString TForm1::searchOutcome(const SearchResult &result) const
{
    if (result.matchedLines.isEmpty())
        return NoResultMessage.toString();
    if (result.matchedLines.size() == 1)
        return KnowledgeBase::builtIn().lines().at(result.matchedLines.constFirst());
    return u"查到 %1 条信息"_s.arg(result.matchedLines.size());
}

void TForm1::ComboBox1KeyPress(QObject *Sender, QChar &Key)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Key);
    m_buttonRule->setDefaultButton(Button_Search);
}
