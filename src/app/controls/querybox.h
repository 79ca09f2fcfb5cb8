// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QComboBox>

// The query box. Pasting when the clipboard holds no text does nothing, as
// in the window's memos: Qt's own edit would delete the selected text and
// put nothing in its place, so a stray Ctrl+V would wipe the query.
// Screen readers get it through Accessibility::installFactory(), which keeps
// its name when it holds text.
class QueryBox final : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
