// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// Runs the real tirmuna-query binary as a terminal user or a script would.

#include "textprimitives.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include <csignal>

#ifdef Q_OS_WIN
#include <QDir>
#include <QTemporaryDir>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The command under test: the one this build made, or the one
// $TIRMUNA_QUERY_PROGRAM names (the Debian package's tests point it at /usr/bin).
QString queryPath()
{
    return qEnvironmentVariable("TIRMUNA_QUERY_PROGRAM", QStringLiteral(TIRMUNA_QUERY_PATH));
}

// Where the child's standard output goes in the write-error cases.
enum StandardOutput { DevFull, Closed, PipeWithoutReader };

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
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// The environment of a user whose first language is Simplified Chinese, or
// an empty one when it cannot be had. Wine takes the display language from
// the Unix locale of the program it starts, which must exist: the Windows build
// (cmake/wine-run.sh) makes zh_CN.UTF-8 in the folder TIRMUNA_LOCPATH names.
QProcessEnvironment chineseEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"LANG"_s, u"zh_CN.UTF-8"_s);
#ifdef Q_OS_WIN
    const QString locales = env.value(u"TIRMUNA_LOCPATH"_s);
    if (locales.isEmpty())
        return {};
    env.insert(u"LOCPATH"_s, locales);
#endif
    return env;
}

// On Windows the child gets no console, as from a service or a window
// started that way: its files and pipes get UTF-8. (QProcess would give it a
// hidden console of its own, in whose code page it then writes.)
void withoutConsole(QProcess &process)
{
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *start) {
        start->flags = (start->flags & ~DWORD(CREATE_NO_WINDOW)) | DETACHED_PROCESS;
    });
#else
    Q_UNUSED(process);
#endif
}

void useCLocale(QProcess &process)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Output must be UTF-8 even where the locale says otherwise.
    env.insert(u"LC_ALL"_s, u"C"_s);
    env.remove(u"LANG"_s);
    process.setProcessEnvironment(env);
    withoutConsole(process);
}

Run runQuery(const QList<QByteArray> &arguments)
{
    QProcess process;
    useCLocale(process);
    QStringList args;
    for (const QByteArray &a : arguments) {
        // QString::fromUtf8() would drop a leading byte-order mark.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        args.append(utf8.decode(a));
    }
    process.start(queryPath(), args);
    return finish(process);
}

// What the command prints for people ends its lines the platform's way.
QByteArray text(QByteArray lines)
{
#ifdef Q_OS_WIN
    lines.replace("\n", "\r\n");
#endif
    return lines;
}

