// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "textprimitives.h"
#include "textpieces.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTextPrimitives final : public QObject
{
    Q_OBJECT

private slots:
    void substring_data();
    void substring();
    void remove_data();
    void remove();
    void find_data();
    void find();
    void upperCase_data();
    void upperCase();
    void replaceEvery_data();
    void replaceEvery();
    void takeLeft_data();
    void takeLeft();
    void splitText_data();
    void splitText();
    void splitTextFirst_data();
    void splitTextFirst();
    void fromUtf8KeepingBom_data();
    void fromUtf8KeepingBom();
    void columns_data();
    void columns();
};

void TestTextPrimitives::substring_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("expected");

    QTest::newRow("middle") << u"柿子+螃蟹"_s << qsizetype(2) << qsizetype(3) << u"子+螃"_s;
    QTest::newRow("start 0 keeps the count") << u"abcdef"_s << qsizetype(0) << qsizetype(3) << u"abc"_s;
    QTest::newRow("negative start keeps the count") << u"abcdef"_s << qsizetype(-5) << qsizetype(2) << u"ab"_s;
    QTest::newRow("count past the end stops there") << u"abc"_s << qsizetype(2) << qsizetype(100) << u"bc"_s;
    QTest::newRow("start just past the end") << u"abc"_s << qsizetype(4) << qsizetype(1) << QString();
    QTest::newRow("negative count") << u"abc"_s << qsizetype(1) << qsizetype(-1) << QString();
    QTest::newRow("zero count") << u"abc"_s << qsizetype(1) << qsizetype(0) << QString();
    QTest::newRow("empty text") << QString() << qsizetype(1) << qsizetype(3) << QString();
}

void TestTextPrimitives::substring()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, count);
    QFETCH(QString, expected);
    QCOMPARE(Text::substring(text, start, count), expected);
}

void TestTextPrimitives::remove_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("expected");

    QTest::newRow("front") << u"柿子+螃蟹"_s << qsizetype(1) << qsizetype(3) << u"螃蟹"_s;
    QTest::newRow("more than remain") << u"abcdef"_s << qsizetype(4) << qsizetype(99) << u"abc"_s;
    QTest::newRow("start 0 does nothing") << u"abc"_s << qsizetype(0) << qsizetype(2) << u"abc"_s;
    QTest::newRow("start past the end does nothing") << u"abc"_s << qsizetype(4) << qsizetype(1) << u"abc"_s;
    QTest::newRow("zero count does nothing") << u"abc"_s << qsizetype(1) << qsizetype(0) << u"abc"_s;
    QTest::newRow("negative count does nothing") << u"abc"_s << qsizetype(2) << qsizetype(-1) << u"abc"_s;
}

void TestTextPrimitives::remove()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, count);
    QFETCH(QString, expected);
    Text::remove(text, start, count);
    QCOMPARE(text, expected);
}

void TestTextPrimitives::find_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("expected");

    QTest::newRow("first occurrence") << u"+"_s << u"甲鱼+黄鳝+螃蟹"_s << qsizetype(1) << qsizetype(3);
    QTest::newRow("from skips earlier ones") << u"+"_s << u"甲鱼+黄鳝+螃蟹"_s << qsizetype(4) << qsizetype(6);
    QTest::newRow("from at the occurrence") << u"+"_s << u"甲鱼+黄鳝+螃蟹"_s << qsizetype(6) << qsizetype(6);
    QTest::newRow("not found") << u"猪肉"_s << u"柿子+螃蟹"_s << qsizetype(1) << qsizetype(0);
    QTest::newRow("empty needle") << QString() << u"猪肉"_s << qsizetype(1) << qsizetype(0);
    QTest::newRow("empty text") << u"猪"_s << QString() << qsizetype(1) << qsizetype(0);
    QTest::newRow("from 0") << u"a"_s << u"abc"_s << qsizetype(0) << qsizetype(0);
    QTest::newRow("from past the end") << u"c"_s << u"abc"_s << qsizetype(4) << qsizetype(0);
    QTest::newRow("no case folding") << u"c"_s << u"维生素C"_s << qsizetype(1) << qsizetype(0);
    QTest::newRow("needle longer than text") << u"abcd"_s << u"abc"_s << qsizetype(1) << qsizetype(0);
}

