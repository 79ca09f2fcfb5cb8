// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

// What screen readers are told beyond what Qt tells them by itself, as Orca
// (over AT-SPI) presents it:
// - the window is a frame, so its caption is read as the window's title;
// - the query box is named by its accessible name, also when it holds text
//   (Qt names an editable combo box by its text on Linux);
// - the pair list and its rows give the list's size and a row's place in it
//   (pairlistaccessible.h);
// - a tab bar counts its tabs (and scroll buttons only while they show);
// - a tab widget's page stack is a plain container, not a nameless pane, and
//   holds the current page only;
// - a button of the window is reported as the default one only while it is
//   the Enter key's default button and no other button has the focus;
// - a control can hand its accessible focus on to one of its children when
//   it gains the focus (the current tab, the current row);
// - an Announcer makes the outcome of an action heard where the user is.

#include <QString>
#include <QWidget>

namespace Accessibility {

// Installs the interfaces above for the classes they serve; once, however
// often it is called.
void installFactory();

// Once the focus event of a widget that has just gained the focus has gone
// out, moves a screen reader's focus on to the widget's accessible focus
// child (a tab bar's current tab, a list's current row), if it has one; the
// widget keeps the keyboard focus.
void focusChildAfterFocusIn(QWidget *widget);

} // namespace Accessibility

// Makes a screen reader say a short text, wherever the focus is, without
// moving it or changing anything shown. Qt 6.4 has no announcement call, and
// Orca 43 speaks no description or name change that Qt 6.4 reports (its
// bridge sends the changed object where Orca expects the new text); Orca does
// speak a notification the moment it shows. So the announcer is a child of
// the window with the notification role, of no size and drawing nothing,
// shown anew with the text as its name for each announcement.
class Announcer final : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);

    void announce(const QString &text);
};
