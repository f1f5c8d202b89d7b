/*
 * Drives the episode player screen. It takes the episode, season and series records before
 * start(), then asks the playback coordinator to play the resolved stream address, using any
 * one-shot stored start position. Position and watch history are saved whenever an episode stops.
 * Readings, view state, keys and pointer commands pass through to the shared player core, whose
 * change signals are forwarded. The season selection feeds the episode rows, the chips and the
 * next-episode lookup, and the end of a libvlc stream starts the next-episode countdown.
 */
#include "EpisodePlayerController.h"

#include "EpisodeTexts.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/platform/Preferences.h"
#include "shared/services/LocalizationManager.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QMetaMethod>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcEpisodePlayer, "zumli.episodes.player")

using namespace std::chrono_literals;

namespace {

template<typename T> std::optional<T> recordOf(const QVariant &value)
{
    if (value.canConvert<T>())
        return value.value<T>();
    return std::nullopt;
}

} // namespace

EpisodePlayerController::EpisodePlayerController(QObject *parent)
    : EpisodePlayerController(EpisodePlayerServices::shared(), parent)
{ }

// The core reads and saves settings through closures over the storage pointer, so each access
// reaches the store at call time.
EpisodePlayerController::EpisodePlayerController(EpisodePlayerServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_core(PlayerCore::Services { m_services.coordinator, m_services.clock, m_services.notifications,
          m_services.toggleWindowFullScreen, m_services.vlc,
          [storage = m_services.storage] { return storage->loadSettings(); },
          [storage = m_services.storage](const AppSettings &settings) { storage->saveSettings(settings); } })
    , m_autoPlay(*m_services.clock)
    , m_data(m_services.seriesData)
    , m_rows([this] { return language(); })
{
    PlaybackCoordinator *coordinator = m_services.coordinator;
    // A change of active engine may bring a new end-of-stream source, so the connection is
    // renewed.
    connect(coordinator, &PlaybackCoordinator::activeKindChanged, this, [this] { followEndOfStream(); });
    connect(&m_core, &PlayerCore::viewStateChanged, this, &EpisodePlayerController::viewStateChanged);
    connect(&m_core, &PlayerCore::readingsChanged, this, &EpisodePlayerController::readingsChanged);
    connect(&m_autoPlay, &EpisodeAutoPlay::changed, this, &EpisodePlayerController::nextEpisodeChanged);
    // When the countdown runs out, the end-of-stream state is cleared before the next episode
    // plays.
    connect(&m_autoPlay, &EpisodeAutoPlay::elapsed, this, [this] {
        if (m_services.clearEndOfStream)
            m_services.clearEndOfStream();
        playNextEpisode();
    });
    connect(&m_data, &EpisodeSeriesData::tmdbChanged, this, &EpisodePlayerController::detailsChanged);
    connect(&m_data, &EpisodeSeriesData::seriesInfoLoaded, this, &EpisodePlayerController::applySeriesInfo);
    // A language change rebuilds the row texts and re-emits every signal that carries texts.
    m_services.notifications->observe(NotificationNames::languageDidChange, this, [this](const QVariant &) {
        m_rows.refreshTexts();
        emit detailsChanged();
        emit nextEpisodeChanged();
        // TMDB's texts came in the old language.
        m_data.reloadTexts();
    });
    // Connects to an end-of-stream source that already exists at construction.
    followEndOfStream();
}

EpisodePlayerController::~EpisodePlayerController() = default;

QString EpisodePlayerController::startPositionKey(qint64 seriesId, qint64 season, qint64 episode)
{
    // Series 7, season 2 and episode 5 give "episode_start_position_7_2_5"; playWithResume reads
    // this key once and removes it.
    return QStringLiteral("episode_start_position_%1_%2_%3").arg(seriesId).arg(season).arg(episode);
}

std::optional<double> EpisodePlayerController::resumePosition(double stored)
{
    // Stored positions of 10 seconds or less start from the beginning: 10 gives no start, while
    // 10.5 resumes at 10.5.
    return stored > 10 ? std::optional<double>(stored) : std::nullopt;
}

// ---- inputs ----------------------------------------------------------------

void EpisodePlayerController::setNavigation(NavigationManager *navigation)
{
    if (m_navigation == navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

QVariant EpisodePlayerController::episodeValue() const
{
    return QVariant::fromValue(m_episode);
}

void EpisodePlayerController::setEpisodeValue(const QVariant &value)
{
    // After start, records change only through playEpisode; values set from views are ignored.
    if (m_started)
        return;
    // A value that does not convert is ignored without a signal.
    if (auto episode = recordOf<Episode>(value)) {
        m_episode = *episode;
        emit episodeChanged();
    }
}

QVariant EpisodePlayerController::seasonValue() const
{
    return QVariant::fromValue(m_season);
}

void EpisodePlayerController::setSeasonValue(const QVariant &value)
{
    if (m_started)
        return;
    if (auto season = recordOf<Season>(value)) {
        m_season = *season;
        emit episodeChanged();
    }
}

QVariant EpisodePlayerController::seriesValue() const
{
    return QVariant::fromValue(m_series);
}

void EpisodePlayerController::setSeriesValue(const QVariant &value)
{
    if (m_started)
        return;
    if (auto series = recordOf<Series>(value)) {
        m_series = *series;
        emit episodeChanged();
    }
}

void EpisodePlayerController::open(const Episode &episode, const Season &season, const Series &series)
{
    if (m_started)
        return;
    m_episode = episode;
    m_season = season;
    m_series = series;
    // Chips are built from the series record here; fuller season lists arrive later through
    // applySeriesInfo.
    refreshChips();
    emit episodeChanged();
}

// ---- lifecycle -------------------------------------------------------------

void EpisodePlayerController::start()
{
    if (m_started)
        return;
    // Set first, so that repeated start() calls and later record setters are ignored.
    m_started = true;
    // The panel begins on the opened season, which fills the rows, chips and next episode before
    // playback is asked for.
    setSelectedSeason(m_season);
    startPlayback();
    // Extra series data starts loading after the play request, with the opened season and episode
    // numbers.
    m_data.load(m_series, m_season.seasonNumber, m_episode.num);
    emit detailsChanged();
}

void EpisodePlayerController::close()
{
    // Unlike leave(), this sets no left flag, so end-of-stream handling stays active.
    saveProgressAndStop();
    if (m_navigation)
        m_navigation->setPlayingEpisode(std::nullopt);
}

void EpisodePlayerController::leave()
{
    // Runs once; afterwards handlePlaybackEnded ignores every end.
    if (m_left)
        return;
    m_left = true;
    setPiPPresented(false);
    saveProgressAndStop();
    m_core.leave();
    m_autoPlay.stop();
    m_data.abandon();
}

std::optional<QString> EpisodePlayerController::addressOf(const Episode &episode) const
{
    // The address is built from the episode, the series stream id, the client address and the
    // current playlist; no address means the episode cannot play.
    return EpisodeStreamAddress::resolve(
        episode, m_series.streamId, m_services.clientAddress, m_services.storage->getCurrentPlaylist());
}

void EpisodePlayerController::startPlayback()
{
    const std::optional<QString> address = addressOf(m_episode);
    // Without an address nothing plays, and no stored start position is read or removed.
    if (!address) {
        qCWarning(lcEpisodePlayer) << "episode" << m_episode.id << "has no address; nothing plays";
        return;
    }
    m_streamURL = address;
    playWithResume(*address);
}

void EpisodePlayerController::playWithResume(const QString &address)
{
    m_isLoading = false;
    const QString key = startPositionKey(m_series.streamId, m_season.seasonNumber, m_episode.num);
    bool isNumber = false;
    const double stored = m_services.preferences->value(key).toDouble(&isNumber);
    // The key is removed right after reading, so the stored start applies to one play only; a
    // value that is not a number gives no start.
    m_services.preferences->remove(key);
    const std::optional<double> start = isNumber ? resumePosition(stored) : std::nullopt;
    // Cleared so that the next saveProgressAndStop records this play.
    m_stopped = false;
    emit playbackChanged();
    emit readingsChanged();
    m_services.coordinator->play(
        PlaybackRequest { m_episode.id, m_episode.title, address, ContentKind::episode, start });
}

void EpisodePlayerController::saveProgressAndStop()
{
    // Guarded so that close, leave and switching episodes save and stop each play only once.
    if (m_stopped)
        return;
    m_stopped = true;
    const double position = currentTime();
    const double total = duration();
    // The resume position needs a known duration, while the history entry needs only a position
    // past its own threshold.
    if (position > positionThreshold && total > 0) {
        m_services.storage->saveEpisodePosition(
            m_series.streamId, m_season.seasonNumber, m_episode.num, position, total);
    }
    if (position > historyThreshold) {
        WatchHistoryItem item;
        item.id = StorageService::episodePositionKey(m_series.streamId, m_season.seasonNumber, m_episode.num);
        item.itemType = WatchHistoryItem::ItemType::series;
        item.title
            = EpisodeTexts::historyTitle(m_series.name, m_season.seasonNumber, m_episode.num, language());
        item.watchedAt = QDateTime::currentDateTimeUtc();
        item.duration = position;
        item.totalDuration = total > 0 ? std::optional<double>(total) : std::nullopt;
        // Artwork falls back from the episode cover to the series cover, then to the series icon.
        item.imageURL = m_episode.cover ? m_episode.cover
            : m_series.cover            ? m_series.cover
                                        : m_series.streamIcon;
        item.itemId = QString::number(m_series.streamId);
        m_services.storage->addToWatchHistory(item);
    }
    // The coordinator is stopped even when nothing was saved.
    m_services.coordinator->stop();
}

// ---- episodes --------------------------------------------------------------

void EpisodePlayerController::playEpisode(const Episode &episode, const Season &season)
{
    // Saving comes before the records change, so the old episode's position is written under its
    // own numbers.
    saveProgressAndStop();
    const std::optional<QString> address = addressOf(episode);
    if (!address) {
        qCWarning(lcEpisodePlayer) << "episode" << episode.id << "has no address; nothing plays";
        return;
    }
    m_episode = episode;
    m_season = season;
    m_streamURL = address;
    m_rows.setCurrentEpisodeId(episode.id);
    m_data.followEpisode(season.seasonNumber, episode.num);
    if (m_navigation)
        m_navigation->setPlayingEpisode(NavigationManager::PlayingEpisode { episode, season, m_series });
    if (m_services.clearEndOfStream)
        m_services.clearEndOfStream();
    m_stopped = false;
    emit episodeChanged();
    emit playbackChanged();
    emit detailsChanged();
    emit nextEpisodeChanged();
    emit readingsChanged();
    // Switching episodes never resumes: unlike playWithResume, no start position is passed.
    m_services.coordinator->play(
        PlaybackRequest { episode.id, episode.title, *address, ContentKind::episode, std::nullopt });
}

void EpisodePlayerController::playEpisodeAt(int row)
{
    const QList<Episode> &listed = m_rows.episodes();
    // Rows outside the list, and the row of the playing episode, are ignored.
    if (row < 0 || row >= listed.size() || listed.at(row).id == m_episode.id)
        return;
    // The row belongs to the selected season, or to the playing season when none is selected.
    playEpisode(listed.at(row), m_selectedSeason.value_or(m_season));
}

void EpisodePlayerController::playNextEpisode()
{
    const std::optional<EpisodeOrder::Next> next = nextEpisode();
    if (!next)
        return;
    // A manual next, such as the n key, also ends a running countdown.
    m_autoPlay.stop();
    // Crossing into a later season: the panel follows, so the episode after
    // this one is looked for in the season that now plays.
    if (!m_selectedSeason || m_selectedSeason->seasonNumber != next->season.seasonNumber)
        setSelectedSeason(next->season);
    playEpisode(next->episode, next->season);
}

void EpisodePlayerController::selectSeason(int seasonNumber)
{
    const QList<Season> seasons = availableSeasons();
    const auto match = std::find_if(seasons.begin(), seasons.end(),
        [&](const Season &season) { return season.seasonNumber == seasonNumber; });
    // A number not among the available seasons leaves the selection as it is.
    if (match != seasons.end())
        setSelectedSeason(*match);
}

void EpisodePlayerController::setSelectedSeason(const std::optional<Season> &season)
{
    m_selectedSeason = season;
    refreshRows();
    refreshChips();
    // The next episode depends on the selected season, so its texts are announced again.
    emit nextEpisodeChanged();
}

void EpisodePlayerController::refreshRows()
{
    // Progress is looked up under the selected season's number, or the playing season's number
    // when none is selected.
    const qint64 seasonNumber = m_selectedSeason ? m_selectedSeason->seasonNumber : m_season.seasonNumber;
    StorageService *storage = m_services.storage;
    const qint64 seriesId = m_series.streamId;
    m_rows.setEpisodes(
        EpisodeOrder::episodesOf(m_selectedSeason), [storage, seriesId, seasonNumber](qint64 num) {
            return storage->episodeProgress(seriesId, seasonNumber, num);
        });
    m_rows.setCurrentEpisodeId(m_episode.id);
}

void EpisodePlayerController::applySeriesInfo()
{
    const std::optional<Series> &info = m_data.fullSeriesInfo();
    // When the loaded information lists the selected season, its record replaces the selected one,
    // refreshing rows, chips and next episode together.
    if (info && info->seasons && m_selectedSeason) {
        const auto match = std::find_if(info->seasons->begin(), info->seasons->end(),
            [&](const Season &season) { return season.seasonNumber == m_selectedSeason->seasonNumber; });
        if (match != info->seasons->end()) {
            setSelectedSeason(*match);
            return;
        }
    }
    // Otherwise only the chips and the next-episode texts can have changed.
    refreshChips();
    emit nextEpisodeChanged();
}

QList<Season> EpisodePlayerController::availableSeasons() const
{
    return EpisodeOrder::availableSeasons(m_series, m_data.fullSeriesInfo());
}

std::optional<EpisodeOrder::Next> EpisodePlayerController::nextEpisode() const
{
    return EpisodeOrder::nextEpisode(m_episode, m_season, m_selectedSeason, availableSeasons());
}

void EpisodePlayerController::refreshChips()
{
    QList<qint64> numbers;
    // Chips list the seasons sorted by number.
    for (const Season &season : EpisodeOrder::seasonsInOrder(availableSeasons()))
        numbers.append(season.seasonNumber);
    m_chips.setSeasons(numbers);
    m_chips.setSelected(
        m_selectedSeason ? std::optional<qint64>(m_selectedSeason->seasonNumber) : std::nullopt);
}

QString EpisodePlayerController::nextEpisodeHeading() const
{
    const auto next = nextEpisode();
    if (!next)
        return {};
    // E.g. a next episode numbered 5 gives the localized episode word, a space and "5".
    return LocalizationManager::text(LocalizedKey::episodeNumber, language()) + u' '
        + QString::number(next->episode.num);
}

QString EpisodePlayerController::nextEpisodeTitle() const
{
    const auto next = nextEpisode();
    // A title holding that fixed word is not shown, leaving only the heading.
    if (!next || next->episode.title.contains(QStringLiteral("Bölüm")))
        return {};
    return next->episode.title;
}

void EpisodePlayerController::startAutoPlayCountdown()
{
    // The countdown starts only when auto-play is on in the saved settings and an episode follows.
    if (!m_services.storage->loadSettings().autoPlay)
        return;
    if (!nextEpisode())
        return;
    m_autoPlay.start();
}

void EpisodePlayerController::cancelAutoPlay()
{
    m_autoPlay.stop();
    if (m_services.clearEndOfStream)
        m_services.clearEndOfStream();
}

void EpisodePlayerController::handlePlaybackEnded()
{
    // Ends are ignored before start, after leave, and without a source.
    if (!m_started || m_left || !m_endOfStreamSource)
        return;
    // Only a true value counts, since the notify signal reports any change of the property.
    if (!m_endOfStreamSource->property("playbackEnded").toBool())
        return;
    const std::optional<PlayerKind> kind = activeKind();
    // An unknown engine counts as libvlc; only a known other engine is ignored.
    if (kind && *kind != PlayerKind::vlc)
        return;
    startAutoPlayCountdown();
}

void EpisodePlayerController::followEndOfStream()
{
    QObject *source = m_services.endOfStream ? m_services.endOfStream() : nullptr;
    // Nothing to do without a source, or when the source is the one already followed.
    if (!source || source == m_endOfStreamSource)
        return;
    // The old source is let go before the new one is examined, so at most one end-of-stream
    // connection exists.
    disconnect(m_endOfStreamConnection);
    m_endOfStreamSource = source;
    const QMetaObject *meta = source->metaObject();
    const int property = meta->indexOfProperty("playbackEnded");
    // The source is remembered even without the property, so the warning is not repeated for it.
    if (property < 0 || !meta->property(property).hasNotifySignal()) {
        qCWarning(lcEpisodePlayer) << "the end-of-stream source has no playbackEnded signal";
        return;
    }
    // The handler is found by signature so that it can connect to a notify signal known only at
    // run time. handlePlaybackEnded must stay visible to the meta-object for this lookup to
    // succeed.
    const QMetaMethod handler = metaObject()->method(metaObject()->indexOfMethod("handlePlaybackEnded()"));
    m_endOfStreamConnection = connect(source, meta->property(property).notifySignal(), this, handler);
}

// ---- readings --------------------------------------------------------------

PlaybackEngine *EpisodePlayerController::activeEngine() const
{
    return m_core.activeEngine();
}

std::optional<PlayerKind> EpisodePlayerController::activeKind() const
{
    return m_core.activeKind();
}

QString EpisodePlayerController::activeKindRaw() const
{
    return m_core.activeKindRaw();
}

double EpisodePlayerController::currentTime() const
{
    return m_core.position();
}

double EpisodePlayerController::duration() const
{
    return m_core.duration();
}

bool EpisodePlayerController::isPlaying() const
{
    return m_core.isPlaying();
}

bool EpisodePlayerController::isBuffering() const
{
    return m_core.isBuffering();
}

double EpisodePlayerController::bufferedTime() const
{
    return m_core.bufferedTime();
}

QString EpisodePlayerController::elapsedText() const
{
    return m_core.elapsedText();
}

QString EpisodePlayerController::durationText() const
{
    return m_core.durationText();
}

double EpisodePlayerController::progressFraction() const
{
    return m_core.progressFraction();
}

double EpisodePlayerController::bufferedFraction() const
{
    return m_core.bufferedFraction();
}

bool EpisodePlayerController::offersTracks() const
{
    return m_core.offersTracks();
}

QString EpisodePlayerController::surfaceKind() const
{
    return m_core.surfaceKind();
}

QString EpisodePlayerController::surfaceIdentity() const
{
    // Between a play request and the engine that takes it there is nothing
    // to show: no surface is made for an engine that may never play.
    if (!activeKind())
        return QString();
    // E.g. id "42", stream "u" and core suffix "s" give "42-u-s"; any change of episode, stream or
    // suffix gives a new identity.
    return m_episode.id + u'-' + streamURL() + u'-' + m_core.surfaceSuffix();
}

QString EpisodePlayerController::miniSurfaceIdentity() const
{
    // Unlike surfaceIdentity, this has a value before any engine takes the request: "active"
    // stands in when no stream address is set, and "-pip-" keeps it apart from the main surface.
    return m_episode.id + u'-' + m_streamURL.value_or(QStringLiteral("active")) + QStringLiteral("-pip-")
        + m_core.surfaceSuffix();
}

// ---- texts -----------------------------------------------------------------

AppLanguage EpisodePlayerController::language() const
{
    // English is used when no language source was injected.
    return m_services.language ? m_services.language() : AppLanguage::english;
}

QString EpisodePlayerController::episodeCode() const
{
    // Season 2 and episode 5 give "S2:E5".
    return QStringLiteral("S%1:E%2").arg(m_season.seasonNumber).arg(m_episode.num);
}

QString EpisodePlayerController::episodeTitle() const
{
    const auto &tmdb = m_data.tmdbEpisode();
    // The loaded TMDB episode name goes in when there is one.
    return EpisodeTexts::displayTitle(
        m_season.seasonNumber, m_episode.num, tmdb ? tmdb->name : std::nullopt, language());
}

QString EpisodePlayerController::seriesName() const
{
    return EpisodeTexts::seriesName(m_series, m_data.tmdbSeries());
}

QVariant EpisodePlayerController::seriesDescription() const
{
    const auto text = EpisodeTexts::description(m_series, m_data.tmdbSeries());
    // Missing text becomes a null QVariant, which views can tell apart from an empty string.
    return text ? QVariant(*text) : QVariant();
}

QVariant EpisodePlayerController::seriesGenre() const
{
    const auto text = EpisodeTexts::genreText(m_series, m_data.tmdbSeries());
    return text ? QVariant(*text) : QVariant();
}

QString EpisodePlayerController::ratingText() const
{
    const auto rating = EpisodeTexts::rating(m_series, m_data.tmdbSeries());
    // One decimal: 7.46 shows as "7.5"; no rating gives an empty string.
    return rating ? QString::asprintf("%.1f", *rating) : QString();
}

QString EpisodePlayerController::yearText() const
{
    return EpisodeTexts::year(m_data.tmdbSeries()).value_or(QString());
}

QString EpisodePlayerController::countsText() const
{
    // The counts text is asked for in its Turkish form when the app language is Turkish.
    return EpisodeTexts::countsText(m_data.tmdbSeries(), language() == AppLanguage::turkish);
}

QVariantList EpisodePlayerController::castEntries() const
{
    QVariantList entries;
    for (const EpisodeTexts::CastEntry &entry : EpisodeTexts::cast(m_series, m_data.tmdbSeries())) {
        // A missing role shows the localized character word.
        entries.append(QVariantMap { { QStringLiteral("name"), entry.name },
            { QStringLiteral("role"),
                entry.role.value_or(LocalizationManager::text(LocalizedKey::character, language())) },
            { QStringLiteral("initials"), EpisodeTexts::castInitials(entry.name) } });
    }
    return entries;
}

QVariantList EpisodePlayerController::similarSeries() const
{
    QVariantList cards;
    for (const TMDBSearchResult &result : EpisodeTexts::similar(m_data.tmdbSeries())) {
        // A result without a poster path, or with no poster builder injected, gets an empty
        // posterURL.
        const std::optional<QUrl> poster = result.posterPath && m_services.posterURL
            ? m_services.posterURL(*result.posterPath)
            : std::nullopt;
        // The name falls back to the title, then to the localized series-kind word.
        const QString name = result.name ? *result.name
            : result.title               ? *result.title
                                         : LocalizationManager::text(LocalizedKey::seriesKind, language());
        cards.append(QVariantMap { { QStringLiteral("id"), result.id }, { QStringLiteral("name"), name },
            { QStringLiteral("posterURL"), poster ? poster->toString() : QString() } });
    }
    return cards;
}

QString EpisodePlayerController::artworkURL() const
{
    const auto &tmdb = m_data.tmdbEpisode();
    // A loaded still image wins over the records' artwork.
    if (tmdb && tmdb->stillPath && m_services.stillURL) {
        if (const auto still = m_services.stillURL(*tmdb->stillPath))
            return still->toString();
    }
    const std::optional<QString> text = m_episode.cover ? m_episode.cover
        : m_series.cover                                ? m_series.cover
                                                        : m_series.streamIcon;
    if (!text)
        return {};
    // The chosen text is parsed strictly; an invalid or empty URL gives an empty string.
    const QUrl url(*text, QUrl::StrictMode);
    return url.isValid() && !url.isEmpty() ? url.toString() : QString();
}

QVariant EpisodePlayerController::subtitleSeriesTmdbId() const
{
    // The record's id wins; failing that, the id the store remembers for this series; failing
    // both, a null QVariant.
    if (m_series.tmdbId)
        return *m_series.tmdbId;
    if (const auto remembered = m_services.storage->tmdbIdForSeries(m_series.streamId))
        return *remembered;
    return {};
}

// ---- view state ------------------------------------------------------------

void EpisodePlayerController::setPiPPresented(bool presented)
{
    m_core.setPiPPresented(presented);
}

void EpisodePlayerController::setShowTrackSelector(bool show)
{
    m_core.setShowTrackSelector(show);
}

void EpisodePlayerController::setShowVideoInfo(bool show)
{
    m_core.setShowVideoInfo(show);
}

void EpisodePlayerController::setShowOnlineSubtitleSheet(bool show)
{
    m_core.setShowOnlineSubtitleSheet(show);
}

void EpisodePlayerController::setHoveringVolume(bool hovering)
{
    // Volume hovering is the only view state kept here rather than in the core, so this method
    // emits the shared viewStateChanged itself.
    if (m_isHoveringVolume == hovering)
        return;
    m_isHoveringVolume = hovering;
    emit viewStateChanged();
}

// ---- keys and commands -----------------------------------------------------

bool EpisodePlayerController::handleKey(int key, const QString &text)
{
    // Escape and the n key are always consumed here; every other key goes to the core, whose
    // answer is returned.
    if (key == Qt::Key_Escape) {
        handleEscapeKey();
        return true;
    }
    if (text == QLatin1String("n")) {
        playNextEpisode();
        return true;
    }
    return m_core.handleKey(key, text);
}

void EpisodePlayerController::togglePlayPause()
{
    m_core.togglePlayPause();
}

void EpisodePlayerController::playPauseIfReady()
{
    // Ignored while the player is busy.
    if (!isBusy())
        m_core.togglePlayPause();
}

void EpisodePlayerController::miniPlayerPlayPause()
{
    m_core.miniPlayerPlayPause();
}

void EpisodePlayerController::queueSeek(int direction)
{
    m_core.accumulateSeek(direction);
}

void EpisodePlayerController::seekBackward10()
{
    m_core.skipBackward();
}

void EpisodePlayerController::seekForward10()
{
    m_core.skipForward();
}

void EpisodePlayerController::adjustVolume(double delta)
{
    m_core.stepVolume(delta);
}

void EpisodePlayerController::toggleMute()
{
    m_core.toggleMute();
}

void EpisodePlayerController::handleEscapeKey()
{
    // Escape first leaves full screen when the core reports doing so; only otherwise does it close
    // the player by clearing the playing episode.
    if (m_core.leaveFullScreenOnEscape())
        return;
    if (m_navigation)
        m_navigation->setPlayingEpisode(std::nullopt);
}

void EpisodePlayerController::toggleWindowFullScreen()
{
    m_core.toggleWindowFullScreen();
}

void EpisodePlayerController::showInformation()
{
    m_core.showInformation();
}

void EpisodePlayerController::closeFullscreenPanel()
{
    m_core.closeFullscreenPanel();
}

void EpisodePlayerController::toggleSidebar()
{
    m_core.toggleSidebar();
}

void EpisodePlayerController::openTrackSelector()
{
    m_core.openTrackSelector();
}

void EpisodePlayerController::cycleVideoDim()
{
    m_core.cycleVideoDim();
}

// ---- pointer ---------------------------------------------------------------

void EpisodePlayerController::handleHover(bool inside)
{
    m_core.handleHover(inside);
}

void EpisodePlayerController::toggleControls()
{
    m_core.toggleControls();
}

void EpisodePlayerController::scheduleControlsHide()
{
    m_core.scheduleAutoHide();
}

void EpisodePlayerController::togglePictureInPicture()
{
    m_core.togglePictureInPicture();
}

void EpisodePlayerController::closeMiniPlayer()
{
    m_core.closeMiniPlayer();
}

void EpisodePlayerController::scrubTo(double fraction)
{
    m_core.scrubTo(fraction);
}

void EpisodePlayerController::endScrub(double fraction)
{
    m_core.endScrub(fraction);
}

// ---- sheets ----------------------------------------------------------------

void EpisodePlayerController::openOnlineSubtitleSearch()
{
    m_core.openOnlineSubtitleSearch();
}

void EpisodePlayerController::loadDownloadedSubtitle(const QUrl &file, const QString &name)
{
    // Downloaded subtitles go only to the libvlc engine; without it they are dropped with a
    // warning.
    VLCPlaybackService *vlc = m_services.vlc ? m_services.vlc() : nullptr;
    if (!vlc) {
        qCWarning(lcEpisodePlayer) << "a downloaded subtitle arrived without the libvlc engine; dropped";
        return;
    }
    // An empty name passes no name to the engine.
    if (!vlc->addExternalSubtitle(file, true, name.isEmpty() ? std::nullopt : std::optional<QString>(name)))
        qCWarning(lcEpisodePlayer) << "the libvlc engine did not take the subtitle file" << file;
}
