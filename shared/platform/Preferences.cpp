/*
 * Picks the store behind Preferences::shared and builds the typed reads on top of the virtual
 * value(). A test override, published atomically, wins over a file store in the configuration
 * directory that is built on first use. normalized() maps incoming QVariants onto the seven kept
 * types. Each typed getter accepts only its exact stored type, except number(), which also takes a
 * whole number.
 */
#include "Preferences.h"

#include "FilePreferences.h"
#include "StandardDirectories.h"

#include <QAtomicPointer>

namespace {
// Holds the test override; the release store and acquire load make a store set on one thread fully
// visible to another thread that reads it through shared().
QAtomicPointer<Preferences> g_override;
} // namespace

Preferences &Preferences::shared()
{
    // The override is read on every call, so setShared(nullptr) sends later calls back to the file
    // store.
    if (Preferences *p = g_override.loadAcquire())
        return *p;
    // A function-local static is built once, and its initialization is thread-safe. The path is
    // read from the environment only at that moment, so later XDG changes do not move it.
    static FilePreferences store(StandardDirectories::configuration() + QStringLiteral("/preferences.json"));
    return store;
}

void Preferences::setShared(Preferences *preferences)
{
    g_override.storeRelease(preferences);
}

QVariant Preferences::normalized(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
    case QMetaType::LongLong:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        // Narrower signed integers widen to qint64, so int 7 becomes qint64 7 and integer() finds
        // it.
        return QVariant::fromValue<qint64>(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Unsigned values go through toULongLong and a cast to qint64, the one integer type the
        // store keeps.
        return QVariant::fromValue<qint64>(qint64(value.toULongLong()));
    case QMetaType::Float:
        // A float becomes a double, which number() then reads.
        return QVariant(value.toDouble());
    default:
        // Any other type, an invalid input included, yields an invalid QVariant.
        return {};
    }
}

std::optional<QString> Preferences::string(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

std::optional<qint64> Preferences::integer(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    return std::nullopt;
}

std::optional<double> Preferences::number(const QString &key) const
{
    const QVariant v = value(key);
    // A whole number passes too: a stored qint64 5 reads as 5.0.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return std::nullopt;
}

std::optional<bool> Preferences::boolean(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return std::nullopt;
}

std::optional<QDateTime> Preferences::date(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return std::nullopt;
}

std::optional<QByteArray> Preferences::data(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return std::nullopt;
}

std::optional<QStringList> Preferences::stringList(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    return std::nullopt;
}