QByteArray dataFile(const char *name)
{
    QFile file(QStringLiteral(TIRMUNA_DATA_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifdef Q_OS_WIN
// A program run in a console of its own whose output code page is codePage;
// out holds what the console's screen then shows, one row per line
// (consolescreen reads it back).
Run runInConsole(int codePage, const QString &program, const QStringList &arguments,
                 const QProcessEnvironment &environment)
{
    QTemporaryDir folder;
    const QString screen = folder.filePath(u"screen.txt"_s);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *start) {
        start->flags = (start->flags & ~DWORD(CREATE_NO_WINDOW)) | CREATE_NEW_CONSOLE;
    });
    process.start(QStringLiteral(TIRMUNA_CONSOLESCREEN_PATH),
                  QStringList{QString::number(codePage), QDir::toNativeSeparators(screen),
                              QDir::toNativeSeparators(program)}
                      + arguments);
    Run run = finish(process);
    QFile shown(screen);
    run.out = shown.open(QIODevice::ReadOnly) ? shown.readAll() : QByteArray();
    return run;
}

Run runInConsole(int codePage, const QStringList &arguments, const QProcessEnvironment &environment)
{
    return runInConsole(codePage, queryPath(), arguments, environment);
}

// Bytes in a Windows code page, as the tools of a console set to it read them.
QString fromCodePage(int codePage, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const int size = MultiByteToWideChar(UINT(codePage), 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(UINT(codePage), 0, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t *>(text.data()), size);
    return text;
}

// The characters of a text without its blanks and line ends: how a console
// wraps and pads the rows is its own affair.
QString printedCharacters(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

QString printedCharacters(const QByteArray &utf8)
{
    return printedCharacters(QString::fromUtf8(utf8));
}
#endif

} // namespace

Q_DECLARE_METATYPE(StandardOutput)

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
    void writeErrors_data();
    void writeErrors();
    void messagesFollowTheLocale_data();
    void messagesFollowTheLocale();
    void console_data();
    void console();
    void consoleRedirected_data();
    void consoleRedirected();
};

void TestQueryCli::lookups_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");

    const QByteArray persimmon = text("\n柿子+螃蟹 同食会生病、中毒。\n");
    const QByteArray nothing = text("对不起,没有查到您要的信息\n");
    QTest::newRow("pair") << QList<QByteArray>{"柿子和螃蟹"} << 0 << persimmon;
    QTest::newRow("words joined with spaces") << QList<QByteArray>{"柿子", "螃蟹"} << 0 << persimmon;
    // Found by the reversed pair alone.
    QTest::newRow("pair found only reversed") << QList<QByteArray>{"螃蟹和柿子"} << 0 << persimmon;
    // Found both ways: the lines as typed, then the reversed pair's, each in
    // the order the knowledge base keeps them.
    QByteArray asTyped, reversed;
    for (const QByteArray &line : dataFile("knowledge-base.txt").split('\n')) {
        if (line.startsWith("鸡蛋+豆浆"))
            asTyped += '\n' + line + '\n';
        else if (line.startsWith("豆浆+鸡蛋"))
            reversed += '\n' + line + '\n';
    }
    QTest::newRow("pair found both ways") << QList<QByteArray>{"鸡蛋和豆浆"} << 0 << text(asTyped + reversed);
    QTest::newRow("no match") << QList<QByteArray>{"石头"} << 1 << nothing;
    QTest::newRow("empty argument") << QList<QByteArray>{""} << 1 << nothing;
    QTest::newRow("leading +") << QList<QByteArray>{"+柿子+螃蟹"} << 1 << nothing;
    QTest::newRow("-- before a dash") << QList<QByteArray>{"--", "-猪肉"} << 1 << nothing;
    QTest::newRow("control characters") << QList<QByteArray>{"\x01\t\x1b[2J"} << 1 << nothing;
    QTest::newRow("long query") << QList<QByteArray>{QByteArray(100000, 'a')} << 1 << nothing;
    // A byte-order mark is an ordinary character to the search, as in the window.
    QTest::newRow("byte-order mark before a food") << QList<QByteArray>{"\uFEFF猪肉"} << 1 << nothing;
    QTest::newRow("byte-order mark before a pair") << QList<QByteArray>{"\uFEFF柿子和螃蟹"} << 1 << nothing;
    // Each argument stays below the kernel's 128 KiB limit for one argument.
    QTest::newRow("joiner flood of +") << QList<QByteArray>{QByteArray(120000, '+')} << 1 << nothing;
    QTest::newRow("pair in a joiner flood of 和")
        << QList<QByteArray>{"柿子" + QByteArray("和").repeated(40000) + "螃蟹"} << 1 << nothing;
    QTest::newRow("joiner flood of 和 over eight words")
        << QList<QByteArray>(8, QByteArray("和").repeated(40000)) << 1 << nothing;
}

void TestQueryCli::lookups()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
#ifdef Q_OS_WIN
    if (arguments.join(' ').size() > 32000)
        QSKIP("A Windows command line holds at most 32,767 characters");
    // Seen under Wine 8; not yet known whether Windows itself does the same.
    if (arguments.value(0).startsWith("\uFEFF"))
        QEXPECT_FAIL("", "A leading byte-order mark of an argument is lost on the way in", Abort);
#endif
    const Run run = runQuery(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, output);
}

void TestQueryCli::listings()
{
    // Data, not text: the stored bytes with LF line ends on every platform.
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
    QVERIFY(run.err.endsWith(text("for more information.\n")));
    // Every line ended the platform's way, none the other way.
    QCOMPARE(run.err, text(QByteArray(run.err).replace("\r\n", "\n")));
}

