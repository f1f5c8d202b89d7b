/*
 * Converts a User to and from a JSON object through JsonReader and JsonWriter, using the same six
 * key names in both directions; expiresAt and accountInfo are the optional ones on both sides.
 */
#include "shared/model/User.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

// No read is wrapped, so whatever a required read throws leaves fromJson without a User.
User User::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    User u;
    u.id = r.requiredUuid("id"_L1);
    u.username = r.requiredString("username"_L1);
    u.password = r.requiredString("password"_L1);
    u.serverURL = r.requiredString("serverURL"_L1);
    u.expiresAt = r.optionalDate("expiresAt"_L1);
    u.accountInfo = r.optionalRecord<AccountInfo>("accountInfo"_L1);
    return u;
}

QJsonObject User::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .put("username"_L1, username)
        .put("password"_L1, password)
        .put("serverURL"_L1, serverURL)
        .putOptional("expiresAt"_L1, expiresAt)
        .putOptional("accountInfo"_L1, accountInfo);
    return w.take();
}
