#pragma once

#include "shared/model/AccountInfo.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// A set of credentials with an expiry time and the last reported account
// status. `id` is fixed once the record exists. No equality.
struct User
{
    QUuid id;
    QString username;
    QString password;
    QString serverURL;
    std::optional<QDateTime> expiresAt;
    std::optional<AccountInfo> accountInfo;

    static User fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
