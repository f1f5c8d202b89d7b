/*
 * Serves a season's episodes to QML as list rows, reading each role from the Episode at that row.
 * Titles are built in the language the language source gives, and progress is read through the
 * progress source only when the progress role is asked for. setEpisodes swaps the list and the
 * progress source together; setCurrentEpisodeId and refreshTexts only tell views which roles to
 * read again.
 */
#include "EpisodeRowsModel.h"

#include "EpisodeTexts.h"

EpisodeRowsModel::EpisodeRowsModel(LanguageSource language, QObject *parent)
    : QAbstractListModel(parent)
    , m_language(std::move(language))
{ }

int EpisodeRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_episodes.size());
}

double EpisodeRowsModel::progressShare(const std::optional<std::pair<double, double>> &saved)
{
    // A missing entry, a zero or negative duration, or a NaN duration (the > test fails for it)
    // gives no bar.
    if (!saved || !(saved->second > 0))
        return 0;
    const double share = saved->first / saved->second;
    // Example: 600 of 1200 seconds gives 0.5; 10 of 1200 (about 0.008) or 1150 of 1200 (about
    // 0.96) give 0, so barely started and nearly finished episodes show no bar.
    return share > 0.01 && share < 0.95 ? share : 0;
}

QVariant EpisodeRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_episodes.size())
        return {};
    const Episode &episode = m_episodes.at(index.row());
    switch (role) {
    case EpisodeIdRole:
        return episode.id;
    case NumberTextRole:
        return EpisodeTexts::rowNumber(episode.num);
    case TitleRole:
        return EpisodeTexts::rowTitle(episode, m_language());
    case DurationTextRole:
        return episode.info && episode.info->duration ? *episode.info->duration : QString();
    case IsCurrentRole:
        return episode.id == m_currentId;
    case ProgressRole:
        // Before any progress source is set, every row shows no bar.
        return m_progress ? progressShare(m_progress(episode.num)) : 0.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeRowsModel::roleNames() const
{
    return { { EpisodeIdRole, "episodeId" }, { NumberTextRole, "numberText" }, { TitleRole, "title" },
        { DurationTextRole, "durationText" }, { IsCurrentRole, "isCurrent" }, { ProgressRole, "progress" } };
}

void EpisodeRowsModel::setEpisodes(QList<Episode> episodes, ProgressSource progress)
{
    // Rows change in place: a list keeps its row items and only sets their
    // texts anew, and rows are added or taken at the end when the counts
    // differ.
    const int before = int(m_episodes.size());
    const int after = int(episodes.size());
    m_progress = std::move(progress);
    // Example: 10 rows becoming 7 removes rows 7 to 9, then the changed-data signal covers rows 0
    // to 6.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_episodes = std::move(episodes);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_episodes = std::move(episodes);
        endInsertRows();
    } else {
        m_episodes = std::move(episodes);
    }
    const int kept = std::min(before, after);
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
}

void EpisodeRowsModel::setCurrentEpisodeId(const QString &id)
{
    if (id == m_currentId)
        return;
    m_currentId = id;
    // The episode left has just saved its progress: its bar is read again.
    if (!m_episodes.isEmpty())
        emit dataChanged(index(0), index(int(m_episodes.size()) - 1), { IsCurrentRole, ProgressRole });
}

void EpisodeRowsModel::refreshTexts()
{
    if (!m_episodes.isEmpty())
        emit dataChanged(index(0), index(int(m_episodes.size()) - 1), { TitleRole });
}
