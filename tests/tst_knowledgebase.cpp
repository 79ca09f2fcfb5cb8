// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// Facts about the shipped data that the lookup and the window depend on:
// line forms, keys, pair-list labels, and the few lines quoted verbatim.

#include "knowledgebase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks the shipped lines and pair labels by index, with each line's form decided by its
// position: 0 to 196 are first form, 197 is empty, and 198 to 408 are second form. initTestCase()
// loads both lists before the other slots run, and those slots only read them. parse() splits a
// line into key and ending for the checks on form, keys, labels and reuse. The wording checks
// search whole lines instead, skip the indexes in FixedWording and gather the offending lines, so
// one failure shows them together.
const QString Clash = u"相克"_s;

// Lines whose wording is fixed word for word; every other reason is ours.
const QSet<int> FixedWording = {0, 2, 30, 54, 132, 185, 198, 207, 229, 234, 255, 288, 295, 408};

// One line cut in two by parse(). The separator itself, a space or 相克, is in neither part.
struct ParsedLine
{
    // The foods as the line writes them, usually joined by +, though 和 or no joiner also occurs.
    QString key;
    QString ending; // everything after the key and its separator
};

// First form: key, one space, reason. Second form: key, "相克", ending.
ParsedLine parse(int index, const QString &line)
{
    if (index < 197) {
        const qsizetype space = line.indexOf(u' ');
        return {line.left(space), line.mid(space + 1)};
    }
    const qsizetype clash = line.indexOf(Clash);
    return {line.left(clash), line.mid(clash + Clash.size())};
}

} // namespace

// Qt Test calls the private slots in turn, and a slot whose name ends in _data is not a test but
// supplies the rows for the slot it is named after.
class TestKnowledgeBase final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quotedLines_data();
    void quotedLines();
    void firstForm();
    void emptyLine();
    void secondForm();
    void keys();
    void pairLabels_data();
    void pairLabels();
    void characters();
    void heads();
    void reasonsAreNotReused();
    void phrasesKeptOutOfOurReasons_data();
    void phrasesKeptOutOfOurReasons();
    void clashOnlyAsAnOldSaying_data();
    void clashOnlyAsAnOldSaying();
    void coldIsNotBlamedForConstipation_data();
    void coldIsNotBlamedForConstipation();
    void histamineOnlyInOilyFish();

private:
    // Filled once by initTestCase(). The position in the list is the line's identity throughout,
    // so inserting or removing a line shifts the numbers used in these tests.
    QStringList m_lines;
    // Labels for the first-form lines only; label i belongs to line i.
    QStringList m_labels;
};

// The size checks come first because the other slots index up to 408 and 196 with at(), which must
// stay in range. If one fails here, Qt Test skips the remaining test functions.
void TestKnowledgeBase::initTestCase()
{
    m_lines = KnowledgeBase::builtIn().lines();
    m_labels = KnowledgeBase::builtInPairLabels();
    QCOMPARE(m_lines.size(), 409);
    QCOMPARE(m_labels.size(), 197);
}

void TestKnowledgeBase::quotedLines_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("line");

    QTest::newRow("0, first line") << 0 << u"菠菜+乳酪 菠菜含丰富的钙质，乳酪所含的化学成份会影响钙的消化吸收。"_s;
    QTest::newRow("2") << 2 << u"海带+猪血 同食会便秘。"_s;
    QTest::newRow("30, key without +") << 30 << u"鳖肉鸭肉 同食会便秘。"_s;
    QTest::newRow("54, key with 和") << 54 << u"田螺和蛤 同食会引起中毒 用胡荽治疗。"_s;
    QTest::newRow("132, persimmon and crab") << 132 << u"柿子+螃蟹 同食会生病、中毒。"_s;
    QTest::newRow("185") << 185 << u"醋+茯苓 同食会中毒 可以用地浆水解毒。"_s;
    // A null and an empty QString compare equal, so this row accepts either.
    QTest::newRow("197, empty") << 197 << QString();
    QTest::newRow("198, trailing space") << 198 << u"猪肉+豆类相克：形成腹胀气壅气滞。 "_s;
    QTest::newRow("207, no trailing space") << 207 << u"猪肝+菜花相克：降低人体对两物中营养元素的吸收。"_s;
    QTest::newRow("229, 。 ending") << 229 << u"鸡肉+大蒜相克。 "_s;
    QTest::newRow("234") << 234 << u"鸡蛋+豆浆相克：降低人体对蛋白质的吸收率。 "_s;
    QTest::newRow("255, 。 ending") << 255 << u"鲤鱼+赤小豆相克。 "_s;
    QTest::newRow("288, ends at 相克") << 288 << u"鳖肉+鸡蛋相克"_s;
    QTest::newRow("295") << 295 << u"田螺+蛤相克：同食会中毒。 "_s;
    QTest::newRow("408, last line") << 408 << u"蜂蜜+毛蟹相克：同食会引起中毒。"_s;
}

