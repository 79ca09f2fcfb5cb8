#include "urlopener.h"

#include "startupguard.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopUrlOpener::openUrl(const QString &url)
{
    // Whether a browser starts is the desktop's business; nothing to report.
    // The opener and the browser see the user's environment, not ours.
    const Startup::UserEnvironment userEnvironment;
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}
