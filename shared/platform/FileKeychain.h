#pragma once

#include "Keychain.h"

#include <QMutex>

// Items kept in one JSON file readable only by the user (mode 0600), for
// machines where no Secret Service answers.
class FileKeychain : public Keychain
{
public:
    explicit FileKeychain(const QString &filePath);

    bool save(const QString &service, const QString &account, const QString &secret) override;
    std::optional<QString> load(const QString &service, const QString &account) override;
    bool remove(const QString &service, const QString &account) override;

private:
    QString m_filePath;
    QMutex m_mutex;
};
