/*
 * Keeps preferences in memory in a QHash guarded by one mutex, loaded once from a JSON file when
 * the store is built. setValue and remove change the map; changedLocked then raises m_generation
 * and wakes writeLoop on a thread started by the first change. writeLoop copies the newest map,
 * writes it outside the lock and records the generation it wrote in m_written. flush waits on
 * m_caughtUp until m_written reaches the generation current when flush began. The destructor sets
 * m_stopping and joins the writer after its last write. encode and decode translate each QVariant
 * to and from the tagged {"t","v"} form.
 */
#include "FilePreferences.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>

#include <cmath>
#include <limits>

// File format: one JSON object; each key maps to {"t": type, "v": value}.
// Types: "s" text, "i" whole number (as text, so 64-bit values survive),
// "d" double (a JSON number; "nan", "inf" or "-inf" as text), "b" Boolean,
// "t" date (ISO 8601 with milliseconds, UTC), "r" raw data (base64),
// "l" list of texts.
namespace {

const QString kType = QStringLiteral("t");
const QString kValue = QStringLiteral("v");

// NaN and the infinities are not valid JSON numbers, so they become text tags that decodeDouble
// maps back.
QJsonValue encodeDouble(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return d;
}

// Accepts a JSON number or one of the three tags; any other value, including a missing one, gives
// nullopt.
std::optional<double> decodeDouble(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    const QString s = v.toString();
    if (s == QLatin1String("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (s == QLatin1String("inf"))
        return std::numeric_limits<double>::infinity();
    if (s == QLatin1String("-inf"))
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// A type outside the seven cases gives an empty object, which decode rejects because its "t" is
// missing.
QJsonObject encode(const QVariant &v)
{
    QJsonObject o;
    switch (v.typeId()) {
    case QMetaType::QString:
        o[kType] = QStringLiteral("s");
        o[kValue] = v.toString();
        break;
    case QMetaType::LongLong:
        o[kType] = QStringLiteral("i");
        // Written as text because JSON numbers are doubles: a value such as 9007199254740993,
        // above 2^53, would lose its last digit as a number.
        o[kValue] = QString::number(v.toLongLong());
        break;
    case QMetaType::Double:
        o[kType] = QStringLiteral("d");
        o[kValue] = encodeDouble(v.toDouble());
        break;
    case QMetaType::Bool:
        o[kType] = QStringLiteral("b");
        o[kValue] = v.toBool();
        break;
    case QMetaType::QDateTime:
        o[kType] = QStringLiteral("t");
        // Converted to UTC first, so a reload gives the same instant whatever the local time zone.
        o[kValue] = v.toDateTime().toUTC().toString(Qt::ISODateWithMs);
        break;
    case QMetaType::QByteArray:
        o[kType] = QStringLiteral("r");
        o[kValue] = QString::fromLatin1(v.toByteArray().toBase64());
        break;
    case QMetaType::QStringList:
        o[kType] = QStringLiteral("l");
        o[kValue] = QJsonArray::fromStringList(v.toStringList());
        break;
    default:
        break;
    }
    return o;
}

// Each tag must come with the matching JSON kind. A mismatch, an unparsable number, an invalid
// date, bad base64 or a list item that is not text gives nullopt, and load counts that entry as
// dropped.
std::optional<QVariant> decode(const QJsonValue &entry)
{
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject o = entry.toObject();
    const QString t = o.value(kType).toString();
    const QJsonValue v = o.value(kValue);
    if (t == QLatin1String("s") && v.isString())
        return QVariant(v.toString());
    if (t == QLatin1String("i") && v.isString()) {
        bool ok = false;
        // toLongLong fails on overflow or on text that is not a number, such as "12x".
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok)
            return QVariant::fromValue<qint64>(n);
        return std::nullopt;
    }
    if (t == QLatin1String("d")) {
        if (const auto d = decodeDouble(v))
            return QVariant(*d);
        return std::nullopt;
    }
    if (t == QLatin1String("b") && v.isBool())
        return QVariant(v.toBool());
    if (t == QLatin1String("t") && v.isString()) {
        const QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (d.isValid())
            return QVariant(d);
        return std::nullopt;
    }
    if (t == QLatin1String("r") && v.isString()) {
        // With this option, bad base64 fails the decode instead of being read loosely.
        const auto decoded = QByteArray::fromBase64Encoding(
            v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return QVariant(*decoded);
        return std::nullopt;
    }
    if (t == QLatin1String("l") && v.isArray()) {
        QStringList list;
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list << item.toString();
        }
        return QVariant(list);
    }
    return std::nullopt;
}

// A name next to `path` that no file has yet.
QString asideName(const QString &path)
{
    const QString base = path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

} // namespace

FilePreferences::FilePreferences(const QString &filePath)
    : m_filePath(filePath)
{
    // Runs before any writer thread exists, so load touches the members without the mutex.
    load();
}

void FilePreferences::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    bool corrupt = false;
    QString reason;
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        file.close();
    } else {
        corrupt = true;
        reason = file.errorString();
    }

    // Entries are collected apart and moved in at the end, so a partly unreadable file still gives
    // its good entries.
    QHash<QString, QVariant> values;
    int dropped = 0;
    if (!corrupt) {
        QJsonParseError error {};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            corrupt = true;
            reason = error.errorString();
        } else if (!doc.isObject()) {
            corrupt = true;
            reason = QStringLiteral("not a JSON object");
        } else {
            const QJsonObject root = doc.object();
            for (auto it = root.begin(); it != root.end(); ++it) {
                if (const auto v = decode(it.value()))
                    values.insert(it.key(), *v);
                else
                    ++dropped;
            }
            // One dropped entry is enough to move the file aside. For example, 10 entries with 2
            // bad keep 8, with the reason "2 unreadable entries"; the next change writes a new
            // file from those 8.
            if (dropped > 0) {
                corrupt = true;
                reason = QStringLiteral("%1 unreadable entries").arg(dropped);
            }
        }
    }

