// Runs the real tirmuna-query binary as a terminal user or a script would.

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run finish(QProcess &process)
{
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

void useCLocale(QProcess &process)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Output must be UTF-8 even where the locale says otherwise.
    env.insert(u"LC_ALL"_s, u"C"_s);
    env.remove(u"LANG"_s);
    process.setProcessEnvironment(env);
}

Run runQuery(const QList<QByteArray> &arguments)
{
    QProcess process;
    useCLocale(process);
    QStringList args;
    for (const QByteArray &a : arguments)
        args.append(QString::fromUtf8(a));
    process.start(QStringLiteral(TIRMUNA_QUERY_PATH), args);
    return finish(process);
}

QByteArray dataFile(const char *name)
{
    QFile file(QStringLiteral(TIRMUNA_DATA_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestQueryCli final : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void listings();
    void usageErrors_data();
    void usageErrors();
    void version();
    void invalidUtf8Argument();
};

void TestQueryCli::lookups_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");

    const QByteArray persimmon = "\n柿子+螃蟹 同食会生病、中毒。\n";
    const QByteArray nothing = "对不起,没有查到您要的信息\n";
    QTest::newRow("pair") << QList<QByteArray>{"柿子和螃蟹"} << 0 << persimmon;
    QTest::newRow("words joined with spaces") << QList<QByteArray>{"柿子", "螃蟹"} << 0 << persimmon;
    QTest::newRow("no match") << QList<QByteArray>{"石头"} << 1 << nothing;
    QTest::newRow("empty argument") << QList<QByteArray>{""} << 1 << nothing;
    QTest::newRow("leading +") << QList<QByteArray>{"+柿子+螃蟹"} << 1 << nothing;
    QTest::newRow("-- before a dash") << QList<QByteArray>{"--", "-猪肉"} << 1 << nothing;
    QTest::newRow("control characters") << QList<QByteArray>{"\x01\t\x1b[2J"} << 1 << nothing;
    QTest::newRow("long query") << QList<QByteArray>{QByteArray(100000, 'a')} << 1 << nothing;
}

void TestQueryCli::lookups()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    const Run run = runQuery(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, output);
}

void TestQueryCli::listings()
{
    const Run lines = runQuery({"--lines"});
    QCOMPARE(lines.exitCode, 0);
    QCOMPARE(lines.out.count('\n'), 409);
    QCOMPARE(lines.out, dataFile("knowledge-base.txt"));

    const Run pairs = runQuery({"--pairs"});
    QCOMPARE(pairs.exitCode, 0);
    QCOMPARE(pairs.out.count('\n'), 197);
    QCOMPARE(pairs.out, dataFile("pair-list.txt"));
}

void TestQueryCli::usageErrors_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::newRow("no query") << QList<QByteArray>{};
    QTest::newRow("unknown option") << QList<QByteArray>{"--frobnicate"};
    QTest::newRow("dash query without --") << QList<QByteArray>{"-猪肉"};
    QTest::newRow("query and --lines") << QList<QByteArray>{"--lines", "猪肉"};
}

void TestQueryCli::usageErrors()
{
    QFETCH(QList<QByteArray>, arguments);
    const Run run = runQuery(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

void TestQueryCli::version()
{
    const Run run = runQuery({"--version"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("tirmuna-query 1.0.20131128\n"));
}

void TestQueryCli::invalidUtf8Argument()
{
    // QProcess can only pass valid text, so let the shell hand over raw bytes.
    QProcess process;
    useCLocale(process);
    process.start(u"/bin/sh"_s, {u"-c"_s, uR"sh(exec "$0" "$(printf '\377\376\200猪肉')")sh"_s,
                                 QStringLiteral(TIRMUNA_QUERY_PATH)});
    const Run run = finish(process);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray("对不起,没有查到您要的信息\n"));
}

QTEST_GUILESS_MAIN(TestQueryCli)
#include "tst_query_cli.moc"
