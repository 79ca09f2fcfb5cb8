#include "qtwords.h"

#include <QLibraryInfo>
#include <QTranslator>

bool loadQtChineseWords(QTranslator &translator)
{
    return translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
