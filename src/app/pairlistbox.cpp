#include "pairlistbox.h"

#include <QSignalBlocker>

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
