// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

// The first count characters of text, or all of it when it is shorter.
QString leftCharacters(const QString &text, quint16 count);

// Splits text at every occurrence of delimiter. With a one-character
// delimiter each item but the last keeps the delimiter that ended it ("A+B"
// gives "A+", "B"). Each item is the first p - L + 1 characters of the rest
// (p the match position, L the delimiter length), so a longer delimiter ends
// the item L - 1 characters early: a two-character one leaves none of itself
// in the item, a three-character one also drops the character before it. An
// empty text gives no items at all. The list is the caller's.
QStringList splitAtDelimiter(const QString &text, const QString &delimiter);

// The first maxItems items of splitAtDelimiter(text, delimiter), or all of them when
// there are fewer, without building the rest: a pasted query may hold a
// million delimiters of which the search reads two.
QStringList firstItemsSplitAtDelimiter(const QString &text, const QString &delimiter, qsizetype maxItems);