void TestTextPrimitives::find()
{
    QFETCH(QString, needle);
    QFETCH(QString, text);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, expected);
    QCOMPARE(Text::find(needle, text, from), expected);
}

void TestTextPrimitives::upperCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ASCII letters only") << u"维生素c az AZ 09"_s << u"维生素C AZ AZ 09"_s;
    QTest::newRow("full-width letter unchanged") << u"\uFF43"_s << u"\uFF43"_s;
    QTest::newRow("accented letter unchanged") << u"\u00E9"_s << u"\u00E9"_s;
    QTest::newRow("sharp s keeps its length") << u"\u00DF"_s << u"\u00DF"_s;
    QTest::newRow("letters next to the range") << u"`{@["_s << u"`{@["_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestTextPrimitives::upperCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Text::upperCase(text), expected);
}

void TestTextPrimitives::replaceEvery_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    QTest::newRow("every occurrence") << u"柿子和螃蟹和梨"_s << u"和"_s << u"+"_s << u"柿子+螃蟹+梨"_s;
    QTest::newRow("inserted text is not searched again") << u"a+b"_s << u"+"_s << u"++"_s << u"a++b"_s;
    QTest::newRow("removal") << u"+猪+肉+"_s << u"+"_s << QString() << u"猪肉"_s;
    QTest::newRow("no occurrence") << u"猪肉"_s << u"+"_s << u"-"_s << u"猪肉"_s;
    QTest::newRow("non-overlapping") << u"aaa"_s << u"aa"_s << u"b"_s << u"ba"_s;
    QTest::newRow("empty text") << QString() << u"+"_s << u"x"_s << QString();
    QTest::newRow("empty pattern leaves the text") << u"ab"_s << QString() << u"x"_s << u"ab"_s;
}

void TestTextPrimitives::replaceEvery()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(Text::replaceEvery(text, pattern, replacement), expected);
}

void TestTextPrimitives::takeLeft_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    QTest::newRow("head of a first-form line, space counts")
        << u"菠菜+乳酪 菠菜含丰富的钙质，乳酪所含的化学成份会影响钙的消化吸收。"_s << 8 << u"菠菜+乳酪 菠菜"_s;
    QTest::newRow("shorter than the count") << u"鳖肉+鸡蛋相克"_s << 8 << u"鳖肉+鸡蛋相克"_s;
    QTest::newRow("count 0") << u"猪肉"_s << 0 << QString();
    QTest::newRow("empty text") << QString() << 8 << QString();
    QTest::newRow("largest count") << u"猪肉"_s << 65535 << u"猪肉"_s;
}

void TestTextPrimitives::takeLeft()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(leftCharacters(text, quint16(count)), expected);
}

void TestTextPrimitives::splitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("expected");

    const QString plus = u"+"_s;
    QTest::newRow("A+B") << u"柿子+螃蟹"_s << plus << QStringList{u"柿子+"_s, u"螃蟹"_s};
    QTest::newRow("A+B+C") << u"甲鱼+黄鳝+螃蟹"_s << plus << QStringList{u"甲鱼+"_s, u"黄鳝+"_s, u"螃蟹"_s};
    QTest::newRow("A+") << u"猪肉+"_s << plus << QStringList{u"猪肉+"_s, QString()};
    QTest::newRow("+A") << u"+猪肉"_s << plus << QStringList{u"+"_s, u"猪肉"_s};
    QTest::newRow("+ alone") << plus << plus << QStringList{u"+"_s, QString()};
    QTest::newRow("A++B") << u"黄鳝++甲鱼"_s << plus << QStringList{u"黄鳝+"_s, u"+"_s, u"甲鱼"_s};
    QTest::newRow("no delimiter") << u"猪肉"_s << plus << QStringList{u"猪肉"_s};
    QTest::newRow("empty text") << QString() << plus << QStringList();
    QTest::newRow("empty text, empty delimiter") << QString() << QString() << QStringList();
    QTest::newRow("empty delimiter") << u"ab"_s << QString() << QStringList{u"ab"_s};
    // Each item is the first p - L + 1 characters of the rest: a two-character
    // delimiter leaves none of itself in the item, a three-character one also
    // takes the last character before it.
    QTest::newRow("two-character delimiter") << u"甲<>乙<>丙"_s << u"<>"_s << QStringList{u"甲"_s, u"乙"_s, u"丙"_s};
    QTest::newRow("three-character delimiter") << u"甲鱼<=>黄鳝"_s << u"<=>"_s << QStringList{u"甲"_s, u"黄鳝"_s};
    QTest::newRow("three-character delimiter first") << u"<=>甲"_s << u"<=>"_s << QStringList{QString(), u"甲"_s};
}

