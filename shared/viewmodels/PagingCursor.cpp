/*
 * Tracks the query, page offset and generation of one list. setQuery and firstPage raise the
 * generation so that older tickets go stale, and the shown and appended callbacks move the offset
 * and decide whether more pages remain.
 */
#include "shared/viewmodels/PagingCursor.h"

PagingCursor::PagingCursor(
    qint64 pageSize, qsizetype nearEndWindow, std::optional<QString> initialCategory, int initialSort)
    : m_pageSize(pageSize)
    , m_nearEndWindow(nearEndWindow)
    , m_query { std::move(initialCategory), QString(), initialSort }
{ }

bool PagingCursor::setQuery(const std::optional<QString> &categoryId, const QString &searchText, int sort)
{
    const Query next { categoryId, searchText.trimmed(), sort };
    if (next == m_query)
        return false;
    // Clearing the search, or changing only the category or sort, owes no search report.
    if (next.searchText != m_query.searchText && !next.searchText.isEmpty())
        m_pendingSearchLog = true;
    m_query = next;
    m_offset = 0;
    m_canLoadMore = true;
    ++m_generation;
    return true;
}

PagingCursor::Ticket PagingCursor::firstPage()
{
    ++m_generation;
    return Ticket { m_generation, m_query, 0, true };
}

PagingCursor::Ticket PagingCursor::nextPage() const
{
    return Ticket { m_generation, m_query, m_offset, false };
}

void PagingCursor::firstPageShown(qint64 rows, qint64 total)
{
    m_offset = rows;
    // For example, 180 rows of 500 leaves more to load, while 180 of 180 ends the paging.
    m_canLoadMore = rows < total;
}

void PagingCursor::pageAppended(qint64 rows, qint64 total)
{
    m_offset += rows;
    m_canLoadMore = rows > 0 && m_offset < total;
}

bool PagingCursor::takeSearchLog()
{
    return std::exchange(m_pendingSearchLog, false);
}
