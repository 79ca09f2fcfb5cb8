// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "skinstyle.h"

#include <QAbstractScrollArea>
#include <QAbstractButton>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>

using namespace Qt::StringLiterals;

namespace {

// The page tabs keep the size the window was designed with: around the text
// 14 pixels of padding left and right, 3 above and below, a 1-pixel frame
// and a margin of 3 left, 1 right, 4 above and 3 below.
constexpr int TabPaddingX = 14;
constexpr int TabPaddingY = 3;
constexpr QMargins TabMargins(3, 4, 1, 3);

// The status bar's text panels: a 1-pixel divider at their right edge and
// 2 pixels before the text.
constexpr QMargins StatusPanelMargins(2, 0, 1, 0);

// The arrow of the query box's drop-down button, beside the typing field.
constexpr int ComboArrowWidth = 16;
constexpr QMargins ComboFieldMargins(5, 2, 5, 2);

bool isStatusPanel(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) && qobject_cast<const QStatusBar *>(widget->parentWidget());
}

} // namespace

SkinStyle::SkinStyle(const SkinPackage::Skin &skin)
    : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
    , m_skin(skin)
{
}

QPalette SkinStyle::standardPalette() const
{
    return m_skin.palette;
}

void SkinStyle::polish(QPalette &palette)
{
    palette = m_skin.palette;
}

QPalette SkinStyle::statusBarPalette() const
{
    QPalette palette = m_skin.palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The window's face is the button colour, so its children's text is
        // button text: both roles change.
        for (QPalette::ColorRole face : {QPalette::Window, QPalette::Button})
            palette.setColor(group, face, m_skin.colours.statusFace);
        for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(group, text, m_skin.colours.statusText);
    }
    return palette;
}

void SkinStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Light text on the status bar's dark band, its panels included.
    if (qobject_cast<QStatusBar *>(widget))
        widget->setPalette(statusBarPalette());
}

void SkinStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<QStatusBar *>(widget))
        widget->setPalette(QPalette());
    QProxyStyle::unpolish(widget);
}

void SkinStyle::drawRoundedFrame(QPainter *painter, const QRect &rect, qreal radius, int width, const QColor &frame,
                                 const QBrush &fill) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal half = width / 2.0;
    const QRectF path = QRectF(rect).adjusted(half, half, -half, -half);
    painter->setPen(QPen(frame, width));
    painter->setBrush(fill);
    painter->drawRoundedRect(path, qMax(0.0, radius - half), qMax(0.0, radius - half));
    painter->restore();
}

