// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

// The window is designed around 微软雅黑. Where it is missing, the first
// installed Simplified-Chinese face of the list stands in, so that every text
// of the program (menus, message boxes and the status line included) draws
// Chinese in its Simplified forms, never in a Japanese or Korean face that
// fontconfig happens to offer first.
QStringList chineseFacePreferences();

// The first installed face of the list, or an empty text when none is.
QString chooseChineseFace();

// Makes the chosen face the application font, for the default font and for
// every class font the desktop sets (menus, message boxes, the status bar),
// keeping each one's size. Returns the face, or an empty text when no face of
// the list is installed and the desktop's fonts stay as they are.
QString applyChineseFace();

// What the program says when no face of the list is installed: every Chinese
// character would be an empty box, so it is said in English and pinyin.
QString missingChineseFaceNotice();
