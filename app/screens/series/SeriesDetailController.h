#pragma once

#include "SeriesResumeTarget.h"
#include "SeriesRowsModel.h"

#include "app/shell/NavigationManager.h"
#include "shared/metadata/TMDBSeriesDetail.h"
#include "shared/model/Series.h"
#include "shared/services/AppLanguage.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stop_token>

class SeriesDetailServices;

// The series page: its state, the load of the provider's seasons and the
// TMDB record, the values derived from them, the episode to resume and the
// hand-off of an episode to the episode player.
//
// A load belongs to the series it was started for: a newer load, another
// series or the end of the page leaves an older one without effect. A
// switch of the language once the page has appeared asks TMDB alone again,
// in the new language, and only the newest TMDB answer lands.
//
// For QML: `series` (the record, or its JSON form as a map), `navigation`,
// `language` ("tr"/"en") in;
// texts, flags and the row models `infoRows` (label, value, kind: "rating",
// "text", "quality"), `detailTiles` (label, value), `cast` (name, subtitle,
// imageUrl), `seasons` (number, countText, selected), `episodes` (title,
// label, badge, imageUrl, progress: -1 for none) out; the actions below.
class SeriesDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant series READ seriesValue WRITE setSeriesValue NOTIFY seriesChanged)
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(QString language READ languageCode WRITE setLanguageCode NOTIFY changed)
    Q_PROPERTY(qint64 streamId READ streamId NOTIFY seriesChanged)
    Q_PROPERTY(QString seriesName READ seriesName NOTIFY seriesChanged)

    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY changed)
    // Why the heart stayed empty: the favourites are full (empty otherwise).
    Q_PROPERTY(QString favoriteNotice READ favoriteNotice NOTIFY changed)
    Q_PROPERTY(bool isLoadingTMDB READ isLoadingTMDB NOTIFY changed)
    Q_PROPERTY(bool isLoadingSeriesInfo READ isLoadingSeriesInfo NOTIFY changed)
    Q_PROPERTY(QString tmdbError READ tmdbErrorText NOTIFY changed)
    Q_PROPERTY(bool hasTmdbRecord READ hasTmdbRecord NOTIFY changed)

    Q_PROPERTY(QString seriesTitle READ seriesTitle NOTIFY changed)
    Q_PROPERTY(QString seriesOverview READ overviewText NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(QString seriesYear READ yearText NOTIFY changed)
    Q_PROPERTY(QString posterUrl READ posterImageURL NOTIFY changed)
    Q_PROPERTY(QString backdropUrl READ backdropImageURL NOTIFY changed)
    Q_PROPERTY(QString tagline READ tagline NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString trailerUrl READ trailerUrl NOTIFY changed)
    Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY changed)
    Q_PROPERTY(QStringList genreTags READ genreTags NOTIFY changed)
    Q_PROPERTY(int seasonCount READ seasonCount NOTIFY changed)
    Q_PROPERTY(QString seasonCountText READ seasonCountText NOTIFY changed)
    Q_PROPERTY(QString seasonsTitle READ seasonsTitle NOTIFY changed)
    Q_PROPERTY(qint64 totalEpisodeCount READ totalEpisodeCount NOTIFY changed)
    Q_PROPERTY(QString playButtonTitle READ playButtonTitle NOTIFY changed)

    Q_PROPERTY(bool hasResumeTarget READ hasResumeTarget NOTIFY changed)
    Q_PROPERTY(bool resumeHasProgress READ resumeHasProgress NOTIFY changed)
    Q_PROPERTY(QString resumeTitle READ resumeTitle NOTIFY changed)
    Q_PROPERTY(QString resumePositionLine READ resumePositionLine NOTIFY changed)
    Q_PROPERTY(QString resumeImageUrl READ resumeImageUrl NOTIFY changed)
    Q_PROPERTY(QString resumeBadge READ resumeBadge NOTIFY changed)
    Q_PROPERTY(QString resumeKicker READ resumeKicker NOTIFY changed)
    Q_PROPERTY(double resumeProgress READ resumeProgress NOTIFY changed)
    Q_PROPERTY(int resumeSeasonNumber READ resumeSeasonNumber NOTIFY changed)
    Q_PROPERTY(int resumeEpisodeNumber READ resumeEpisodeNumber NOTIFY changed)

    Q_PROPERTY(bool hasCurrentSeason READ hasCurrentSeason NOTIFY seasonChanged)
    Q_PROPERTY(int currentSeasonNumber READ currentSeasonNumber NOTIFY seasonChanged)
    Q_PROPERTY(int currentSeasonEpisodeCount READ currentSeasonEpisodeCount NOTIFY seasonChanged)
    Q_PROPERTY(QString episodesTitle READ episodesTitle NOTIFY seasonChanged)
    Q_PROPERTY(bool showsEmptySeasons READ showsEmptySeasons NOTIFY changed)
    Q_PROPERTY(bool showsStatusSpinner READ showsStatusSpinner NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)

    Q_PROPERTY(SeriesRowsModel *infoRows READ infoRows CONSTANT)
    Q_PROPERTY(SeriesRowsModel *detailTiles READ detailTiles CONSTANT)
    Q_PROPERTY(SeriesRowsModel *cast READ cast CONSTANT)
    Q_PROPERTY(SeriesRowsModel *seasons READ seasons CONSTANT)
    Q_PROPERTY(SeriesRowsModel *episodes READ episodes CONSTANT)

