// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Hands a URL to the desktop's default handler. Tests put a recorder in its place.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void openUrl(const QString &url) = 0;
};

// On Windows the shell opens the URL. Elsewhere the handler Qt's desktop
// services would choose (xdg-open, then $DEFAULT_BROWSER or $BROWSER, the
// desktop's own opener, a browser) is started detached with the user's
// environment as its own, so the program's environment is never changed
// while other threads may read it.
class DesktopUrlOpener final : public UrlOpener
{
public:
    void openUrl(const QString &url) override;
};
