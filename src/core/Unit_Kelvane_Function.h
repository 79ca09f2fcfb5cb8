#pragma once

#include <QString>
#include <QStringList>

// The first count characters of text, or all of it when it is shorter.
QString TakeLeft(const QString &text, quint16 count);

// Splits text at every occurrence of delimiter. Each item but the last keeps
// the delimiter that ended it ("A+B" gives "A+", "B"); an empty text gives no
// items at all. The list is the caller's.
QStringList SplitText(const QString &text, const QString &delimiter);
