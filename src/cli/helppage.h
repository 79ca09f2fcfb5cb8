// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// tirmuna-query's --help, laid out by terminal columns rather than by
// characters, so that Chinese descriptions line up as the English ones do.
namespace HelpPage {

// An option or argument and what it does; the description's lines are
// separated by '\n' and each is indented to the same column.
struct Entry
{
    QString names;
    QString description;
};

struct Content
{
    QString usageLabel;     // "Usage: "
    QStringList usageForms; // one per line, the later ones under the first
    QString intro;          // paragraphs, lines separated by '\n'
    QString optionsHeading;
    QList<Entry> options;
    QString argumentsHeading;
    QList<Entry> arguments;
    QString closing; // the last line
};

QString layOut(const Content &content);

} // namespace HelpPage