public:
    SeriesDetailController(std::shared_ptr<SeriesDetailServices> services, QObject *parent = nullptr);
    // Over the program's shared services.
    explicit SeriesDetailController(QObject *parent = nullptr);
    ~SeriesDetailController() override;

    // ---- inputs ----
    const Series &series() const { return m_series; }
    qint64 streamId() const { return m_series.streamId; }
    QString seriesName() const { return m_series.name; }
    void setSeries(const Series &series);
    QVariant seriesValue() const;
    void setSeriesValue(const QVariant &value);
    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    AppLanguage language() const { return m_language; }
    void setLanguage(AppLanguage language);
    QString languageCode() const { return toRaw(m_language); }
    void setLanguageCode(const QString &code);

    // ---- state ----
    bool isFavorite() const { return m_isFavorite; }
    QString favoriteNotice() const;
    bool isLoadingTMDB() const { return m_isLoadingTMDB; }
    bool isLoadingSeriesInfo() const { return m_isLoadingSeriesInfo; }
    const std::optional<QString> &tmdbError() const { return m_tmdbError; }
    QString tmdbErrorText() const { return m_tmdbError.value_or(QString()); }
    const std::optional<TMDBSeriesDetail> &tmdbSeries() const { return m_tmdbSeries; }
    bool hasTmdbRecord() const { return m_tmdbSeries.has_value(); }
    const std::optional<Series> &fullSeriesInfo() const { return m_fullSeriesInfo; }
    const std::optional<Season> &selectedSeason() const { return m_selectedSeason; }

    // ---- derived values ----
    QString seriesTitle() const;
    std::optional<QString> seriesOverview() const;
    QString overviewText() const { return seriesOverview().value_or(QString()); }
    std::optional<double> seriesRating() const;
    QString ratingText() const;
    std::optional<QString> seriesYear() const;
    QString yearText() const { return seriesYear().value_or(QString()); }
    QString posterImageURL() const;
    QString backdropImageURL() const;
    QList<Season> sortedSeasons() const;
    std::optional<Season> currentSeason() const;
    qint64 totalEpisodeCount() const;
    QStringList genreNames() const;
    QStringList genreTags() const { return genreNames().mid(0, 5); }
    QString tagline() const;
    QString statusText() const;
    QString trailerUrl() const;
    int seasonCount() const { return int(m_sortedSeasons.size()); }
    bool hasTrailer() const { return !trailerUrl().isEmpty(); }
    // "3 seasons" / "3 sezon" (the same word for one); empty without seasons.
    QString seasonCountText() const;
    // "Seasons" / "Sezonlar".
    QString seasonsTitle() const;
    std::optional<SeriesResumeTarget> resumeTarget() const;
    QString playButtonTitle() const;

    bool hasResumeTarget() const { return m_resume.has_value(); }
    bool resumeHasProgress() const { return resumeProgress() >= 0; }
    QString resumeTitle() const;
    QString resumePositionLine() const;
    QString resumeImageUrl() const;
    QString resumeBadge() const;
    // "CONTINUE" / "DEVAM ET" with a watched fraction, else "NEXT EPISODE" /
    // "SIRADAKİ BÖLÜM".
    QString resumeKicker() const;
    double resumeProgress() const;
    int resumeSeasonNumber() const { return m_resume ? int(m_resume->season.seasonNumber) : 0; }
    int resumeEpisodeNumber() const { return m_resume ? int(m_resume->episode.num) : 0; }

    bool hasCurrentSeason() const { return m_currentSeason.has_value(); }
    int currentSeasonNumber() const { return m_currentSeason ? int(m_currentSeason->seasonNumber) : 0; }
    int currentSeasonEpisodeCount() const;
    // "Season 3 · Episodes" / "3. Sezon · Bölümler"; empty without a season.
    QString episodesTitle() const;
    // The status row: a spinner while either part loads, with "Loading
    // episodes..." until the seasons are in, then "Loading series info...";
    // afterwards the TMDB failure text, else nothing.
    bool showsStatusSpinner() const { return m_isLoadingTMDB || m_isLoadingSeriesInfo; }
    QString statusMessage() const;
    bool showsEmptySeasons() const { return m_sortedSeasons.isEmpty() && !m_isLoadingSeriesInfo; }

    SeriesRowsModel *infoRows() { return &m_infoRows; }
    SeriesRowsModel *detailTiles() { return &m_detailTiles; }
    SeriesRowsModel *cast() { return &m_cast; }
    SeriesRowsModel *seasons() { return &m_seasons; }
    SeriesRowsModel *episodes() { return &m_episodes; }

    // The saved position over the saved duration, when both are saved, the
    // duration is positive and the fraction lies strictly inside (0.01, 0.95).
    std::optional<double> watchedFraction(const Episode &episode, const Season &season) const;
    // The preferences key that hands the start position to the episode player.
    static QString startPositionKey(qint64 streamId, qint64 seasonNumber, qint64 episodeNumber);

    // ---- actions ----
    // Each time the page comes on screen: the favourite flag, a new load.
    Q_INVOKABLE void appear();
    void startLoading();
    void applySeriesInfo(const std::optional<Series> &info);
    // Writes the start position (-1 unless above 10 s) and shows the player.
    void playEpisode(const Episode &episode, const Season &season, std::optional<double> startPosition);
    void playFromSavedPosition(const Episode &episode, const Season &season);
    Q_INVOKABLE void playResumeTarget();
    // The episode card at `row` of `episodes` (the current season).
    Q_INVOKABLE void playEpisodeAt(int row);
    Q_INVOKABLE void selectSeason(int index);
    // A refused add leaves the heart empty and gives the favourite notice.
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void dismissFavoriteNotice();
    // Opens the trailer's watch page in the browser; nothing without one.
    Q_INVOKABLE void openTrailer();
    // The cast member at `index` of `cast`.
    Q_INVOKABLE void openPerson(int index);
    // Back button: closes the page (and shows a person it was opened from).
    Q_INVOKABLE void dismiss();
    // Bottom navigation: closes the page and shows `item` (a raw value).
    Q_INVOKABLE void selectTab(const QString &item);

