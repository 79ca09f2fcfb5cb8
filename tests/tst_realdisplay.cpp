// The window on a real X server (Xvfb, the xcb platform), for what the
// offscreen platform hides: offscreen always has clipboard data, and its
// focus handling is not the desktop's.

#include "application.h"
#include "Unit1.h"
#include "urlopener.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class NullOpener final : public UrlOpener
{
public:
    void openUrl(const QString &) override {}
};

} // namespace

class TestRealDisplay final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pasteFromNothing_data();
    void pasteFromNothing();
    void pasteFromNothingKeepsTheSelection_data();
    void pasteFromNothingKeepsTheSelection();
    void pasteStillWorks();
    void tabChainBothWays();

private:
    TForm1 *m_form = nullptr;
};

void TestRealDisplay::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
}

void TestRealDisplay::init()
{
    // Nobody owns the clipboard or the selection, as after login or after
    // the program that copied has quit.
    QApplication::clipboard()->clear(QClipboard::Clipboard);
    QApplication::clipboard()->clear(QClipboard::Selection);
    QTRY_VERIFY(QApplication::clipboard()->text(QClipboard::Clipboard).isEmpty());

    m_form = new TForm1;
    m_form->setUrlOpener(std::make_unique<NullOpener>());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestRealDisplay::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestRealDisplay::pasteFromNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("how");
    for (const QString &control : {u"Memo_Info"_s, u"ComboBox1"_s}) {
        for (const QString &how : {u"Ctrl+V"_s, u"Shift+Insert"_s, u"middle click"_s})
            QTest::addRow("%s, %s", qPrintable(control), qPrintable(how)) << control << how;
    }
}

void TestRealDisplay::pasteFromNothing()
{
    QFETCH(QString, control);
    QFETCH(QString, how);

    QWidget *target = control == u"Memo_Info"_s ? static_cast<QWidget *>(m_form->Memo_Info->viewport())
                                                 : m_form->ComboBox1->lineEdit();
    QTest::mouseClick(target, Qt::LeftButton);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    if (how == u"Ctrl+V"_s)
        QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    else if (how == u"Shift+Insert"_s)
        QTest::keyClick(focus, Qt::Key_Insert, Qt::ShiftModifier);
    else
        QTest::mouseClick(target, Qt::MiddleButton);

    // Still here, and nothing was pasted.
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->Memo_Info->toPlainText(), QString());
    QCOMPARE(m_form->ComboBox1->currentText(), QString());
}

void TestRealDisplay::pasteFromNothingKeepsTheSelection_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QKeyCombination>("key");
    for (const QString &control : {u"Memo_Info"_s, u"ComboBox1"_s}) {
        QTest::addRow("%s, Ctrl+V", qPrintable(control)) << control << QKeyCombination(Qt::ControlModifier, Qt::Key_V);
        QTest::addRow("%s, Shift+Insert", qPrintable(control))
            << control << QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert);
    }
}

// A stray paste with nothing to paste must not wipe what is selected.
void TestRealDisplay::pasteFromNothingKeepsTheSelection()
{
    QFETCH(QString, control);
    QFETCH(QKeyCombination, key);

    const bool pane = control == u"Memo_Info"_s;
    if (pane)
        m_form->Memo_Info->setPlainText(u"猪肉"_s);
    else
        m_form->ComboBox1->setEditText(u"猪肉"_s);
    QTest::mouseClick(pane ? static_cast<QWidget *>(m_form->Memo_Info->viewport()) : m_form->ComboBox1->lineEdit(),
                      Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());

    QCOMPARE(pane ? m_form->Memo_Info->toPlainText() : m_form->ComboBox1->currentText(), u"猪肉"_s);
}

void TestRealDisplay::pasteStillWorks()
{
    QApplication::clipboard()->setText(u"柿子和螃蟹"_s);
    QTest::mouseClick(m_form->Memo_Info->viewport(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_form->Memo_Info->toPlainText(), u"柿子和螃蟹"_s);
    QApplication::clipboard()->clear(QClipboard::Clipboard);
}

void TestRealDisplay::tabChainBothWays()
{
    const QList<QWidget *> chain = {m_form->Button2,   m_form->PageControl1->tabBar(), m_form->ListBox1,
                                    m_form->Memo_Info, m_form->ComboBox1,              m_form->Button_Search,
                                    m_form->Button4,   m_form->Button1};
    QCOMPARE(QApplication::focusWidget(), m_form->Button1);
    for (QWidget *expected : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    for (qsizetype i = chain.size() - 2; i >= -1; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), i >= 0 ? chain.at(i) : m_form->Button1);
    }
    // Moving through the pair list selected nothing and showed nothing.
    QVERIFY(m_form->ListBox1->selectedItems().isEmpty());
    QCOMPARE(m_form->Memo_Info->toPlainText(), QString());
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestRealDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realdisplay.moc"
