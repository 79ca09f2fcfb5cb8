// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "textprimitives.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace Text {

qsizetype length(const QString &text)
{
    return text.size();
}

QString substring(const QString &text, qsizetype start, qsizetype count)
{
    if (start < 1)
        start = 1;
    if (start > text.size() || count < 0)
        return {};
    return text.mid(start - 1, count);
}

void remove(QString &text, qsizetype start, qsizetype count)
{
    if (start < 1 || start > text.size() || count <= 0)
        return;
    text.remove(start - 1, count);
}

qsizetype find(QStringView needle, QStringView text, qsizetype from)
{
    if (needle.isEmpty() || text.isEmpty() || from < 1 || from > text.size())
        return 0;
    const qsizetype index = text.indexOf(needle, from - 1, Qt::CaseSensitive);
    return index < 0 ? 0 : index + 1;
}

QString upperCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - (u'a' - u'A')));
    }
    return result;
}

QString replaceEvery(const QString &text, QStringView pattern, QStringView replacement)
{
    if (text.isEmpty() || pattern.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, done)) {
        result += QStringView(text).sliced(done, at - done);
        result += replacement;
        done = at + pattern.size();
    }
    result += QStringView(text).sliced(done);
    return result;
}

QString fromUtf8KeepingBom(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

qsizetype columns(QStringView text)
{
    // East Asian Wide and Fullwidth blocks that a terminal draws two columns wide.
    static constexpr char32_t wide[][2] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
        {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    qsizetype total = 0;
    for (const char32_t c : text.toUcs4()) {
        const auto category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing
            || category == QChar::Other_Control || c == 0x200B)
            continue;
        const bool isWide = std::any_of(std::begin(wide), std::end(wide),
                                        [c](const char32_t(&range)[2]) { return c >= range[0] && c <= range[1]; });
        total += isWide ? 2 : 1;
    }
    return total;
}

} // namespace Text
