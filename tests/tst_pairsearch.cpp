// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "knowledgebase.h"
#include "pairsearch.h"
#include "textpieces.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Runs pairSearch against the built-in knowledge base, whose results are pinned by line number,
// and against small bases built in place, where a single rule can be seen alone. Each slot with a
// _data partner runs once per row that the partner adds, and the column names and types there must
// match its QFETCH calls. The expected results show a search in two passes: first the normalized
// query, then, if it holds a joiner, the reversed pair, which also becomes the caption. Matched
// lines are listed pass by pass, so their order is part of what is checked.
class TestPairSearch final : public QObject
{
    Q_OBJECT

private slots:
    void shippedData_data();
    void shippedData();
    void joinersGiveTheSameResult_data();
    void joinersGiveTheSameResult();
    void loneJoiner_data();
    void loneJoiner();
    void paneText();
    void caseFolding_data();
    void caseFolding();
    void bracketBreaksShownLine();
    void onlyTheHeadIsSearched();
    void reversedPair_data();
    void reversedPair();
};

// The no-result words are a constant the compiler builds: nothing runs for
// them at start-up, so no other library's start-up code can read them unmade.
static_assert(NoResultMessage.size() == 13 && NoResultMessage.front() == u'对' && NoResultMessage.back() == u'息');

void TestPairSearch::shippedData_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("caption"); // null: the caption stays
    QTest::addColumn<QList<int>>("lines");

    // These numbers index the shipped data, so adding or removing a line there shifts the later
    // ones. The next two lists split this one by the side of the "+" on which the food stands.
    const QList<int> pork = {41, 45, 79, 102, 122, 169, 177, 198, 199, 200, 201, 202, 203, 204, 224, 259};
    const QList<int> porkFirst = {102, 122, 169, 177, 198, 199, 200, 201, 202, 203, 204, 224};
    const QList<int> porkSecond = {41, 45, 79, 259};

    QTest::newRow("one food") << u"猪肉"_s << QString() << pork;
    QTest::newRow("pair with 和") << u"柿子和螃蟹"_s << u"螃蟹+柿子"_s << QList<int>{132};
    // The drop from 234 to 7 marks the change of pass: 234 matches the query as typed, 7 and 377
    // match the reversed pair.
    QTest::newRow("pair found in both orders") << u"鸡蛋和豆浆"_s << u"豆浆+鸡蛋"_s << QList<int>{234, 7, 377};
    QTest::newRow("three foods") << u"甲鱼+黄鳝+螃蟹"_s << u"黄鳝++甲鱼"_s << QList<int>{6, 300};
    // The normalized query has 14 characters, more than the eight that are searched in a line. The
    // caption still changes although nothing matches.
    QTest::newRow("key longer than a head") << u"咖啡+海藻+茶+黑木耳+红酒"_s << u"海藻++咖啡"_s << QList<int>{};
    QTest::newRow("lower-case ASCII") << u"维生素c"_s << QString() << QList<int>{145, 266};
    // The first pass looks for "+猪肉" and the second for "猪肉+", so the lines with the food in
    // second place come first. The next row swaps both.
    QTest::newRow("leading joiner") << u"+猪肉"_s << u"猪肉+"_s << porkSecond + porkFirst;
    QTest::newRow("trailing joiner") << u"猪肉+"_s << u"+猪肉"_s << porkFirst + porkSecond;
    QTest::newRow("label keeping its 和") << u"田螺和蛤"_s << u"蛤+田螺"_s << QList<int>{295};
    QTest::newRow("empty query") << QString() << QString() << QList<int>{};
    QTest::newRow("more than eight characters") << u"菠菜含丰富的钙质乳酪"_s << QString() << QList<int>{};
    QTest::newRow("other separators are not joiners") << u"柿子、螃蟹"_s << QString() << QList<int>{};
    QTest::newRow("full-width space is not a joiner") << u"柿子\u3000螃蟹"_s << QString() << QList<int>{};
}

