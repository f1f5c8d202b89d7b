#include "shared/persistence/ChannelIndexStore.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

const QString ChannelIndexStore::uncategorizedCategoryId = u"__uncategorized__"_s;

namespace {

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS channel_index (\n"
    "    id TEXT PRIMARY KEY,\n"
    "    stream_id INTEGER,\n"
    "    position INTEGER NOT NULL,\n"
    "    name TEXT NOT NULL,\n"
    "    normalized_name TEXT NOT NULL,\n"
    "    category_id TEXT,\n"
    "    added TEXT,\n"
    "    payload BLOB NOT NULL\n"
    ")",
    "CREATE INDEX IF NOT EXISTS idx_channel_category ON channel_index(category_id)",
    "CREATE INDEX IF NOT EXISTS idx_channel_normalized_name ON channel_index(normalized_name)",
    "CREATE INDEX IF NOT EXISTS idx_channel_position ON channel_index(position)",
};

const char *const kInsert = "INSERT OR REPLACE INTO channel_index\n"
                            "(id, stream_id, position, name, normalized_name, category_id, added, payload)\n"
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// One channel ready to be written.
struct ChannelRow
{
    QString id;
    std::optional<qint64> streamId;
    qint64 position = 0;
    QString name;
    QString normalizedName;
    std::optional<QString> categoryId;
    std::optional<QString> added;
    QByteArray payload;
};

struct Filter
{
    QString clause;
    QList<SQLiteIndexBinding> bindings;
};

// " WHERE " + conditions joined by " AND " (category first), or nothing.
Filter whereClause(const std::optional<QString> &categoryId, const QString &searchText)
{
    Filter filter;
    QStringList conditions;
    if (categoryId && !categoryId->isEmpty()) {
        if (*categoryId == ChannelIndexStore::uncategorizedCategoryId) {
            conditions.append(u"category_id IS NULL"_s);
        } else {
            conditions.append(u"category_id = ?"_s);
            filter.bindings.append(SQLiteIndexBinding::text(*categoryId));
        }
    }
    if (const QString pattern = SQLiteIndexDatabase::searchPattern(searchText); !pattern.isEmpty()) {
        conditions.append(u"normalized_name LIKE ?"_s);
        filter.bindings.append(SQLiteIndexBinding::text(pattern));
    }
    if (!conditions.isEmpty())
        filter.clause = u" WHERE "_s + conditions.join(u" AND "_s);
    return filter;
}

const char *orderText(ChannelQuerySort sort)
{
    switch (sort) {
    case ChannelQuerySort::position:
        return "position ASC";
    case ChannelQuerySort::nameAscending:
        return "normalized_name ASC, position ASC";
    case ChannelQuerySort::nameDescending:
        return "normalized_name DESC, position ASC";
    }
    return "position ASC";
}

// The rowids of one page, then the payloads of those rows. Only the page's
// rows are read whole; sorting works on the narrow columns.
QList<Channel> readPage(sqlite3 *connection, const Filter &filter, ChannelQuerySort sort, qint64 limit,
                        qint64 offset)
{
    const QString sql = u"SELECT rowid\nFROM channel_index\n"_s + filter.clause + u"\nORDER BY "_s
        + QLatin1StringView(orderText(sort)) + u"\nLIMIT ? OFFSET ?"_s;
    QList<qint64> rowids;
    {
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        QList<SQLiteIndexBinding> bindings = filter.bindings;
        bindings.append(SQLiteIndexBinding::integer(limit));
        bindings.append(SQLiteIndexBinding::integer(offset));
        SQLiteIndexDatabase::bind(bindings, statement);
        rowids = SQLiteIndexDatabase::readIntegers(statement);
    }
    return SQLiteIndexDatabase::decodePayloads<Channel>(
        SQLiteIndexDatabase::readPayloadsByRowid(connection, "channel_index", rowids));
}

} // namespace

