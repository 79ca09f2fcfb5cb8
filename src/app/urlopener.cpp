// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#include "urlopener.h"

#include "startupguard.h"

#ifdef Q_OS_WIN
#include <QDesktopServices>
#include <QUrl>
#else
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#endif

using namespace Qt::StringLiterals;

#ifdef Q_OS_WIN

void DesktopUrlOpener::openUrl(const QString &url)
{
    // Whether a browser starts is the desktop's business; nothing to report.
    // The shell hands the browser this process's environment, so the user's
    // is put back around the call. Windows' environment calls are locked.
    const Startup::UserEnvironment userEnvironment;
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

#else

namespace {

// The handler and its leading arguments, looked up along the user's PATH in
// the order Qt's desktop services look.
QStringList findHandler(const QProcessEnvironment &environment)
{
    const QStringList path = environment.value(u"PATH"_s).split(u':', Qt::SkipEmptyParts);
    const auto find = [&path](const QString &name) {
        return path.isEmpty() ? QString() : QStandardPaths::findExecutable(name, path);
    };
    QString found = find(u"xdg-open"_s);
    if (!found.isEmpty())
        return {found};
    for (const QString &variable : {u"DEFAULT_BROWSER"_s, u"BROWSER"_s}) {
        const QString browser = environment.value(variable);
        if (browser.isEmpty())
            continue;
        found = browser.startsWith(u'/')
                    ? QStandardPaths::findExecutable(browser.section(u'/', -1), {browser.section(u'/', 0, -2)})
                    : find(browser);
        if (!found.isEmpty())
            return {found};
        // Only the first of the two that is set counts.
        break;
    }
    const QString desktop = environment.value(u"XDG_CURRENT_DESKTOP"_s).toUpper();
    if (desktop.contains(u"KDE"_s) || environment.contains(u"KDE_FULL_SESSION"_s)) {
        if (!(found = find(u"kde-open5"_s)).isEmpty())
            return {found};
        if (!(found = find(u"kfmclient"_s)).isEmpty())
            return {found, u"exec"_s};
    } else if (desktop.contains(u"GNOME"_s)) {
        if (!(found = find(u"gnome-open"_s)).isEmpty())
            return {found};
    }
    for (const QString &browser : {u"google-chrome"_s, u"firefox"_s, u"mozilla"_s, u"opera"_s}) {
        if (!(found = find(browser)).isEmpty())
            return {found};
    }
    return {};
}

} // namespace

void DesktopUrlOpener::openUrl(const QString &url)
{
    // Whether a browser starts is the desktop's business; nothing to report.
    const QProcessEnvironment environment = Startup::userEnvironment();
    QStringList command = findHandler(environment);
    if (command.isEmpty())
        return;
    QProcess handler;
    handler.setProgram(command.takeFirst());
    handler.setArguments(command << url);
    handler.setProcessEnvironment(environment);
    handler.setStandardInputFile(QProcess::nullDevice());
    handler.startDetached();
}

#endif
