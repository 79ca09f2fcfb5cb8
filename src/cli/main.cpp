// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// tirmuna-query: the window's lookup for terminals, scripts and machines
// without a display. Same search, same built-in data; prints exactly what the
// result pane would hold, with the platform's line ends (CR LF on Windows, LF
// elsewhere). The listings are data: their lines end in LF everywhere.
// Files and pipes get UTF-8 bytes; a Windows console gets the text itself, as
// UTF-16, since it would read bytes in its own code page. On Windows, a file
// or a pipe of a process that has a console gets the console's output code
// page, which Windows' own tools (more, find, type) read it in; UTF-8 when the
// process has none.

#include "dllsearch.h"
#include "helppage.h"
#include "knowledgebase.h"
#include "pairsearch.h"
#include "qtwords.h"
#include "textprimitives.h"
#include "version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <locale.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

enum ExitCode { Found = 0, NothingFound = 1, UsageError = 2, WriteError = 3 };

// The context of the program's own words in its translations.
class TirmunaQuery final
{
    Q_DECLARE_TR_FUNCTIONS(TirmunaQuery)
};

// Messages are Simplified Chinese when the first of the user's languages is
// any Chinese, English otherwise. As with gettext, a C or POSIX locale means
// English whatever LANGUAGE lists: scripts set LC_ALL=C for words they can
// parse, and desktop sessions often set LANGUAGE.
bool readsChinese()
{
#ifndef Q_OS_WIN
    QByteArray messages = qgetenv("LC_ALL");
    if (messages.isEmpty())
        messages = qgetenv("LC_MESSAGES");
    if (messages.isEmpty())
        messages = qgetenv("LANG");
    if (messages.isEmpty() || messages == "C" || messages == "POSIX" || messages.startsWith("C."))
        return false;
#endif
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && QLocale(languages.constFirst()).language() == QLocale::Chinese;
}

// A standard stream the caller closed gets /dev/null opened the wrong way
// round, so that writes to it fail as they should instead of landing in
// whatever file or pipe Qt opens next and gets that number.
void reserveStandardStreams()
{
#ifdef Q_OS_WIN
    // The C runtime would turn every LF into CR LF, the listings' too; line
    // ends are chosen by platformLines() instead.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#else
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened != -1 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
#endif
}

#ifdef Q_OS_WIN
// The console a standard stream writes to, or null for a file, a pipe or NUL.
HANDLE consoleOf(FILE *stream)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// A console decodes bytes with its code page (936 on a Chinese Windows, where
// UTF-8 comes out garbled) and shows a character cut by the C runtime's write
// seams as two replacement characters: it is given the text as UTF-16
// instead, in pieces that never end between the two halves of a surrogate
// pair.
bool writeConsole(HANDLE console, const QString &text)
{
    constexpr qsizetype Piece = 4096;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = qMin(Piece, text.size() - at);
        if (at + length < text.size() && text.at(at + length - 1).isHighSurrogate())
            --length;
        DWORD written = 0;
        if (!WriteConsoleW(console, text.utf16() + at, DWORD(length), &written, nullptr) || written == 0) {
            errno = EIO;
            return false;
        }
        at += qsizetype(written);
    }
    return true;
}
#endif

// Clears the reasons a failed write leaves, before the write.
void clearWriteErrors()
{
    errno = 0;
#ifdef Q_OS_WIN
    _doserrno = 0;
#endif
}

// Why the last write failed. Windows says ERROR_NO_DATA, ERROR_BROKEN_PIPE or
// ERROR_PIPE_NOT_CONNECTED when the reader of a pipe has gone (Wine, for a
// Unix pipe, hands on STATUS_PIPE_DISCONNECTED itself), which the C runtime
// turns into EINVAL: it is a broken pipe, as elsewhere.
int writeErrno()
{
#ifdef Q_OS_WIN
    constexpr unsigned long PipeDisconnected = 0xC00000B0; // STATUS_PIPE_DISCONNECTED
    const unsigned long reason = _doserrno;
    if (errno == EINVAL
        && (reason == ERROR_NO_DATA || reason == ERROR_BROKEN_PIPE || reason == ERROR_PIPE_NOT_CONNECTED
            || reason == PipeDisconnected))
        return EPIPE;
#endif
    return errno;
}