void TestQueryCli::version()
{
    const Run run = runQuery({"--version"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, text("tirmuna-query 1.0.20131128\n"));
}

void TestQueryCli::invalidUtf8Argument()
{
#ifdef Q_OS_WIN
    QSKIP("Windows passes command lines as UTF-16; there are no raw bytes to hand over");
#endif
    // QProcess can only pass valid text, so let the shell hand over raw bytes.
    QProcess process;
    useCLocale(process);
    process.start(u"/bin/sh"_s, {u"-c"_s, uR"sh(exec "$0" "$(printf '\377\376\200猪肉')")sh"_s, queryPath()});
    const Run run = finish(process);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray("对不起,没有查到您要的信息\n"));
}

void TestQueryCli::writeErrors_data()
{
    QTest::addColumn<StandardOutput>("standardOutput");
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<bool>("chinese");

    const QByteArray full = "tirmuna-query: write error: No space left on device\n";
    const QByteArray closed = "tirmuna-query: write error: Bad file descriptor\n";
    const QByteArray broken = "tirmuna-query: write error: Broken pipe\n";
    QTest::newRow("/dev/full, a match") << DevFull << QList<QByteArray>{"猪肉"} << 3 << full << false;
    QTest::newRow("/dev/full, nothing found") << DevFull << QList<QByteArray>{"石头"} << 3 << full << false;
    QTest::newRow("/dev/full, --version") << DevFull << QList<QByteArray>{"--version"} << 3 << full << false;
    QTest::newRow("/dev/full, usage error only on stderr")
        << DevFull << QList<QByteArray>{"--frobnicate"} << 2
        << QByteArray("tirmuna-query: Unknown option 'frobnicate'.\n"
                      "Try 'tirmuna-query --help' for more information.\n")
        << false;
    QTest::newRow("closed, --lines") << Closed << QList<QByteArray>{"--lines"} << 3 << closed << false;
    QTest::newRow("closed, --help") << Closed << QList<QByteArray>{"--help"} << 3 << closed << false;
    QTest::newRow("pipe without reader, a pair")
        << PipeWithoutReader << QList<QByteArray>{"柿子和螃蟹"} << 3 << broken << false;
    QTest::newRow("pipe without reader, --pairs")
        << PipeWithoutReader << QList<QByteArray>{"--pairs"} << 3 << broken << false;
    QTest::newRow("pipe without reader, in Chinese") << PipeWithoutReader << QList<QByteArray>{"柿子和螃蟹"} << 3
                                                     << QByteArray("tirmuna-query: 写入错误：管道已断开\n") << true;
}

void TestQueryCli::writeErrors()
{
    QFETCH(StandardOutput, standardOutput);
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, error);
    QFETCH(bool, chinese);

    QProcess process;
    useCLocale(process);
    if (chinese) {
        const QProcessEnvironment environment = chineseEnvironment();
        if (environment.isEmpty())
            QSKIP("needs a Chinese display language: TIRMUNA_LOCPATH naming a zh_CN.UTF-8 locale under Wine");
        process.setProcessEnvironment(environment);
    }
#ifdef Q_OS_WIN
    if (standardOutput != PipeWithoutReader)
        QSKIP("Windows has no /dev/full, and a closed standard output is made with POSIX descriptors");
    // Windows says ERROR_NO_DATA for a pipe whose reader has gone, which the
    // C runtime calls EINVAL.
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    QVERIFY(CreatePipe(&readEnd, &writeEnd, &inherited, 0));
    CloseHandle(readEnd);
    process.setCreateProcessArgumentsModifier([writeEnd](QProcess::CreateProcessArguments *start) {
        start->startupInfo->hStdOutput = writeEnd;
        start->flags = (start->flags & ~DWORD(CREATE_NO_WINDOW)) | DETACHED_PROCESS;
    });
    const auto closeWriteEnd = qScopeGuard([writeEnd] { CloseHandle(writeEnd); });
