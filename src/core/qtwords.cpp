// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "qtwords.h"

#include <QLibraryInfo>
#include <QTranslator>

bool loadQtChineseWords(QTranslator &translator)
{
    return translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
