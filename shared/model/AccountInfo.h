#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The status of an Xtream Codes account as the provider reports it in its
// "user_info" object. Every field is optional. The JSON form uses the
// provider's snake_case keys ("exp_date", "is_trial", "active_cons",
// "created_at", "max_connections", "allowed_output_formats").
struct AccountInfo
{
    std::optional<QString> username;
    std::optional<QString> password;
    std::optional<QString> message;
    std::optional<qint64> auth;
    std::optional<QString> status;
    std::optional<QString> expDate;
    std::optional<QString> isTrial;
    std::optional<qint64> activeCons;
    std::optional<QString> createdAt;
    std::optional<QString> maxConnections;
    std::optional<QStringList> allowedOutputFormats;

    // The moment `expDate` names: a decimal count of seconds since 1970 UTC
    // (sign, fraction and exponent allowed, read in the C locale). None when
    // `expDate` is absent, empty, starts with a blank, has anything after the
    // number, or names no representable moment (infinite, NaN, out of range).
    std::optional<QDateTime> expiryDate() const;
    static std::optional<QDateTime> expiryDateFromText(const QString &text);

    static AccountInfo fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