void TestPairSearch::shippedData()
{
    QFETCH(QString, query);
    QFETCH(QString, caption);
    QFETCH(QList<int>, lines);

    const SearchResult result = pairSearch(KnowledgeBase::builtIn(), query);
    // A null caption in the row also means that no change is expected. The flag needs its own
    // check because QString compares null and empty as equal.
    QCOMPARE(result.captionChanges, !caption.isNull());
    QCOMPARE(result.caption, caption);
    QCOMPARE(result.matchedLines, lines);
    if (lines.isEmpty())
        QCOMPARE(result.paneText, NoResultMessage.toString() + u"\r\n"_s);
}

void TestPairSearch::joinersGiveTheSameResult_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("space") << u"柿子 螃蟹"_s;
    QTest::newRow("与") << u"柿子与螃蟹"_s;
    QTest::newRow("和") << u"柿子和螃蟹"_s;
    QTest::newRow("+") << u"柿子+螃蟹"_s;
}

void TestPairSearch::joinersGiveTheSameResult()
{
    QFETCH(QString, query);
    const SearchResult result = pairSearch(KnowledgeBase::builtIn(), query);
    QCOMPARE(result.caption, u"螃蟹+柿子"_s);
    QCOMPARE(result.paneText, u"\r\n柿子+螃蟹 同食会生病、中毒。\r\n"_s);
}

void TestPairSearch::loneJoiner_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("+") << u"+"_s;
    QTest::newRow("和") << u"和"_s;
    QTest::newRow("与") << u"与"_s;
    QTest::newRow("space") << u" "_s;
}

void TestPairSearch::loneJoiner()
{
    QFETCH(QString, query);
    const KnowledgeBase &base = KnowledgeBase::builtIn();
    const SearchResult result = pairSearch(base, query);
    // Reversing a lone "+" gives "+" again, so both passes search for the same text and find the
    // same lines.
    QCOMPARE(result.caption, u"+"_s);
    // Every line but the empty one and the two keys without "+", once per pass.
    QCOMPARE(result.matchedLines.size(), 812);
    // QCOMPARE leaves the function when it fails, so first(406) and sliced(406) run only on a list
    // of 812.
    const QList<int> firstPass = result.matchedLines.first(406);
    QCOMPARE(result.matchedLines.sliced(406), firstPass);
    QVERIFY(!firstPass.contains(30) && !firstPass.contains(54) && !firstPass.contains(197));
    // Each shown line has one break before it and one after it. A 【 in a matched line would add
    // another and upset this count.
    QCOMPARE(result.paneText.count(u"\r\n"_s), 2 * 812);
}

void TestPairSearch::paneText()
{
    const KnowledgeBase base({u"甲+乙 一"_s, u"乙+甲 二"_s, u"丙+丁 三"_s});
    const SearchResult result = pairSearch(base, u"甲 乙"_s);
    QCOMPARE(result.caption, u"乙+甲"_s);
    // The closing break of one line and the opening break of the next leave a blank line between
    // matches. The no-result text below has a closing break only.
    QCOMPARE(result.paneText, u"\r\n甲+乙 一\r\n\r\n乙+甲 二\r\n"_s);

    const SearchResult none = pairSearch(base, u"戊"_s);
    QVERIFY(!none.captionChanges);
    QCOMPARE(none.paneText, u"对不起,没有查到您要的信息\r\n"_s);
}

void TestPairSearch::caseFolding_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("matches");
    QTest::newRow("lower query, upper line") << u"c+虾"_s << 2;
    QTest::newRow("upper query, lower line") << u"D+虾"_s << 1;
    // The lines hold only ASCII letters, so this row shows that U+FF43 does not match an ASCII C.
    QTest::newRow("full-width letter not folded") << u"\uFF43+虾"_s << 0;
}

