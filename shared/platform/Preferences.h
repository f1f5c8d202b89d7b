#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The per-user key-value store. Values keep their type: text, whole number,
// double, Boolean, date, raw data and list of texts. Keys may hold any
// character. Safe for concurrent use from any thread.
class Preferences
{
public:
    virtual ~Preferences() = default;

    // The store of the running program, a file in the configuration
    // directory, created on first use.
    static Preferences &shared();
    // Replaces the shared store (tests). The caller keeps ownership; pass
    // nullptr to return to the file store.
    static void setShared(Preferences *preferences);

    // The stored value (QString, qint64, double, bool, QDateTime, QByteArray,
    // QStringList), or an invalid QVariant when the key is absent.
    virtual QVariant value(const QString &key) const = 0;
    // Stores a value of one of the types above (int, float and the like are
    // widened); an invalid QVariant removes. A value of any other type is
    // refused with a console warning and leaves the stored value as it was.
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
    virtual bool contains(const QString &key) const = 0;
    virtual QStringList keys() const = 0;
    // Waits until every change made so far is stored (a store that writes
    // in the background; at quit).
    virtual void flush() { }

    // Typed reads: none when absent or stored with another type. A double
    // read also accepts a whole number.
    std::optional<QString> string(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<double> number(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<QDateTime> date(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    std::optional<QStringList> stringList(const QString &key) const;

    void setString(const QString &key, const QString &value) { setValue(key, value); }
    void setInteger(const QString &key, qint64 value) { setValue(key, QVariant::fromValue(value)); }
    void setNumber(const QString &key, double value) { setValue(key, value); }
    void setBoolean(const QString &key, bool value) { setValue(key, value); }
    void setDate(const QString &key, const QDateTime &value) { setValue(key, value); }
    void setData(const QString &key, const QByteArray &value) { setValue(key, value); }
    void setStringList(const QString &key, const QStringList &value) { setValue(key, value); }

    // Brings a value to one of the stored types (int -> qint64, etc.);
    // returns an invalid QVariant for a type the store cannot keep.
    static QVariant normalized(const QVariant &value);
};
