/*
 * Keeps a playlist's channels in one SQLite table and answers counts, per-category counts, pages
 * and id lookups from it. replaceAll writes every channel through SQLiteIndexDatabase::buildFile,
 * storing its list index as position, a folded name for search and sort, and its compact JSON as
 * payload, then marks the build for ChannelSearchSnapshot. Each read goes through read(), which
 * opens a connection with the schema in place. Searches first try the in-memory snapshot of that
 * build and otherwise run SQL built by whereClause. Paged reads fetch the page's rowids first and
 * then only those rows' payloads.
 */
#include "shared/persistence/ChannelIndexStore.h"

#include "shared/persistence/ChannelSearchSnapshot.h"

using namespace Qt::StringLiterals;

const QString ChannelIndexStore::uncategorizedCategoryId = u"__uncategorized__"_s;

namespace {

// Table name, CREATE TABLE text and index statements handed to SQLiteIndexDatabase. The three
// indexes serve the category filter, the name search and sort, and the position comparisons of
// fetchPageAround.
const SQLiteIndexDatabase::Schema kSchema {
    "channel_index",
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
    {
        "CREATE INDEX IF NOT EXISTS idx_channel_category ON channel_index(category_id)",
        "CREATE INDEX IF NOT EXISTS idx_channel_normalized_name ON channel_index(normalized_name)",
        "CREATE INDEX IF NOT EXISTS idx_channel_position ON channel_index(position)",
    },
};

// With INSERT OR REPLACE, a repeated id deletes the earlier row and inserts a new one with a new
// rowid, so rowid order still follows list order. replaceAll's binder fills the placeholders 1 to
// 8 in this column order.
const char *const kInsert = "INSERT OR REPLACE INTO channel_index\n"
                            "(id, stream_id, position, name, normalized_name, category_id, added, payload)\n"
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// One channel ready to be written (texts as UTF-8).
struct ChannelRow
{
    QByteArray id;
    std::optional<qint64> streamId;
    qint64 position = 0;
    QByteArray name;
    QByteArray normalizedName;
    std::optional<QByteArray> categoryId;
    std::optional<QByteArray> added;
    QByteArray payload;
};

// Keeps a missing text missing instead of turning it into an empty byte array.
std::optional<QByteArray> utf8(const std::optional<QString> &text)
{
    return text ? std::optional(text->toUtf8()) : std::nullopt;
}

// The WHERE text for SQL reads and its bindings in placeholder order. `searches` tells callers to
// force the name index or use the snapshot, and foldedSearch is the text the snapshot matches.
struct Filter
{
    QString clause;
    QList<SQLiteIndexBinding> bindings;
    bool searches = false;
    QByteArray foldedSearch; // UTF-8, empty for no search
};

// " WHERE " + conditions joined by " AND " (category first), or nothing.
Filter whereClause(const std::optional<QString> &categoryId, const QString &searchText)
{
    Filter filter;
    QStringList conditions;
    // No category or an empty one adds no condition. The uncategorized id becomes IS NULL and
    // binds nothing, so the bindings stay aligned with the placeholders.
    if (categoryId && !categoryId->isEmpty()) {
        if (*categoryId == ChannelIndexStore::uncategorizedCategoryId) {
            conditions.append(u"category_id IS NULL"_s);
        } else {
            conditions.append(u"category_id = ?"_s);
            filter.bindings.append(SQLiteIndexBinding::text(*categoryId));
        }
    }
    // An empty pattern means no search: `searches` stays false, so count and fetchPage never take
    // the snapshot path.
    if (const QString pattern = SQLiteIndexDatabase::searchPattern(searchText); !pattern.isEmpty()) {
        conditions.append(SQLiteIndexDatabase::likeCondition(u"normalized_name"_s));
        filter.bindings.append(SQLiteIndexBinding::text(pattern));
        filter.searches = true;
        // The snapshot compares raw folded bytes, so it gets the folded text rather than the LIKE
        // pattern.
        filter.foldedSearch = SQLiteIndexDatabase::normalizedIndexName(searchText).toUtf8();
    }
    if (!conditions.isEmpty())
        filter.clause = u" WHERE "_s + conditions.join(u" AND "_s);
    return filter;
}

// A search reads the narrow name index (which holds every name) and looks
// at the rows of the matching names only, instead of reading the table.
QString source(const Filter &filter)
{
    return filter.searches ? u"channel_index INDEXED BY idx_channel_normalized_name"_s : u"channel_index"_s;
}

// Rows are written in list order into an emptied table, so rowid order is
// saved-position order; sorting by rowid lets the indexes (which end in the
// rowid) give the order without a sort.
const char *orderText(ChannelQuerySort sort)
{
    switch (sort) {
    case ChannelQuerySort::position:
        return "rowid ASC";
    case ChannelQuerySort::nameAscending:
        return "normalized_name ASC, rowid ASC";
    case ChannelQuerySort::nameDescending:
        return "normalized_name DESC, rowid ASC";
    }
    // Reached only for a value outside the enum, and falls back to saved order.
    return "rowid ASC";
}

// The rowids of one page, then the payloads of those rows: only the page's
// rows are read whole. Runs inside the caller's read transaction.
QList<Channel> readPage(
    sqlite3 *connection, const Filter &filter, ChannelQuerySort sort, qint64 limit, qint64 offset)
{
    // The category condition comes before the LIKE condition, and LIMIT and OFFSET come last.
    // Appending limit and offset after the filter bindings therefore matches the placeholders in
    // order.
    const QString sql = u"SELECT rowid\nFROM "_s + source(filter) + u"\n"_s + filter.clause + u"\nORDER BY "_s
        + QLatin1StringView(orderText(sort)) + u"\nLIMIT ? OFFSET ?"_s;
    QList<qint64> rowids;
    {
        // Scoped so the rowid statement is gone before the payloads are read on the same
        // connection.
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
{ }

template<typename Body> auto ChannelIndexStore::read(Body &&body) const
{
    return m_database.withSchema(kSchema, std::forward<Body>(body));
}

bool ChannelIndexStore::hasData() const
{
    // EXISTS yields 0 or 1, so the query stops at the first row instead of counting the table.
    return read([](sqlite3 *connection) {
        const auto statement
            = SQLiteIndexDatabase::prepare("SELECT EXISTS (SELECT 1 FROM channel_index)", connection);
        return SQLiteIndexDatabase::readCount(statement) > 0;
    });
}

void ChannelIndexStore::replaceAll(const QList<Channel> &channels) const
{
    // buildFile gets the row count, a function turning index i into a row, a binder that writes
    // one row through kInsert, and a step that records a fresh build id in the same file.
    m_database.buildFile<ChannelRow>(
        kSchema, kInsert, channels.size(),
        [&](qsizetype i) {
            const Channel &channel = channels.at(i);
            ChannelRow row;
            row.id = channel.id.toUtf8();
            row.streamId = channel.streamId;
            // Position is the list index: for channels [x, y, z], y gets 1, whatever its name or
            // stream id.
            row.position = i;
            row.name = channel.name.toUtf8();
            // Stored folded so that LIKE searches and name sorts compare the same form the search
            // text is folded into.
            row.normalizedName = SQLiteIndexDatabase::normalizedIndexName(channel.name).toUtf8();
            row.categoryId = utf8(channel.categoryId);
            row.added = utf8(channel.added);
            row.payload = channel.toCompactJson();
            return row;
        },
        [](sqlite3_stmt *statement, const ChannelRow &row) {
            SQLiteIndexDatabase::bindUtf8(statement, 1, row.id);
            // A channel without a stream id is stored as NULL rather than 0.
            if (row.streamId)
                sqlite3_bind_int64(statement, 2, *row.streamId);
            else
                sqlite3_bind_null(statement, 2);
            sqlite3_bind_int64(statement, 3, row.position);
            SQLiteIndexDatabase::bindUtf8(statement, 4, row.name);
            SQLiteIndexDatabase::bindUtf8(statement, 5, row.normalizedName);
            SQLiteIndexDatabase::bindUtf8(statement, 6, row.categoryId);
            SQLiteIndexDatabase::bindUtf8(statement, 7, row.added);
            SQLiteIndexDatabase::bindBlob(statement, 8, row.payload);
            // Runs the insert for this row; with INSERT OR REPLACE, a repeated id replaces the
            // earlier row instead of failing.
            SQLiteIndexDatabase::stepDone(statement);
        },
        [](sqlite3 *connection) { ChannelSearchSnapshot::markBuild(connection); });
}

qint64 ChannelIndexStore::count(const std::optional<QString> &categoryId, const QString &searchText) const
{
    const Filter filter = whereClause(categoryId, searchText);
    return read([&](sqlite3 *connection) {
        // Only a search uses the snapshot; a plain category count stays in SQL. A file without a
        // build id has no snapshot, and the same count runs in SQL.
        if (filter.searches) {
            if (const auto snapshot = ChannelSearchSnapshot::of(connection, file()))
                return qint64(
                    snapshot->matchingRows(filter.foldedSearch, categoryId, uncategorizedCategoryId).size());
        }
        SQLiteIndexDatabase::mapForScans(connection);
        const auto statement = SQLiteIndexDatabase::prepare(
            (u"SELECT COUNT(*) FROM "_s + source(filter) + filter.clause).toUtf8(), connection);
        SQLiteIndexDatabase::bind(filter.bindings, statement);
        return SQLiteIndexDatabase::readCount(statement);
    });
}

QHash<QString, qint64> ChannelIndexStore::categoryCounts(const QString &searchText) const
{
    const QString pattern = SQLiteIndexDatabase::searchPattern(searchText);
    // COALESCE with a bound uncategorizedCategoryId reports the NULL group under that id. The
    // binding list starts with it because its placeholder comes first.
    QString sql = u"SELECT COALESCE(category_id, ?), COUNT(*) FROM channel_index"_s;
    QList<SQLiteIndexBinding> bindings { SQLiteIndexBinding::text(uncategorizedCategoryId) };
    if (!pattern.isEmpty()) {
        // WHERE 1 = 1 lets the LIKE condition be joined with AND. The pattern binding follows the
        // COALESCE binding, matching placeholder order.
        sql += u" INDEXED BY idx_channel_normalized_name WHERE 1 = 1 AND "_s
            + SQLiteIndexDatabase::likeCondition(u"normalized_name"_s);
        bindings.append(SQLiteIndexBinding::text(pattern));
    } else {
        sql += u" WHERE 1 = 1"_s;
    }
    sql += u" GROUP BY category_id"_s;
    return read([&](sqlite3 *connection) {
        if (!pattern.isEmpty()) {
            if (const auto snapshot = ChannelSearchSnapshot::of(connection, file())) {
                const QByteArray folded = SQLiteIndexDatabase::normalizedIndexName(searchText).toUtf8();
                // No category filter is applied here: all matching rows are counted, then grouped
                // by category in memory.
                return snapshot->categoryCounts(
                    snapshot->matchingRows(folded, std::nullopt, uncategorizedCategoryId),
                    uncategorizedCategoryId);
            }
        }
        SQLiteIndexDatabase::mapForScans(connection);
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        SQLiteIndexDatabase::bind(bindings, statement);
        return SQLiteIndexDatabase::readCategoryCounts(statement);
    });
}

QList<Channel> ChannelIndexStore::fetchPage(const std::optional<QString> &categoryId,
    const QString &searchText, ChannelQuerySort sort, qint64 limit, qint64 offset) const
{
    const Filter filter = whereClause(categoryId, searchText);
    return read([&](sqlite3 *connection) {
        if (filter.searches) {
            if (const auto snapshot = ChannelSearchSnapshot::of(connection, file())) {
                // Maps the sort onto the snapshot's name order: ascending 1, descending -1, saved
                // position 0.
                const int nameOrder = sort == ChannelQuerySort::nameAscending ? 1
                    : sort == ChannelQuerySort::nameDescending                ? -1
                                                                              : 0;
                // The snapshot gives only the page's rowids; the payloads still come from the
                // table.
                const QList<qint64> rowids = snapshot->page(
                    snapshot->matchingRows(filter.foldedSearch, categoryId, uncategorizedCategoryId),
                    nameOrder, limit, offset);
                return SQLiteIndexDatabase::decodePayloads<Channel>(
                    SQLiteIndexDatabase::readPayloadsByRowid(connection, "channel_index", rowids));
            }
        }
        // One snapshot for the rowids and the payloads.
        SQLiteIndexDatabase::execute("BEGIN", connection);
        QList<Channel> page = readPage(connection, filter, sort, limit, offset);
        SQLiteIndexDatabase::execute("COMMIT", connection);
        return page;
    });
}

QList<Channel> ChannelIndexStore::fetchPageAround(
    const QString &channelId, const std::optional<QString> &categoryId, qint64 limit) const
{
    return read([&](sqlite3 *connection) -> QList<Channel> {
        // One transaction covers the position lookup, the count and the page, so all three see the
        // same rows.
        SQLiteIndexDatabase::execute("BEGIN", connection);
        qint64 position = 0;
        {
            const auto statement
                = SQLiteIndexDatabase::prepare("SELECT position FROM channel_index WHERE id = ?", connection);
            SQLiteIndexDatabase::bind({ SQLiteIndexBinding::text(channelId) }, statement);
            // An unknown id ends the transaction and returns an empty page.
            if (!SQLiteIndexDatabase::step(statement)) {
                SQLiteIndexDatabase::execute("COMMIT", connection);
                return {};
            }
            position = sqlite3_column_int64(statement, 0);
        }

        // Counts the category's channels saved before this one, which is its index in the
        // category's position-ordered list.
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
        // Starts the page limit/2 rows before the channel. With 100 before and a limit of 50, the
        // offset is 75 and the channel is the 26th row. With 10 before, the offset is clamped to
        // 0.
        const qint64 offset = std::max<qint64>(0, before - limit / 2);
        // Empty search text leaves only the category condition. Position order equals rowid order,
        // which matches the position count above.
        QList<Channel> page = readPage(
            connection, whereClause(categoryId, QString()), ChannelQuerySort::position, limit, offset);
        SQLiteIndexDatabase::execute("COMMIT", connection);
        return page;
    });
}

QList<Channel> ChannelIndexStore::fetchChannels(const QStringList &ids) const
{
    if (ids.isEmpty())
        return {};
    // One placeholder per id: three ids give IN (?,?,?).
    QString sql = u"SELECT payload FROM channel_index WHERE id IN ("_s;
    QList<SQLiteIndexBinding> bindings;
    bindings.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i) {
        sql += i == 0 ? u"?"_s : u",?"_s;
        bindings.append(SQLiteIndexBinding::text(ids.at(i)));
    }
    sql += u')';
    const QList<Channel> channels = read([&](sqlite3 *connection) {
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        SQLiteIndexDatabase::bind(bindings, statement);
        return SQLiteIndexDatabase::decodePayloads<Channel>(SQLiteIndexDatabase::readPayloads(statement));
    });
    // Rows come back in table order, once per stored id; mapping them by decoded id lets the
    // result follow `ids`. For ids [b, a, b] with both stored, the result is [b, a, b].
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
