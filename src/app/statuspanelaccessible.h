// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

// What screen readers are told of the status bar's panels: their text also
// through a Text interface, which Qt's labels lack. Orca 48 and later read a
// status bar's labels only through it, for their status-bar command.

class QAccessibleInterface;
class QObject;
class QString;

namespace Accessibility {

// The interface for a panel of a PanelStatusBar, or nullptr for any other
// object; for the window's accessibility factory.
QAccessibleInterface *statusPanelInterface(const QString &className, QObject *object);

} // namespace Accessibility