#ifdef Q_OS_WIN
// The bytes for a file or a pipe: in the output code page of the process's
// console, UTF-8 when it has none (or that code page is UTF-8). A character
// the code page lacks becomes what Windows makes of it, as in its own tools.
QByteArray outputBytes(const QString &text)
{
    const UINT codePage = GetConsoleOutputCP();
    if (codePage == 0 || codePage == CP_UTF8 || text.isEmpty())
        return text.toUtf8();
    const auto wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = WideCharToMultiByte(codePage, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return text.toUtf8();
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(codePage, 0, wide, int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}
#else
QByteArray outputBytes(const QString &text)
{
    return text.toUtf8();
}
#endif

// UTF-8 whatever the locale says (a Windows console gets UTF-16, see
// writeConsole, and other output of a process with a console its code page,
// see outputBytes). False when the stream refused the text; errno says why.
bool print(FILE *stream, const QString &text)
{
    clearWriteErrors();
#ifdef Q_OS_WIN
    if (HANDLE console = consoleOf(stream))
        return writeConsole(console, text);
#endif
    const QByteArray bytes = outputBytes(text);
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fflush(stream) == 0)
        return true;
    errno = writeErrno();
    return false;
}

// Text for people: LF-separated lines, ended the platform's way.
QString platformLines(QString text)
{
#ifdef Q_OS_WIN
    text.replace(u'\n', QStringLiteral("\r\n"));
#endif
    return text;
}

// The C library's reason in English, whatever LC_MESSAGES says.
QString englishReason(int error)
{
#ifdef Q_OS_WIN
    // The Windows C runtime has English reasons only.
    return QString::fromLocal8Bit(std::strerror(error));
#else
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QString reason = QString::fromLocal8Bit(c ? strerror_l(error, c) : std::strerror(error));
    if (c)
        freelocale(c);
    return reason;
#endif
}

// Why a write failed, in the language of the other messages: the C library
// words its reasons by LC_MESSAGES, which need not be that language.
QString writeFailure(int error)
{
    switch (error) {
    case ENOSPC:
        return TirmunaQuery::tr("No space left on device");
#ifdef EDQUOT
    case EDQUOT:
        return TirmunaQuery::tr("Disk quota exceeded");
#endif
    case EFBIG:
        return TirmunaQuery::tr("File too large");
    case EPIPE:
        return TirmunaQuery::tr("Broken pipe");
    case EBADF:
        return TirmunaQuery::tr("Bad file descriptor");
    case EIO:
        return TirmunaQuery::tr("Input/output error");
    case EAGAIN:
        return TirmunaQuery::tr("Resource temporarily unavailable");
    default:
        // Rarer reasons: the C library's own words in English, its number in Chinese.
        return readsChinese() ? TirmunaQuery::tr("system error %1").arg(error) : englishReason(error);
    }
}

int writeError(int error)
{
    print(stderr,
          platformLines(QCoreApplication::applicationName() + u": "_s
                        + TirmunaQuery::tr("write error: %1").arg(writeFailure(error ? error : EIO)) + u'\n'));
    return WriteError;
}

// The answer on standard output: status, or WriteError when it did not get through.
int answer(const QString &text, ExitCode status)
{
    return print(stdout, text) ? status : writeError(errno);
}

int usageError(const QString &message)
{
    print(stderr, platformLines(QCoreApplication::applicationName() + u": "_s + message + u'\n'
                                + TirmunaQuery::tr("Try '%1 --help' for more information.")
                                      .arg(QCoreApplication::applicationName())
                                + u'\n'));
    return UsageError;
}

// QCoreApplication::arguments() drops a byte-order mark at the start of an
// argument; here it stays an ordinary character, as it is in the window.
QStringList decodedArguments(int argc, char **argv)
{
#ifdef Q_OS_WIN
    // Windows hands the command line over as UTF-16; argv holds it in the
    // ANSI code page, which cannot carry every character.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);
    return arguments;
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(Text::fromUtf8KeepingBom(argv[i]));
    return arguments;
#endif
}

// From Qt 6.5 on, Qt itself switches a locale whose character set is not
// UTF-8 (LC_ALL=C in a script, or a locale that is not installed) to C.UTF-8
// and says so in four lines on standard error. Nothing here depends on the
// locale's character set, so the notice would only be noise before a
// script's own messages; every other message passes on.
QtMessageHandler handlerBeforeStart = nullptr;

void dropLocaleNotice(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(u"Detected locale \""_s)
        && message.contains(u"Qt depends on a UTF-8 locale"_s))
        return;
    handlerBeforeStart(type, context, message);
}

