// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// Runs the lookup on the built-in base with the input (UTF-16LE) as the query
// and checks the result against a plain recomputation that shares nothing
// with it: its own heads, its own normalising and its own reversed pair.

#include "fuzzcheck.h"
#include "knowledgebase.h"
#include "pairsearch.h"

using namespace Qt::StringLiterals;

namespace {

char16_t upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

char16_t normalized(char16_t c)
{
    return c == u'和' || c == u'与' || c == u' ' ? u'+' : upper(c);
}

// The first eight code units of each line, ASCII upper-cased.
QStringList headsOf(const QStringList &lines)
{
    QStringList heads;
    for (const QString &line : lines) {
        QString head;
        for (qsizetype i = 0; i < line.size() && i < 8; ++i)
            head += QChar(upper(line.at(i).unicode()));
        heads.append(head);
    }
    return heads;
}

// Every line whose head holds needle, in order; an empty needle finds nothing.
void appendHolders(const QStringList &heads, const QString &needle, QList<int> &lines)
{
    if (needle.isEmpty())
        return;
    for (int i = 0; i < heads.size(); ++i) {
        if (heads.at(i).contains(needle))
            lines.append(i);
    }
}

// What follows the first "+" up to and including the next one, a "+", then
// what comes before the first "+"; empty without a "+".
QString reversedPair(const QString &q)
{
    const qsizetype first = q.indexOf(u'+');
    if (first < 0)
        return {};
    const qsizetype second = q.indexOf(u'+', first + 1);
    const qsizetype end = second < 0 ? q.size() : second + 1;
    return q.sliced(first + 1, end - first - 1) + u'+' + q.first(first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString query = utf16Input(data, size);
    const KnowledgeBase &base = KnowledgeBase::builtIn();
    static const QStringList heads = headsOf(base.lines());
    const SearchResult result = pairSearch(base, query);

    // Every replacement is one code unit for one, so positions line up.
    const QString needle = normalizedQuery(query);
    FUZZ_CHECK(needle.size() == query.size());
    for (qsizetype i = 0; i < query.size(); ++i)
        FUZZ_CHECK(needle.at(i).unicode() == normalized(query.at(i).unicode()));

    FUZZ_CHECK(!result.paneText.isEmpty());
    const QString reversed = reversedPair(needle);
    FUZZ_CHECK(result.captionChanges == needle.contains(u'+'));
    FUZZ_CHECK(result.caption == reversed);

    // Pass 1 looks for the query, pass 2 for the reversed pair.
    QList<int> expected;
    appendHolders(heads, needle, expected);
    appendHolders(heads, reversed, expected);
    FUZZ_CHECK(result.matchedLines == expected);

    FUZZ_CHECK(result.matchedLines.isEmpty() == (result.paneText == NoResultMessage.toString() + u"\r\n"_s));
    return 0;
}
