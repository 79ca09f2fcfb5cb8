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

void LinesMemo::setLines(const QStringList &lines)
{
    m_lines = lines;
    m_laidOut = false;
    if (isVisible())
        layOut();
}

void LinesMemo::layOut()
{
    m_laidOut = true;
    setPlainText(m_lines.join(u'\n'));
}

void LinesMemo::showEvent(QShowEvent *event)
{
    if (!m_laidOut)
        layOut();
    MemoEdit::showEvent(event);
}
