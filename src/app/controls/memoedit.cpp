// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "memoedit.h"

#include <QMimeData>

namespace {

bool hasContent(const QMimeData *source)
{
    return source && !source->formats().isEmpty();
}

} // namespace

MemoEdit::MemoEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

bool MemoEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return hasContent(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void MemoEdit::insertFromMimeData(const QMimeData *source)
{
    if (hasContent(source))
        QPlainTextEdit::insertFromMimeData(source);
}
