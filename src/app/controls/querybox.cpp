// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "querybox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

void QueryBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) && QGuiApplication::clipboard()->text().isEmpty()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
