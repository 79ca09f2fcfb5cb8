// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

// What screen readers are told of the pair list: all that Qt's own list
// interface tells them, and (Qt 6.8 on) the list's size and each row's place
// in it as the "setsize" and "posinset" attributes. Orca 48 and later count
// a list's rows from those, or else only the rows on screen ("18 的 16").

class QAccessibleInterface;
class QObject;
class QString;

namespace Accessibility {

// The interface for a PairListBox, or nullptr for any other object; for the
// window's accessibility factory.
QAccessibleInterface *pairListInterface(const QString &className, QObject *object);

} // namespace Accessibility
