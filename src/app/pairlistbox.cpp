#include "pairlistbox.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>

void PairListBox::focusInEvent(QFocusEvent *event)
{
    const bool hadCurrent = currentIndex().isValid();
    {
        // The row Qt makes current here is undone unseen, so no handler runs.
        const QSignalBlocker blocker(selectionModel());
        QListWidget::focusInEvent(event);
        if (!hadCurrent)
            selectionModel()->clearCurrentIndex();
    }
}

void PairListBox::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    // With a current row Qt rings that one; without, nothing would show
    // where the focus is.
    if (!hasFocus() || currentIndex().isValid() || count() == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect ring;
    ring.initFrom(this);
    ring.rect = visualItemRect(item(0));
    ring.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, &painter, this);
}
