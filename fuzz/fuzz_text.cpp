// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

// Exercises the text routines. The whole input is the text (UTF-16LE); the
// counts, positions and the second delimiter are read from the text's own
// code units, so the seeds stay plain text and mutating it steers them too.

#include "fuzzcheck.h"
#include "textprimitives.h"
#include "textpieces.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The code unit at i, wrapping round the text; a negative i counts from its end.
char16_t unitAt(const QString &text, qsizetype i)
{
    const qsizetype n = text.size();
    return n == 0 ? 0 : text.at((i % n + n) % n).unicode();
}

// A signed value from a code unit, so that negative starts and counts occur.
qsizetype signedAt(const QString &text, qsizetype i)
{
    return qint16(unitAt(text, i));
}

// The splitting steps written out plainly: take the first p - L + 1
// characters of the rest, then cut the rest up to and including the match.
QStringList modelSplit(const QString &text, const QString &delimiter)
{
    QStringList items;
    if (text.isEmpty())
        return items;
    QString rest = text;
    const qsizetype length = Text::length(delimiter);
    for (qsizetype p = Text::find(delimiter, rest, 1); p != 0; p = Text::find(delimiter, rest, 1)) {
        items.append(Text::substring(rest, 1, p - length + 1));
        Text::remove(rest, 1, p + length - 1);
    }
    items.append(rest);
    return items;
}

// With a one-character delimiter (the only kind the search uses) the items
// joined give the text back, each but the last ends with its delimiter and
// the last holds none.
void checkSplit(const QString &text, const QString &delimiter)
{
    const QStringList items = splitAtDelimiter(text, delimiter);
    FUZZ_CHECK(items == modelSplit(text, delimiter));
    if (text.isEmpty() || delimiter.size() != 1)
        return;
    FUZZ_CHECK(items.join(QString()) == text);
    for (qsizetype i = 0; i + 1 < items.size(); ++i)
        FUZZ_CHECK(items.at(i).indexOf(delimiter) == items.at(i).size() - 1);
    FUZZ_CHECK(!items.constLast().contains(delimiter));
}

// Straightforward versions of the primitives, to compare against.
QString modelSubstring(const QString &text, qsizetype start, qsizetype count)
{
    QString out;
    const qsizetype first = qMax<qsizetype>(start, 1) - 1;
    for (qsizetype i = first; count >= 0 && i < text.size() && i < first + count; ++i)
        out += text.at(i);
    return out;
}

qsizetype modelFind(QStringView needle, QStringView text, qsizetype from)
{
    if (needle.isEmpty() || from < 1)
        return 0;
    for (qsizetype i = from - 1; i + needle.size() <= text.size(); ++i) {
        if (text.sliced(i, needle.size()) == needle)
            return i + 1;
    }
    return 0;
}

QString modelReplaceEvery(const QString &text, const QString &pattern, const QString &replacement)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (!pattern.isEmpty() && QStringView(text).sliced(i).startsWith(pattern)) {
            out += replacement;
            i += pattern.size();
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = utf16Input(data, size);
    const qsizetype n = text.size();
    const QString delimiter = text.mid(unitAt(text, 0) % (n + 1), unitAt(text, 1) % 4);
    const QString replacement = text.mid(unitAt(text, 4) % (n + 1), unitAt(text, 5) % 4);

    for (const qsizetype count :
         {qsizetype(0), qsizetype(1), n - 1, n, n + 1, qsizetype(unitAt(text, 0)), qsizetype(unitAt(text, -1))}) {
        const quint16 c = quint16(count);
        FUZZ_CHECK(leftCharacters(text, c) == text.left(c));
    }

    // The search splits at "+"; checkSplit covers ending with "+", this the count.
    const QString plus = u"+"_s;
    checkSplit(text, plus);
    if (!text.isEmpty())
        FUZZ_CHECK(splitAtDelimiter(text, plus).size() == text.count(u'+') + 1);
    checkSplit(text, delimiter);

    // The search reads only the first items; they must be splitAtDelimiter's.
    const qsizetype first = qsizetype(unitAt(text, 2) % 5);
    for (const QString &d : {plus, delimiter}) {
        const QStringList all = splitAtDelimiter(text, d);
        FUZZ_CHECK(firstItemsSplitAtDelimiter(text, d, first) == all.first(qMin(first, all.size())));
    }

    FUZZ_CHECK(Text::length(text) == n);

    const QString upper = Text::upperCase(text);
    FUZZ_CHECK(upper.size() == n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        FUZZ_CHECK(upper.at(i).unicode() == (c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c));
    }

    const qsizetype start = signedAt(text, 2);
    const qsizetype count = signedAt(text, 3);
    FUZZ_CHECK(Text::substring(text, start, count) == modelSubstring(text, start, count));

    QString removed = text;
    Text::remove(removed, start, count);
    if (start < 1 || start > n || count <= 0)
        FUZZ_CHECK(removed == text);
    else
        FUZZ_CHECK(removed == text.first(start - 1) + text.sliced(qMin(n, start - 1 + count)));

    const qsizetype from = signedAt(text, 6);
    FUZZ_CHECK(Text::find(delimiter, text, from) == modelFind(delimiter, text, from));
    FUZZ_CHECK(Text::find(plus, text) == modelFind(plus, text, 1));

    FUZZ_CHECK(Text::replaceEvery(text, delimiter, replacement) == modelReplaceEvery(text, delimiter, replacement));
    return 0;
}