void TestKnowledgeBase::quotedLines()
{
    QFETCH(int, index);
    QFETCH(QString, line);
    QCOMPARE(m_lines.at(index), line);
}

// First-form endings carry no trailing space, unlike many second-form lines.
void TestKnowledgeBase::firstForm()
{
    int withInnerSpace = 0;
    for (int i = 0; i < 197; ++i) {
        const ParsedLine parsed = parse(i, m_lines.at(i));
        QVERIFY2(!parsed.key.isEmpty() && !parsed.ending.isEmpty(), qPrintable(m_lines.at(i)));
        QVERIFY2(!parsed.ending.endsWith(u' '), qPrintable(m_lines.at(i)));
        if (parsed.ending.contains(u' '))
            ++withInnerSpace;
    }
    QCOMPARE(withInnerSpace, 65);
}

void TestKnowledgeBase::emptyLine()
{
    QVERIFY(m_lines.at(197).isEmpty());
    QCOMPARE(m_lines.count(QString()), 1);
}

// Sorts each second-form line by what follows 相克: a colon and a reason, a full stop and a space,
// or nothing.
void TestKnowledgeBase::secondForm()
{
    int colonLines = 0;
    int trailingSpace = 0;
    QList<int> periodLines;
    QList<int> bareLines;
    for (int i = 198; i < 409; ++i) {
        const QString &line = m_lines.at(i);
        const ParsedLine parsed = parse(i, line);
        QVERIFY2(!parsed.key.isEmpty(), qPrintable(line));
        if (parsed.ending.startsWith(u'：')) {
            ++colonLines;
            // The colon counts as one character, so at least two more must follow it.
            QVERIFY2(parsed.ending.size() > 2, qPrintable(line));
            // One trailing space is allowed and counted below; two are not.
            QVERIFY2(!line.endsWith(u"  "), qPrintable(line));
            if (line.endsWith(u' '))
                ++trailingSpace;
        } else if (parsed.ending == u"。 ") {
            periodLines.append(i);
        } else {
            // Whatever reaches this branch must end exactly at 相克, so an ending of an unknown kind
            // fails here.
            QVERIFY2(parsed.ending.isEmpty(), qPrintable(line));
            bareLines.append(i);
        }
    }
    // The three kinds add up to the whole range: 208 + 2 + 1 = 211 lines, from 198 to 408.
    QCOMPARE(colonLines, 208);
    // Only colon lines are counted, so 24 of the 208 end without a space, 207 and 408 among them.
    QCOMPARE(trailingSpace, 184);
    QCOMPARE(periodLines, (QList<int>{229, 255}));
    QCOMPARE(bareLines, QList<int>{288});
}