QString helpText()
{
    const QString name = QCoreApplication::applicationName();
    HelpPage::Content page;
    page.usageLabel = TirmunaQuery::tr("Usage: ");
    page.usageForms = {name + u' ' + TirmunaQuery::tr("[options] QUERY..."), name + u" --lines | --pairs"_s};
    page.intro = TirmunaQuery::tr("Looks up which foods should not be eaten together, and why.\n\n"
                                  "A query is a food (猪肉) or a pair joined by 和, 与, a space or + (柿子和螃蟹).\n"
                                  "Exit status: 0 when something was found, 1 when nothing was, 2 on a usage error,\n"
                                  "3 when the output could not be written.");
    page.optionsHeading = TirmunaQuery::tr("Options:");
    page.options = {
        {u"-h, --help"_s, TirmunaQuery::tr("Print this help.")},
        {u"-v, --version"_s, TirmunaQuery::tr("Print the program's name and version.")},
        {u"--lines"_s, TirmunaQuery::tr("Print the whole knowledge base, one entry per line (%1 lines).")
                           .arg(KnowledgeBase::builtIn().lines().size())},
        {u"--pairs"_s, TirmunaQuery::tr("Print the labels of the pair list, in order (%1 lines).")
                           .arg(KnowledgeBase::builtInPairLabels().size())},
    };
    page.argumentsHeading = TirmunaQuery::tr("Arguments:");
    page.arguments = {
        {TirmunaQuery::tr("QUERY..."),
         TirmunaQuery::tr("The food or pair to look up; several words are joined\n"
                          "with spaces. Use -- before a query that starts with \"-\".")},
    };
    page.closing =
        TirmunaQuery::tr("Traditional beliefs, not medical advice: if unwell or on medicine, ask a doctor.");
    return HelpPage::layOut(page);
}

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own help and version options would bring Qt's wording and layout;
    // these do the same under the same names.
    QStringList helpNames{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("help-all")};
#ifdef Q_OS_WIN
    helpNames.append(QStringLiteral("?"));
#endif
    const QCommandLineOption helpOption(helpNames);
    const QCommandLineOption versionOption(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption linesOption(QStringLiteral("lines"));
    const QCommandLineOption pairsOption(QStringLiteral("pairs"));
    parser.addOptions({helpOption, versionOption, linesOption, pairsOption});

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption))
        return answer(platformLines(helpText()), Found);
    if (parser.isSet(versionOption))
        return answer(platformLines(QCoreApplication::applicationName() + u' ' + Tirmuna::versionText() + u'\n'),
                      Found);

    const QStringList words = parser.positionalArguments();
    const bool listLines = parser.isSet(linesOption);
    const bool listPairs = parser.isSet(pairsOption);
    if (int(listLines) + int(listPairs) + int(!words.isEmpty()) != 1)
        return usageError(words.isEmpty() && !listLines && !listPairs
                              ? TirmunaQuery::tr("missing query")
                              : TirmunaQuery::tr("give either a query, --lines or --pairs"));

    if (listLines || listPairs) {
        const QStringList lines = listLines ? KnowledgeBase::builtIn().lines() : KnowledgeBase::builtInPairLabels();
        return answer(lines.join(u'\n') + u'\n', Found);
    }

    const SearchResult result = pairSearch(KnowledgeBase::builtIn(), words.join(u' '));
    QString text = result.paneText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return answer(platformLines(text), result.matchedLines.isEmpty() ? NothingFound : Found);
}

} // namespace

int main(int argc, char *argv[])
{
    Dll::searchOnlyProgramFolderAndSystem();
    reserveStandardStreams();
    handlerBeforeStart = qInstallMessageHandler(dropLocaleNotice);
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(handlerBeforeStart);
    QCoreApplication::setApplicationName(QStringLiteral("tirmuna-query"));
    QCoreApplication::setApplicationVersion(Tirmuna::versionText());
    // Before the parser exists: it words its options when they are added.
    // Qt's own words (the parser's options, usage line and errors) come from
    // Qt's translations; without them they stay English.
    QTranslator ownWords;
    QTranslator qtWords;
    if (readsChinese()) {
        if (ownWords.load(QStringLiteral(":/i18n/tirmuna-query_zh_CN.qm")))
            QCoreApplication::installTranslator(&ownWords);
        if (loadQtChineseWords(qtWords))
            QCoreApplication::installTranslator(&qtWords);
    }

    int status = run(decodedArguments(argc, argv));
    // Closing catches what the last flush could not, such as a delayed error
    // of a network file system.
    clearWriteErrors();
    if (std::fclose(stdout) != 0 && status != WriteError)
        status = writeError(writeErrno());
    return status;
}
