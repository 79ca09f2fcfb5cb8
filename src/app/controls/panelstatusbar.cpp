// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "panelstatusbar.h"

#include <QLabel>

PanelStatusBar::PanelStatusBar(const QList<int> &panelWidths, QWidget *parent)
    : QStatusBar(parent)
    , m_widths(panelWidths)
{
    setSizeGripEnabled(false);
    for (qsizetype i = 0; i < m_widths.size(); ++i) {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setIndent(3);
        m_panels.append(label);
    }
}

QString PanelStatusBar::panelText(qsizetype index) const
{
    return m_panels.at(index)->text();
}

void PanelStatusBar::setPanelText(qsizetype index, const QString &text)
{
    // Unnamed, a panel is read by the text it shows.
    m_panels.at(index)->setText(text);
}

void PanelStatusBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    int left = 0;
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        const bool last = i == m_panels.size() - 1;
        const int width = last ? qMax(0, this->width() - left) : m_widths.at(i);
        m_panels.at(i)->setGeometry(left, 0, width, height());
        left += width;
    }
}