ChannelIndexStore::ChannelIndexStore(QString databaseURL)
    : m_database(std::move(databaseURL), u"Kanal index'i açılamadı"_s)
{
}

void ChannelIndexStore::ensureSchema(sqlite3 *connection)
{
    for (const char *statement : kSchema)
        SQLiteIndexDatabase::execute(statement, connection);
}

bool ChannelIndexStore::hasData() const
{
    return m_database.withConnection([](sqlite3 *connection) {
        ensureSchema(connection);
        const auto statement
            = SQLiteIndexDatabase::prepare("SELECT EXISTS (SELECT 1 FROM channel_index)", connection);
        return SQLiteIndexDatabase::readCount(statement) > 0;
    });
}

void ChannelIndexStore::replaceAll(const QList<Channel> &channels) const
{
    m_database.createParentDirectory();
    m_database.withConnection([&](sqlite3 *connection) {
        ensureSchema(connection);
        SQLiteIndexDatabase::replaceRows<ChannelRow>(
            connection, "DELETE FROM channel_index", kInsert, channels.size(),
            [&](qsizetype i) {
                const Channel &channel = channels.at(i);
                ChannelRow row;
                row.id = channel.id;
                row.streamId = channel.streamId;
                row.position = i;
                row.name = channel.name;
                row.normalizedName = SQLiteIndexDatabase::normalizedIndexName(channel.name);
                row.categoryId = channel.categoryId;
                row.added = channel.added;
                row.payload = QJsonDocument(channel.toJson()).toJson(QJsonDocument::Compact);
                return row;
            },
            [](sqlite3_stmt *statement, const ChannelRow &row) {
                SQLiteIndexDatabase::bindText(statement, 1, row.id);
                if (row.streamId)
                    sqlite3_bind_int64(statement, 2, *row.streamId);
                else
                    sqlite3_bind_null(statement, 2);
                sqlite3_bind_int64(statement, 3, row.position);
                SQLiteIndexDatabase::bindText(statement, 4, row.name);
                SQLiteIndexDatabase::bindText(statement, 5, row.normalizedName);
                if (row.categoryId)
                    SQLiteIndexDatabase::bindText(statement, 6, *row.categoryId);
                else
                    sqlite3_bind_null(statement, 6);
                if (row.added)
                    SQLiteIndexDatabase::bindText(statement, 7, *row.added);
                else
                    sqlite3_bind_null(statement, 7);
                SQLiteIndexDatabase::bindBlob(statement, 8, row.payload);
                SQLiteIndexDatabase::stepDone(statement);
            });
    });
}

qint64 ChannelIndexStore::count(const std::optional<QString> &categoryId, const QString &searchText) const
{
    const Filter filter = whereClause(categoryId, searchText);
    return m_database.withConnection([&](sqlite3 *connection) {
        ensureSchema(connection);
        const auto statement
            = SQLiteIndexDatabase::prepare((u"SELECT COUNT(*) FROM channel_index"_s + filter.clause).toUtf8(),
                                           connection);
        SQLiteIndexDatabase::bind(filter.bindings, statement);
        return SQLiteIndexDatabase::readCount(statement);
    });
}

QHash<QString, qint64> ChannelIndexStore::categoryCounts(const QString &searchText) const
{
    const QString pattern = SQLiteIndexDatabase::searchPattern(searchText);
    QString sql = u"SELECT COALESCE(category_id, ?), COUNT(*) FROM channel_index WHERE 1 = 1"_s;
    QList<SQLiteIndexBinding> bindings { SQLiteIndexBinding::text(uncategorizedCategoryId) };
    if (!pattern.isEmpty()) {
        sql += u" AND normalized_name LIKE ?"_s;
        bindings.append(SQLiteIndexBinding::text(pattern));
    }
    sql += u" GROUP BY category_id"_s;
    return m_database.withConnection([&](sqlite3 *connection) {
        ensureSchema(connection);
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        SQLiteIndexDatabase::bind(bindings, statement);
        return SQLiteIndexDatabase::readCategoryCounts(statement);
    });
}

