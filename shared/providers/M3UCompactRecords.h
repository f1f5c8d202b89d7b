#pragma once

#include "shared/model/Channel.h"
#include "shared/model/Movie.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

// The channels or the films of a parsed playlist, kept small: each entry's
// texts stay UTF-8 in large blocks shared by the whole list, group and
// extension texts are shared, and absent fields take no room. A record is
// made (its texts decoded) only when it is read. Immutable once built, so
// any thread may read it.
class M3UCompactRecords
{
public:
    // One entry. Its texts lie one after another in its run's text from
    // `textOffset` on: the name, the address, the logo and the guide id
    // (channels only; size 0: none). The address and the logo may begin
    // with one of the run's shared prefixes (the part up to the last "/",
    // which addresses of one server and logos of one site repeat); a logo
    // of size 0 without a prefix is none.
    struct Entry
    {
        qint64 number = 0;
        quint32 textOffset = 0;
        quint32 nameSize = 0;
        quint32 urlSize = 0;
        quint32 logoSize = 0;
        quint32 tvgIdSize = 0;
        qint32 urlPrefix = -1; // into the run's prefixes; -1: none
        qint32 logoPrefix = -1;
        qint32 group = -1; // into the run's groups; -1: none
        qint32 extension = -1; // films: into the run's extensions; -1: none
    };

    // Consecutive entries of the playlist that share one text block.
    struct Run
    {
        const char *text = nullptr;
        const Entry *entries = nullptr;
        qsizetype count = 0;
        QList<QString> groups;
        QList<QString> extensions;
        QList<QByteArray> prefixes; // UTF-8, each ending in "/"
    };

    // `memory` keeps the runs' texts and entries alive.
    M3UCompactRecords(std::vector<Run> runs, std::shared_ptr<const void> memory, qsizetype bytes);

    qsizetype size() const { return m_size; }
    // What the list occupies: texts, entries and the shared group texts.
    qsizetype bytes() const { return m_bytes; }

    Channel channel(qsizetype index) const;
    Movie movie(qsizetype index) const;

    // The category of an entry without a group: its id and its name.
    static const QString &uncategorizedId();
    static const QString &uncategorizedName();

    // Every record, made on the parser's threads.
    QList<Channel> channels() const;
    QList<Movie> movies() const;

private:
    struct Place
    {
        const Run *run;
        const Entry *entry;
    };
    Place place(qsizetype index) const;
    // An entry's texts, decoded.
    struct Texts
    {
        qint64 number = 0;
        QString name, url;
        std::optional<QString> logo, tvgId, extension;
        const QString *group = nullptr; // none: no group
    };
    Texts texts(qsizetype index) const;
    template<typename T> QList<T> all(T (M3UCompactRecords::*make)(qsizetype) const) const;

    std::vector<Run> m_runs;
    std::vector<qsizetype> m_starts; // index of each run's first entry
    std::shared_ptr<const void> m_memory;
    qsizetype m_size = 0;
    qsizetype m_bytes = 0;
};
