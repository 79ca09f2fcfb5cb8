// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include "knowledgebase.h"

#include <QList>
#include <QString>
#include <QStringView>

// The lookup behind the query box. A query is upper-cased (ASCII only), its
// joiners "和", "与" and space become "+", and a pair is also tried reversed.
// Every line whose eight-character head holds the query is listed, then every
// line whose head holds the reversed pair; the reversed pair also becomes the
// window caption. The window only applies the result.
struct SearchResult
{
    bool captionChanges = false;
    QString caption;         // the reversed pair, when captionChanges
    QString paneText;        // the result pane's whole text, CR LF line breaks
    QList<int> matchedLines; // pass 1 then pass 2, a line once per pass it matched
};

// The result pane's words when nothing was found: a constant, built into the
// program rather than at its start.
inline constexpr QStringView NoResultMessage = u"对不起,没有查到您要的信息";

QString normalizedQuery(const QString &query);
SearchResult pairSearch(const KnowledgeBase &base, const QString &query);
