// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "textpieces.h"

#include "textprimitives.h"

#include <limits>

QString leftCharacters(const QString &text, quint16 count)
{
    return Text::substring(text, 1, count);
}

QStringList splitAtDelimiter(const QString &text, const QString &delimiter)
{
    return firstItemsSplitAtDelimiter(text, delimiter, std::numeric_limits<qsizetype>::max());
}

QStringList firstItemsSplitAtDelimiter(const QString &text, const QString &delimiter, qsizetype maxItems)
{
    QStringList items;
    if (text.isEmpty() || maxItems <= 0)
        return items;

    // The rest is tracked as an offset instead of being cut off the front on
    // every step, so a pasted text with many delimiters stays linear.
    const QStringView all(text);
    const qsizetype delimiterLength = Text::length(delimiter);
    qsizetype restStart = 0;
    qsizetype p = Text::find(delimiter, all);
    while (p != 0 && items.size() < maxItems) {
        const QStringView rest = all.sliced(restStart);
        const qsizetype take = p - delimiterLength + 1;
        items.append(take > 0 ? rest.first(qMin(take, rest.size())).toString() : QString());
        restStart += qMin(p + delimiterLength - 1, rest.size());
        p = Text::find(delimiter, all.sliced(restStart));
    }
    if (items.size() < maxItems)
        items.append(all.sliced(restStart).toString());
    return items;
}
