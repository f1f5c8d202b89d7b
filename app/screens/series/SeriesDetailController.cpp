/*
 * Drives the series detail page. It holds the chosen series, the provider's full info for it and
 * an optional TMDB detail, and derives titles, images, rows and a resume target from them.
 * rebuild() pushes the derived rows into five list models and emits changed. appear() reads the
 * favourite mark and starts loadDetails: it fetches the provider info (skipped for M3U playlists),
 * applies it, then runs loadTMDB. A generation counter, a separate TMDB counter and a stop_source
 * mark older loads as out of date so their answers are dropped. Playing stores a start-position
 * preference and hands the episode to navigation.
 */
#include "SeriesDetailController.h"

#include "SeriesArtwork.h"
#include "SeriesDetailServices.h"
#include "SeriesDetailText.h"
#include "SeriesSeasons.h"
#include "SharedSeriesDetailServices.h"

#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/LibraryViewModelBase.h"
#include "shared/services/CountText.h"

#include <QDebug>
#include <QJsonObject>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The first four characters of a date that has more than three.
std::optional<QString> yearOf(const std::optional<QString> &date)
{
    // "2019-05-01" gives "2019"; "201" or an absent date gives nothing.
    if (date && date->size() > 3)
        return date->left(4);
    return std::nullopt;
}

QString addressOf(const std::optional<QUrl> &url)
{
    return url ? url->toString() : QString();
}

// QVariantMap::insert replaces, so a repeated key keeps its last value.
QVariantMap row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap map;
    for (const auto &[key, value] : values)
        map.insert(key, value);
    return map;
}

} // namespace

// The role names of each model are fixed here and must match the keys that rebuild() puts into the
// rows.
SeriesDetailController::SeriesDetailController(
    std::shared_ptr<SeriesDetailServices> services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_language(LocalizationManager::shared().currentLanguage())
    , m_infoRows({ "label", "value", "kind" })
    , m_detailTiles({ "label", "value" })
    , m_cast({ "name", "subtitle", "imageUrl" })
    , m_seasons({ "number", "countText", "selected" })
    , m_episodes({ "title", "label", "badge", "imageUrl", "progress", "seasonNumber", "episodeNumber" })
{
    // Fills the models once, so the page has its fixed rows even before a series is set.
    rebuild();
}

// Uses the app-wide services; the other constructor lets a different implementation be passed in.
SeriesDetailController::SeriesDetailController(QObject *parent)
    : SeriesDetailController(std::make_shared<SharedSeriesDetailServices>(), parent)
{ }

SeriesDetailController::~SeriesDetailController()
{
    // Asks any fetch still holding this token to stop. The coroutines also check a QPointer before
    // they touch the controller.
    m_stop.request_stop();
}

// ---- inputs ----

void SeriesDetailController::setSeries(const Series &series)
{
    // Another series: whatever is still loading for the old one is dropped.
    ++m_generation;
    // A stopped stop_source stays stopped, so a fresh one is needed for the next load's token.
    m_stop.request_stop();
    m_stop = std::stop_source();
    m_series = series;
    m_appeared = false;
    m_isFavorite = false;
    m_favoritesFull = false;
    m_tmdbSeries.reset();
    // Stays true until a TMDB load for this series finishes, so the status line reads as loading
    // until then.
    m_isLoadingTMDB = true;
    m_tmdbError.reset();
    m_selectedSeason.reset();
    m_fullSeriesInfo.reset();
    m_isLoadingSeriesInfo = false;
    emit seriesChanged();
    rebuild();
}

QVariant SeriesDetailController::seriesValue() const
{
    return QVariant::fromValue(m_series);
}

// Accepts a Series value or a map of its JSON fields. A map that fromJson rejects only logs, and
// any other value is ignored, so the current series is kept.
void SeriesDetailController::setSeriesValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Series>())
        setSeries(value.value<Series>());
    else if (value.canConvert<QVariantMap>() && !value.isNull()) {
        try {
            setSeries(Series::fromJson(QJsonObject::fromVariantMap(value.toMap())));
        } catch (const std::exception &error) {
            qWarning() << "SeriesDetailController: not a series:" << error.what();
        }
    }
}

