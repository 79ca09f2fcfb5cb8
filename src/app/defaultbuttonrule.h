// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPointer>
#include <QPushButton>

class QWidget;

// Enter presses the window's active button, as in a dialog, for any top-level
// window (Qt does this only inside QDialog). The active button is the focused
// button when a button has focus, otherwise the default button, and it is
// drawn as the default button. Enter with Shift, Ctrl or Alt, or Enter that
// the focused control takes itself (a multi-line editor), presses nothing.
class DefaultButtonRule final : public QObject
{
    Q_OBJECT

public:
    explicit DefaultButtonRule(QWidget *window);
    ~DefaultButtonRule() override;

    QPushButton *defaultButton() const { return m_defaultButton; }
    void setDefaultButton(QPushButton *button);
    QPushButton *activeButton() const;

    // Marks a control as taking Enter itself, beside multi-line editors.
    static void setTakesEnter(QWidget *control, bool takes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToWindow(const QWidget *widget) const;
    void updateDrawnDefault();

    QWidget *m_window = nullptr;
    QPointer<QPushButton> m_defaultButton;
    QPointer<QPushButton> m_drawnDefault;
};
