// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

class QTranslator;

// Loads Qt's own words (context menus, message-box buttons, the command-line
// parser's help and errors) in Simplified Chinese from Qt's installed
// translations. Returns false when they are not installed; Qt's English
// then stays.
bool loadQtChineseWords(QTranslator &translator);
