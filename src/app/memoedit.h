#pragma once

#include <QPlainTextEdit>

// The window's multi-line text control. It behaves like a memo of a classic
// dialog: Tab and Shift+Tab move the focus on (Ctrl+Tab still types a tab).
class MemoEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoEdit(QWidget *parent = nullptr);
};