#else
    // The reader end is gone before the child starts, so its first write fails.
    int pipeEnds[2] = {-1, -1};
    if (standardOutput == PipeWithoutReader) {
        QCOMPARE(pipe2(pipeEnds, O_CLOEXEC), 0);
        close(pipeEnds[0]);
    }
    const int writeEnd = pipeEnds[1];
    const auto closeWriteEnd = qScopeGuard([writeEnd] {
        if (writeEnd != -1)
            close(writeEnd);
    });

    // Runs in the child between fork and exec, after QProcess has set up the
    // standard channels: async-signal-safe calls only.
    process.setChildProcessModifier([standardOutput, writeEnd] {
        switch (standardOutput) {
        case DevFull:
            if (const int fd = open("/dev/full", O_WRONLY); fd != -1)
                dup2(fd, STDOUT_FILENO);
            break;
        case Closed:
            close(STDOUT_FILENO);
            break;
        case PipeWithoutReader:
            dup2(writeEnd, STDOUT_FILENO);
            // Ignored dispositions survive exec: the write fails with EPIPE
            // instead of killing the child.
            signal(SIGPIPE, SIG_IGN);
            break;
        }
    });
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // From Qt 6.6 the child gets SIGPIPE's default back after the modifier
    // has run, unless asked to keep it ignored.
    if (standardOutput == PipeWithoutReader)
        process.setUnixProcessParameters(QProcess::UnixProcessFlag::IgnoreSigPipe);
#endif
#endif
    QStringList args;
    for (const QByteArray &a : arguments)
        args.append(QString::fromUtf8(a));
    process.start(queryPath(), args);
    const Run run = finish(process);

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, text(error));
}

void TestQueryCli::messagesFollowTheLocale_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("chinese");

    QTest::newRow("zh_CN") << QStringList{u"LANG=zh_CN.UTF-8"_s} << true;
    QTest::newRow("zh_TW via LANGUAGE") << QStringList{u"LANG=en_US.UTF-8"_s, u"LANGUAGE=zh_TW"_s} << true;
    QTest::newRow("zh_HK via LC_MESSAGES")
        << QStringList{u"LANG=en_US.UTF-8"_s, u"LC_MESSAGES=zh_HK.UTF-8"_s} << true;
    QTest::newRow("en_US") << QStringList{u"LANG=en_US.UTF-8"_s} << false;
    QTest::newRow("LC_ALL=C over zh_CN") << QStringList{u"LANG=zh_CN.UTF-8"_s, u"LC_ALL=C"_s} << false;
    // As gettext does: scripts set LC_ALL=C to get words they can parse.
    QTest::newRow("C ignores LANGUAGE") << QStringList{u"LC_ALL=C"_s, u"LANGUAGE=zh_CN"_s} << false;
    // Qt falls back to C.UTF-8 on its own, and must not say so in the middle
    // of the program's messages.
    QTest::newRow("a locale not installed") << QStringList{u"LANG=zz_ZZ.UTF-8"_s} << false;
    QTest::newRow("English listed before Chinese")
        << QStringList{u"LANG=zh_CN.UTF-8"_s, u"LANGUAGE=en_US:zh_CN"_s} << false;
}

void TestQueryCli::messagesFollowTheLocale()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, chinese);
#ifdef Q_OS_WIN
    QSKIP("Windows takes the user's languages from its settings, not from the environment");
