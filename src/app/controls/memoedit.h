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

// A memo holding lines it may never show, such as the knowledge base: it
// keeps them as a list, read back whole by line, and lays them out as a text
// document only when it is first shown.
class LinesMemo final : public MemoEdit
{
    Q_OBJECT

public:
    using MemoEdit::MemoEdit;

    const QStringList &Lines() const { return m_lines; }
    void setLines(const QStringList &lines);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void layOut();

    QStringList m_lines;
    bool m_laidOut = false;
};