signals:
    void seriesChanged();
    void navigationChanged();
    void changed();
    // The current season and its episodes (also raised with `changed`).
    void seasonChanged();

private:
    QCoro::Task<> loadDetails(quint64 generation, std::stop_token stop);
    // The TMDB part of a load, after the provider's answer.
    QCoro::Task<> loadTMDB(quint64 generation, quint64 tmdbGeneration);
    // TMDB alone again (a switch of the interface language): the seasons,
    // the chosen season and the favourite stay as they are.
    void reloadTMDB();
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    void rebuild();
    // The season chips and the current season's episodes only.
    void rebuildSeasonViews();
    QString episodeImageUrl(const Episode &episode) const;
    QList<QVariantMap> infoRowList() const;
    QList<QVariantMap> detailTileList() const;
    QString text(int key) const;

    std::shared_ptr<SeriesDetailServices> m_services;
    QPointer<NavigationManager> m_navigation;
    AppLanguage m_language = AppLanguage::turkish;

    Series m_series;
    bool m_isFavorite = false;
    bool m_favoritesFull = false;
    std::optional<TMDBSeriesDetail> m_tmdbSeries;
    bool m_isLoadingTMDB = true;
    std::optional<QString> m_tmdbError;
    std::optional<Season> m_selectedSeason;
    std::optional<Series> m_fullSeriesInfo;
    bool m_isLoadingSeriesInfo = false;

    quint64 m_generation = 0;
    // Moves on with every TMDB question; only the newest answer lands.
    quint64 m_tmdbGeneration = 0;
    bool m_appeared = false;
    std::stop_source m_stop;

    // Kept from the last rebuild for the views and the actions.
    QList<Season> m_sortedSeasons;
    std::optional<Season> m_currentSeason;
    QList<Episode> m_currentEpisodes;
    std::optional<SeriesResumeTarget> m_resume;

    SeriesRowsModel m_infoRows;
    SeriesRowsModel m_detailTiles;
    SeriesRowsModel m_cast;
    SeriesRowsModel m_seasons;
    SeriesRowsModel m_episodes;
};
