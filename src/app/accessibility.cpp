// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include "defaultbuttonrule.h"
#include "pairlistaccessible.h"
#include "statuspanelaccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using QueryBoxAttributes = QAccessibleAttributesInterface;
#else
class QueryBoxAttributes
{
};
#endif

// "&&" shows one "&"; a single "&" marks the next character as the mnemonic.
QString withoutMnemonics(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

// The query box. Qt names an editable combo box by the text it holds on
// Linux, which replaces the box's own name once the user has typed; here the
// name stays the box's accessible name and the text is its value. The rest is
// what Qt's own combo box interface does: the drop-down list and the edit
// are its children, the edit has the focus, Press opens and closes the list.
// Orca 48 reads a combo box as editable, and its text, from the box itself:
// its editable state and (Qt 6.8 on) the text as its "valuetext" attribute.
class AccessibleQueryBox final : public QAccessibleWidget, public QueryBoxAttributes
{
public:
    explicit AccessibleQueryBox(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        addControllingSignal(u"activated(int)"_s);
        addControllingSignal(u"currentIndexChanged(int)"_s);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = box()->isEditable();
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return box()->isEditable() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (box()->isEditable() && box()->lineEdit()->rect().contains(box()->lineEdit()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    // The box is the focus proxy of its edit, so the edit never has the
    // focus itself; it is the box's accessible focus child.
    QAccessibleInterface *focusChild() const override { return box()->isEditable() ? child(1) : nullptr; }

    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
    }

    void doAction(const QString &actionName) override
    {
        if (actionName != QAccessibleActionInterface::showMenuAction()
            && actionName != QAccessibleActionInterface::pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
public:
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QList<QAccessible::Attribute> attributeKeys() const override
    {
        return {QAccessible::Attribute::Custom};
    }

    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom)
            return {};
        QHash<QString, QString> attributes;
        attributes.insert(u"valuetext"_s, text(QAccessible::Value));
        return QVariant::fromValue(attributes);
    }
#endif
};

// One tab of a tab bar, named by its text.
class AccessiblePageTab final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AccessiblePageTab(QTabBar *bar, int index)
        : m_bar(bar)
        , m_index(index)
    {
    }

    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString name = m_bar->accessibleTabName(m_index);
            return name.isEmpty() ? withoutMnemonics(m_bar->tabText(m_index)) : name;
        }
        if (t == QAccessible::Description)
            return m_bar->tabToolTip(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.selected = m_index == m_bar->currentIndex();
        state.focused = state.selected && m_bar->hasFocus();
        state.disabled = !m_bar->isTabEnabled(m_index);
        state.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        return state;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        return {m_bar->mapToGlobal(tab.topLeft()), tab.size()};
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (isValid() && actionName == pressAction())
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// A tab bar: its tabs, then its scroll buttons while they show. Qt's own
// interface always counts both scroll buttons, so a bar of two tabs reads as
// "1 of 4", and names the bar by its current tab; this one is named by its
// accessible name.
class AccessibleTabBar final : public QAccessibleWidget
{
public:
    explicit AccessibleTabBar(QTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }

    ~AccessibleTabBar() override
    {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count() + int(scrollButtons().size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < bar()->count()) {
            if (const auto id = m_tabs.value(index))
                return QAccessible::accessibleInterface(id);
            auto *tab = new AccessiblePageTab(bar(), index);
            m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
            return tab;
        }
        const QList<QToolButton *> buttons = scrollButtons();
        index -= bar()->count();
        return index < buttons.size() ? QAccessible::queryAccessibleInterface(buttons.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->role() == QAccessible::PageTab) {
            for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it) {
                if (QAccessible::accessibleInterface(it.value()) == child)
                    return it.key();
            }
            return -1;
        }
        const qsizetype button = scrollButtons().indexOf(qobject_cast<QToolButton *>(child->object()));
        return button < 0 ? -1 : bar()->count() + int(button);
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *candidate = child(i);
            if (candidate && candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        return bar()->hasFocus() && bar()->currentIndex() >= 0 ? child(bar()->currentIndex()) : nullptr;
    }

private:
    QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }

    QList<QToolButton *> scrollButtons() const
    {
        QList<QToolButton *> shown;
        for (QToolButton *button : bar()->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
            if (button->objectName().startsWith(u"Scroll"_s) && button->isVisible())
                shown.append(button);
        }
        return shown;
    }

    mutable QHash<int, QAccessible::Id> m_tabs;
};

// A tab widget's page stack. Only the current page is its child: Qt lists
// every page, hidden ones included, and a screen reader that met the About
// page hidden keeps it so (Qt tells it when a page starts showing, never
// that it became visible) and leaves its text out when the user reviews it.
// A page unseen so far is met only once it shows, so it is met as it is.
class AccessiblePageStack final : public QAccessibleWidget
{
public:
    explicit AccessiblePageStack(QStackedWidget *stack)
        : QAccessibleWidget(stack, QAccessible::Client)
    {
        // Screen readers learn of the page going and the page coming.
        QObject::connect(stack, &QStackedWidget::currentChanged, stack,
                         [stack, shown = QPointer<QWidget>(stack->currentWidget())]() mutable {
                             if (shown && shown != stack->currentWidget()) {
                                 QAccessibleEvent gone(shown, QAccessible::ObjectDestroyed);
                                 QAccessible::updateAccessibility(&gone);
                             }
                             shown = stack->currentWidget();
                             if (shown) {
                                 QAccessibleEvent come(shown.data(), QAccessible::ObjectCreated);
                                 QAccessible::updateAccessibility(&come);
                             }
                         });
    }

    int childCount() const override { return stack()->currentWidget() ? 1 : 0; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(stack()->currentWidget()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() && child->object() == stack()->currentWidget() ? 0 : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *page = child(0);
        return page && page->rect().contains(x, y) ? page : nullptr;
    }

private:
    QStackedWidget *stack() const { return static_cast<QStackedWidget *>(widget()); }
};

// A push button of a window whose Enter key a DefaultButtonRule handles.
// The rule draws the button Enter would press as the default one, the
// focused button included, and Qt reports every button drawn so as the
// default; Orca then names "the default button" after the window's focused
// button or the first one it meets. Here a button is reported as the default
// only while it is the rule's default button and no other button has the
// focus. The rest is what Qt's own button interface reports.
class AccessibleRuledButton final : public QAccessibleWidget
{
public:
    AccessibleRuledButton(QPushButton *button, const DefaultButtonRule *rule)
        : QAccessibleWidget(button, QAccessible::Button)
        , m_rule(rule)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return withoutMnemonics(button()->text());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        state.defaultButton = m_rule && m_rule->defaultButton() == button() && m_rule->activeButton() == button();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && button()->isEnabled())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPushButton *button() const { return static_cast<QPushButton *>(widget()); }

    QPointer<const DefaultButtonRule> m_rule;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // A plain QWidget window reaches screen readers as a nameless filler; as
    // a frame its caption is announced as the window title, and so is each
    // new one.
    if (className == u"MainWindow"_s)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == u"Announcer"_s)
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (QAccessibleInterface *panel = Accessibility::statusPanelInterface(className, object))
        return panel;
    if (QAccessibleInterface *list = Accessibility::pairListInterface(className, object))
        return list;
    if (className == u"QueryBox"_s)
        return new AccessibleQueryBox(static_cast<QComboBox *>(widget));
    if (className == u"QTabBar"_s)
        return new AccessibleTabBar(static_cast<QTabBar *>(widget));
    if (className == u"QPushButton"_s) {
        const QWidget *window = widget->window();
        if (const auto *rule = window->findChild<DefaultButtonRule *>(QString(), Qt::FindDirectChildrenOnly))
            return new AccessibleRuledButton(static_cast<QPushButton *>(widget), rule);
    }
    // Qt makes a tab widget's page stack a layered pane, which Orca announces
    // as "布局面板" whenever the focus enters a page; it only holds the pages.
    if (className == u"QStackedWidget"_s && widget->objectName() == u"qt_tabwidget_stackedwidget"_s)
        return new AccessiblePageStack(static_cast<QStackedWidget *>(widget));
    return nullptr;
}

} // namespace

void Accessibility::installFactory()
{
    QAccessible::installFactory(factory); // a second install is ignored
}

void Accessibility::focusChildAfterFocusIn(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    // Qt sends the widget's own focus event after its focus-in handling, so
    // this one follows it on the next pass of the event loop, for the child
    // that has the focus by then.
    QTimer::singleShot(0, widget, [widget] {
        if (!widget->hasFocus())
            return;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        QAccessibleInterface *child = iface ? iface->focusChild() : nullptr;
        const int index = child && child != iface ? iface->indexOfChild(child) : -1;
        if (index < 0)
            return;
        QAccessibleEvent event(widget, QAccessible::Focus);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    });
}

Announcer::Announcer(QWidget *window)
    : QWidget(window)
{
    setObjectName(u"Announcer"_s);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::announce(const QString &text)
{
    // Hidden first, so that a screen reader sees it show again, also with
    // the same text as before.
    hide();
    setAccessibleName(text);
    show();
}
