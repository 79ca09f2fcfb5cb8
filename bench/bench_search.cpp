// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "knowledgebase.h"
#include "pairsearch.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// piece repeated and cut to exactly length characters, like a big paste.
QString repeatedTo(const QString &piece, qsizetype length)
{
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

} // namespace

class BenchSearch final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void search_data();
    void search();
    void rawScan();
};

void BenchSearch::initTestCase()
{
    // Reading the built-in data happens once per run; keep it out of the loops.
    QCOMPARE(KnowledgeBase::builtIn().count(), 409);
}

void BenchSearch::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("matches"); // guards against timing a different path than intended

    // Read the figures through compare-search.sh or -csv: Qt 6.4's plain-text
    // log garbles non-ASCII row names in its RESULT lines.
    constexpr qsizetype OneMiB = 1024 * 1024;
    QTest::newRow("猪肉") << u"猪肉"_s << 16;
    QTest::newRow("柿子和螃蟹") << u"柿子和螃蟹"_s << 1;
    QTest::newRow("维生素c") << u"维生素c"_s << 2;
    QTest::newRow("long-40") << repeatedTo(u"柿子和螃蟹"_s, 40) << 0;
    QTest::newRow("lone-plus") << u"+"_s << 812;
    QTest::newRow("paste-1MiB-joiners") << repeatedTo(u"柿子和螃蟹"_s, OneMiB) << 0;
    QTest::newRow("paste-1MiB-plain") << repeatedTo(u"猪肉"_s, OneMiB) << 0;
    // Only the first two pieces of a query split at "+" are read, so a flood
    // of joiners should cost about what the same length of letters costs.
    QTest::newRow("flood-1M-joiners") << repeatedTo(u"+"_s, 1000000) << 0;
    QTest::newRow("flood-1M-plain") << repeatedTo(u"x"_s, 1000000) << 0;
}

void BenchSearch::search()
{
    QFETCH(QString, query);
    QFETCH(int, matches);

    const KnowledgeBase &base = KnowledgeBase::builtIn();
    // The first call also warms caches and lazy symbol binding, which would
    // otherwise land in a single-iteration (callgrind) measurement.
    SearchResult result = pairSearch(base, query);
    QCOMPARE(result.matchedLines.size(), matches);
    QBENCHMARK {
        result = pairSearch(base, query);
    }
}

// The least any search must do: one pass of one fixed needle over the heads.
void BenchSearch::rawScan()
{
    const QStringList &heads = KnowledgeBase::builtIn().heads();
    const QString needle = u"猪肉"_s;
    const auto scan = [&] {
        qsizetype hits = 0;
        for (const QString &head : heads)
            hits += QStringView(head).contains(needle);
        return hits;
    };
    qsizetype hits = scan(); // warm-up, as in search()
    QBENCHMARK {
        hits = scan();
    }
    // Using the count also stops the compiler from dropping the calls, which
    // Qt declares pure.
    QCOMPARE(hits, 16);
}

QTEST_GUILESS_MAIN(BenchSearch)
#include "bench_search.moc"
