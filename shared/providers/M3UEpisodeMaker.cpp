#include "shared/providers/M3UEpisodeMaker.h"

#include "shared/providers/M3UClassifier.h"
#include "shared/providers/M3UText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// How many different file extensions of a series are shared (looked up one
// by one: a few are the rule, one per episode is possible).
constexpr qsizetype kSharedExtensions = 8;

// `value` in decimal after the text, as M3UText::decimal writes it.
void appendDecimal(QString &text, qint64 value)
{
    char16_t digits[24];
    int count = 0;
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[count++] = u'-';
    std::reverse(digits, digits + count);
    text.append(QStringView(digits, count));
}

} // namespace

M3UEpisodeMaker::M3UEpisodeMaker(
    qint64 seriesNumber, int seasonNumber, qsizetype count, QList<QString> &extensions)
    : m_seasonNumber(seasonNumber)
    , m_idPrefix(u"m3u_ep_"_s + M3UText::decimal(seriesNumber) + u'_' + M3UText::decimal(seasonNumber) + u'_')
    , m_extensions(extensions)
{
    m_episodes.reserve(count);
    m_idText.reserve(count * (m_idPrefix.size() + 4));
    m_idSizes.reserve(size_t(count));
}

void M3UEpisodeMaker::add(int episodeNumber, QString title, QString url, std::optional<QString> cover)
{
    static const QString defaultExtension = u"mp4"_s;
    Episode &episode = m_episodes.emplaceBack();
    // The ids are made together when the season is done.
    const qsizetype idStart = m_idText.size();
    m_idText.append(m_idPrefix);
    appendDecimal(m_idText, episodeNumber);
    m_idSizes.push_back(m_idText.size() - idStart);
    episode.num = episodeNumber >= 1 ? episodeNumber : m_episodes.size();
    episode.title = std::move(title);
    QString extension = M3UClassifier::fileExtension(url).value_or(defaultExtension);
    const auto known = std::find(m_extensions.cbegin(), m_extensions.cend(), extension);
    if (known != m_extensions.cend()) {
        episode.containerExtension = *known;
    } else {
        if (m_extensions.size() < kSharedExtensions)
            m_extensions.append(extension);
        episode.containerExtension = std::move(extension);
    }
    episode.season = m_seasonNumber;
    episode.cover = std::move(cover);
    episode.streamURL = std::move(url);
}

Season M3UEpisodeMaker::season(QString id)
{
    // A season's episode ids in one block: one allocation per season
    // instead of one per episode.
    QList<QString> ids = M3UText::textsInOneBlock(m_idText, m_idSizes);
    for (qsizetype i = 0; i < m_episodes.size(); ++i)
        m_episodes[i].id = std::move(ids[i]);
    Season season;
    season.id = std::move(id);
    season.episodeCount = m_episodes.size();
    season.name = u"Sezon "_s + M3UText::decimal(m_seasonNumber);
    season.seasonNumber = m_seasonNumber;
    season.episodes = std::move(m_episodes);
    return season;
}