// Counts joiners, lengths and repeats over the 408 lines that have a key. Only + counts as a
// joiner here, not 和.
void TestKnowledgeBase::keys()
{
    QHash<int, int> byJoinerCount;
    QHash<QString, int> occurrences;
    int shortest = INT_MAX;
    int longest = 0;
    for (int i = 0; i < 409; ++i) {
        if (i == 197)
            continue;
        const QString key = parse(i, m_lines.at(i)).key;
        ++byJoinerCount[int(key.count(u'+'))];
        ++occurrences[key];
        shortest = qMin(shortest, int(key.size()));
        longest = qMax(longest, int(key.size()));
    }
    QCOMPARE(byJoinerCount.value(0), 2);
    QCOMPARE(byJoinerCount.value(1), 396);
    QCOMPARE(byJoinerCount.value(2), 8);
    QCOMPARE(byJoinerCount.value(4), 2);
    QCOMPARE(shortest, 3);
    QCOMPARE(longest, 15);

    QCOMPARE(parse(375, m_lines.at(375)).key, u"咖啡+海藻和茶和黑木耳和红酒"_s);
    QCOMPARE(parse(99, m_lines.at(99)).key, u"咖啡+海藻+茶+黑木耳+红酒"_s);
    QCOMPARE(occurrences.value(u"鲫鱼+蜂蜜"_s), 3);
    // Iterating a QHash yields its values, so this counts the keys that occur exactly twice.
    QCOMPARE(std::count(occurrences.cbegin(), occurrences.cend(), 2), 98);
}

// Row i of the pair list shows line i: its label is the line's key, except in
// the rows whose label the table gives beside the key their line keeps.
void TestKnowledgeBase::pairLabels_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("key"); // null where the label is the key

    // Each entry is row, label, key. Row 6 shows 蟹 where its line has 螃蟹; row 137 goes the other
    // way, with the longer name in the label.
    const QList<std::tuple<int, QString, QString>> differing = {
        {6, u"甲鱼+黄鳝+蟹"_s, u"甲鱼+黄鳝+螃蟹"_s},
        {31, u"海蟹+大枣"_s, u"海螃蟹+大枣"_s},
        {61, u"蜜+豆腐花"_s, u"蜂蜜+豆腐花"_s},
        {78, u"蜜+葱"_s, u"蜂蜜+葱"_s},
        {84, u"梨+蟹"_s, u"梨+螃蟹"_s},
        {88, u"蟹+冷饮"_s, u"螃蟹+冷饮"_s},
        {104, u"蜜+毛蟹"_s, u"蜂蜜+毛蟹"_s},
        {110, u"热水+蜜糖"_s, u"热水+蜂蜜糖"_s},
        {137, u"毛蟹+生花生米"_s, u"蟹+生花生米"_s},
        {159, u"鲫鱼+蜜"_s, u"鲫鱼+蜂蜜"_s},
        {171, u"蟹+南瓜"_s, u"螃蟹+南瓜"_s},
        {181, u"蟹+地瓜"_s, u"螃蟹+地瓜"_s},
        {184, u"蟹+芹菜"_s, u"螃蟹+芹菜"_s},
    };
    QSet<int> differingRows;
    for (const auto &[row, label, key] : differing) {
        differingRows.insert(row);
        QTest::addRow("row %d differs", row) << row << label << key;
    }
    // The remaining 184 rows expect the line's own key as label. This reads m_lines while the rows
    // are built, so it relies on initTestCase() having run.
    for (int row = 0; row < 197; ++row) {
        if (!differingRows.contains(row))
            QTest::addRow("row %d", row) << row << parse(row, m_lines.at(row)).key << QString();
    }
}

void TestKnowledgeBase::pairLabels()
{
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(QString, key);
    QVERIFY(!label.isEmpty());
    QCOMPARE(m_labels.at(row), label);
    // Only the 13 differing rows carry a key. For the others the label was taken from the parsed
    // key, so a second comparison would add nothing.
    if (!key.isNull())
        QCOMPARE(parse(row, m_lines.at(row)).key, key);
}

void TestKnowledgeBase::characters()
{
    int shortest = INT_MAX;
    int longest = 0;
    for (const QString &line : std::as_const(m_lines)) {
        // Without surrogates each QChar is a whole code point, so the sizes and offsets used in
        // these tests never cut one in half.
        for (const QChar c : line)
            QVERIFY2(!c.isSurrogate(), qPrintable(line));
        QVERIFY2(!line.contains(u'【'), qPrintable(line));
        QVERIFY2(!line.contains(u'\r'), qPrintable(line));
        if (!line.isEmpty())
            shortest = qMin(shortest, int(line.size()));
        longest = qMax(longest, int(line.size()));
    }
    QCOMPARE(shortest, 7);
    QCOMPARE(longest, 91);
}

