// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

// The main window. Its constructor builds every control from the fixed window
// definition (layout, captions, the pair list), then runs FormCreate, which
// fills in the caption, the first tab and the status line. Everything after
// that happens in the handlers below. The knowledge base and the version are
// the core library's; the window keeps no copy of either.

#include <QStringView>
#include <QWidget>

#include <memory>

class Announcer;
class DefaultButtonRule;
class PanelStatusBar;
class TSkinData;
class UrlOpener;
struct SearchResult;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The identifier the web links send, and the program's title.
inline constexpr QStringView AppId = u"Nalvoro";
inline constexpr QStringView AppTitle = u"Tirmuna";

class TForm1 final : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Takes over the opener the web links hand their URL to.
    void setUrlOpener(std::unique_ptr<UrlOpener> opener);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PanelStatusBar *StatusBar1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QLabel *Label1 = nullptr;
    TSkinData *SkinData1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPlainTextEdit *Memo_Info = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button_Search = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Button4 = nullptr;

    void FormCreate(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void ListBox1Click(QObject *Sender);
    void Button_SearchClick(QObject *Sender);
    void ComboBox1KeyPress(QObject *Sender, QChar &Key);
    void Button4Click(QObject *Sender);

    void setupWindow();
    void setupBottomRow();
    void setupPages();
    void setupLookupPage();
    void setupAboutPage();
    void setupStatusBar();
    void setupFocus();
    void setupAccessibleNames();
    void connectHandlers();
    void fireKeyPress(const QString &characters);
    void setCaption(const QString &caption);
    void openWebLink(const QString &prefix);
    QString searchOutcome(const SearchResult &result) const;

    DefaultButtonRule *m_buttonRule = nullptr;
    Announcer *m_announcer = nullptr;
    std::unique_ptr<UrlOpener> m_urlOpener;
};
