/*
 * Turns the compact show data of a parse back into Series records when they are read. For each
 * season, the titles and addresses of its lines are decoded from UTF-8 into one shared block and
 * split into texts, which are handed with their covers to an episode maker. The Series around the
 * seasons takes its id and numbers from the show's number. The constructor totals an estimate of
 * the memory held, and all() makes every record in slices spread over a pool.
 */
#include "shared/providers/M3USeriesRecords.h"

#include "shared/providers/M3UEpisodeMaker.h"
#include "shared/providers/M3UParallel.h"
#include "shared/providers/M3UStreamParser.h"
#include "shared/providers/M3UText.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// How many different logos of a series are shared (looked up one by one: a
// few are the rule, one per episode is possible).
constexpr qsizetype kSharedCovers = 8;

// An estimate, not a measured size: a fixed 32 bytes per string plus two per UTF-16 unit, so a
// 10-character name counts 52.
qsizetype textBytes(const QString &text)
{
    return 32 + 2 * text.size();
}

} // namespace

M3USeriesRecords::M3USeriesRecords(std::vector<Show> shows, std::vector<std::shared_ptr<const void>> memory)
    : m_shows(std::move(shows))
    , m_memory(std::move(memory))
{
    // Vector capacities rather than sizes are counted, so reserved but unused slots are included;
    // line bytes are added per line, since they live in the memory kept by m_memory.
    m_bytes = qsizetype(m_shows.capacity() * sizeof(Show));
    for (const Show &show : m_shows) {
        m_bytes += textBytes(show.name) + textBytes(show.categoryId);
        if (show.cover)
            m_bytes += textBytes(*show.cover);
        for (const QString &logo : show.logos)
            m_bytes += textBytes(logo);
        m_bytes += qsizetype(
            show.seasons.capacity() * sizeof(SeasonPlace) + show.lines.capacity() * sizeof(Line));
        for (const Line &line : show.lines)
            m_bytes += qsizetype(line.titleSize) + qsizetype(line.urlSize);
    }
}

Series M3USeriesRecords::series(qsizetype index) const
{
    const Show &show = m_shows.at(size_t(index));
    QList<Season> seasons;
    seasons.reserve(qsizetype(show.seasons.size()));
    QList<QString> extensions;
    QList<QString> covers;
    if (show.cover)
        covers.append(*show.cover);
    // A season's titles and addresses are decoded one after another and
    // kept in one block of memory.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString joined;
    std::vector<qsizetype> sizes;
    for (const SeasonPlace &place : show.seasons) {
        const Line *lines = show.lines.data() + place.first;
        // Summing the season's bytes first lets a single resize hold every decoded text of the
        // season.
        qsizetype bytes = 0;
        for (quint32 k = 0; k < place.count; ++k)
            bytes += qsizetype(lines[k].titleSize) + qsizetype(lines[k].urlSize);
        joined.resize(bytes); // (UTF-8 never decodes into more UTF-16 units than it has bytes)
        QChar *out = joined.data();
        sizes.clear();
        sizes.reserve(2 * size_t(place.count));
        for (quint32 k = 0; k < place.count; ++k) {
            const Line &line = lines[k];
            // Each line yields two texts, title then address, so `sizes` gets 2 × count entries
            // and texts[2k] and texts[2k + 1] belong to line k.
            for (const QByteArrayView bytes : { QByteArrayView(line.text, line.titleSize),
                     QByteArrayView(line.text + line.titleSize, line.urlSize) }) {
                QChar *end = decoder.appendToBuffer(out, bytes);
                sizes.push_back(end - out);
                out = end;
            }
        }
        // Multi-byte sequences decode into fewer units than bytes, so the block is cut to what was
        // written.
        joined.truncate(out - joined.constData());
        QList<QString> texts = M3UText::textsInOneBlock(joined, sizes);

        M3UEpisodeMaker maker(show.number, place.number, qsizetype(place.count), extensions);
        for (quint32 k = 0; k < place.count; ++k) {
            const Line &line = lines[k];
            std::optional<QString> cover;
            if (line.logo != 0) {
                const QString &logo = show.logos.at(line.logo - 1);
                // A show's lines mostly repeat a few logos: equal ones share
                // one text.
                const auto known = std::find(covers.cbegin(), covers.cend(), logo);
                if (known != covers.cend()) {
                    cover = *known;
                } else {
                    if (covers.size() < kSharedCovers)
                        covers.append(logo);
                    cover = logo;
                }
            }
            maker.add(line.episode, std::move(texts[2 * k]), std::move(texts[2 * k + 1]), std::move(cover));
        }
        // The season id comes from the stored UUID, so reading a show twice gives the same ids.
        seasons.append(maker.season(place.id.toString(QUuid::WithoutBraces).toUpper()));
    }

    static const QString seriesType = u"series"_s;
    Series series;
    series.id = M3UText::prefixedNumber(u"m3u_series_", show.number);
    series.num = show.number;
    series.name = show.name;
    series.streamType = seriesType;
    series.streamId = show.number;
    series.streamIcon = show.cover;
    series.categoryId = show.categoryId;
    series.cover = show.cover;
    series.seasons = std::move(seasons);
    return series;
}

QList<Series> M3USeriesRecords::all(QThreadPool *pool) const
{
    QList<Series> list(size());
    // Each slice writes its own range of indices, e.g. 100 series in 64 slices: slice 0 takes 0
    // and slice 63 takes 98 and 99.
    Series *out = list.data(); // (detached once, before the threads write)
    const qsizetype count = list.size();
    const int slices = int(std::min<qsizetype>(64, count));
    M3UParallel::forEach(pool, slices, [&](int slice) {
        const qsizetype end = count * (slice + 1) / slices;
        for (qsizetype i = count * slice / slices; i < end; ++i)
            out[i] = series(i);
    });
    return list;
}

QList<Series> M3USeriesRecords::seriesList() const
{
    // Uses the parser's process-wide pool, so records are made on the same threads that parsed the
    // playlist.
    return all(&M3UStreamParser::pool());
}
