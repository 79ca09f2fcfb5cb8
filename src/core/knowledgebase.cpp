// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "knowledgebase.h"

#include "textprimitives.h"
#include "textpieces.h"

#include <QFile>

namespace {

QStringList readResourceLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("built-in data %s is missing", qPrintable(path));
    return linesOfText(file.readAll());
}

} // namespace

QStringList linesOfText(const QByteArray &utf8)
{
    QStringList lines = QString::fromUtf8(utf8).split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

KnowledgeBase::KnowledgeBase(const QStringList &lines)
    : m_lines(lines)
{
    m_heads.reserve(m_lines.size());
    for (const QString &line : m_lines)
        m_heads.append(Text::upperCase(leftCharacters(line, HeadLength)));
}

const KnowledgeBase &KnowledgeBase::builtIn()
{
    static const KnowledgeBase base(readResourceLines(QStringLiteral(":/data/knowledge-base.txt")));
    return base;
}

const QStringList &KnowledgeBase::builtInPairLabels()
{
    static const QStringList labels = readResourceLines(QStringLiteral(":/data/pair-list.txt"));
    return labels;
}
