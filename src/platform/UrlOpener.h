#pragma once

#include <QString>

namespace qm {

// Opens web and mail-to addresses in the system's programs; tests record instead.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QString &url) = 0;
};

class DesktopUrlOpener : public UrlOpener
{
public:
    void open(const QString &url) override;
};

} // namespace qm
