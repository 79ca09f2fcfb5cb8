#pragma once

#include <QString>

// Hands a URL to the desktop's default handler. Tests put a recorder in its place.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void openUrl(const QString &url) = 0;
};

class DesktopUrlOpener final : public UrlOpener
{
public:
    void openUrl(const QString &url) override;
};