// Uses its own small base rather than the shipped lines. A head is the first eight characters in
// upper case: "维生素c与虾 and more" stops after the a, which becomes A. An empty line keeps an empty
// head, and a shorter line is kept whole.
void TestKnowledgeBase::heads()
{
    const KnowledgeBase base({u"维生素c与虾 and more"_s, QString(), u"短"_s});
    QCOMPARE(base.heads(), (QStringList{u"维生素C与虾 A"_s, QString(), u"短"_s}));
}

void TestKnowledgeBase::reasonsAreNotReused()
{
    // A reason may be worded twice for the same pair, never copied to another.
    QHash<QString, QString> keyOfReason;
    for (int i = 0; i < 409; ++i) {
        const ParsedLine parsed = parse(i, m_lines.at(i));
        // Trimming and dropping the colon bring both forms to the same shape, so "：同食会中毒。 " in one
        // line matches "同食会中毒。" in another.
        QString reason = parsed.ending.trimmed();
        if (reason.startsWith(u'：'))
            reason.remove(0, 1);
        // The size test passes over endings that hold no reason: the empty ones of 197 and 288,
        // and the lone 。 of 229 and 255.
        if (reason.size() < 2 || i == 2 || i == 30) // 2 and 30 share "同食会便秘。" by design
            continue;
        // A reason not met before falls back to the current key, so its first use passes. Keys are
        // compared as written, so the same foods in another order count as another pair.
        const QString previous = keyOfReason.value(reason, parsed.key);
        QVERIFY2(previous == parsed.key, qPrintable(u"%1 and %2: %3"_s.arg(previous, parsed.key, reason)));
        keyOfReason.insert(reason, parsed.key);
    }
}

