/*
 * Implements JsonWriter's out-of-line parts: the error that names an unwritable key, the
 * finiteness check on doubles, and the fixed text forms for UUIDs and dates.
 */
#include "shared/model/JsonWriter.h"

#include <cmath>

JsonEncodeError::JsonEncodeError(QString key)
    : ZumliError(QStringLiteral("Value for key \"%1\" cannot be written as JSON").arg(key))
    , m_key(std::move(key))
{ }

QJsonValue JsonWriter::toValue(QLatin1StringView key, double value)
{
    if (!std::isfinite(value))
        throw JsonEncodeError(QString(key));
    return value;
}

QString JsonWriter::uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString JsonWriter::dateText(const QDateTime &date)
{
    // Whole seconds, rounded down (also before 1970).
    const qint64 msecs = date.toMSecsSinceEpoch();
    qint64 secs = msecs / 1000;
    // Division truncates toward zero: -1500 ms gives -1, and the negative remainder steps it to
    // -2, so the second is rounded down.
    if (msecs % 1000 < 0)
        --secs;
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}
