// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "defaultbuttonrule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

const char TakesEnterProperty[] = "takesEnter";

bool takesEnter(const QWidget *control)
{
    for (const QWidget *w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->property(TakesEnterProperty).toBool())
            return true;
        if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
            return !plain->isReadOnly();
        if (const auto *rich = qobject_cast<const QTextEdit *>(w))
            return !rich->isReadOnly();
    }
    return false;
}

// Visible and enabled with all its parents (so on the page showing), and
// able to take the focus.
bool canTakeFocus(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

DefaultButtonRule::DefaultButtonRule(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // Key events reach the focused child first; watching the application
    // lets the rule act before any control of the window sees Enter.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &DefaultButtonRule::updateDrawnDefault);
}

DefaultButtonRule::~DefaultButtonRule()
{
    qApp->removeEventFilter(this);
}

void DefaultButtonRule::setDefaultButton(QPushButton *button)
{
    m_defaultButton = button;
    updateDrawnDefault();
}

QPushButton *DefaultButtonRule::activeButton() const
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *focusedButton = qobject_cast<QPushButton *>(focus); focusedButton && belongsToWindow(focusedButton))
        return focusedButton;
    return m_defaultButton;
}

void DefaultButtonRule::setTakesEnter(QWidget *control, bool takes)
{
    control->setProperty(TakesEnterProperty, takes);
}

bool DefaultButtonRule::belongsToWindow(const QWidget *widget) const
{
    return widget && widget->window() == m_window;
}

void DefaultButtonRule::updateDrawnDefault()
{
    QPushButton *active = activeButton();
    if (active == m_drawnDefault)
        return;
    if (m_drawnDefault)
        m_drawnDefault->setDefault(false);
    m_drawnDefault = active;
    if (active)
        active->setDefault(true);
}

bool DefaultButtonRule::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    QWidget *focus = QApplication::focusWidget();
    // Unaccepted key events travel up to the parents; act on the first delivery only.
    if (!isEnter(key) || watched != focus || !belongsToWindow(focus))
        return false;

    const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!plain) {
        // A button drawn as the default would press itself on any Enter.
        return qobject_cast<QPushButton *>(focus) != nullptr;
    }
    if (takesEnter(focus))
        return false;

    QPushButton *active = activeButton();
    if (!active || !canTakeFocus(active))
        return false;
    active->click();
    return true;
}