#endif
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    const auto runWith = [&env](const QStringList &arguments, const QString &standardOutput = {}) {
        QProcess process;
        process.setProcessEnvironment(env);
        if (!standardOutput.isEmpty())
            process.setStandardOutputFile(standardOutput);
        process.start(queryPath(), arguments);
        return finish(process);
    };

    const Run help = runWith({u"--help"_s});
    QCOMPARE(help.exitCode, 0);
    const QList<QByteArray> helpLines = help.out.split('\n');
    QVERIFY(helpLines.size() > 8);
    QCOMPARE(helpLines[0],
             chinese ? "用法：tirmuna-query [选项] 查询词..." : "Usage: tirmuna-query [options] QUERY...");
    QCOMPARE(helpLines[2], chinese ? "查询哪些食物不宜同食，以及原因。"
                                   : "Looks up which foods should not be eaten together, and why.");
    QVERIFY(help.out.contains(chinese
                                  ? "  --pairs        按顺序输出食物对列表的各项（共 197 行）。\n"
                                  : "  --pairs        Print the labels of the pair list, in order (197 lines).\n"));
    QCOMPARE(helpLines.last(), "");
    QVERIFY2(helpLines[helpLines.size() - 2].contains(chinese ? "并非医疗建议" : "not medical advice"),
             helpLines[helpLines.size() - 2].constData());
    // Laid out by terminal columns: every description, and every further
    // line of one, starts in the same column, and nothing is wider than a
    // terminal of 80 columns.
    QSet<qsizetype> descriptionColumns;
    bool inTable = false;
    for (const QByteArray &line : helpLines) {
        const QString text = QString::fromUtf8(line);
        QVERIFY2(Text::columns(text) <= 80, line.constData());
        if (text.endsWith(u':') || text.endsWith(u'：')) {
            inTable = true;
        } else if (text.isEmpty()) {
            inTable = false;
        } else if (inTable) {
            const qsizetype gap = text.indexOf(u"  "_s, 2);
            const qsizetype start = text.startsWith(u"   "_s) ? text.indexOf(QRegularExpression(u"\\S"_s))
                                                              : text.indexOf(QRegularExpression(u"\\S"_s), gap);
            QVERIFY2(start > 0, line.constData());
            descriptionColumns.insert(Text::columns(QStringView(text).first(start)));
        }
    }
    QCOMPARE(descriptionColumns.size(), 1);

    const QByteArray tryHelp = chinese ? "请尝试执行“tirmuna-query --help”来获取更多信息。\n"
                                       : "Try 'tirmuna-query --help' for more information.\n";
    const Run missing = runWith({});
    QCOMPARE(missing.exitCode, 2);
    QCOMPARE(missing.err, (chinese ? "tirmuna-query: 缺少查询词\n" : "tirmuna-query: missing query\n") + tryHelp);
    const Run unknown = runWith({u"--frobnicate"_s});
    QCOMPARE(unknown.exitCode, 2);
    QCOMPARE(unknown.err,
             (chinese ? "tirmuna-query: 未知选项“frobnicate”。\n" : "tirmuna-query: Unknown option 'frobnicate'.\n")
                 + tryHelp);

    // The C library would give its reason in the language of LC_MESSAGES.
    const Run full = runWith({u"猪肉"_s}, u"/dev/full"_s);
    QCOMPARE(full.exitCode, 3);
    QCOMPARE(full.err, chinese ? "tirmuna-query: 写入错误：设备上没有空间\n"
                               : "tirmuna-query: write error: No space left on device\n");

    // The answer is data, the same in every language.
    const Run nothing = runWith({u"石头"_s});
    QCOMPARE(nothing.exitCode, 1);
    QCOMPARE(nothing.out, QByteArray("对不起,没有查到您要的信息\n"));
}

void TestQueryCli::console_data()
{
#ifndef Q_OS_WIN
    QSKIP("Only a Windows console decodes what it is given with a code page of its own");
#endif
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("exitCode");

    // 936 (GBK) is a Chinese Windows' default, 437 an English one's; 65001 is UTF-8.
    for (int codePage : {936, 65001, 437})
        QTest::addRow("柿子和螃蟹, code page %d", codePage) << codePage << QStringList{u"柿子和螃蟹"_s} << false << 0;
    QTest::newRow("--help in Chinese, code page 936") << 936 << QStringList{u"--help"_s} << true << 0;
    // Over 12 KiB of UTF-8: the C runtime cut it at 12,288 bytes, inside a character.
    QTest::newRow("肉, over 12 KiB, code page 65001") << 65001 << QStringList{u"肉"_s} << false << 0;
    // The unknown option comes back in the error, which is written in pieces
    // of 4,096 UTF-16 units: after "tirmuna-query: Unknown option '" (31
    // units) the first piece would end inside a surrogate pair, after one
    // more letter between two. Wine's console joins halves written apart, so
    // only a Windows console tells a split pair from a whole one.
    const QString pairs = QString(u"𠮷"_s).repeated(3000);
    QTest::newRow("outside the BMP, a piece ending inside a pair")
        << 936 << QStringList{u"--"_s + pairs} << false << 2;
    QTest::newRow("outside the BMP, pieces ending between pairs")
        << 936 << QStringList{u"--x"_s + pairs} << false << 2;
}

