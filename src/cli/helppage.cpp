// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "helppage.h"

#include "textprimitives.h"

namespace HelpPage {

namespace {

QString spaces(qsizetype count)
{
    return QString(qMax<qsizetype>(count, 0), u' ');
}

} // namespace

QString layOut(const Content &content)
{
    QString page;
    const QString usageIndent = spaces(Text::columns(content.usageLabel));
    for (qsizetype i = 0; i < content.usageForms.size(); ++i)
        page += (i == 0 ? content.usageLabel : usageIndent) + content.usageForms[i] + u'\n';
    page += content.intro + u'\n';

    // One description column for both tables, two columns past the widest name.
    const QString nameIndent = spaces(2);
    qsizetype nameColumns = 0;
    for (const QList<Entry> *table : {&content.options, &content.arguments})
        for (const Entry &entry : *table)
            nameColumns = qMax(nameColumns, Text::columns(entry.names));
    const qsizetype descriptionColumn = nameIndent.size() + nameColumns + 2;

    const auto table = [&](const QString &heading, const QList<Entry> &entries) {
        page += u'\n' + heading + u'\n';
        for (const Entry &entry : entries) {
            const QStringList lines = entry.description.split(u'\n');
            page += nameIndent + entry.names
                    + spaces(descriptionColumn - nameIndent.size() - Text::columns(entry.names)) + lines.first()
                    + u'\n';
            for (qsizetype i = 1; i < lines.size(); ++i)
                page += spaces(descriptionColumn) + lines[i] + u'\n';
        }
    };
    table(content.optionsHeading, content.options);
    table(content.argumentsHeading, content.arguments);
    page += u'\n' + content.closing + u'\n';
    return page;
}

} // namespace HelpPage
