// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "pairlistbox.h"

#include "accessibility.h"

#include <QApplication>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QTextLayout>

using namespace Qt::StringLiterals;

PairListBox::PairListBox(QWidget *parent)
    : QListWidget(parent)
{
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &PairListBox::describeSelection);
    describeSelection();
}

void PairListBox::describeSelection()
{
    // Setting a description sends a change event even when it stays the
    // same, and a screen reader spends time on each one.
    const QString description = selectionModel()->hasSelection() ? QString() : u"未选中任何搭配"_s;
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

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
    if (hadCurrent)
        Accessibility::focusChildAfterFocusIn(this);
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

// A line is its pair, a space, then why; the pair may be spelt otherwise
// than the row's label ("蟹" for "螃蟹"), so the line's own first word goes.
QString pairRowReason(const QString &line)
{
    const qsizetype space = line.indexOf(u' ');
    return space < 0 ? QString() : line.mid(space + 1).trimmed();
}

PairRowDelegate::PairRowDelegate(int rowHeight, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
{
}

QSize PairRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight};
}

void PairRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QWidget *widget = row.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QPalette::ColorGroup group = !(row.state & QStyle::State_Enabled)  ? QPalette::Disabled
                                       : !(row.state & QStyle::State_Active) ? QPalette::Inactive
                                                                             : QPalette::Normal;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, widget);

    // Placed as the common styles place an item's text: inset by the focus
    // frame's margin and one pixel, aligned by the item's alignment.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = row.rect.adjusted(margin, 0, -margin, 0);
    QTextLayout layout(row.text, row.font);
    QTextOption textOption(row.displayAlignment);
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(row.direction);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(textRect.width());
    layout.endLayout();
    const QRect layoutRect = QStyle::alignedRect(row.direction, row.displayAlignment,
                                                 QSize(textRect.width(), int(line.height())), textRect);
    painter->save();
    painter->setPen(row.palette.color(group, row.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                : QPalette::Text));
    if (line.naturalTextWidth() <= textRect.width()) {
        layout.draw(painter, layoutRect.topLeft());
    } else {
        painter->setFont(row.font);
        const QString elided = row.fontMetrics.elidedText(row.text, row.textElideMode, textRect.width());
        painter->drawText(QPointF(layoutRect.left(), layoutRect.top() + line.ascent()), elided);
    }
    painter->restore();

    if (row.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect ring;
        ring.QStyleOption::operator=(row);
        ring.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &row, widget);
        ring.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        ring.backgroundColor = row.palette.color(group, row.state & QStyle::State_Selected ? QPalette::Highlight
                                                                                           : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, painter, widget);
    }
}
