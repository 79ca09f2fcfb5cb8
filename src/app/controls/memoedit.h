// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPlainTextEdit>

// The window's multi-line text control. It behaves like a memo of a classic
// dialog: Tab and Shift+Tab move the focus on (Ctrl+Tab still types a tab),
// and pasting when the clipboard or the selection holds nothing does
// nothing. Qt 6.4's own text control crashes on such a paste under X11.
class MemoEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
