#pragma once

#include "shared/model/Episode.h"
#include "shared/services/AppLanguage.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The episode rows of the episode player's side panel: the selected
// season's episodes in order, the playing one marked, each with the share
// of it already watched. Saved progress is read when a row is asked for,
// so only rows that come into view read it.
//
// Roles: episodeId, numberText ("07"), title, durationText (empty for
// none), isCurrent, progress (0 … 1 shares between 0.01 and 0.95; 0 for
// no bar).
class EpisodeRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the episode player")

public:
    enum Role {
        EpisodeIdRole = Qt::UserRole + 1,
        NumberTextRole,
        TitleRole,
        DurationTextRole,
        IsCurrentRole,
        ProgressRole
    };

    // Saved position and duration of episode `num` of the listed season.
    using ProgressSource = std::function<std::optional<std::pair<double, double>>(qint64 num)>;
    using LanguageSource = std::function<AppLanguage()>;

    explicit EpisodeRowsModel(LanguageSource language, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Another season's episodes: the rows are changed in place (added or
    // taken at the end), never made anew.
    void setEpisodes(QList<Episode> episodes, ProgressSource progress);
    // Moves the mark to episode `id` and reads every row's progress again.
    void setCurrentEpisodeId(const QString &id);
    // Texts in the interface language again.
    void refreshTexts();
    const QList<Episode> &episodes() const { return m_episodes; }

    // The bar's share: position / duration when strictly between 0.01 and
    // 0.95 of a positive duration, else 0.
    static double progressShare(const std::optional<std::pair<double, double>> &saved);

private:
    LanguageSource m_language;
    QList<Episode> m_episodes;
    ProgressSource m_progress;
    QString m_currentId;
};
