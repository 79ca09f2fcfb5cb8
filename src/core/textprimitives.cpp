#include "textprimitives.h"

#include <QStringDecoder>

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

} // namespace Text
