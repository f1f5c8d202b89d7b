/*
 * Chooses and drives the playback engines for a request. It builds an engine order from settings,
 * from the engine that last started the same request id, and from the content kind, then tries
 * each engine in turn. Each try is polled until the engine plays or its start limit runs out. Once
 * playing, a stall poll may reopen the stream up to a limit, and a separate poll feeds watch
 * milestones to analytics. Each chain of scheduled calls checks a generation number that its
 * cancel function raises, so stale callbacks return without effect; published values emit only
 * when they change.
 */
#include "app/playback/PlaybackCoordinator.h"

#include <algorithm>

#include "app/playback/EngineBadgeModel.h"
#include "app/playback/PlaybackFailureModel.h"
#include "app/playback/PlaybackLoadFailureReporting.h"
#include "app/playback/PlaybackPauseReporting.h"
#include "app/playback/StartPositionHold.h"
#include "app/playback/StatusToastModel.h"
#include "app/playback/platform/PlaybackService.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/Analytics.h"
#include "shared/services/AnalyticsEvent.h"
#include "shared/services/AnalyticsFailReasons.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/WatchMilestoneTracker.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>
#include <QThread>
#include <QUrl>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcCoordinator, "zumli.playback.coordinator")


namespace {

// Attempts are checked this often until their start limit passes; milestones and stalls use the
// two intervals below.
constexpr PlaybackClock::Duration startPollInterval = 200ms;
constexpr PlaybackClock::Duration milestoneInterval = 2000ms;
constexpr PlaybackClock::Duration stallPollInterval = 500ms;

bool isFilmOrEpisode(const PlaybackRequest &request)
{
    return request.contentKind == ContentKind::movie || request.contentKind == ContentKind::episode;
}

std::optional<PlayerKind> fixedEngine(AppSettings::PlayerEngine setting)
{
    // `automatic` leaves the order to cache and content; the trailing return covers values outside
    // the listed enumerators.
    switch (setting) {
    case AppSettings::PlayerEngine::automatic:
        return std::nullopt;
    case AppSettings::PlayerEngine::vlc:
        return PlayerKind::vlc;
    case AppSettings::PlayerEngine::avplayer:
        return PlayerKind::avplayer;
    case AppSettings::PlayerEngine::mpv:
        return PlayerKind::mpv;
    }
    return std::nullopt;
}

// `first` followed by `rest` without `first`.
QList<PlayerKind> leading(PlayerKind first, const QList<PlayerKind> &rest)
{
    // Example: leading(mpv, {vlc, avplayer, mpv}) gives {mpv, vlc, avplayer}; only copies of
    // `first` are dropped from `rest`.
    QList<PlayerKind> order{first};
    for (PlayerKind kind : rest) {
        if (kind != first)
            order.append(kind);
    }
    return order;
}

void assertMainThread()
{
    // Also passes before an application object exists, when there is no main thread to compare
    // with.
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

// Stands in for an engine that this build does not provide yet: it never
// reports playing, so its attempts run out their limit and fall back.
class UnavailablePlaybackEngine final : public PlaybackEngine
{
public:
    explicit UnavailablePlaybackEngine(PlayerKind kind) : m_kind(kind) {}
    PlayerKind kind() const override { return m_kind; }
    bool isPlaying() const override { return false; }
    bool isBuffering() const override { return false; }
    double currentTime() const override { return 0; }
    double duration() const override { return 0; }
    float playbackRate() const override { return m_rate; }
    float volume() const override { return m_volume; }
    void load(const PlaybackRequest &) override {}
    void pause() override {}
    void play() override {}
    void stop() override {}
    void seek(double) override {}
    void setVolume(float volume) override { m_volume = volume; }
    void setRate(float rate) override { m_rate = rate; }

private:
    PlayerKind m_kind;
    float m_volume = 1.0f;
    float m_rate = 1.0f;
};

PlaybackCoordinator::EngineFactory &sharedEngineFactory(PlayerKind kind)
{
    // One slot per PlayerKind, indexed by its underlying value; an empty function means no factory
    // was installed for that kind.
    static PlaybackCoordinator::EngineFactory factories[3];
    return factories[static_cast<int>(kind)];
}

constexpr PlayerKind allKinds[] = {PlayerKind::avplayer, PlayerKind::vlc, PlayerKind::mpv};

} // namespace

// ---- CoordinatorState ----

PlaybackCoordinator::CoordinatorState PlaybackCoordinator::CoordinatorState::loading(PlayerKind engine, int attempt)
{
    CoordinatorState state(Kind::loading);
    state.m_engine = engine;
    state.m_attempt = attempt;
    return state;
}

PlaybackCoordinator::CoordinatorState PlaybackCoordinator::CoordinatorState::playing(PlayerKind engine)
{
    CoordinatorState state(Kind::playing);
    state.m_engine = engine;
    return state;
}

PlaybackCoordinator::CoordinatorState
PlaybackCoordinator::CoordinatorState::failed(std::optional<PlaybackError> lastError)
{
    CoordinatorState state(Kind::failed);
    state.m_lastError = std::move(lastError);
    return state;
}

QString PlaybackCoordinator::CoordinatorState::description() const
{
    switch (m_kind) {
    case Kind::loading:
        // loading() and playing() always set m_engine, so these two branches may dereference it.
        return u"loading(%1, %2)"_s.arg(toRaw(*m_engine)).arg(m_attempt);
    case Kind::playing:
        return u"playing(%1)"_s.arg(toRaw(*m_engine));
    case Kind::failed:
        return u"failed(%1)"_s.arg(m_lastError ? QString::fromUtf8(m_lastError->what()) : u"nil"_s);
    case Kind::idle:
        return u"idle"_s;
    }
    return {};
}

// ---- shared instance ----

void PlaybackCoordinator::setSharedEngineFactory(PlayerKind kind, EngineFactory factory)
{
    sharedEngineFactory(kind) = std::move(factory);
}

PlaybackCoordinator &PlaybackCoordinator::shared()
{
    // Made once and never deleted, so the pointer handed to QML stays valid for the whole process.
    static PlaybackCoordinator *instance = [] {
        // Looked up when the engine is first needed, so a factory installed
        // after the coordinator was made still counts.
        auto factoryFor = [](PlayerKind kind) -> EngineFactory {
            return [kind]() -> PlaybackEngine * {
                if (const EngineFactory &factory = sharedEngineFactory(kind))
                    return factory();
                if (kind == PlayerKind::avplayer)
                    return &PlaybackService::shared();
                return new UnavailablePlaybackEngine(kind); // lives as long as the process
            };
        };
        EngineFactories factories{factoryFor(PlayerKind::avplayer), factoryFor(PlayerKind::vlc),
                                  factoryFor(PlayerKind::mpv)};
        // Settings are read through this function on every order and finish decision, so stored
        // changes apply to the next play or fallback.
        return new PlaybackCoordinator(
            std::move(factories), [] { return StorageService::shared().loadSettings(); }, Analytics::shared(),
            PlaybackClock::system());
    }();
    return *instance;
}

void PlaybackCoordinator::registerQmlTypes()
{
    const char *uri = "ZumliTV.Playback";
    qmlRegisterSingletonType<PlaybackCoordinator>(uri, 1, 0, "PlaybackCoordinator",
                                                  [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                      QObject *object = &PlaybackCoordinator::shared();
                                                      // C++ ownership keeps the QML engine from deleting
                                                      // the process-wide singleton when it is torn down.
                                                      QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
                                                      return object;
                                                  });
    qmlRegisterSingletonType<PlaybackService>(uri, 1, 0, "PlaybackService",
                                              [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                  QObject *object = &PlaybackService::shared();
                                                  QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
                                                  return object;
                                              });
    qmlRegisterType<StatusToastModel>(uri, 1, 0, "StatusToastModel");
    qmlRegisterType<PlaybackFailureModel>(uri, 1, 0, "PlaybackFailureModel");
    qmlRegisterType<EngineBadgeModel>(uri, 1, 0, "EngineBadgeModel");
}

// ---- construction ----

PlaybackCoordinator::PlaybackCoordinator(Engines engines, SettingsSource settings, Analytics &analytics,
                                         PlaybackClock &clock, QObject *parent)
    : PlaybackCoordinator(EngineFactories{[engine = engines.avplayer] { return engine; },
                                          [engine = engines.vlc] { return engine; },
                                          [engine = engines.mpv] { return engine; }},
                          std::move(settings), analytics, clock, parent)
{
    // Engines handed over made count as made: every stop reaches them.
    Q_ASSERT(engines.avplayer && engines.vlc && engines.mpv);
    // Filled directly, because the delegated constructor leaves them unmade; hasEngine is then
    // true for all three, and stopAllEngines reaches each.
    m_engines = {engines.avplayer, engines.vlc, engines.mpv};
}

PlaybackCoordinator::PlaybackCoordinator(EngineFactories factories, SettingsSource settings, Analytics &analytics,
                                         PlaybackClock &clock, QObject *parent)
    : QObject(parent)
    , m_factories{std::move(factories.avplayer), std::move(factories.vlc), std::move(factories.mpv)}
    , m_settings(std::move(settings))
    , m_analytics(analytics)
    , m_clock(clock)
    , m_stallDetector(clock, stallLimit)
{
    // Each kind needs a factory because engine() calls it unchecked; a missing settings source
    // means default AppSettings on every read.
    Q_ASSERT(m_factories[0] && m_factories[1] && m_factories[2]);
    if (!m_settings)
        m_settings = [] { return AppSettings(); };
}

PlaybackCoordinator::~PlaybackCoordinator()
{
    // Raising all three generations and cancelling their calls leaves nothing queued that could
    // run; queued callbacks also hold a QPointer and check it.
    cancelLoad();
    cancelMilestones();
    cancelStallWatch();
}

// ---- rules ----

PlaybackClock::Duration PlaybackCoordinator::startLimit(ContentKind content, PlayerKind engine)
{
    // Example: a film on vlc gets 18s, and runAttempt multiplies that by m_startLimitFactor, so a
    // factor of 2 gives 36s. An unlisted kind gets 0s, so its attempt fails on the first poll.
    const bool live = content == ContentKind::liveChannel;
    switch (engine) {
    case PlayerKind::avplayer:
        return live ? 8s : 3s;
    case PlayerKind::vlc:
        return live ? 12s : 18s;
    case PlayerKind::mpv:
        return live ? 6s : 30s;
    }
    return 0s;
}

void PlaybackCoordinator::setStartLimitFactor(int factor)
{
    // Clamped to at least 1, so limits are never shortened or zeroed.
    m_startLimitFactor = std::max(1, factor);
}

QList<PlayerKind> PlaybackCoordinator::defaultOrder(const PlaybackRequest &request)
{
    // Live channels always start on vlc, whatever the URL says.
    if (request.contentKind == ContentKind::liveChannel)
        return {PlayerKind::vlc, PlayerKind::avplayer, PlayerKind::mpv};
    const QUrl url(request.streamURL, QUrl::StrictMode);
    if (url.isValid() && !request.streamURL.isEmpty()) {
        const QString lastComponent = url.path().section(u'/', -1);
        const qsizetype dot = lastComponent.lastIndexOf(u'.');
        const QString extension = dot > 0 ? lastComponent.mid(dot + 1).toLower() : QString();
        if (extension == u"mkv")
            return {PlayerKind::vlc, PlayerKind::mpv, PlayerKind::avplayer};
    }
    return {PlayerKind::vlc, PlayerKind::avplayer, PlayerKind::mpv};
}

QString PlaybackCoordinator::userFacingName(PlayerKind kind)
{
    // The platform player here is Qt Multimedia; the stored value and the
    // usage events keep "avplayer" / "AVPlayer".
    if (kind == PlayerKind::avplayer)
        return u"Qt Multimedia"_s;
    return displayName(kind);
}

QString PlaybackCoordinator::noEngineMessage()
{
    return LocalizationManager::shared().string(LocalizedKey::playbackNoEngine);
}

QString PlaybackCoordinator::stallMessage()
{
    return LocalizationManager::shared().string(LocalizedKey::playbackStalled);
}

QString PlaybackCoordinator::stallFailedMessage()
{
    return LocalizationManager::shared().string(LocalizedKey::playbackStallFailed);
}

QString PlaybackCoordinator::fallbackText(PlayerKind from, PlayerKind to)
{
    // English: "VLC couldn't play this stream — trying MPV…"; Turkish puts
    // the verb after the next engine's name.
    const LocalizationManager &texts = LocalizationManager::shared();
    const QString end = texts.string(LocalizedKey::engineFallbackEnd);
    // An ending that begins with an ellipsis is joined without a space, so the text reads "<from>
    // <middle> <to>…" or "<from> <middle> <to> <end>".
    return userFacingName(from) + u' ' + texts.string(LocalizedKey::engineFallbackMiddle) + u' '
        + userFacingName(to) + (end.startsWith(u'…') ? end : u' ' + end);
}

QList<PlayerKind> PlaybackCoordinator::baseOrder(const PlaybackRequest &request) const
{
    // Precedence: a fixed engine in settings first, then the engine cached for this request id,
    // then the content default.
    const AppSettings settings = m_settings();
    if (const std::optional<PlayerKind> fixed = fixedEngine(settings.playerEngine))
        return leading(*fixed, defaultOrder(request));
    const auto cached = m_streamEngineCache.constFind(request.id);
    if (cached != m_streamEngineCache.constEnd())
        return leading(*cached, {PlayerKind::avplayer, PlayerKind::vlc, PlayerKind::mpv});
    return defaultOrder(request);
}

QList<PlayerKind> PlaybackCoordinator::applyFallbackFilter(QList<PlayerKind> order,
                                                           const PlaybackRequest &request) const
{
    const AppSettings settings = m_settings();
    // Only a live channel with automatic fallback off is cut to its first engine; films and
    // episodes keep the whole order either way.
    if (!settings.autoFallbackEnabled && request.contentKind == ContentKind::liveChannel && !order.isEmpty())
        return {order.first()};
    return order;
}

// ---- engines ----

PlaybackEngine &PlaybackCoordinator::engine(PlayerKind kind) const
{
    const auto index = static_cast<size_t>(kind);
    // A reference into m_engines, so the engine made here is stored and each kind's factory runs
    // at most once while it returns non-null.
    PlaybackEngine *&made = m_engines.at(index);
    if (!made) {
        assertMainThread();
        made = m_factories.at(index)();
        Q_ASSERT(made && made->kind() == kind);
    }
    return *made;
}

bool PlaybackCoordinator::hasEngine(PlayerKind kind) const
{
    return m_engines.at(static_cast<size_t>(kind)) != nullptr;
}

bool PlaybackCoordinator::isStarting() const
{
    // Before the first attempt runs, m_activeKind is empty but m_state may still hold the previous
    // item's state; the first half covers that window.
    return m_currentRequest && (!m_activeKind || m_state.kind() == CoordinatorState::Kind::loading);
}

PlaybackEngine *PlaybackCoordinator::activeEngine() const
{
    return m_activeKind ? &engine(*m_activeKind) : nullptr;
}

std::optional<PlayerKind> PlaybackCoordinator::rememberedEngine(const QString &requestId) const
{
    const auto found = m_streamEngineCache.constFind(requestId);
    if (found == m_streamEngineCache.constEnd())
        return std::nullopt;
    return *found;
}

// An engine not made yet plays nothing: it is left unmade.
void PlaybackCoordinator::stopAllEngines()
{
    for (PlayerKind kind : allKinds) {
        if (hasEngine(kind))
            engine(kind).stop();
    }
}

void PlaybackCoordinator::stopAllEnginesExcept(PlayerKind kept)
{
    for (PlayerKind kind : allKinds) {
        if (kind != kept && hasEngine(kind))
            engine(kind).stop();
    }
}

// ---- play / stop ----

struct PlaybackCoordinator::Attempt
{
    // Compared with m_loadGeneration at every step; any cancelLoad after this attempt was made
    // turns it into a no-op.
    quint64 generation = 0;
    // Brings back a stream that stopped while it played.
    bool reopening = false;
    QList<PlayerKind> order;
    PlaybackRequest request;
    int index = 0; // into order; the attempt number is index + 1
    // Reset by each runAttempt, so every engine in the order gets its own full limit.
    PlaybackClock::Duration deadline{0};
    PlayerKind engine() const { return order.at(index); }
};

void PlaybackCoordinator::play(const PlaybackRequest &request, std::optional<PlayerKind> preferred)
{
    assertMainThread();
    const QList<PlayerKind> base = baseOrder(request);
    QList<PlayerKind> order;
    // A film or episode asked for on vlc is remembered for this id and tried on vlc alone,
    // ignoring the fixed-engine setting and fallback; finishAttempt treats a timed-out vlc-only
    // film as started unless vlc reports a load failure.
    if (preferred == PlayerKind::vlc && isFilmOrEpisode(request)) {
        m_streamEngineCache.insert(request.id, PlayerKind::vlc);
        order = {PlayerKind::vlc};
    } else if (preferred) {
        order = applyFallbackFilter(leading(*preferred, base), request);
    } else {
        order = applyFallbackFilter(base, request);
    }
    // Cleared so that stoppedProgress never reports the position of the previous item.
    m_lastSeenPosition.reset();
    m_lastDuration = 0;
    start(request, order);
}

void PlaybackCoordinator::start(const PlaybackRequest &request, QList<PlayerKind> order)
{
    // Raising the generation before the new attempt copies it means attempts from earlier starts,
    // including their queued polls, return without effect.
    cancelLoad();
    cancelStallWatch();
    stopAllEngines();

    setCurrentRequest(request);
    setActiveKind(std::nullopt);
    setFallbackInProgress(false);
    setFallbackReason(std::nullopt);
    m_stallReopens = 0;
    m_resumePosition.reset();

    startMilestoneTracking(request);

    // Kept so that retry and stall reopening reuse the order this request began with.
    m_order = order;
    auto attempt = std::make_shared<Attempt>();
    attempt->generation = m_loadGeneration;
    attempt->order = std::move(order);
    attempt->request = request;
    QPointer<PlaybackCoordinator> self(this);
    // Scheduled for 0ms, so the first engine loads after the current call returns; until then
    // state still shows the previous value.
    m_loadCall = m_clock.schedule(0ms, [self, attempt] {
        if (self)
            self->runAttempt(attempt);
    });
}

void PlaybackCoordinator::stop()
{
    assertMainThread();
    cancelLoad();
    cancelMilestones();
    cancelStallWatch();
    // Dropped so that nothing is reported for a stopped item; start() makes a new tracker.
    m_milestoneTracker.reset();
    stopAllEngines();
    setCurrentRequest(std::nullopt);
    setActiveKind(std::nullopt);
    setState(CoordinatorState::idle());
    setFallbackInProgress(false);
    setFallbackReason(std::nullopt);
}

void PlaybackCoordinator::retry()
{
    assertMainThread();
    // Only a failed request can be retried; any other state leaves it unchanged.
    if (!m_currentRequest || m_state.kind() != CoordinatorState::Kind::failed)
        return;
    // start() clears m_resumePosition, so the stopped position is read here first and restored
    // after the start.
    PlaybackRequest request = *m_currentRequest;
    const std::optional<StoppedProgress> stopped = stoppedProgress();
    if (stopped)
        request.startPosition = stopped->position;
    // The user asks again: the order the request was played in, its first
    // engine first, as when it was started; the others only if that fails.
    start(request, m_order.isEmpty() ? applyFallbackFilter(baseOrder(request), request) : m_order);
    // Until the retried stream plays, it still stands where it stopped.
    if (stopped)
        m_resumePosition = stopped->position;
}

std::optional<PlaybackCoordinator::StoppedProgress> PlaybackCoordinator::stoppedProgress() const
{
    // Only failed films and episodes have progress to resume; live channels never do.
    if (m_state.kind() != CoordinatorState::Kind::failed || !m_currentRequest
        || !isFilmOrEpisode(*m_currentRequest))
        return std::nullopt;
    // The position a reopen aimed at wins over the last one seen. Example: last seen 620.5 with
    // duration 2700 gives {620.5, 2700}; the duration is 0 when it was never read.
    const std::optional<double> position = m_resumePosition ? m_resumePosition : m_lastSeenPosition;
    if (!position || *position <= 0)
        return std::nullopt;
    return StoppedProgress{*position, m_lastDuration};
}

void PlaybackCoordinator::cancelLoad()
{
    // The generation also stops an attempt chain that is not waiting in m_loadCall, such as one
    // running in this very call stack.
    ++m_loadGeneration;
    m_loadCall.cancel();
    m_loadCall = {};
}

void PlaybackCoordinator::cancelMilestones()
{
    ++m_milestoneGeneration;
    m_milestoneCall.cancel();
    m_milestoneCall = {};
}

// ---- attempt loop ----

void PlaybackCoordinator::runAttempt(std::shared_ptr<Attempt> attempt)
{
    if (attempt->generation != m_loadGeneration)
        return; // cancelled: publish nothing
    const PlayerKind current = attempt->engine();
    // The previous engine in a fallback is stopped here, but the current one is not, so reloading
    // it is left to its own load().
    stopAllEnginesExcept(current);
    setActiveKind(current);
    setState(CoordinatorState::loading(current, attempt->index + 1));
    // Only a fallback (attempt number 2 or more) shows the banner text and sends the fallback
    // event.
    if (attempt->index > 0) {
        const PlayerKind previous = attempt->order.at(attempt->index - 1);
        setFallbackInProgress(true);
        setFallbackReason(fallbackText(previous, current));
        m_analytics.track(AnalyticsEvent::engineFallback(
            displayName(previous), displayName(current), analyticsContentType(attempt->request.contentKind)));
    }
    engine(current).load(attempt->request);
    // Measured after load() returns, so a slow synchronous load does not eat into the limit.
    attempt->deadline = m_clock.now() + startLimit(attempt->request.contentKind, current) * m_startLimitFactor;
    // Called at once rather than scheduled, so an engine that plays right after load is confirmed
    // without a 200 ms wait.
    pollStart(attempt);
}

void PlaybackCoordinator::pollStart(std::shared_ptr<Attempt> attempt)
{
    if (attempt->generation != m_loadGeneration)
        return;
    // The deadline is checked before playing, so an engine first seen playing at or after its
    // deadline is treated as not started.
    if (m_clock.now() >= attempt->deadline) {
        finishAttempt(attempt, false);
        return;
    }
    if (engine(attempt->engine()).isActivelyPlaying()) {
        finishAttempt(attempt, true);
        return;
    }
    // A reopened stream the engine already knows it cannot play (the
    // server still cuts it) is not waited for.
    if (attempt->reopening && reportsLoadFailure(attempt->engine())) {
        finishAttempt(attempt, false);
        return;
    }
    QPointer<PlaybackCoordinator> self(this);
    m_loadCall = m_clock.schedule(startPollInterval, [self, attempt] {
        if (self)
            self->pollStart(attempt);
    });
}

void PlaybackCoordinator::finishAttempt(std::shared_ptr<Attempt> attempt, bool confirmed)
{
    if (attempt->generation != m_loadGeneration)
        return;
    const PlayerKind current = attempt->engine();
    const PlaybackRequest &request = attempt->request;

    bool started = confirmed;
    // With mpv chosen in settings, a film that timed out on mpv is kept as started unless mpv
    // reports a load failure; stallTick only watches it once it is seen playing.
    if (!started && current == PlayerKind::mpv && isFilmOrEpisode(request)) {
        // A slow libmpv start of a film is kept alive when libmpv is the
        // chosen engine, unless libmpv already knows the stream cannot be
        // loaded at all: that attempt has failed.
        const bool chosen = m_settings().playerEngine == AppSettings::PlayerEngine::mpv;
        const auto *reporter = dynamic_cast<const PlaybackLoadFailureReporting *>(&engine(current));
        const bool loadFailed = reporter && reporter->hasFailedToLoad();
        started = chosen && !loadFailed;
    }
    // Matches the vlc-only order made by play() for a preferred vlc film: it is kept as started
    // unless vlc reports a load failure.
    if (!started && current == PlayerKind::vlc && attempt->order == QList<PlayerKind>{PlayerKind::vlc}
        && isFilmOrEpisode(request) && !reportsLoadFailure(PlayerKind::vlc)) {
        started = true;
    }

    if (started) {
        markPlaying(current, request, attempt->reopening);
        return;
    }
    // After the last engine in the order fails, a reopen fails with the stall text and a fresh
    // start with the no-engine text.
    if (attempt->index + 1 >= attempt->order.size()) {
        markFailed(current, request, attempt->reopening ? stallFailedMessage() : noEngineMessage());
        return;
    }
    ++attempt->index;
    // The next engine loads in the same call, with no event-loop turn between attempts.
    runAttempt(attempt);
}

void PlaybackCoordinator::markPlaying(PlayerKind engineKind, const PlaybackRequest &request, bool reopened)
{
    // A film with a positive start position must be seen near it before positions count;
    // m_startReached stays false only while m_startTarget holds a value, which stallTick relies
    // on.
    m_startTarget.reset();
    if (isFilmOrEpisode(request) && request.startPosition && *request.startPosition > 0)
        m_startTarget = request.startPosition;
    m_startReached = !m_startTarget;
    // An engine that only brought back a stream the server cut is not the
    // one this request starts on next time.
    if (!reopened)
        m_streamEngineCache.insert(request.id, engineKind);
    setState(CoordinatorState::playing(engineKind));
    setFallbackInProgress(false);
    // Rearms from scratch: reopen and first start both begin with a reset detector and an unarmed
    // watch.
    startStallWatch();
    m_analytics.track(AnalyticsEvent::playbackStart(analyticsContentType(request.contentKind), displayName(engineKind)));
}

bool PlaybackCoordinator::reportsLoadFailure(PlayerKind kind) const
{
    // Engines without this interface never report a load failure.
    const auto *reporter = dynamic_cast<const PlaybackLoadFailureReporting *>(&engine(kind));
    return reporter && reporter->hasFailedToLoad();
}

void PlaybackCoordinator::markFailed(PlayerKind lastEngine, const PlaybackRequest &request, const QString &message)
{
    // activeKind is left naming the last engine, so the failure screen can still name it.
    const PlaybackError error = PlaybackError::unknown(message);
    setState(CoordinatorState::failed(error));
    setFallbackInProgress(false);
    m_analytics.track(AnalyticsEvent::playbackFailed(analyticsContentType(request.contentKind),
                                                     analyticsPlaybackFailReason(error), displayName(lastEngine)));
    // The last engine tried may still be connecting or may start late: stop
    // it so that no sound plays under the failure screen. activeKind keeps
    // naming it.
    engine(lastEngine).stop();
}

// ---- stalls ----

void PlaybackCoordinator::cancelStallWatch()
{
    ++m_stallGeneration;
    m_stallCall.cancel();
    m_stallCall = {};
    // Disarmed so that the next watch waits to see the engine playing before it judges stalls.
    m_stallWatchArmed = false;
}

void PlaybackCoordinator::startStallWatch()
{
    cancelStallWatch();
    m_stallDetector.reset();
    // Captured after cancelStallWatch raised it, so only ticks of this watch pass the check in
    // stallTick.
    const quint64 generation = m_stallGeneration;
    QPointer<PlaybackCoordinator> self(this);
    m_stallCall = m_clock.schedule(stallPollInterval, [self, generation] {
        if (self)
            self->stallTick(generation);
    });
}

void PlaybackCoordinator::stallTick(quint64 generation)
{
    if (generation != m_stallGeneration)
        return;
    // Returning without rescheduling ends this watch; only startStallWatch begins a new one.
    if (m_state.kind() != CoordinatorState::Kind::playing || !m_activeKind)
        return;
    const PlaybackEngine &active = engine(*m_activeKind);
    const auto *pauses = dynamic_cast<const PlaybackPauseReporting *>(&active);
    if (!pauses)
        return; // standing still may be a pause: not watched
    // A start counted without being seen (a slow libmpv film, libvlc alone)
    // is watched once it has been seen playing.
    if (!m_stallWatchArmed && active.isActivelyPlaying()) {
        // Arming resets the detector, so the time the engine spent not yet playing is not counted
        // as a stall.
        m_stallWatchArmed = true;
        m_armedAt = m_clock.now();
        m_stallDetector.reset();
    }
    bool stalled = false;
    if (m_stallWatchArmed) {
        // Consecutive reopens are forgiven once the engine has played for steadyPlay since arming;
        // without this, separate stalls far apart would add up to the give-up limit.
        if (m_stallReopens > 0 && m_clock.now() - m_armedAt >= steadyPlay)
            m_stallReopens = 0;
        PlaybackStallDetector::Reading reading;
        reading.position = active.currentTime();
        reading.duration = active.duration();
        reading.isPlaying = active.isPlaying();
        reading.isBuffering = active.isBuffering();
        reading.pausedOnRequest = pauses->isPausedOnRequest() || pauses->isRestartingItself();
        stalled = m_stallDetector.update(reading);
        // Positions count only once playback reaches reachedMargin below the start target, so an
        // engine that briefly plays from 0 before its seek lands is not recorded at 0.
        if (!m_startReached && reading.position >= *m_startTarget - StartPositionHold::reachedMargin)
            m_startReached = true;
        if (m_startReached && reading.position > 0)
            m_lastSeenPosition = reading.position;
        if (reading.duration > 0)
            m_lastDuration = reading.duration;
    }
    // An engine that says its stream failed (the server closed it) needs
    // no wait to tell.
    if (stalled || reportsLoadFailure(*m_activeKind)) {
        recoverFromStall();
        return;
    }
    QPointer<PlaybackCoordinator> self(this);
    m_stallCall = m_clock.schedule(stallPollInterval, [self, generation] {
        if (self)
            self->stallTick(generation);
    });
}

void PlaybackCoordinator::recoverFromStall()
{
    if (!m_currentRequest || !m_activeKind)
        return;
    const PlayerKind stalled = *m_activeKind;
    PlaybackRequest request = *m_currentRequest;
    // A live channel reconnects to what is on now; a film or episode
    // reopens where it stopped.
    // Where it was last seen; when it stopped again before it was seen
    // where it was reopened or started (a reopened stream cut at once, or
    // one whose engine still played from 0 with its seek on the way),
    // there.
    const std::optional<double> started = request.startPosition;
    // Live channels reopen with no start position, so they join the stream at its current point.
    request.startPosition.reset();
    if (isFilmOrEpisode(request)) {
        // Example: started at 600, detector last saw 1234, start reached: reopens at 1234. If the
        // start was never reached, it reopens at the earlier resume position, else at 600.
        if (m_startReached && m_stallDetector.lastPosition() > 0)
            request.startPosition = m_stallDetector.lastPosition();
        else
            request.startPosition = m_resumePosition ? m_resumePosition : started;
    }
    // Kept so that retry, stoppedProgress and a further reopen all use this position even if the
    // stream fails before it is seen.
    if (request.startPosition)
        m_resumePosition = request.startPosition;

    cancelLoad();
    cancelStallWatch();
    // m_stallReopens is not reset by reopening (start() is not called), so after maxStallReopens
    // reopens without steady play the request fails.
    if (m_stallReopens >= maxStallReopens) {
        qCInfo(lcCoordinator) << "stream stalled on" << toRaw(stalled) << "again - giving up";
        markFailed(stalled, request, stallFailedMessage());
        return;
    }
    ++m_stallReopens;
    qCInfo(lcCoordinator) << "stream stalled on" << toRaw(stalled) << "- reopening at"
                          << request.startPosition.value_or(0);
    setFallbackReason(stallMessage());
    setFallbackInProgress(true);

    // An engine that could not seek to where the item was opened gets it
    // last: on it the item would start from the beginning again.
    const auto *reporter = dynamic_cast<const PlaybackLoadFailureReporting *>(&engine(stalled));
    // Example: m_order {vlc, avplayer, mpv} with avplayer stalled gives {avplayer, vlc, mpv}; if
    // avplayer cannot reach the start position it becomes {vlc, mpv, avplayer}.
    QList<PlayerKind> order = leading(stalled, m_order);
    if (reporter && reporter->cannotReachStart() && order.size() > 1)
        order.append(order.takeFirst());
    auto attempt = std::make_shared<Attempt>();
    attempt->generation = m_loadGeneration;
    // Marks the attempt so markPlaying does not cache its engine, and a failure shows the stall
    // text.
    attempt->reopening = true;
    // A live channel with fallback off is cut here to the stalled engine alone.
    attempt->order = applyFallbackFilter(order, request);
    attempt->request = request;
    QPointer<PlaybackCoordinator> self(this);
    m_loadCall = m_clock.schedule(0ms, [self, attempt] {
        if (self)
            self->runAttempt(attempt);
    });
}

// ---- milestones ----

void PlaybackCoordinator::startMilestoneTracking(const PlaybackRequest &request)
{
    cancelMilestones();
    // A new tracker per start; stop() drops it, so nothing is reported for a stopped item.
    m_milestoneTracker =
        std::make_unique<WatchMilestoneTracker>(analyticsContentType(request.contentKind), m_analytics);
    const quint64 generation = m_milestoneGeneration;
    QPointer<PlaybackCoordinator> self(this);
    m_milestoneCall = m_clock.schedule(milestoneInterval, [self, generation] {
        if (self)
            self->milestoneTick(generation);
    });
}

void PlaybackCoordinator::milestoneTick(quint64 generation)
{
    if (generation != m_milestoneGeneration)
        return;
    // The chain keeps ticking through loading and failed states, but the tracker is fed only while
    // an engine is playing.
    if (m_state.kind() == CoordinatorState::Kind::playing && m_activeKind && m_milestoneTracker) {
        const PlaybackEngine &active = engine(*m_activeKind);
        m_milestoneTracker->update(active.currentTime(), active.duration());
    }
    QPointer<PlaybackCoordinator> self(this);
    m_milestoneCall = m_clock.schedule(milestoneInterval, [self, generation] {
        if (self)
            self->milestoneTick(generation);
    });
}

// ---- published values ----

void PlaybackCoordinator::setActiveKind(std::optional<PlayerKind> kind)
{
    // Each setter compares first, so repeating a value emits nothing and QML bindings do not
    // re-evaluate.
    if (m_activeKind == kind)
        return;
    m_activeKind = kind;
    emit activeKindChanged();
}

void PlaybackCoordinator::setState(const CoordinatorState &state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void PlaybackCoordinator::setFallbackInProgress(bool value)
{
    if (m_fallbackInProgress == value)
        return;
    m_fallbackInProgress = value;
    emit fallbackInProgressChanged();
}

void PlaybackCoordinator::setFallbackReason(const std::optional<QString> &reason)
{
    if (m_fallbackReason == reason)
        return;
    m_fallbackReason = reason;
    emit fallbackReasonChanged();
}

void PlaybackCoordinator::setCurrentRequest(const std::optional<PlaybackRequest> &request)
{
    if (m_currentRequest == request)
        return;
    m_currentRequest = request;
    emit currentRequestChanged();
}

QString PlaybackCoordinator::activeKindRaw() const
{
    // Empty text when no engine is active; stateEngine below does the same for a state without an
    // engine.
    return m_activeKind ? toRaw(*m_activeKind) : QString();
}

QString PlaybackCoordinator::stateName() const
{
    switch (m_state.kind()) {
    case CoordinatorState::Kind::loading:
        return u"loading"_s;
    case CoordinatorState::Kind::playing:
        return u"playing"_s;
    case CoordinatorState::Kind::failed:
        return u"failed"_s;
    case CoordinatorState::Kind::idle:
        return u"idle"_s;
    }
    return {};
}

QString PlaybackCoordinator::stateEngine() const
{
    return m_state.engine() ? toRaw(*m_state.engine()) : QString();
}

QString PlaybackCoordinator::errorMessage() const
{
    // Only a state carrying an error gives a message, which here is only a failed state; others
    // give empty text.
    return m_state.lastError() ? m_state.lastError()->message() : QString();
}
