// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

// The skin component: a non-visual object on the main window that draws the
// program's windows in a skin of its own. It is configured once, by the
// settings below, and does the rest by itself: it reads the stored skin
// stream when it is created and switches itself off silently when the stream
// is missing or unreadable. Serving the whole application, it makes the
// skin's style and palette the application's, so every top-level window
// (message boxes, the query box's drop-down list, context menus and tooltips
// included) is drawn in the skin; serving only its own window, it skins that
// window when it is first shown. Controls and windows whose Tag is
// disableTag get the desktop's own style and palette back.

#include "skinpackage.h"

#include <QByteArray>
#include <QFlags>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QString>

class QStyle;
class QWidget;

class SkinComponent final : public QObject
{
    Q_OBJECT

public:
    enum SkinFormType { sfMainform, sfOnlyThisForm };
    Q_ENUM(SkinFormType)

    enum SkinControl {
        xcMainMenu = 1 << 0,
        xcPopupMenu = 1 << 1,
        xcToolbar = 1 << 2,
        xcControlbar = 1 << 3,
        xcCombo = 1 << 4,
        xcCheckBox = 1 << 5,
        xcRadioButton = 1 << 6,
        xcProgress = 1 << 7,
        xcScrollbar = 1 << 8,
        xcEdit = 1 << 9,
        xcButton = 1 << 10,
        xcBitBtn = 1 << 11,
        xcSpeedButton = 1 << 12,
        xcSpin = 1 << 13,
        xcPanel = 1 << 14,
        xcGroupBox = 1 << 15,
        xcStatusBar = 1 << 16,
        xcTab = 1 << 17,
        xcTrackBar = 1 << 18,
        xcSystemMenu = 1 << 19,
        xcMenuItem = 1 << 20,
        xcFastReport = 1 << 21,
    };
    Q_DECLARE_FLAGS(SkinControls, SkinControl)
    Q_FLAG(SkinControls)

    enum SkinOption { xoPreview = 1 << 0, xoToolbarBK = 1 << 1, xoCaptionButtonHint = 1 << 2 };
    Q_DECLARE_FLAGS(SkinOptions, SkinOption)
    Q_FLAG(SkinOptions)

    // The resource the program's skin stream is stored in.
    static QString storedSkinPath();

    // Loads the skin from stream; a null stream means the stored skin.
    explicit SkinComponent(QWidget *owner, const QByteArray &stream = QByteArray(),
                           SkinFormType formType = sfMainform);
    ~SkinComponent() override;

    // The settings of the program's window definition.
    bool isActive() const { return m_active; }
    SkinFormType skinFormType() const { return m_formType; }
    int disableTag() const { return 99; }
    SkinControls skinControls() const { return m_controls; }
    SkinOptions options() const { return m_options; }
    QString skinName() const { return m_skin.name; }

    // The skin as loaded; meaningful only while isActive().
    const SkinPackage::Skin &skin() const { return m_skin; }

    // Tag of a widget: the "Tag" dynamic property, 0 when unset.
    static int tagOf(const QObject *object);
    // Whether the widget is drawn in a skin's style.
    static bool isSkinned(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool load(const QByteArray &stream);
    void skinApplication();
    void skinWindow(QWidget *window);
    void setLook(QWidget *widget, QStyle *style, const QPalette &palette);
    QStyle *desktopStyle();

    QPointer<QWidget> m_owner;
    bool m_active = false;
    SkinFormType m_formType = sfMainform;
    SkinControls m_controls;
    SkinOptions m_options;
    SkinPackage::Skin m_skin;
    QPointer<QStyle> m_style;
    // The desktop's look as it was before the skin took over.
    QString m_desktopStyleName;
    QPalette m_desktopPalette;
    QPointer<QStyle> m_desktopStyle;
    QSet<const QWidget *> m_seenWindows;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SkinComponent::SkinControls)
Q_DECLARE_OPERATORS_FOR_FLAGS(SkinComponent::SkinOptions)