QBrush SkinStyle::buttonFace(const QRect &rect, const QColor &top, const QColor &bottom) const
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    const QPalette &palette = option->palette;
    const bool enabled = option->state & State_Enabled;
    const bool focused = option->state & State_HasFocus;
    switch (element) {
    case PE_PanelButtonCommand: {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton) && enabled;
        const bool down = option->state & (State_Sunken | State_On);
        const bool hover = (option->state & State_MouseOver) && enabled;
        QBrush face = buttonFace(option->rect, palette.color(QPalette::Light), palette.color(QPalette::Midlight));
        if (down)
            face = m_skin.colours.pressed;
        else if (isDefault)
            face = buttonFace(option->rect, m_skin.colours.defaultTop, m_skin.colours.defaultBottom);
        const QColor frame = isDefault ? m_skin.colours.ring
                                       : palette.color(hover ? QPalette::Shadow : QPalette::Dark);
        drawRoundedFrame(painter, option->rect, m_skin.metrics.buttonRadius, isDefault ? m_skin.metrics.ringWidth : 1,
                         frame, face);
        return;
    }
    case PE_FrameDefaultButton:
        return; // the default button's ring is part of its panel
    case PE_FrameFocusRect: {
        // Buttons show the focus as the default button's ring.
        if (qobject_cast<const QAbstractButton *>(widget))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(option->state & State_Selected ? palette.color(QPalette::HighlightedText)
                                                       : m_skin.colours.ring);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    case PE_PanelLineEdit: {
        const auto *panel = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (panel && panel->lineWidth > 0) {
            drawRoundedFrame(painter, option->rect, m_skin.metrics.editRadius, 1,
                             focused && enabled ? m_skin.colours.ring : palette.color(QPalette::Dark),
                             palette.base());
        } else {
            painter->fillRect(option->rect, palette.base());
        }
        return;
    }
    case PE_FrameLineEdit:
        return; // drawn with the panel
    case PE_FrameGroupBox:
        drawRoundedFrame(painter, option->rect.adjusted(1, 1, -1, -1), m_skin.metrics.groupRadius, 1,
                         palette.color(QPalette::Mid), palette.alternateBase());
        return;
    case PE_PanelStatusBar:
        painter->fillRect(option->rect, m_skin.colours.statusFace);
        return;
    case PE_Frame:
        if (isStatusPanel(widget)) {
            painter->fillRect(QRect(option->rect.right(), option->rect.top(), 1, option->rect.height()),
                              m_skin.colours.statusDivider);
            return;
        }
        if (qobject_cast<const QAbstractScrollArea *>(widget)) {
            // The keyboard focus rings the whole list or pane.
            painter->save();
            painter->setPen(focused && enabled ? m_skin.colours.ring : palette.color(QPalette::Dark));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    switch (element) {
    case CE_PushButtonLabel:
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            button && (button->features & QStyleOptionButton::DefaultButton) && (option->state & State_Enabled)) {
            QStyleOptionButton label = *button;
            label.palette.setColor(QPalette::ButtonText, m_skin.colours.defaultText);
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        break;
    case CE_TabBarTabShape: {
        // A tab is a button; the current page's tab is filled in jade and,
        // with the keyboard focus on the tabs, ringed like the default button.
        const QRect rect = option->rect - TabMargins;
        const bool selected = option->state & State_Selected;
        const bool hover = (option->state & State_MouseOver) && (option->state & State_Enabled);
        const QPalette &palette = option->palette;
        if (selected && (option->state & State_HasFocus)) {
            const int grow = m_skin.metrics.ringWidth - 1;
            drawRoundedFrame(painter, rect.adjusted(-grow, -grow, grow, grow), m_skin.metrics.buttonRadius + grow,
                             m_skin.metrics.ringWidth, m_skin.colours.ring, palette.highlight());
        } else if (selected) {
            drawRoundedFrame(painter, rect, m_skin.metrics.buttonRadius, 1, m_skin.colours.tabSelectedFrame,
                             palette.highlight());
        } else {
            drawRoundedFrame(painter, rect, m_skin.metrics.buttonRadius, 1,
                             palette.color(hover ? QPalette::Shadow : QPalette::Dark),
                             buttonFace(rect, palette.color(QPalette::Light), palette.color(QPalette::Midlight)));
        }
        return;
    }
    case CE_TabBarTabLabel:
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            const QMargins framePadding(1 + TabPaddingX, 1 + TabPaddingY, 1 + TabPaddingX, 1 + TabPaddingY);
            const QRect text = tab->rect - TabMargins - framePadding;
            drawItemText(painter, text, Qt::AlignCenter | Qt::TextShowMnemonic, tab->palette,
                         tab->state & State_Enabled, tab->text,
                         tab->state & State_Selected ? QPalette::HighlightedText : QPalette::ButtonText);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawScrollBar(const QStyleOptionSlider *bar, QPainter *painter) const
{
    painter->fillRect(bar->rect, m_skin.colours.scrollTrack);
    const QRect slider = proxy()->subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, nullptr);
    if (!slider.isValid())
        return;
    const bool hover = (bar->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider);
    const bool pressed = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
    const QColor handle = (hover || pressed) && (bar->state & State_Enabled) ? m_skin.colours.scrollHandleHover
                                                                             : bar->palette.color(QPalette::Mid);
    const int margin = m_skin.metrics.scrollHandleMargin;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(handle);
    painter->drawRoundedRect(QRectF(slider.adjusted(margin, margin, -margin, -margin)),
                             m_skin.metrics.scrollHandleRadius, m_skin.metrics.scrollHandleRadius);
    painter->restore();
}

void SkinStyle::drawComboBox(const QStyleOptionComboBox *box, QPainter *painter, const QWidget *widget) const
{
    // One rounded field: no bevel around the drop-down button, only its arrow.
    const bool enabled = box->state & State_Enabled;
    const bool focused = (box->state & State_HasFocus) && enabled;
    drawRoundedFrame(painter, box->rect, m_skin.metrics.editRadius, 1,
                     focused ? m_skin.colours.ring : box->palette.color(QPalette::Dark),
                     box->editable ? box->palette.base()
                                   : buttonFace(box->rect, box->palette.color(QPalette::Light),
                                                box->palette.color(QPalette::Midlight)));
    if (box->subControls & SC_ComboBoxArrow) {
        // Drawn here, not by Fusion's arrow: that one caches a pixmap per
        // palette, and a palette changed for one paint is new each time, so
        // the cache grew with every repaint of the box.
        const QRectF arrow = proxy()->subControlRect(CC_ComboBox, box, SC_ComboBoxArrow, widget);
        const QPointF centre = arrow.center();
        const QPointF points[] = {centre + QPointF(-3.5, -1.5), centre + QPointF(3.5, -1.5),
                                  centre + QPointF(0, 2.5)};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(box->palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter->drawPolygon(points, 3);
        painter->restore();
    }
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                   const QWidget *widget) const
{
    switch (control) {
    case CC_ScrollBar:
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            drawScrollBar(bar, painter);
            return;
        }
        break;
    case CC_ComboBox:
        if (const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
            drawComboBox(box, painter, widget);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return m_skin.metrics.scrollBarExtent;
    case PM_ScrollBarSliderMin:
        return m_skin.metrics.scrollSliderMin;
    case PM_TabBarTabHSpace:
        return TabMargins.left() + TabMargins.right() + 2 * (1 + TabPaddingX);
    case PM_TabBarTabVSpace:
        return TabMargins.top() + TabMargins.bottom() + 2 * (1 + TabPaddingY);
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                  const QWidget *widget) const
{
    // The tab's spaces above already hold its frame and margins.
    if (type == CT_TabBarTab)
        return contentsSize;
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                const QWidget *widget) const
{
    if (control == CC_ScrollBar) {
        // No arrow buttons: the whole bar is the groove.
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!bar)
            return {};
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QRect groove = bar->rect;
        const int length = horizontal ? groove.width() : groove.height();
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        int sliderLength = length;
        if (range > 0) {
            sliderLength = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
            sliderLength = qBound(qMin(m_skin.metrics.scrollSliderMin, length), sliderLength, length);
        }
        const int sliderStart = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                        length - sliderLength, bar->upsideDown);
        const auto along = [&](int start, int size) {
            return horizontal ? QRect(groove.left() + start, groove.top(), size, groove.height())
                              : QRect(groove.left(), groove.top() + start, groove.width(), size);
        };
        QRect rect;
        switch (subControl) {
        case SC_ScrollBarGroove:
            rect = groove;
            break;
        case SC_ScrollBarSlider:
            rect = along(sliderStart, sliderLength);
            break;
        case SC_ScrollBarSubPage:
            rect = along(0, sliderStart);
            break;
        case SC_ScrollBarAddPage:
            rect = along(sliderStart + sliderLength, length - sliderStart - sliderLength);
            break;
        default:
            break; // the arrow buttons and the first and last buttons take no room
        }
        return visualRect(bar->direction, bar->rect, rect);
    }
    if (control == CC_GroupBox && subControl == SC_GroupBoxContents) {
        // Inside the 1-pixel margin and the frame.
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (box && box->text.isEmpty() && !(box->subControls & SC_GroupBoxCheckBox))
            return option->rect.adjusted(2, 2, -2, -2);
    }
    if (control == CC_ComboBox) {
        const QRect field = option->rect - ComboFieldMargins;
        switch (subControl) {
        case SC_ComboBoxArrow:
            return visualRect(option->direction, option->rect,
                              QRect(option->rect.right() - ComboArrowWidth, option->rect.top() + 1, ComboArrowWidth,
                                    option->rect.height() - 2));
        case SC_ComboBoxEditField:
            return visualRect(option->direction, option->rect, field.adjusted(0, 0, -ComboArrowWidth + 4, 0));
        case SC_ComboBoxFrame:
            return option->rect;
        default:
            break;
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QRect SkinStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    if (element == SE_ShapedFrameContents && isStatusPanel(widget))
        return option->rect - StatusPanelMargins;
    return QProxyStyle::subElementRect(element, option, widget);
}