QList<Channel> ChannelIndexStore::fetchPage(const std::optional<QString> &categoryId, const QString &searchText,
                                            ChannelQuerySort sort, qint64 limit, qint64 offset) const
{
    const Filter filter = whereClause(categoryId, searchText);
    return m_database.withConnection([&](sqlite3 *connection) {
        ensureSchema(connection);
        // One snapshot for the rowids and the payloads.
        SQLiteIndexDatabase::execute("BEGIN", connection);
        QList<Channel> page = readPage(connection, filter, sort, limit, offset);
        SQLiteIndexDatabase::execute("COMMIT", connection);
        return page;
    });
}

QList<Channel> ChannelIndexStore::fetchPageAround(const QString &channelId, const std::optional<QString> &categoryId,
                                                  qint64 limit) const
{
    return m_database.withConnection([&](sqlite3 *connection) -> QList<Channel> {
        ensureSchema(connection);
        SQLiteIndexDatabase::execute("BEGIN", connection);
        qint64 position = 0;
        {
            const auto statement
                = SQLiteIndexDatabase::prepare("SELECT position FROM channel_index WHERE id = ?", connection);
            SQLiteIndexDatabase::bind({ SQLiteIndexBinding::text(channelId) }, statement);
            if (!SQLiteIndexDatabase::step(statement)) {
                SQLiteIndexDatabase::execute("COMMIT", connection);
                return {};
            }
            position = sqlite3_column_int64(statement, 0);
        }

        QStringList conditions { u"position < ?"_s };
        QList<SQLiteIndexBinding> bindings { SQLiteIndexBinding::integer(position) };
        if (categoryId && !categoryId->isEmpty()) {
            if (*categoryId == uncategorizedCategoryId) {
                conditions.append(u"category_id IS NULL"_s);
            } else {
                conditions.append(u"category_id = ?"_s);
                bindings.append(SQLiteIndexBinding::text(*categoryId));
            }
        }
        qint64 before = 0;
        {
            const auto statement = SQLiteIndexDatabase::prepare(
                (u"SELECT COUNT(*) FROM channel_index WHERE "_s + conditions.join(u" AND "_s)).toUtf8(),
                connection);
            SQLiteIndexDatabase::bind(bindings, statement);
            before = SQLiteIndexDatabase::readCount(statement);
        }
        const qint64 offset = std::max<qint64>(0, before - limit / 2);
        QList<Channel> page = readPage(connection, whereClause(categoryId, QString()), ChannelQuerySort::position,
                                       limit, offset);
        SQLiteIndexDatabase::execute("COMMIT", connection);
        return page;
    });
}

QList<Channel> ChannelIndexStore::fetchChannels(const QStringList &ids) const
{
    if (ids.isEmpty())
        return {};
    QString sql = u"SELECT payload FROM channel_index WHERE id IN ("_s;
    QList<SQLiteIndexBinding> bindings;
    bindings.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i) {
        sql += i == 0 ? u"?"_s : u",?"_s;
        bindings.append(SQLiteIndexBinding::text(ids.at(i)));
    }
    sql += u')';
    const QList<Channel> channels = m_database.withConnection([&](sqlite3 *connection) {
        ensureSchema(connection);
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        SQLiteIndexDatabase::bind(bindings, statement);
        return SQLiteIndexDatabase::decodePayloads<Channel>(SQLiteIndexDatabase::readPayloads(statement));
    });
    QHash<QString, Channel> byId;
    for (const Channel &channel : channels)
        byId.insert(channel.id, channel);
    QList<Channel> result;
    result.reserve(ids.size());
    for (const QString &id : ids) {
        if (const auto it = byId.constFind(id); it != byId.constEnd())
            result.append(*it);
    }
    return result;
}
