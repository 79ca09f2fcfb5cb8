// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QListWidget>

// The pair list. Qt makes the first row current when a list without a
// current row gains the keyboard focus; here focus alone selects nothing and
// changes nothing, so only a real selection (a click, the arrow, Home/End and
// page keys, typing a row's first character) shows a row's line. Reached by
// the keyboard without a current row, it rings the first row, where the
// first arrow press goes, as a classic list box does.
// A screen reader entering the list is taken to the current row, so it reads
// that row and its place; with no row selected the list's description says so.
class PairListBox final : public QListWidget
{
    Q_OBJECT

public:
    explicit PairListBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void describeSelection();
};

// What a screen reader says of a row after its label: the reason its line
// gives, without the line's own pair.
QString pairRowReason(const QString &line);

#include <QStyledItemDelegate>

// Draws each row of the pair list at a fixed height, as the common styles
// do, but shapes a row's text once for both measuring and drawing it (the
// styles' own item drawing lays it out twice, and the size hint a third time).
class PairRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    PairRowDelegate(int rowHeight, QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_rowHeight;
};