void SeriesDetailController::setNavigation(NavigationManager *navigation)
{
    if (m_navigation == navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

void SeriesDetailController::setLanguage(AppLanguage language)
{
    if (m_language == language)
        return;
    m_language = language;
    // The rows are rebuilt at once because their labels and dates are all made in m_language.
    rebuild();
    // TMDB's texts came in the old language: a page on screen asks again.
    if (m_appeared)
        reloadTMDB();
}

void SeriesDetailController::setLanguageCode(const QString &code)
{
    // An unknown code leaves the language as it is.
    if (const auto language = fromRaw<AppLanguage>(code))
        setLanguage(*language);
}

// ---- derived values ----

QString SeriesDetailController::text(int key) const
{
    return LocalizationManager::text(LocalizedKey(key), m_language);
}

QString SeriesDetailController::seriesTitle() const
{
    // TMDB's name replaces the provider's name as soon as a TMDB detail exists.
    return m_tmdbSeries ? m_tmdbSeries->name : m_series.name;
}

std::optional<QString> SeriesDetailController::seriesOverview() const
{
    if (m_tmdbSeries && m_tmdbSeries->overview)
        return m_tmdbSeries->overview;
    return m_series.plot;
}

std::optional<double> SeriesDetailController::seriesRating() const
{
    if (m_tmdbSeries && m_tmdbSeries->voteAverage)
        return m_tmdbSeries->voteAverage;
    // The provider's rating is on a 5-point scale; for example 3.5 becomes 7.0 out of 10.
    if (m_series.rating5based)
        return *m_series.rating5based * 2;
    return std::nullopt;
}

QString SeriesDetailController::ratingText() const
{
    const std::optional<double> rating = seriesRating();
    // A rating of 0 or below gives the empty text, which also drops the rating info row.
    return rating && *rating > 0 ? SeriesDetailText::ratingText(*rating) : QString();
}

std::optional<QString> SeriesDetailController::seriesYear() const
{
    if (m_tmdbSeries) {
        // A TMDB date shorter than four characters falls back to the provider's release date.
        if (auto year = yearOf(m_tmdbSeries->firstAirDate))
            return year;
    }
    return yearOf(m_series.releaseDate);
}

QString SeriesDetailController::posterImageURL() const
{
    if (m_tmdbSeries && m_tmdbSeries->posterPath)
        return addressOf(m_services->posterURL(*m_tmdbSeries->posterPath));
    return SeriesArtwork::poster(m_series);
}

QString SeriesDetailController::backdropImageURL() const
{
    if (m_tmdbSeries && m_tmdbSeries->backdropPath)
        return addressOf(m_services->backdropURL(*m_tmdbSeries->backdropPath));
    // Only the first backdrop is tried; when it is not a valid address the result is empty, with
    // no fallback to the poster.
    if (m_series.backdropPath && !m_series.backdropPath->isEmpty())
        return SeriesArtwork::address(m_series.backdropPath->first());
    return SeriesArtwork::poster(m_series);
}

QList<Season> SeriesDetailController::sortedSeasons() const
{
    return SeriesSeasons::sorted(m_fullSeriesInfo, m_series);
}

std::optional<Season> SeriesDetailController::currentSeason() const
{
    // A season chosen by the user, or by applySeriesInfo, wins over the first sorted season.
    if (m_selectedSeason)
        return m_selectedSeason;
    const QList<Season> seasons = sortedSeasons();
    return seasons.isEmpty() ? std::nullopt : std::optional<Season>(seasons.first());
}

qint64 SeriesDetailController::totalEpisodeCount() const
{
    // Reads the cached seasons, so the value is current only after rebuild().
    return SeriesSeasons::totalEpisodeCount(m_sortedSeasons);
}

QStringList SeriesDetailController::genreNames() const
{
    std::optional<QString> text = m_series.genre;
    // TMDB genres, when present, replace the provider's genre text entirely.
    if (m_tmdbSeries && m_tmdbSeries->genres)
        text = m_tmdbSeries->genreText();
    if (!text || text->isEmpty())
        return {};
    QStringList names;
    // "Drama, , Crime" gives ["Drama", "Crime"]: pieces are trimmed and empty pieces are dropped.
    for (const QString &piece : text->split(u',')) {
        const QString name = piece.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString SeriesDetailController::tagline() const
{
    return m_tmdbSeries ? m_tmdbSeries->tagline.value_or(QString()) : QString();
}

QString SeriesDetailController::statusText() const
{
    if (!m_tmdbSeries || !m_tmdbSeries->status)
        return {};
    return SeriesDetailText::seriesStatusText(*m_tmdbSeries->status, m_language);
}

QString SeriesDetailController::trailerUrl() const
{
    if (!m_tmdbSeries)
        return {};
    const std::optional<QString> key = m_tmdbSeries->trailerKey();
    if (!key || key->isEmpty())
        return {};
    QUrl url(QStringLiteral("https://www.youtube.com/watch"));
    // The key is percent-encoded so it cannot add query items: "ab c&x" becomes "v=ab%20c%26x".
    url.setQuery(QStringLiteral("v=") + QString::fromLatin1(QUrl::toPercentEncoding(*key)));
    return url.isValid() ? url.toString() : QString();
}

std::optional<SeriesResumeTarget> SeriesDetailController::resumeTarget() const
{
    const qint64 streamId = m_series.streamId;
    // The lambdas capture by reference; this is safe only because find uses them before this call
    // returns.
    return SeriesResumeTarget::find(
        sortedSeasons(),
        [&](qint64 season, qint64 episode) { return m_services->episodePosition(streamId, season, episode); },
        [&](qint64 season, qint64 episode) {
            return m_services->episodeDuration(streamId, season, episode);
        });
}

QString SeriesDetailController::playButtonTitle() const
{
    // Without a resume target the button shows the episode-number text.
    if (!m_resume)
        return text(int(LocalizedKey::episodeNumber));
    // No saved position for the resume episode means it has not been started, so the button offers
    // the first episode rather than continuing.
    if (!m_services->episodePosition(m_series.streamId, m_resume->season.seasonNumber, m_resume->episode.num))
        return text(int(LocalizedKey::firstEpisode));
    return text(int(LocalizedKey::continueEpisode));
}

QString SeriesDetailController::resumeTitle() const
{
    return m_resume ? SeriesDetailText::episodeDisplayTitle(m_resume->episode, m_language) : QString();
}

QString SeriesDetailController::resumePositionLine() const
{
    return m_resume
        ? SeriesDetailText::positionLine(m_resume->season.seasonNumber, m_resume->episode, m_language)
        : QString();
}

QString SeriesDetailController::resumeImageUrl() const
{
    return m_resume ? episodeImageUrl(m_resume->episode) : QString();
}

QString SeriesDetailController::resumeBadge() const
{
    return m_resume ? SeriesDetailText::episodeBadge(m_resume->season.seasonNumber, m_resume->episode.num)
                    : QString();
}

double SeriesDetailController::resumeProgress() const
{
    // -1 tells the view to draw no progress bar.
    if (!m_resume)
        return -1;
    return watchedFraction(m_resume->episode, m_resume->season).value_or(-1);
}

int SeriesDetailController::currentSeasonEpisodeCount() const
{
    return m_currentSeason ? int(SeriesSeasons::episodeCount(*m_currentSeason)) : 0;
}

QString SeriesDetailController::episodesTitle() const
{
    if (!m_currentSeason)
        return {};
    // The season's numbered title and the episodes word, joined by " · ".
    return CountText::numbered(LocalizedKey::seasonNumber, m_currentSeason->seasonNumber, m_language) + u" · "_s
        + text(int(LocalizedKey::episodes));
}

QString SeriesDetailController::seasonCountText() const
{
    if (m_sortedSeasons.isEmpty())
        return {};
    return CountText::counted(m_sortedSeasons.size(), LocalizedKey::seasonsUnit, m_language);
}

QString SeriesDetailController::seasonsTitle() const
{
    return text(int(LocalizedKey::seasons));
}

QString SeriesDetailController::resumeKicker() const
{
    return text(int(resumeHasProgress() ? LocalizedKey::continueCaption : LocalizedKey::nextEpisodeCaption));
}

QString SeriesDetailController::statusMessage() const
{
    // Provider loading is reported before TMDB loading; once both are done, the TMDB error text,
    // if any, is shown.
    if (m_isLoadingSeriesInfo)
        return text(int(LocalizedKey::episodesLoading));
    if (m_isLoadingTMDB)
        return text(int(LocalizedKey::seriesInfoLoading));
    return tmdbErrorText();
}

QString SeriesDetailController::episodeImageUrl(const Episode &episode) const
{
    return SeriesArtwork::episode(episode, m_series);
}

std::optional<double> SeriesDetailController::watchedFraction(
    const Episode &episode, const Season &season) const
{
    const auto position = m_services->episodePosition(m_series.streamId, season.seasonNumber, episode.num);
    const auto duration = m_services->episodeDuration(m_series.streamId, season.seasonNumber, episode.num);
    // A missing position or duration, or a duration of 0 or below, gives no fraction, which also
    // avoids dividing by zero.
    if (!position || !duration || *duration <= 0)
        return std::nullopt;
    const double fraction = *position / *duration;
    // Nearly unstarted or nearly finished episodes show no bar: 300 of 3000 gives 0.1, 20 of 3000
    // gives none, and 2900 of 3000 gives none.
    if (fraction <= 0.01 || fraction >= 0.95)
        return std::nullopt;
    return fraction;
}

QString SeriesDetailController::startPositionKey(qint64 streamId, qint64 seasonNumber, qint64 episodeNumber)
{
    // Stream 42, season 1, episode 3 gives "episode_start_position_42_1_3".
    return QStringLiteral("episode_start_position_%1_%2_%3")
        .arg(streamId)
        .arg(seasonNumber)
        .arg(episodeNumber);
}

// ---- rows ----

QList<QVariantMap> SeriesDetailController::infoRowList() const
{
    // Rating, year, status and first-air rows appear only when they have values. The season,
    // episode and quality rows are always present. The quality row's value is empty, and the view
    // tells it apart by its kind.
    QList<QVariantMap> rows;
    const QString rating = ratingText();
    if (!rating.isEmpty())
        rows.append(row({ { u"label"_s, text(int(LocalizedKey::rating)) }, { u"value"_s, rating + u"/10"_s },
            { u"kind"_s, u"rating"_s } }));
    if (const auto year = seriesYear(); year && !year->isEmpty())
        rows.append(row(
            { { u"label"_s, text(int(LocalizedKey::yearLabel)) }, { u"value"_s, *year }, { u"kind"_s, u"text"_s } }));
    rows.append(row({ { u"label"_s, text(int(LocalizedKey::seasonCount)) },
        { u"value"_s, QString::number(m_sortedSeasons.size()) }, { u"kind"_s, u"text"_s } }));
    rows.append(row({ { u"label"_s, text(int(LocalizedKey::episodeCountLabel)) },
        { u"value"_s, QString::number(totalEpisodeCount()) }, { u"kind"_s, u"text"_s } }));
    if (m_tmdbSeries && m_tmdbSeries->status)
        rows.append(row({ { u"label"_s, text(int(LocalizedKey::contentStatus)) },
            { u"value"_s, statusText() }, { u"kind"_s, u"text"_s } }));
    std::optional<QString> firstAir = m_series.releaseDate;
    // TMDB's first air date replaces the provider's release date when TMDB has one.
    if (m_tmdbSeries && m_tmdbSeries->firstAirDate)
        firstAir = m_tmdbSeries->firstAirDate;
    if (firstAir && !firstAir->isEmpty())
        rows.append(row({ { u"label"_s, text(int(LocalizedKey::firstAirDate)) },
            { u"value"_s, SeriesDetailText::longDateText(*firstAir, m_language) },
            { u"kind"_s, u"text"_s } }));
    rows.append(row({ { u"label"_s, text(int(LocalizedKey::quality)) }, { u"value"_s, QString() },
        { u"kind"_s, u"quality"_s } }));
    return rows;
}

QList<QVariantMap> SeriesDetailController::detailTileList() const
{
    QList<QVariantMap> tiles;
    // Each tile's label comes from the key in the current language.
    auto add = [&](LocalizedKey key, const QString &value) {
        tiles.append(row({ { u"label"_s, text(int(key)) }, { u"value"_s, value } }));
    };
    if (m_tmdbSeries && m_tmdbSeries->createdBy && !m_tmdbSeries->createdBy->isEmpty()) {
        QStringList names;
        for (const TMDBCreator &creator : *m_tmdbSeries->createdBy)
            names.append(creator.name);
        add(LocalizedKey::creator, names.join(u", "));
    }
    std::optional<QString> genre = m_series.genre;
    if (m_tmdbSeries) {
        if (auto text = m_tmdbSeries->genreText())
            genre = text;
    }
    if (genre && !genre->isEmpty())
        add(LocalizedKey::genre, *genre);
    if (m_tmdbSeries && m_tmdbSeries->lastAirDate)
        add(LocalizedKey::lastAirDate,
            SeriesDetailText::longDateText(*m_tmdbSeries->lastAirDate, m_language));
    if (m_tmdbSeries && m_tmdbSeries->networks && !m_tmdbSeries->networks->isEmpty()) {
        QStringList names;
        // Shows at most the first two networks.
        for (const TMDBNetwork &network : m_tmdbSeries->networks->mid(0, 2))
            names.append(network.name);
        add(LocalizedKey::network, names.join(u", "));
    }
    return tiles;
}

void SeriesDetailController::rebuild()
{
    // These two must come first: the info rows, the season views and the resume getters all read
    // m_sortedSeasons and m_resume.
    m_sortedSeasons = sortedSeasons();
    m_resume = resumeTarget();

    m_infoRows.setRows(infoRowList());
    m_detailTiles.setRows(detailTileList());

    QList<QVariantMap> castRows;
    if (m_tmdbSeries) {
        for (const TMDBCastMember &member : m_tmdbSeries->topCast())
            castRows.append(
                row({ { u"name"_s, member.name }, { u"subtitle"_s, member.character.value_or(QString()) },
                    { u"imageUrl"_s, addressOf(m_services->profileURL(member.profilePath)) } }));
    }
    // Without a TMDB detail the cast list is emptied.
    m_cast.setRows(std::move(castRows));
    rebuildSeasonViews();
    // Emitted once, after every model has its new rows.
    emit changed();
}

void SeriesDetailController::rebuildSeasonViews()
{
    // Same choice as currentSeason(), but taken from the cached sorted list.
    m_currentSeason = m_selectedSeason
        ? m_selectedSeason
        : (m_sortedSeasons.isEmpty() ? std::nullopt : std::optional<Season>(m_sortedSeasons.first()));
    m_currentEpisodes = m_currentSeason ? SeriesSeasons::episodesInOrder(*m_currentSeason) : QList<Episode>();

    QList<QVariantMap> seasonRows;
    seasonRows.reserve(m_sortedSeasons.size());
    for (const Season &season : m_sortedSeasons) {
        const qint64 count = SeriesSeasons::episodeCount(season);
        seasonRows.append(row({ { u"number"_s, SeriesDetailText::twoDigits(season.seasonNumber) },
            { u"countText"_s, CountText::counted(count, LocalizedKey::episodeCount, m_language) },
            { u"selected"_s, m_currentSeason && season.id == m_currentSeason->id } }));
    }
    m_seasons.setRows(std::move(seasonRows));

    QList<QVariantMap> episodeRows;
    if (m_currentSeason) {
        episodeRows.reserve(m_currentEpisodes.size());
        const qint64 seasonNumber = m_currentSeason->seasonNumber;
        for (const Episode &episode : m_currentEpisodes) {
            episodeRows.append(
                row({ { u"title"_s, SeriesDetailText::episodeDisplayTitle(episode, m_language) },
                    { u"label"_s, SeriesDetailText::episodeLabel(seasonNumber, episode) },
                    { u"badge"_s, SeriesDetailText::episodeBadge(seasonNumber, episode.num) },
                    { u"imageUrl"_s, episodeImageUrl(episode) },
                    { u"progress"_s, watchedFraction(episode, *m_currentSeason).value_or(-1) },
                    { u"seasonNumber"_s, seasonNumber }, { u"episodeNumber"_s, episode.num } }));
        }
    }
    m_episodes.setRows(std::move(episodeRows));
    emit seasonChanged();
}

// ---- actions ----

void SeriesDetailController::appear()
{
    m_appeared = true;
    // The favourite mark is read only here, on each appearance, and is not refreshed by setSeries.
    m_isFavorite = m_services->isFavoriteSeries(m_series);
    startLoading();
}

void SeriesDetailController::startLoading()
{
    // Bumping the generation makes every load in flight drop its answer when it returns.
    ++m_generation;
    m_stop.request_stop();
    m_stop = std::stop_source();
    m_isLoadingTMDB = true;
    m_isLoadingSeriesInfo = true;
    m_tmdbError.reset();
    rebuild();
    // The task is not awaited; its outcome reaches the page only through the controller's state
    // and rebuild().
    QCoro::Task<> task = loadDetails(m_generation, m_stop.get_token());
    Q_UNUSED(task);
}

QCoro::Task<> SeriesDetailController::loadDetails(quint64 generation, std::stop_token stop)
{
    // The controller may be deleted while the fetch is pending, so after each co_await it is
    // reached only through this pointer.
    QPointer<SeriesDetailController> self(this);
    // The services outlive this load even when the page goes first.
    const std::shared_ptr<SeriesDetailServices> services = m_services;
    // A copy, so the request keeps using the series it started with even if setSeries runs
    // meanwhile.
    const Series series = m_series;

    std::optional<Series> info;
    if (services->isM3UPlaylist()) {
        // M3U playlists have no provider info call; the series itself serves as the full info.
        info = series;
    } else {
        try {
            info = co_await services->fetchSeriesInfo(series.streamId, stop);
        } catch (...) {
            // Any failure means no full info; applySeriesInfo then falls back to the series' own
            // seasons.
            info.reset();
        }
    }
    if (!self || !self->isCurrent(generation))
        co_return;
    self->applySeriesInfo(info);
    // The increment marks any TMDB reload started earlier as out of date.
    co_await self->loadTMDB(generation, ++self->m_tmdbGeneration);
}

void SeriesDetailController::reloadTMDB()
{
    // While the provider still answers, TMDB is asked afterwards anyway, in
    // the language of that moment.
    if (m_isLoadingSeriesInfo)
        return;
    // Only the TMDB part reloads; the provider info stays as it is.
    m_isLoadingTMDB = true;
    m_tmdbError.reset();
    emit changed();
    QCoro::Task<> task = loadTMDB(m_generation, ++m_tmdbGeneration);
    Q_UNUSED(task);
}

QCoro::Task<> SeriesDetailController::loadTMDB(quint64 generation, quint64 tmdbGeneration)
{
    QPointer<SeriesDetailController> self(this);
    const std::shared_ptr<SeriesDetailServices> services = m_services;
    const Series series = m_series;
    const std::optional<Series> info = m_fullSeriesInfo;
    // A mapping stored earlier for this stream takes precedence over every other TMDB id.
    const std::optional<qint64> mapping = services->tmdbIdForSeries(series.streamId);

    const std::optional<QString> year
        = yearOf(info && info->releaseDate ? info->releaseDate : series.releaseDate);
    std::optional<qint64> tmdbId = mapping;
    // Id order: the stored mapping, then the full info's id, then the series' own id; none at all
    // still searches by name and year.
    if (!tmdbId && info)
        tmdbId = info->tmdbId;
    if (!tmdbId)
        tmdbId = series.tmdbId;

    std::optional<TMDBSeriesDetail> found;
    std::optional<QString> failure;
    try {
        found = co_await services->findSeriesDetail(series.name, year, tmdbId);
    } catch (...) {
        // The error is turned into display text here, since the raw exception cannot outlive this
        // handler.
        failure = LibraryViewModelBase::describe(std::current_exception(), ErrorText::Context::tmdb);
    }
    // Another load, another series, the page gone, or a newer question (in
    // a newer language): this answer is out of date.
    if (!self || !self->isCurrent(generation) || tmdbGeneration != self->m_tmdbGeneration)
        co_return;
    if (failure) {
        self->m_tmdbError = failure;
    } else {
        // A match is stored only when there was no mapping, so an existing mapping is never
        // overwritten.
        if (!mapping && found)
            services->setTmdbIdForSeries(found->id, series.streamId);
        // No match clears the TMDB detail without setting an error.
        self->m_tmdbSeries = std::move(found);
    }
    // Cleared on failure as well, so the status line moves on to the error text.
    self->m_isLoadingTMDB = false;
    self->rebuild();
}

void SeriesDetailController::applySeriesInfo(const std::optional<Series> &info)
{
    m_fullSeriesInfo = info;
    m_isLoadingSeriesInfo = false;
    QList<Season> seasons;
    if (info && info->seasons)
        seasons = SeriesSeasons::sorted(*info->seasons);
    else if (m_series.seasons)
        seasons = SeriesSeasons::sorted(*m_series.seasons);
    // The first sorted season of the new info becomes the selection, replacing any earlier choice.
    m_selectedSeason = seasons.isEmpty() ? std::nullopt : std::optional<Season>(seasons.first());
    rebuild();
}

void SeriesDetailController::playEpisode(
    const Episode &episode, const Season &season, std::optional<double> startPosition)
{
    const QString key = startPositionKey(m_series.streamId, season.seasonNumber, episode.num);
    // A start position of 10 or less, or none, stores -1; for example, 8 stores -1 and 125 stores
    // 125.
    if (startPosition && *startPosition > 10)
        m_services->setPreference(key, *startPosition);
    else
        m_services->setPreference(key, QVariant::fromValue<qint64>(-1));
    // Without navigation only the preference is written.
    if (m_navigation)
        m_navigation->setPlayingEpisode(NavigationManager::PlayingEpisode { episode, season, m_series });
}

void SeriesDetailController::playFromSavedPosition(const Episode &episode, const Season &season)
{
    playEpisode(
        episode, season, m_services->episodePosition(m_series.streamId, season.seasonNumber, episode.num));
}

void SeriesDetailController::playResumeTarget()
{
    if (m_resume)
        playFromSavedPosition(m_resume->episode, m_resume->season);
}

void SeriesDetailController::playEpisodeAt(int row)
{
    // Rows index m_currentEpisodes, which rebuildSeasonViews built in the same order as the
    // episode rows.
    if (m_currentSeason && row >= 0 && row < m_currentEpisodes.size())
        playFromSavedPosition(m_currentEpisodes.at(row), *m_currentSeason);
}

void SeriesDetailController::selectSeason(int index)
{
    if (index < 0 || index >= m_sortedSeasons.size())
        return;
    // Stores the season from the cached list, so the index must come from the season rows built
    // from that same list.
    m_selectedSeason = m_sortedSeasons.at(index);
    // Only the chips and the episode cards follow a season switch.
    rebuildSeasonViews();
}

void SeriesDetailController::toggleFavorite()
{
    if (m_isFavorite) {
        m_services->removeFavoriteSeries(m_series);
        m_isFavorite = false;
        m_favoritesFull = false;
    } else {
        // The store refuses an addition when favourites are full; the mark then stays off and
        // favoriteNotice shows.
        m_isFavorite = m_services->addFavoriteSeries(m_series);
        m_favoritesFull = !m_isFavorite;
    }
    emit changed();
}

void SeriesDetailController::dismissFavoriteNotice()
{
    // Emits only when the notice was showing.
    if (!m_favoritesFull)
        return;
    m_favoritesFull = false;
    emit changed();
}

QString SeriesDetailController::favoriteNotice() const
{
    return m_favoritesFull ? text(int(LocalizedKey::favoritesFull)) : QString();
}

void SeriesDetailController::openTrailer()
{
    const QString address = trailerUrl();
    if (!address.isEmpty())
        m_services->openInBrowser(QUrl(address));
}

void SeriesDetailController::openPerson(int index)
{
    if (!m_tmdbSeries || !m_navigation)
        return;
    // The cast rows were built from topCast() of the same detail, so row indices match.
    const QList<TMDBCastMember> cast = m_tmdbSeries->topCast();
    if (index < 0 || index >= cast.size())
        return;
    const TMDBCastMember &member = cast.at(index);
    m_navigation->setPresentedPerson(
        NavigationManager::PresentedPerson { member.id, member.name, member.profilePath });
}

void SeriesDetailController::dismiss()
{
    if (m_navigation)
        m_navigation->dismissSeries();
}

void SeriesDetailController::selectTab(const QString &item)
{
    if (!m_navigation)
        return;
    // The presented series is cleared first, so the new tab does not open with it shown.
    m_navigation->setPresentedSeries(std::nullopt);
    m_navigation->setSelectedItemRaw(item);
}
