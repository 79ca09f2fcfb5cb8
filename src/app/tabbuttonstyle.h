#pragma once

#include <QProxyStyle>

// Draws a tab bar's tabs as separate push buttons, the current one pressed
// in. A skin's style sheet, when one applies, draws over it.
class TabButtonStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
};
