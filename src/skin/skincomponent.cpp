// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "skincomponent.h"

#include "skinstyle.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QStyleFactory>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

bool isSkinnableWindow(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

// A palette that sets every role of every group, so a widget given it takes
// nothing from the palette it would otherwise inherit.
QPalette everyRoleOf(const QPalette &source)
{
    QPalette palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role != QPalette::NoRole)
                palette.setBrush(QPalette::ColorGroup(group), QPalette::ColorRole(role),
                                 source.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
        }
    }
    return palette;
}

// The widget and its children in the same window.
QList<QWidget *> widgetTree(QWidget *root)
{
    QList<QWidget *> tree{root};
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (child->window() == root->window())
            tree.append(child);
    }
    return tree;
}

// Classes a desktop theme may give palettes of their own; each would keep
// the desktop's colours under the skin's application palette.
constexpr const char *ThemedClasses[] = {
    "QAbstractButton",  "QToolButton",  "QCheckBox", "QRadioButton", "QHeaderView", "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",      "QLabel",    "QGroupBox",    "QMenu",       "QMenuBar",
    "QTextEdit",        "QTextControl", "QLineEdit", "QComboBox"};

// The desktop's look as it was before the first of the components that skin
// the whole application took over, and how many of them are alive: the last
// one to go puts the look back.
struct DesktopLook
{
    int applicationSkins = 0;
    QString styleName;
    QPalette palette;
};

DesktopLook &desktopLook()
{
    static DesktopLook look;
    return look;
}

} // namespace

QString SkinComponent::storedSkinPath()
{
    return u":/skins/celadon.skin"_s;
}

SkinComponent::SkinComponent(QWidget *owner, const QByteArray &stream, SkinFormType formType)
    : QObject(owner)
    , m_owner(owner)
    , m_formType(formType)
    , m_options(xoPreview | xoToolbarBK | xoCaptionButtonHint)
{
    // Every kind but menu items and report previews.
    m_controls = SkinControls(xcMainMenu | xcPopupMenu | xcToolbar | xcControlbar | xcCombo | xcCheckBox
                              | xcRadioButton | xcProgress | xcScrollbar | xcEdit | xcButton | xcBitBtn
                              | xcSpeedButton | xcSpin | xcPanel | xcGroupBox | xcStatusBar | xcTab | xcTrackBar
                              | xcSystemMenu);

    QByteArray data = stream;
    if (data.isNull()) {
        QFile stored(storedSkinPath());
        if (stored.open(QIODevice::ReadOnly))
            data = stored.readAll();
    }
    m_active = load(data);
    if (!m_active)
        return;
    DesktopLook &look = desktopLook();
    if (look.applicationSkins == 0) {
        look.styleName = QApplication::style()->name();
        look.palette = QApplication::palette();
    }
    m_desktopStyleName = look.styleName;
    m_desktopPalette = look.palette;
    m_style = new SkinStyle(m_skin);
    if (m_formType == sfMainform) {
        ++look.applicationSkins;
        skinApplication();
    } else
        m_style->setParent(this);
    qApp->installEventFilter(this);
}

SkinComponent::~SkinComponent()
{
    qApp->removeEventFilter(this);
    // The desktop's look comes back with the last component gone.
    if (m_active && m_formType == sfMainform && --desktopLook().applicationSkins == 0) {
        QApplication::setStyle(m_desktopStyleName);
        QApplication::setPalette(m_desktopPalette);
    }
}

bool SkinComponent::load(const QByteArray &stream)
{
    // A damaged, oversized or unusable skin switches skinning off without a
    // word, not even on stderr.
    const QByteArray package = SkinPackage::unpack(stream);
    return !package.isNull() && SkinPackage::read(package, &m_skin).isEmpty();
}

void SkinComponent::skinApplication()
{
    // The application's style and palette reach every window, pop-ups and
    // message boxes included, which a window's own style would not.
    QApplication::setStyle(m_style);
    QApplication::setPalette(m_skin.palette);
    for (const char *className : ThemedClasses) {
        if (QApplication::palette(className) != m_skin.palette)
            QApplication::setPalette(m_skin.palette, className);
    }
    QToolTip::setPalette(m_skin.palette);
}

int SkinComponent::tagOf(const QObject *object)
{
    return object->property("Tag").toInt();
}

bool SkinComponent::isSkinned(const QWidget *widget)
{
    return qobject_cast<const SkinStyle *>(widget->style()) != nullptr;
}

bool SkinComponent::eventFilter(QObject *watched, QEvent *event)
{
    // Shown comes just before activation and before the first paint, so a
    // window never flashes in another look first.
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (isSkinnableWindow(window) && !m_seenWindows.contains(window)) {
            m_seenWindows.insert(window);
            connect(window, &QObject::destroyed, this, [this, window] { m_seenWindows.remove(window); });
            skinWindow(window);
        }
    }
    return false;
}

void SkinComponent::skinWindow(QWidget *window)
{
    const bool thisFormOnly = m_formType == sfOnlyThisForm;
    if (thisFormOnly && window != m_owner)
        return;
    const bool preview =
        QString::fromLatin1(window->metaObject()->className()).contains(u"preview"_s, Qt::CaseInsensitive);
    if (tagOf(window) == disableTag() || (preview && !m_options.testFlag(xoPreview))) {
        if (!thisFormOnly)
            setLook(window, desktopStyle(), everyRoleOf(m_desktopPalette));
        return;
    }
    if (thisFormOnly)
        setLook(window, m_style, m_skin.palette);
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->window() == window && tagOf(control) == disableTag())
            setLook(control, desktopStyle(), everyRoleOf(m_desktopPalette));
    }
}

void SkinComponent::setLook(QWidget *widget, QStyle *style, const QPalette &palette)
{
    // A widget's style does not pass to its children (the scroll bars of a
    // list, the tab bar of a page control): each gets it.
    for (QWidget *part : widgetTree(widget))
        part->setStyle(style);
    widget->setPalette(palette);
}

QStyle *SkinComponent::desktopStyle()
{
    if (!m_desktopStyle) {
        m_desktopStyle = QStyleFactory::create(m_desktopStyleName);
        if (m_desktopStyle)
            m_desktopStyle->setParent(this);
    }
    return m_desktopStyle;
}
