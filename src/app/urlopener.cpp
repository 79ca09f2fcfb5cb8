#include "urlopener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopUrlOpener::openUrl(const QString &url)
{
    // Whether a browser starts is the desktop's business; nothing to report.
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}
