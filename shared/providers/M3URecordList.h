#pragma once

#include "shared/providers/M3UCompactRecords.h"
#include "shared/providers/M3USeriesRecords.h"

#include <QList>

#include <iterator>
#include <memory>
#include <type_traits>

// The channels (T = Channel), films (T = Movie) or series (T = Series) of a
// parsed playlist. A parse fills it with compact records (M3UCompactRecords,
// M3USeriesRecords) that become Channel / Movie / Series values only when
// read; a list of records may be assigned too. Reading gives values: an
// element, or the whole list as a QList (made in parallel), which is what
// the storage and the screens take. Copies share the records.
template<typename T> class M3URecordList
{
    static_assert(std::is_same_v<T, Channel> || std::is_same_v<T, Movie> || std::is_same_v<T, Series>);

public:
    using Compact = std::conditional_t<std::is_same_v<T, Series>, M3USeriesRecords, M3UCompactRecords>;

    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = T;

        const_iterator() = default;
        const_iterator(const M3URecordList *list, qsizetype index)
            : m_list(list)
            , m_index(index)
        { }
        T operator*() const { return m_list->at(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.m_index == b.m_index;
        }

    private:
        const M3URecordList *m_list = nullptr;
        qsizetype m_index = 0;
    };

    M3URecordList() = default;
    M3URecordList(QList<T> records)
        : m_records(std::move(records))
    { }
    explicit M3URecordList(std::shared_ptr<const Compact> compact)
        : m_compact(std::move(compact))
    { }
    M3URecordList &operator=(QList<T> records)
    {
        m_records = std::move(records);
        m_compact.reset();
        return *this;
    }

    qsizetype size() const { return m_compact ? m_compact->size() : m_records.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }

    T at(qsizetype index) const
    {
        if (!m_compact)
            return m_records.at(index);
        if constexpr (std::is_same_v<T, Channel>)
            return m_compact->channel(index);
        else if constexpr (std::is_same_v<T, Movie>)
            return m_compact->movie(index);
        else
            return m_compact->series(index);
    }
    T operator[](qsizetype index) const { return at(index); }
    T first() const { return at(0); }
    T constFirst() const { return at(0); }
    T last() const { return at(size() - 1); }
    T constLast() const { return at(size() - 1); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // The records as a list.
    QList<T> toList() const &
    {
        if (!m_compact)
            return m_records;
        if constexpr (std::is_same_v<T, Channel>)
            return m_compact->channels();
        else if constexpr (std::is_same_v<T, Movie>)
            return m_compact->movies();
        else
            return m_compact->seriesList();
    }
    QList<T> toList() &&
    {
        if (!m_compact)
            return std::move(m_records);
        return std::as_const(*this).toList();
    }
    operator QList<T>() const & { return toList(); }
    operator QList<T>() && { return std::move(*this).toList(); }

    // The compact records, when the list holds them.
    const Compact *compact() const { return m_compact.get(); }

private:
    QList<T> m_records;
    std::shared_ptr<const Compact> m_compact;
};
