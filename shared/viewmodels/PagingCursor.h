#pragma once

#include <QList>
#include <QString>

#include <optional>

// The query and paging position of one browsable list, shared by the
// channel, film and series view models.
//
// A query is a category (none: all), a trimmed search text and a sort (the
// sort enumeration of the list's kind, as its integer value). Every first
// page is requested under a new generation number; a page result is taken
// only while its ticket's generation is the current one, so a late answer
// to an older query never replaces or extends the list of a newer one.
// Main thread only.
class PagingCursor
{
public:
    struct Query
    {
        std::optional<QString> categoryId;
        QString searchText;
        int sort = 0;

        friend bool operator==(const Query &, const Query &) = default;
    };

    // What a page read carries: the query and offset it was started with
    // and the generation it belongs to.
    struct Ticket
    {
        quint64 generation = 0;
        Query query;
        qint64 offset = 0;
        bool reset = true;
    };

    PagingCursor(
        qint64 pageSize, qsizetype nearEndWindow, std::optional<QString> initialCategory, int initialSort);

    qint64 pageSize() const { return m_pageSize; }
    qsizetype nearEndWindow() const { return m_nearEndWindow; }
    const Query &query() const { return m_query; }
    qint64 offset() const { return m_offset; }
    bool canLoadMore() const { return m_canLoadMore; }
    bool pendingSearchLog() const { return m_pendingSearchLog; }

    // Trims the text; when category, text and sort are the current ones
    // returns false and changes nothing. Otherwise owes a search report when
    // the text changed to another non-empty text, makes the query current,
    // rewinds the paging and makes every page still being read stale.
    bool setQuery(const std::optional<QString> &categoryId, const QString &searchText, int sort);

    // A first page of the current query: a new generation, offset 0.
    Ticket firstPage();
    // The next page of the current query, from the current offset.
    Ticket nextPage() const;
    bool isCurrent(const Ticket &ticket) const { return ticket.generation == m_generation; }
    // Makes every page still being read stale (a new playlist).
    void invalidate() { ++m_generation; }

    // The first page shown: `rows` of `total`.
    void firstPageShown(qint64 rows, qint64 total);
    // A further page of `rows` appended; `total` is the published total. An
    // empty page ends the paging whatever the total says.
    void pageAppended(qint64 rows, qint64 total);

    // Clears the owed search report; true when one was owed.
    bool takeSearchLog();

    // Whether `id` is among the last `nearEndWindow` ids of the list (all of
    // them when there are fewer).
    template<typename T> bool isNearEnd(const QList<T> &visible, const QString &id) const
    {
        const qsizetype from = std::max<qsizetype>(0, visible.size() - m_nearEndWindow);
        for (qsizetype i = visible.size() - 1; i >= from; --i) {
            if (visible.at(i).id == id)
                return true;
        }
        return false;
    }

private:
    const qint64 m_pageSize;
    const qsizetype m_nearEndWindow;
    Query m_query;
    quint64 m_generation = 0;
    qint64 m_offset = 0;
    bool m_canLoadMore = true;
    bool m_pendingSearchLog = false;
};
