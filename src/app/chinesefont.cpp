// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "chinesefont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

QStringList chineseFacePreferences()
{
    return {u"微软雅黑"_s,           u"Microsoft YaHei"_s,     u"Noto Sans CJK SC"_s,  u"Source Han Sans SC"_s,
            u"Source Han Sans CN"_s, u"WenQuanYi Micro Hei"_s, u"WenQuanYi Zen Hei"_s, u"Droid Sans Fallback"_s};
}

QString chooseChineseFace()
{
    for (const QString &face : chineseFacePreferences()) {
        if (QFontDatabase::hasFamily(face))
            return face;
    }
    return {};
}

QString applyChineseFace()
{
    const QString face = chooseChineseFace();
    if (face.isEmpty())
        return face;

    // Desktops may give some classes fonts of their own (menus, message boxes,
    // the status bar); each keeps its size. Setting the default font drops
    // them, so they are read first and put back after.
    static const char *const classes[] = {"QMenu",       "QMenuBar",       "QMessageBox", "QTipLabel",
                                          "QStatusBar",  "QLabel",         "QPushButton", "QAbstractItemView",
                                          "QHeaderView", "QComboMenuItem", "QTabBar",     "QComboLineEditFont"};
    const QFont defaultFont = QApplication::font();
    QList<std::pair<const char *, QFont>> classFonts;
    for (const char *name : classes) {
        if (const QFont font = QApplication::font(name); font != defaultFont)
            classFonts.append({name, font});
    }

    QFont font = defaultFont;
    font.setFamilies({face});
    QApplication::setFont(font);
    for (auto &[name, classFont] : classFonts) {
        classFont.setFamilies({face});
        QApplication::setFont(classFont, name);
    }
    return face;
}

QString missingChineseFaceNotice()
{
#ifdef Q_OS_WIN
    // Microsoft YaHei is one of the fonts every Windows 10 and 11 comes with,
    // a protected system file. Microsoft's own repair for a missing system
    // file is DISM's image repair, then the System File Checker.
    return u"The Chinese font Microsoft YaHei (微软雅黑) is missing, so Chinese text shows as empty boxes. "
           u"It comes with Windows 10 and 11; to restore it, open a Command Prompt as administrator "
           u"and run DISM.exe /Online /Cleanup-image /Restorehealth, then sfc /scannow\n"
           u"Wèi zhǎodào zhōngwén zìtǐ Wēiruǎn Yǎhēi (Microsoft YaHei), hànzì wúfǎ xiǎnshì. "
           u"Windows 10 hé 11 zìdài gāi zìtǐ; qǐng yǐ guǎnlǐyuán shēnfèn dǎkāi mìnglìng tíshìfú, "
           u"xiān yùnxíng DISM.exe /Online /Cleanup-image /Restorehealth, "
           u"zài yùnxíng sfc /scannow, jiāng qí huīfù."_s;
#else
    return u"No Chinese font is installed, so Chinese text shows as empty boxes. "
           u"Install one, for example the package fonts-noto-cjk.\n"
           u"Wèi ānzhuāng zhōngwén zìtǐ, hànzì wúfǎ xiǎnshì. "
           u"Qǐng ānzhuāng zhōngwén zìtǐ, lìrú fonts-noto-cjk."_s;
#endif
}
