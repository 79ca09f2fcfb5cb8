// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// Search in the window, from the click on 查询 to the result pane having
// repainted.

#include "application.h"
#include "mainwindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class BenchWindowSearch final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void search_data();
    void search();

private:
    MainWindow *m_window = nullptr;
};

void BenchWindowSearch::initTestCase()
{
    m_window = new MainWindow;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void BenchWindowSearch::cleanupTestCase()
{
    delete m_window;
}

void BenchWindowSearch::search_data()
{
    // ASCII row names: Qt Test's plain-text log mangles others.
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("pork") << u"猪肉"_s << false;
    QTest::newRow("persimmon and crab") << u"柿子和螃蟹"_s << false;
    QTest::newRow("vitamin c") << u"维生素c"_s << false;
    QTest::newRow("lone joiner, 812 entries") << u"+"_s << false;
    QTest::newRow("1 MiB pasted, with joiners") << u"柿子和螃蟹"_s.repeated(1 << 20).left(1 << 20) << true;
    QTest::newRow("1 MiB pasted, no joiner") << u"猪肉"_s.repeated(1 << 19) << true;
}

void BenchWindowSearch::search()
{
    QFETCH(QString, query);
    QFETCH(bool, pasted);
    auto *pane = m_window->findChild<QPlainTextEdit *>(u"resultPane"_s);
    auto *queryBox = m_window->findChild<QComboBox *>(u"queryBox"_s);
    auto *searchButton = m_window->findChild<QPushButton *>(u"searchButton"_s);
    QLineEdit *edit = queryBox->lineEdit();
    if (pasted) {
        // The whole paste as a user does it: into the box, then 查询, until
        // both the box and the pane have been painted.
        QApplication::clipboard()->setText(query);
        QCOMPARE(QApplication::clipboard()->text().size(), query.size());
        const auto pasteAndSearch = [&] {
            edit->clear();
            edit->paste();
            searchButton->click();
            edit->repaint();
            pane->viewport()->repaint();
        };
        // The box keeps at most maxLength characters (32,767 unless lifted):
        // say how much of the paste the timing below covers.
        pasteAndSearch();
        const qsizetype reached = edit->text().size();
        qInfo("%lld of %lld pasted characters reached the query box (its limit: %d)", qlonglong(reached),
              qlonglong(query.size()), edit->maxLength());
        QCOMPARE(reached, qMin(query.size(), qsizetype(edit->maxLength())));
        QCOMPARE(queryBox->currentText(), query.first(reached));
        QBENCHMARK {
            pasteAndSearch();
        }
        return;
    }
    queryBox->setEditText(query);
    QBENCHMARK {
        searchButton->click();
        pane->viewport()->repaint();
    }
    QVERIFY(!pane->toPlainText().isEmpty());
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    BenchWindowSearch bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_window_search.moc"