    if (corrupt) {
        const QString aside = asideName(m_filePath);
        if (QFile::rename(m_filePath, aside)) {
            m_corruptFilePath = aside;
            qWarning().noquote() << "preferences: the file" << m_filePath
                                 << "cannot be read (" + reason + ");"
                                 << "it was moved to" << aside << "and" << values.size()
                                 << "readable entries were kept";
        } else {
            // Never replace a file that could not be kept aside.
            m_writable = false;
            qWarning().noquote() << "preferences: the file" << m_filePath << "cannot be read (" + reason + ")"
                                 << "nor moved aside; changes are kept in memory only";
        }
    }
    m_values = std::move(values);
}

FilePreferences::~FilePreferences()
{
    {
        QMutexLocker lock(&m_mutex);
        // Set under the lock, so a writer that is waiting sees it when woken. writeLoop returns
        // only once m_written has reached m_generation, so pending changes are written before the
        // join ends.
        m_stopping = true;
        m_wake.wakeAll();
    }
    // The writer stores the newest state before it ends.
    if (m_writer.joinable())
        m_writer.join();
}

void FilePreferences::flush()
{
    QMutexLocker lock(&m_mutex);
    // Only changes made before this call are waited for. With no writer thread (no change yet, or
    // memory-only mode) the loop does not run and flush returns at once.
    const quint64 target = m_generation;
    while (m_writer.joinable() && m_written < target)
        m_caughtUp.wait(&m_mutex);
}

void FilePreferences::changedLocked()
{
    ++m_generation;
    // In memory-only mode each change counts as written at once, so flush never waits and no
    // thread is started.
    if (!m_writable) {
        m_written = m_generation;
        return;
    }
    if (!m_writer.joinable())
        m_writer = std::thread([this] { writeLoop(); });
    m_wake.wakeAll();
}

void FilePreferences::writeLoop()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        // Waiting inside a loop on the condition also covers wakeups that come without a change.
        while (m_written >= m_generation && !m_stopping)
            m_wake.wait(&m_mutex);
        if (m_written >= m_generation)
            return; // stopping, and the file is up to date
        // The newest state holds every change made so far.
        const QHash<QString, QVariant> snapshot = m_values;
        const quint64 generation = m_generation;
        // The lock is released during disk work so readers and setValue never wait for the disk.
        // Changes made meanwhile raise m_generation and cause another round. For example,
        // generation 5 is being written while 6 and 7 arrive; the next round writes the state at 7
        // only.
        lock.unlock();
        write(snapshot);
        lock.relock();
        // A failed write is reported; the next change tries again.
        m_written = generation;
        m_caughtUp.wakeAll();
    }
}

bool FilePreferences::write(const QHash<QString, QVariant> &values) const
{
    QJsonObject root;
    // The whole map is encoded afresh on each write; nothing is updated in place.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        root.insert(it.key(), encode(it.value()));

    // Creates the parent directory so a first write to a new location can succeed.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "preferences: cannot write" << m_filePath << ':' << file.errorString();
        return false;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qWarning().noquote() << "preferences: cannot write" << m_filePath << ':' << file.errorString();
        return false;
    }
    return true;
}

QVariant FilePreferences::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

void FilePreferences::setValue(const QString &key, const QVariant &value)
{
    // An invalid stored form removes the key, unless the input itself was valid; such a value is
    // refused with a warning and nothing changes.
    const QVariant stored = normalized(value);
    if (value.isValid() && !stored.isValid()) {
        qWarning().noquote() << "preferences: a value of type" << value.typeName() << "cannot be stored under"
                             << key;
        return;
    }
    QMutexLocker lock(&m_mutex);
    if (stored.isValid())
        m_values.insert(key, stored);
    else if (!m_values.remove(key))
        return;
    changedLocked();
}

void FilePreferences::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    // As in setValue, an absent key leaves the generation and the file alone.
    if (!m_values.remove(key))
        return;
    changedLocked();
}

bool FilePreferences::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

QStringList FilePreferences::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}
