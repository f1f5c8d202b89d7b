#pragma once

#include "shared/services/ForceUpdateChecking.h"

#include <QString>

#include <functional>

class RemoteConfig;

// Reads the version limits from the remote configuration and decides
// whether the running version must be replaced, may be updated, or is up to
// date. A failed fetch gives upToDate. Main thread.
class RemoteForceUpdateService : public ForceUpdateChecking
{
public:
    using VersionSource = std::function<QString()>;

    static RemoteForceUpdateService &shared();

    // Sets the fetch interval (3600 s) and the in-app defaults on `config`.
    // The running version comes from `currentVersion` (default:
    // AppVersionHelper::currentVersion).
    explicit RemoteForceUpdateService(RemoteConfig &config, VersionSource currentVersion = {});

    QCoro::Task<UpdateStatus> checkForUpdate() override;

    // The platform key's text when not empty, else the general key's, else
    // `fallback`.
    QString configString(
        const QString &platformKey, const QString &generalKey, const QString &fallback) const;
    // The platform key's Boolean when it has a value of its own or a default,
    // else the general key's.
    bool configBool(const QString &platformKey, const QString &generalKey) const;

private:
    RemoteConfig &m_config;
    VersionSource m_currentVersion;
};
