// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

// The main window. Its constructor builds every control from the fixed window
// definition (layout, captions, the pair list), then runs showStartState, which
// fills in the caption, the first tab and the status line. Everything after
// that happens in the handlers below. The knowledge base and the version are
// the core library's; the window keeps no copy of either.

#include <QStringView>
#include <QWidget>

#include <memory>

class Announcer;
class DefaultButtonRule;
class PanelStatusBar;
class SkinComponent;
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

class MainWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Takes over the opener the web links hand their URL to.
    void setUrlOpener(std::unique_ptr<UrlOpener> opener);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PanelStatusBar *m_statusBar = nullptr;
    QPushButton *m_quitButton = nullptr;
    QPushButton *m_updateButton = nullptr;
    QTabWidget *m_pages = nullptr;
    QWidget *m_lookupPage = nullptr;
    QWidget *m_aboutPage = nullptr;
    QLabel *m_aboutText = nullptr;
    SkinComponent *m_skinComponent = nullptr;
    QGroupBox *m_pairsAndResultBox = nullptr;
    QListWidget *m_pairList = nullptr;
    QPlainTextEdit *m_resultPane = nullptr;
    QGroupBox *m_queryRow = nullptr;
    QComboBox *m_queryBox = nullptr;
    QPushButton *m_searchButton = nullptr;
    QLabel *m_queryHint = nullptr;
    QPushButton *m_moreQueriesButton = nullptr;

    void showStartState(QObject *source);
    void quit(QObject *source);
    void openUpdatePage(QObject *source);
    void showSelectedPairLine(QObject *source);
    void search(QObject *source);
    void queryBoxKeyPressed(QObject *source, QChar &key);
    void openMoreQueriesPage(QObject *source);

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