void TestTextPrimitives::splitText()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QStringList, expected);
    QCOMPARE(splitAtDelimiter(text, delimiter), expected);
}

void TestTextPrimitives::splitTextFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("maxItems");

    const QString plus = u"+"_s;
    QTest::newRow("two of A+B+C") << u"甲鱼+黄鳝+螃蟹"_s << plus << 2;
    QTest::newRow("two of A+B") << u"柿子+螃蟹"_s << plus << 2;
    QTest::newRow("two of A+") << u"猪肉+"_s << plus << 2;
    QTest::newRow("two of +A") << u"+猪肉"_s << plus << 2;
    QTest::newRow("two of + alone") << plus << plus << 2;
    QTest::newRow("two of A++B") << u"黄鳝++甲鱼"_s << plus << 2;
    QTest::newRow("two of a joiner flood") << plus.repeated(10000) << plus << 2;
    QTest::newRow("one of A+B") << u"柿子+螃蟹"_s << plus << 1;
    QTest::newRow("two of A") << u"猪肉"_s << plus << 2;
    QTest::newRow("all of A+B+C") << u"甲鱼+黄鳝+螃蟹"_s << plus << 3;
    QTest::newRow("more than there are") << u"甲鱼+黄鳝+螃蟹"_s << plus << 9;
    QTest::newRow("none") << u"柿子+螃蟹"_s << plus << 0;
    QTest::newRow("negative") << u"柿子+螃蟹"_s << plus << -1;
    QTest::newRow("two of empty") << QString() << plus << 2;
    QTest::newRow("two at a three-character delimiter") << u"甲鱼<=>黄鳝<=>螃蟹"_s << u"<=>"_s << 2;
    QTest::newRow("two at an empty delimiter") << u"ab"_s << QString() << 2;
}

// The items are those of splitAtDelimiter, cut to the count.
void TestTextPrimitives::splitTextFirst()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(int, maxItems);
    const QStringList all = splitAtDelimiter(text, delimiter);
    QCOMPARE(firstItemsSplitAtDelimiter(text, delimiter, maxItems), all.first(qBound(0, maxItems, int(all.size()))));
}

void TestTextPrimitives::columns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("expected");

    QTest::newRow("ASCII") << u"--lines"_s << qsizetype(7);
    QTest::newRow("Chinese characters are two wide") << u"查询词..."_s << qsizetype(9);
    QTest::newRow("full-width punctuation") << u"用法：（猪肉）"_s << qsizetype(14);
    QTest::newRow("curly quotes stay narrow") << u"“-”"_s << qsizetype(3);
    QTest::newRow("outside the basic plane") << u"\U00020000a"_s << qsizetype(3);
    QTest::newRow("combining mark takes none") << u"e\u0301"_s << qsizetype(1);
    QTest::newRow("empty") << QString() << qsizetype(0);
}

void TestTextPrimitives::columns()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, expected);
    QCOMPARE(Text::columns(text), expected);
}

void TestTextPrimitives::fromUtf8KeepingBom_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("expected");

    QTest::newRow("leading mark kept") << QByteArray("\xEF\xBB\xBF\xE7\x8C\xAA\xE8\x82\x89") << u"\uFEFF猪肉"_s;
    QTest::newRow("two marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") << u"\uFEFF\uFEFF"_s;
    QTest::newRow("mark inside") << QByteArray("a\xEF\xBB\xBF") << u"a\uFEFF"_s;
    QTest::newRow("bad byte") << QByteArray("a\xFF") << u"a\uFFFD"_s;
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestTextPrimitives::fromUtf8KeepingBom()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, expected);
    QCOMPARE(Text::fromUtf8KeepingBom(utf8), expected);
}

QTEST_GUILESS_MAIN(TestTextPrimitives)
#include "tst_textprimitives.moc"
