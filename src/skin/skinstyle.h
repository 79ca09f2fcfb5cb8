// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include "skinpackage.h"

#include <QProxyStyle>

class QStyleOptionComboBox;
class QStyleOptionSlider;

// The skin's look: Qt's Fusion style with the skin's own drawing of the
// kinds of control the skin covers (buttons, the query box and its drop-down
// button, edits, group boxes, page tabs drawn as buttons, the status bar,
// scroll bars, lists and text panes). It reads only the skin's palette, its
// named colours and its sizes, and hands everything else to Fusion.
class SkinStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    explicit SkinStyle(const SkinPackage::Skin &skin);

    QPalette standardPalette() const override;
    void polish(QPalette &palette) override;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override;

private:
    // A rounded frame of the given width filled with fill, its outer edge on rect.
    void drawRoundedFrame(QPainter *painter, const QRect &rect, qreal radius, int width, const QColor &frame,
                          const QBrush &fill) const;
    QBrush buttonFace(const QRect &rect, const QColor &top, const QColor &bottom) const;
    void drawScrollBar(const QStyleOptionSlider *bar, QPainter *painter) const;
    void drawComboBox(const QStyleOptionComboBox *box, QPainter *painter, const QWidget *widget) const;
    QPalette statusBarPalette() const;

    SkinPackage::Skin m_skin;
};
