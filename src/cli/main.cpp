// tirmuna-query: the window's lookup for terminals, scripts and machines
// without a display. Same search, same built-in data; prints exactly what the
// result pane would hold, with LF line ends.

#include "knowledgebase.h"
#include "pairsearch.h"
#include "version.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

enum ExitCode { Found = 0, NothingFound = 1, UsageError = 2 };

// Always UTF-8, whatever the locale says.
void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void printLines(const QStringList &lines)
{
    for (const QString &line : lines)
        print(stdout, line + u'\n');
}

int usageError(const QString &message)
{
    print(stderr, QCoreApplication::applicationName() + u": "_s + message + u'\n'
              + u"Try '"_s + QCoreApplication::applicationName() + u" --help' for more information.\n"_s);
    return UsageError;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tirmuna-query"));
    QCoreApplication::setApplicationVersion(Tirmuna::versionText());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Looks up which foods should not be eaten together, and why.\n"
        "查询哪些食物不宜同食及其原因。\n\n"
        "A query is a food (猪肉) or a pair joined by 和, 与, a space or + (柿子和螃蟹).\n"
        "Exit status: 0 when something was found, 1 when nothing was, 2 on a usage error."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption linesOption(QStringLiteral("lines"),
                                         QStringLiteral("Print the whole knowledge base, one line per line."));
    const QCommandLineOption pairsOption(QStringLiteral("pairs"),
                                         QStringLiteral("Print the labels of the pair list, in order."));
    parser.addOption(linesOption);
    parser.addOption(pairsOption);
    parser.addPositionalArgument(QStringLiteral("query"),
                                 QStringLiteral("The food or pair to look up; several words are joined with spaces. "
                                                "Use -- before a query that starts with \"-\"."),
                                 QStringLiteral("QUERY..."));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, parser.helpText());
        return Found;
    }
    if (parser.isSet(versionOption)) {
        print(stdout, QCoreApplication::applicationName() + u' ' + Tirmuna::versionText() + u'\n');
        return Found;
    }

    const QStringList words = parser.positionalArguments();
    const bool listLines = parser.isSet(linesOption);
    const bool listPairs = parser.isSet(pairsOption);
    if (int(listLines) + int(listPairs) + int(!words.isEmpty()) != 1)
        return usageError(words.isEmpty() && !listLines && !listPairs
                              ? QStringLiteral("missing query")
                              : QStringLiteral("give either a query, --lines or --pairs"));

    if (listLines) {
        printLines(KnowledgeBase::builtIn().lines());
        return Found;
    }
    if (listPairs) {
        printLines(KnowledgeBase::builtInPairLabels());
        return Found;
    }

    const SearchResult result = pairSearch(KnowledgeBase::builtIn(), words.join(u' '));
    QString text = result.paneText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    print(stdout, text);
    return result.matchedLines.isEmpty() ? NothingFound : Found;
}
