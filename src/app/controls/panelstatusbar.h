// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;

// A status bar of fixed text panels laid side by side from the left edge:
// every panel but the last has its own width, the last one runs to the right
// edge. Placed by hand so a panel's width is exact, not the layout's guess.
class PanelStatusBar final : public QStatusBar
{
    Q_OBJECT

public:
    explicit PanelStatusBar(const QList<int> &panelWidths, QWidget *parent = nullptr);

    qsizetype panelCount() const { return m_panels.size(); }
    QLabel *panel(qsizetype index) const { return m_panels.at(index); }
    QString panelText(qsizetype index) const;
    void setPanelText(qsizetype index, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<int> m_widths;
    QList<QLabel *> m_panels;
};