void TestKnowledgeBase::phrasesKeptOutOfOurReasons_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("atMost");

    // Our reasons claim no danger to life, name no disease a reader takes
    // literally, and send a reader with symptoms to a doctor, not to a home remedy;
    // nor do they close on a stock call for a doctor, give a food a second nature,
    // or call a food hard to digest in place of a property.
    const QList<std::pair<const char *, QString>> phrases = {
        {"danger to life", u"危及生命"_s},
        {"fear for one's life", u"性命"_s},
        {"vague danger", u"有危险"_s},
        {"cholera", u"霍乱"_s},
        {"dysentery", u"痢疾"_s},
        {"cancer claim without a mechanism", u"致癌物"_s},
        {"induced vomiting", u"催吐"_s},
        {"human milk as antidote", u"人乳"_s},
        {"muddy water as antidote", u"地浆水"_s},
        {"mung-bean soup as antidote", u"绿豆汤"_s},
        {"liquorice soup as antidote", u"甘草汤"_s},
        {"black beans as antidote", u"黑豆"_s},
        {"chive juice as antidote", u"韭菜汁"_s},
        {"detoxifying", u"解毒"_s},
        {"rescuing", u"解救"_s},
        {"pseudo-science, reaction", u"生化反应"_s},
        {"pseudo-science, substance", u"有害物质"_s},
        {"pseudo-science, unfit for the body", u"不利于人体"_s},
        {"filler, unwell", u"身体不适"_s},
        {"filler, uncomfortable", u"不舒服"_s},
        {"filler, bad for health", u"不利健康"_s},
        {"filler, harms health", u"危害健康"_s},
        {"filler, damages health", u"有损健康"_s},
        {"sulking for chest tightness", u"生闷气"_s},
        {"must-avoid without an object", u"切忌。"_s},
        {"taking tea like a medicine", u"服菊花茶"_s},
        {"copper and iron run together", u"铜铁离子"_s},
        {"doctor as a stock ending, in time", u"及时就医"_s},
        {"doctor as a stock ending, soon", u"尽快就医"_s},
        {"doctor as a stock ending, at once", u"立即就医"_s},
        {"cancer patients as a framing", u"癌症患者"_s},
        {"one pair's taboo credited to Chinese medicine", u"中医认为同食"_s},
        {"rabbit given a second nature", u"兔肉酸寒"_s},
        {"loach called warming", u"泥鳅温补"_s},
        {"wrong word for an amount", u"份量"_s},
        {"mutton given a second nature", u"羊肉大热"_s},
        {"mutton given a second nature, before the noun", u"大热的羊肉"_s},
        {"dog meat given a second nature", u"狗肉大热"_s},
        {"river snail given a second nature", u"田螺性大寒"_s},
        {"fresh ginger given a second nature", u"辛热的生姜"_s},
        {"liquor given a second nature", u"白酒大热"_s},
        {"hard to digest as filler", u"难消化"_s},
        {"not easy to digest as filler", u"不易消化"_s},
        {"hard to digest, short form", u"难化"_s},
        {"liquor allowed above the daily ceiling", u"白酒不过一两"_s},
        {"liquor allowed above the daily ceiling, as a limit", u"酒以一两为限"_s},
        {"liquor allowed above the daily ceiling, short form", u"酒限一两"_s},
        {"antibiotics called anti-inflammatories", u"消炎药"_s},
        {"freshness as a guard against sea-fish worms", u"生鱼片须极新鲜"_s},
        {"a reliable source as a guard against sea-fish worms", u"来源可靠的海鱼"_s},
        {"a green potato only peeled", u"削去绿皮"_s},
        {"meals split against thiocyanate", u"宜分两餐"_s},
        {"ascorbate oxidase said to destroy", u"分解酶"_s},
        {"raw garlic paste for the heat-prone", u"蒜泥蘸着吃"_s},
        {"oxalate said to spare most of the calcium", u"大半仍可吸收"_s},
        {"mixers said to speed alcohol's uptake", u"加快酒精吸收"_s},
        {"mixers said to speed alcohol's uptake, other verb", u"加速酒精吸收"_s},
        {"honey said to raise blood sugar faster than rice", u"升得更快"_s},
        {"honey said to raise blood sugar fast", u"升血糖都快"_s},
        {"iron content without its basis", u"富含铁"_s},
        {"tannin said to slow the gut", u"减慢肠蠕动"_s},
        {"dog meat said to pass a slaughter check", u"经过检疫"_s},
        {"soft-shell turtle given a cool nature", u"鳖肉偏凉"_s},
        {"soft-shell turtle given a cool nature, other name", u"甲鱼偏凉"_s},
        {"tomato blamed for the stomach lining", u"最伤胃黏膜"_s},
    };
    // No use at all is allowed for these phrases outside the fixed lines.
    for (const auto &[name, phrase] : phrases)
        QTest::newRow(name) << phrase << 0;

    // Folk belief is named where a claim is one, not as every reason's opening.
    QTest::newRow("folk-belief opening") << u"民间认为"_s << 30;
}

void TestKnowledgeBase::phrasesKeptOutOfOurReasons()
{
    QFETCH(QString, phrase);
    QFETCH(int, atMost);
    qsizetype uses = 0;
    QStringList where;
    for (int i = 0; i < 409; ++i) {
        if (FixedWording.contains(i) || !m_lines.at(i).contains(phrase))
            continue;
        // Adds up uses, not lines, so a line with the phrase twice counts as two towards the
        // limit.
        uses += m_lines.at(i).count(phrase);
        where.append(u"%1: %2"_s.arg(i).arg(m_lines.at(i)));
    }
    // The message lists each line that has the phrase, including those within the allowance, since
    // the limit applies to the sum.
    QVERIFY2(uses <= atMost, qPrintable(where.join(u'\n')));
}

void TestKnowledgeBase::clashOnlyAsAnOldSaying_data()
{
    QTest::addColumn<QString>("phrase");

    // In our own voice a cool food tempers a warm one, and a tonic takes a
    // draining food as its counterweight; harm or cancelling is only what an old
    // saying claims.
    QTest::newRow("clash") << u"相冲"_s;
    QTest::newRow("offset") << u"相抵"_s;
    QTest::newRow("cancel out") << u"抵消"_s;
    QTest::newRow("natures opposed") << u"性味相反"_s;
    // Also matched by the shorter 相抵 row, which looks for a denial closer to the verb, so a line
    // must pass both.
    QTest::newRow("effects offset") << u"功效相抵"_s;
    QTest::newRow("opposed") << u"相反"_s;
    QTest::newRow("at cross purposes") << u"相左"_s;
    QTest::newRow("tonic against draining") << u"一补一泄"_s;
}

