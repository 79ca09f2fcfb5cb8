// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "statuspanelaccessible.h"

#include "panelstatusbar.h"

#include <QAccessibleWidget>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// A panel reads as the static text it shows, as Qt's own label interface
// has it, and gives that text through the Text interface as well.
class AccessibleStatusPanel final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleStatusPanel(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    // The static_cast matters because the result travels as a void pointer: with two base classes,
    // the text interface part need not start at the address of the object itself.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the label wins; only without one does the shown text serve as
        // the name.
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // Nothing to select, no cursor: the panel only shows its text.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    // The end offset is exclusive: 2 and 5 become mid(2, 3), the characters at 2, 3 and 4. The
    // label is read on each call, so a changed text needs no update here.
    QString text(int startOffset, int endOffset) const override
    {
        return label()->text().mid(startOffset, endOffset - startOffset);
    }

    // Counts UTF-16 units, the same units text(int, int) cuts by, so a character outside the basic
    // plane counts as two.
    int characterCount() const override { return int(label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}

    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        // Empty attributes over the range from 0 to characterCount() report the whole text as one
        // run without formatting.
        return {};
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
};

} // namespace

QAccessibleInterface *Accessibility::statusPanelInterface(const QString &className, QObject *object)
{
    // The label must be a direct child of the bar; one nested deeper gets nullptr. The null test
    // has to precede the parent() call.
    if (className != u"QLabel"_s || !object || !qobject_cast<PanelStatusBar *>(object->parent()))
        return nullptr;
    return new AccessibleStatusPanel(static_cast<QLabel *>(object));
}