void TestPairSearch::caseFolding()
{
    QFETCH(QString, query);
    QFETCH(int, matches);
    const KnowledgeBase base({u"C+虾 甲"_s, u"d+虾 乙"_s, u"虾+C 丙"_s});
    // "c+虾" matches line 0 in pass 1 and line 2 in pass 2.
    QCOMPARE(pairSearch(base, query).matchedLines.size(), matches);
}

void TestPairSearch::bracketBreaksShownLine()
{
    // A break goes in before each 【, not after 】, so 和 stays on the line of the first note.
    const KnowledgeBase base({u"甲+乙 见【注一】和【注二】"_s});
    QCOMPARE(pairSearch(base, u"甲"_s).paneText, u"\r\n甲+乙 见\r\n【注一】和\r\n【注二】\r\n"_s);
}

void TestPairSearch::onlyTheHeadIsSearched()
{
    // 八 is the eighth character and 九 the ninth, which puts the limit right between the two
    // queries.
    const KnowledgeBase base({u"一二三四五六七八九十"_s});
    QCOMPARE(pairSearch(base, u"八"_s).matchedLines.size(), 1);
    QCOMPARE(pairSearch(base, u"九"_s).matchedLines.size(), 0);
}

void TestPairSearch::reversedPair_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("reversed");

    QTest::newRow("pair") << u"柿子+螃蟹"_s << u"螃蟹+柿子"_s;
    QTest::newRow("three foods") << u"甲鱼+黄鳝+螃蟹"_s << u"黄鳝++甲鱼"_s;
    QTest::newRow("leading joiner") << u"+猪肉"_s << u"猪肉+"_s;
    QTest::newRow("trailing joiner") << u"猪肉+"_s << u"+猪肉"_s;
    // The pieces are "黄鳝+", "+" and "甲鱼". The second piece, the added "+" and the bare first piece
    // give "++黄鳝", so the last food drops out.
    QTest::newRow("double joiner") << u"黄鳝++甲鱼"_s << u"++黄鳝"_s;
    QTest::newRow("leading double joiner") << u"++猪肉"_s << u"++"_s;
    QTest::newRow("trailing double joiner") << u"猪肉++"_s << u"++猪肉"_s;
    QTest::newRow("one joiner") << u"+"_s << u"+"_s;
    QTest::newRow("two joiners") << u"++"_s << u"++"_s;
    QTest::newRow("three joiners") << u"+++"_s << u"++"_s;
    QTest::newRow("many joiners") << u"+"_s.repeated(100000) << u"++"_s;
    QTest::newRow("many mixed joiners") << u"和与 "_s.repeated(30000) << u"++"_s;
    // The first two pieces are both "+", so the food at the end never reaches the caption.
    QTest::newRow("food after many joiners") << u"+"_s.repeated(50000) + u"猪肉"_s << u"++"_s;
    QTest::newRow("many foods") << u"甲+乙"_s.repeated(30000) << u"乙甲++甲"_s;
}

// The reversed pair is built from the first two items of the query split at
// "+"; reading only those must give what splitting the whole query gives.
void TestPairSearch::reversedPair()
{
    QFETCH(QString, query);
    QFETCH(QString, reversed);

    // A piece keeps the "+" that ends it: "甲鱼+黄鳝+螃蟹" starts with "甲鱼+" and "黄鳝+". Only the first
    // piece loses its "+" below, hence the double one in "黄鳝++甲鱼". Every row needs a joiner, since
    // at(1) must exist and the caption must change.
    const QStringList pieces = splitAtDelimiter(normalizedQuery(query), u"+"_s);
    QString removed = pieces.at(0);
    removed.remove(u'+');
    QCOMPARE(pieces.at(1) + u'+' + removed, reversed);

    const SearchResult result = pairSearch(KnowledgeBase::builtIn(), query);
    QVERIFY(result.captionChanges);
    QCOMPARE(result.caption, reversed);
}

// Supplies a main() with a QCoreApplication, so no display is needed. The moc include below it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestPairSearch)
#include "tst_pairsearch.moc"
