// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// The publisher's site name and host as build settings: the configure step
// refuses a host that is not a plain DNS name, and any site name reaches the
// program as text, never as code.

#include "publisher.h" // made from the hostile values in tests/CMakeLists.txt

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// One test runs the configure step's check as a separate CMake process for each host; the other
// reads the values already compiled into this program.
class TestPublisher final : public QObject
{
    Q_OBJECT

private slots:
    void hostCheck_data();
    void hostCheck();
    void siteNameKeptAsText();
};

void TestPublisher::hostCheck_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("user part") << u"a@b"_s << false;
    QTest::newRow("port") << u"host:8080"_s << false;
    QTest::newRow("scheme") << u"javascript:alert(1)"_s << false;
    QTest::newRow("with scheme and slashes") << u"http://www.example.com"_s << false;
    QTest::newRow("space") << u"with space"_s << false;
    QTest::newRow("path") << u"a/b"_s << false;
    QTest::newRow("code") << u"www.example.com\") + x + (\""_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("leading hyphen") << u"-a.example.com"_s << false;
    QTest::newRow("label ending in a hyphen") << u"a-.example.com"_s << false;
    QTest::newRow("doubled dot") << u"www..example.com"_s << false;
    QTest::newRow("trailing dot") << u"www.example.com."_s << false;
    // DNS allows at most 63 characters in a label, so this row and the 63-character one below mark
    // both sides of the limit.
    QTest::newRow("label of 64 characters") << QString(64, u'a') + u".com"_s << false;
    QTest::newRow("not ASCII") << u"例子.com"_s << false;
    QTest::newRow("newline") << u"www.example.com\nevil.example"_s << false;

    QTest::newRow("usual host") << u"www.example.com"_s << true;
    QTest::newRow("one label") << u"localhost"_s << true;
    QTest::newRow("mixed case, digits, inner hyphens") << u"Cdn-2.Example-Site.org"_s << true;
    QTest::newRow("international name in xn-- form") << u"xn--fsqu00a.xn--0zwm56d"_s << true;
    QTest::newRow("label of 63 characters") << QString(63, u'a') + u".com"_s << true;
}

void TestPublisher::hostCheck()
{
    QFETCH(QString, host);
    QFETCH(bool, accepted);
#ifdef TIRMUNA_CROSS_BUILD
    Q_UNUSED(host);
    Q_UNUSED(accepted);
    // QSKIP returns from the test function, so a cross-built program never tries to start CMake.
    QSKIP("The configure step's check runs on the build machine, out of a cross-built program's reach");
#endif

    QProcess cmake;
    // The arguments go over as a list, with no shell between, so spaces, quotes and the newline
    // reach the script as part of one value. CMake needs the -D definition before -P for the
    // script to see it.
    cmake.start(QStringLiteral(TIRMUNA_CMAKE_COMMAND),
                {u"-DHOST="_s + host, u"-P"_s, QStringLiteral(TIRMUNA_PUBLISHER_HOST_SCRIPT)});
    QVERIFY(cmake.waitForFinished(30000));
    const QString errors = QString::fromUtf8(cmake.readAllStandardError());
    // The exit code means something only after a normal exit; without this check a crash could
    // pass for a refusal.
    QCOMPARE(cmake.exitStatus(), QProcess::NormalExit);
    if (accepted) {
        QCOMPARE(cmake.exitCode(), 0);
        QCOMPARE(errors, QString());
    } else {
        // A missing script would also give a non-zero code, so the message has to match as well.
        QVERIFY(cmake.exitCode() != 0);
        // CMake wraps the message; the words are what counts.
        QVERIFY2(errors.simplified().contains(u"is not a plain DNS host name"_s), qPrintable(errors));
    }
}

// The name strings together pieces that CMake or C++ would act on if they were pasted in as
// source: a quote ends a literal, \x41 turns into a letter, ${HOME} expands and a semicolon splits
// a list. Any such step changes the text and fails the comparison. An edit here must be made in
// both places.
void TestPublisher::siteNameKeptAsText()
{
    // The same text as hostile_site_name in tests/CMakeLists.txt.
    const QString expected = u"\uFEFF站点 \"引号\" \\ \") + qgetenv(\"HOME\") + QStringLiteral(\" \\x41 */ // "
                             u"@TIRMUNA_PUBLISHER_HOST@ ${HOME} a;b <b>粗</b>\n第二行"_s;
    QCOMPARE(Publisher::siteName(), expected);
    QCOMPARE(Publisher::host(), u"www.example.org"_s);
}

QTEST_GUILESS_MAIN(TestPublisher)
#include "tst_publisher.moc"
