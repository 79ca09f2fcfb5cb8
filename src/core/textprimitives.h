// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArrayView>
#include <QString>

// Text primitives with 1-based positions and the edge behaviour the lookup
// relies on. Qt's own QString functions differ at several edges (indexOf of
// an empty needle is 0, toUpper folds all of Unicode, negative counts mean
// "to the end"), so the search uses these instead.
namespace Text {

qsizetype length(const QString &text);

// A start below 1 counts as 1 without shortening count; a start past the end
// or a negative count gives the empty text.
QString substring(const QString &text, qsizetype start, qsizetype count);

// In place; does nothing for a start outside the text or a count <= 0.
void remove(QString &text, qsizetype start, qsizetype count);

// 1-based position of the first occurrence at or after from; 0 when not
// found, for an empty needle or text, or for from < 1. Exact comparison.
qsizetype find(QStringView needle, QStringView text, qsizetype from = 1);

// Changes only the ASCII letters a-z.
QString upperCase(const QString &text);

// Left-to-right, non-overlapping; inserted text is never searched again.
// An empty pattern leaves the text as it is.
QString replaceEvery(const QString &text, QStringView pattern, QStringView replacement);

// UTF-8 bytes as text, a leading byte-order mark kept as an ordinary
// character (QString::fromUtf8() drops it).
QString fromUtf8KeepingBom(QByteArrayView utf8);

// How many terminal columns the text takes: two for each wide or full-width
// character (Chinese characters, full-width punctuation), none for combining
// marks and control characters, one for the rest. Qt pads by characters,
// which misaligns columns of mixed Chinese and ASCII.
qsizetype columns(QStringView text);

} // namespace Text