void TestKnowledgeBase::clashOnlyAsAnOldSaying()
{
    QFETCH(QString, phrase);
    // Either a source is named before the claim, or the claim is denied right
    // before it ("性味并不相冲", "并无寒热相冲").
    static const QRegularExpression attribution(
        u"旧说|旧时|旧有|旧俗|古人|古籍|古书|古代|古方|本草|据说|民间|传统|俗话|俗传|老话|中医|传说|传言|认为|以为"_s);
    // One of these characters is enough, but it only counts within the three characters before the
    // phrase.
    static const QRegularExpression denial(u"[不无非没]"_s);
    QStringList where;
    for (int i = 0; i < 409; ++i) {
        if (FixedWording.contains(i))
            continue;
        const QString &line = m_lines.at(i);
        // Each occurrence is judged separately, so a source named after the first claim can still
        // cover a later one.
        for (qsizetype at = line.indexOf(phrase); at >= 0; at = line.indexOf(phrase, at + 1)) {
            // The clamp keeps sliced() in range when the phrase starts within the first three
            // characters. In "性味并不相冲" the phrase is at 4, so the slice is "味并不" and its 不 counts
            // as the denial.
            const qsizetype near = qMax(qsizetype(0), at - 3);
            if (!line.first(at).contains(attribution) && !line.sliced(near, at - near).contains(denial))
                where.append(u"%1: %2"_s.arg(i).arg(line));
        }
    }
    QVERIFY2(where.isEmpty(), qPrintable(where.join(u'\n')));
}

void TestKnowledgeBase::coldIsNotBlamedForConstipation_data()
{
    QTest::addColumn<QRegularExpression>("constipation");

    // Cool natures loosen the bowels throughout; hard stools come from rich,
    // fibre-poor food or little water, so no reason pairs the two.
    QTest::newRow("constipation") << QRegularExpression(u"便秘"_s);
    // Up to two characters may stand between the words, so both 大便干 and 大便变干 match.
    QTest::newRow("dry, hard stools") << QRegularExpression(u"干结|大便.{0,2}干"_s);
}

void TestKnowledgeBase::coldIsNotBlamedForConstipation()
{
    QFETCH(QRegularExpression, constipation);
    static const QRegularExpression cold(u"[寒凉]"_s);
    QStringList where;
    for (int i = 0; i < 409; ++i) {
        const QString &line = m_lines.at(i);
        // The whole line is searched, key included, so 寒 or 凉 in a food's name counts too,
        // wherever it stands relative to the constipation word.
        if (!FixedWording.contains(i) && line.contains(constipation) && line.contains(cold))
            where.append(u"%1: %2"_s.arg(i).arg(line));
    }
    QVERIFY2(where.isEmpty(), qPrintable(where.join(u'\n')));
}

void TestKnowledgeBase::histamineOnlyInOilyFish()
{
    // Histamine builds up in dark-fleshed sea fish rich in free histidine; dead
    // crab, turtle and eel spoil through bacteria and self-digestion instead.
    static const QRegularExpression oilyFish(u"鲣|鲐|金枪|青皮红肉"_s);
    QStringList where;
    for (int i = 0; i < 409; ++i) {
        const QString &line = m_lines.at(i);
        // One of the fish words anywhere in the line is enough, whether in the key or in the
        // reason.
        if (!FixedWording.contains(i) && line.contains(u"组胺"_s) && !line.contains(oilyFish))
            where.append(u"%1: %2"_s.arg(i).arg(line));
    }
    QVERIFY2(where.isEmpty(), qPrintable(where.join(u'\n')));
}

// The tests handle only strings and lists, so a QCoreApplication without a GUI is enough.
QTEST_GUILESS_MAIN(TestKnowledgeBase)
#include "tst_knowledgebase.moc"
