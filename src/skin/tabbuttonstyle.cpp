// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "tabbuttonstyle.h"

#include <QStyleOptionTab>

void TabButtonStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (element == CE_TabBarTabShape) {
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            QStyleOptionButton button;
            button.QStyleOption::operator=(*tab);
            button.rect = tab->rect.adjusted(2, 3, -2, -2);
            if (tab->state & State_Selected)
                button.state |= State_Sunken | State_On;
            baseStyle()->drawPrimitive(PE_PanelButtonCommand, &button, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int TabButtonStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Room around each tab for the button's own frame.
    if (metric == PM_TabBarTabHSpace)
        return QProxyStyle::pixelMetric(metric, option, widget) + 12;
    if (metric == PM_TabBarTabVSpace)
        return QProxyStyle::pixelMetric(metric, option, widget) + 6;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
