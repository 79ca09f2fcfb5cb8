// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

// The fixed lines the lookup searches, with each line's upper-cased
// eight-character head worked out once, since the lines never change.
class KnowledgeBase final
{
public:
    static constexpr quint16 HeadLength = 8;

    KnowledgeBase() = default;
    explicit KnowledgeBase(const QStringList &lines);

    // The lines and pair-list labels built into the program.
    static const KnowledgeBase &builtIn();
    static const QStringList &builtInPairLabels();

    const QStringList &lines() const { return m_lines; }
    const QStringList &heads() const { return m_heads; }
    qsizetype count() const { return m_lines.size(); }

private:
    QStringList m_lines;
    QStringList m_heads;
};

// Splits a UTF-8 text file's contents into lines exactly as stored: LF ends
// a line, nothing else is trimmed, and a final LF adds no empty last line.
QStringList linesOfText(const QByteArray &utf8);
