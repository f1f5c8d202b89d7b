#include "shared/model/AccountInfo.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

using namespace Qt::StringLiterals;

namespace {

// The C locale, whatever locale the process runs in (Qt applications adopt
// the user's locale, whose decimal separator may be a comma).
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isCBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::optional<QDateTime> AccountInfo::expiryDateFromText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || isCBlank(bytes.front()))
        return std::nullopt;
    const char *begin = bytes.constData();
    char *end = nullptr;
    const double seconds = strtod_l(begin, &end, cLocale());
    // The whole text must be the number (an embedded NUL also stops it).
    if (end != begin + bytes.size())
        return std::nullopt;
    if (!std::isfinite(seconds))
        return std::nullopt;
    // Keep to the range QDateTime represents exactly in milliseconds
    // (well beyond any real expiry, far inside the 64-bit range).
    constexpr double limitSeconds = 9.0e15 / 1000.0;
    if (std::fabs(seconds) > limitSeconds)
        return std::nullopt;
    const qint64 msecs = qint64(std::llround(seconds * 1000.0));
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> AccountInfo::expiryDate() const
{
    if (!expDate)
        return std::nullopt;
    return expiryDateFromText(*expDate);
}

AccountInfo AccountInfo::fromJson(const QJsonObject &object)
{
    // Panels send these fields now as numbers, now as texts.
    const JsonReader r(object);
    AccountInfo a;
    a.username = r.optionalTextOrNumber("username"_L1);
    a.password = r.optionalTextOrNumber("password"_L1);
    a.message = r.optionalString("message"_L1);
    a.auth = r.optionalIntOrText("auth"_L1);
    a.status = r.optionalString("status"_L1);
    a.expDate = r.optionalTextOrNumber("exp_date"_L1);
    a.isTrial = r.optionalTextOrNumber("is_trial"_L1);
    a.activeCons = r.optionalIntOrText("active_cons"_L1);
    a.createdAt = r.optionalTextOrNumber("created_at"_L1);
    a.maxConnections = r.optionalTextOrNumber("max_connections"_L1);
    a.allowedOutputFormats = r.optionalStringList("allowed_output_formats"_L1);
    return a;
}

QJsonObject AccountInfo::toJson() const
{
    JsonWriter w;
    w.putOptional("username"_L1, username)
        .putOptional("password"_L1, password)
        .putOptional("message"_L1, message)
        .putOptional("auth"_L1, auth)
        .putOptional("status"_L1, status)
        .putOptional("exp_date"_L1, expDate)
        .putOptional("is_trial"_L1, isTrial)
        .putOptional("active_cons"_L1, activeCons)
        .putOptional("created_at"_L1, createdAt)
        .putOptional("max_connections"_L1, maxConnections)
        .putOptional("allowed_output_formats"_L1, allowedOutputFormats);
    return w.take();
}