// A console shows what the command means, in every code page: the text
// itself, never its UTF-8 bytes read as GBK or cut apart.
void TestQueryCli::console()
{
#ifdef Q_OS_WIN
    QFETCH(int, codePage);
    QFETCH(QStringList, arguments);
    QFETCH(bool, chinese);
    QFETCH(int, exitCode);

    const QProcessEnvironment environment = chinese ? chineseEnvironment() : QProcessEnvironment::systemEnvironment();
    if (environment.isEmpty())
        QSKIP("needs a Chinese display language: TIRMUNA_LOCPATH naming a zh_CN.UTF-8 locale under Wine");

    // What the command writes into a pipe, as UTF-8, is the yardstick.
    QProcess piped;
    piped.setProcessEnvironment(environment);
    withoutConsole(piped);
    piped.start(queryPath(), arguments);
    const Run pipe = finish(piped);
    QCOMPARE(pipe.exitCode, exitCode);
    const QByteArray written = pipe.out + pipe.err;
    QVERIFY(!written.isEmpty());
    if (chinese)
        QVERIFY2(written.startsWith("用法："), written.left(200).constData());

    const Run shown = runInConsole(codePage, arguments, environment);
    QCOMPARE(shown.exitCode, exitCode);
    QCOMPARE(printedCharacters(shown.out), printedCharacters(written));
#endif
}

void TestQueryCli::consoleRedirected_data()
{
#ifndef Q_OS_WIN
    QSKIP("Only a Windows console has a code page that its tools read files and pipes in");
#endif
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("redirection");

    // more passes its input on as it is; type and find read a file or a pipe
    // in the console's code page, as the written file is read back here.
    for (int codePage : {936, 65001, 437}) {
        QTest::addRow("> file, code page %d", codePage) << codePage << u"> %1"_s;
        QTest::addRow("| more > file, code page %d", codePage) << codePage << u"| more > %1"_s;
    }
}

// Written to a file or a pipe from a console, the answer is in the console's
// code page: what type, more and find show in that console is the text.
void TestQueryCli::consoleRedirected()
{
#ifdef Q_OS_WIN
    QFETCH(int, codePage);
    QFETCH(QString, redirection);

    QProcess detached;
    withoutConsole(detached);
    detached.start(queryPath(), {u"柿子和螃蟹"_s});
    const Run utf8 = finish(detached);
    QCOMPARE(utf8.exitCode, 0);
    QVERIFY(utf8.out.contains("同食"));

    QTemporaryDir folder;
    const QString written = folder.filePath(u"out.txt"_s);
    const QString line = QDir::toNativeSeparators(queryPath()) + u" 柿子和螃蟹 "_s
                         + redirection.arg(QDir::toNativeSeparators(written));
    const Run run = runInConsole(codePage, u"C:\\windows\\system32\\cmd.exe"_s, {u"/c"_s, line},
                                 QProcessEnvironment::systemEnvironment());
    QCOMPARE(run.exitCode, 0);
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (codePage == 437) {
        // An English console's code page has no Chinese: Windows writes what
        // it can, and the UTF-8 bytes would be read as other letters.
        QVERIFY2(!bytes.contains(QByteArrayView("同食")) && bytes.contains('?'), bytes.left(80).toHex().constData());
        return;
    }
    QCOMPARE(printedCharacters(fromCodePage(codePage, bytes)), printedCharacters(utf8.out));
#endif
}

QTEST_GUILESS_MAIN(TestQueryCli)
#include "tst_query_cli.moc"
