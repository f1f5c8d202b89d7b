#pragma once

#include <QString>

// The running application's version as the version check sees it.
class AppVersionHelper
{
public:
    // The build's marketing version, or "1.0.0" when the build has none.
    static QString currentVersion();
};
