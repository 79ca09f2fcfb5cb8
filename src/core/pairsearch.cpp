// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "pairsearch.h"

#include "textprimitives.h"
#include "textpieces.h"

namespace {

const QString LineBreak = QStringLiteral("\r\n");
const QString Joiner = QStringLiteral("+");

// Appends the lines whose head holds needle; an empty needle matches nothing.
void scan(const KnowledgeBase &base, const QString &needle, SearchResult &result)
{
    if (needle.isEmpty())
        return;
    const QStringList &heads = base.heads();
    for (int i = 0; i < heads.size(); ++i) {
        if (Text::find(needle, heads.at(i)) > 0)
            result.matchedLines.append(i);
    }
}

} // namespace

QString normalizedQuery(const QString &query)
{
    QString q = Text::upperCase(query);
    q = Text::replaceEvery(q, u"和", Joiner);
    q = Text::replaceEvery(q, u"与", Joiner);
    q = Text::replaceEvery(q, u" ", Joiner);
    return q;
}

SearchResult pairSearch(const KnowledgeBase &base, const QString &query)
{
    SearchResult result;
    const QString q = normalizedQuery(query);

    QString reversed;
    if (Text::find(Joiner, q) > 0) {
        const QStringList pieces = firstItemsSplitAtDelimiter(q, Joiner, 2);
        // Item 0 is the first food with its "+"; item 1 keeps a trailing "+"
        // when there are more than two foods, so three foods give "B++A".
        reversed = pieces.at(1) + Joiner + Text::replaceEvery(pieces.at(0), Joiner, u"");
        result.captionChanges = true;
        result.caption = reversed;
    }

    scan(base, Text::upperCase(q), result);
    scan(base, Text::upperCase(reversed), result);

    if (result.matchedLines.isEmpty()) {
        result.paneText = NoResultMessage.toString() + LineBreak;
        return result;
    }

    const QStringList &lines = base.lines();
    for (const int i : std::as_const(result.matchedLines)) {
        result.paneText += LineBreak;
        result.paneText += Text::replaceEvery(lines.at(i), u"【", QStringView(u"\r\n【"));
        result.paneText += LineBreak;
    }
    return result;
}
