#include "app/playback/mpv/MPVPlaybackService.h"

#include "app/playback/mpv/MPVHandle.h"
#include "app/playback/mpv/MPVOpenGLView.h"
#include "app/playback/mpv/MPVRenderCallbackTarget.h"
#include "app/playback/mpv/MPVRenderContext.h"
#include "app/playback/mpv/MPVRenderSurface.h"
#include "app/playback/PlaybackCoordinator.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/LocalizationManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>
#include <QScopedValueRollback>
#include <QSet>
#include <QVariantMap>

#include <mpv/client.h>

#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono_literals;

constexpr double startSeekMinimum = 10; // a start at or below this is not sought

// An error text's words in the interface language.
QString localized(LocalizedKey key)
{
    return LocalizationManager::shared().string(key);
}

// Reply ids of the requests the engine sends without waiting. The main
// thread never waits on libmpv while a stream starts: libmpv's core may
// itself be waiting for the first frame to be drawn, and drawing needs the
// main thread (the redraw is scheduled there).
enum Reply : uint64_t {
    noReply = 0,
    trackListReply = 1,
    pauseReply,
    volumeReply,
    speedReply,
};

const char *propertyOfReply(uint64_t reply)
{
    switch (reply) {
    case pauseReply:
        return "pause";
    case volumeReply:
        return "volume";
    case speedReply:
        return "speed";
    default:
        return nullptr;
    }
}

uint64_t replyOfProperty(const char *name)
{
    for (uint64_t reply : { uint64_t(pauseReply), uint64_t(volumeReply), uint64_t(speedReply) })
        if (qstrcmp(propertyOfReply(reply), name) == 0)
            return reply;
    return noReply;
}

// A text of a track-list map, none when absent or empty.
std::optional<QString> nodeText(const mpv_node_list *map, const char *key)
{
    for (int i = 0; i < map->num; ++i) {
        if (qstrcmp(map->keys[i], key) == 0 && map->values[i].format == MPV_FORMAT_STRING
            && map->values[i].u.string) {
            const QString text = QString::fromUtf8(map->values[i].u.string);
            return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        }
    }
    return std::nullopt;
}

std::optional<qint64> nodeInteger(const mpv_node_list *map, const char *key)
{
    for (int i = 0; i < map->num; ++i)
        if (qstrcmp(map->keys[i], key) == 0 && map->values[i].format == MPV_FORMAT_INT64)
            return map->values[i].u.int64;
    return std::nullopt;
}

bool nodeFlag(const mpv_node_list *map, const char *key)
{
    for (int i = 0; i < map->num; ++i)
        if (qstrcmp(map->keys[i], key) == 0 && map->values[i].format == MPV_FORMAT_FLAG)
            return map->values[i].u.flag != 0;
    return false;
}
constexpr auto startSeekCheckDelay = 600ms;
// How long a stopped handle (and its render context) is kept idle for the
// next stream: the next episode, the next channel, another film soon after.
constexpr auto parkedHandleLifetime = 5s;

QVariantList toVariantList(const QList<PlaybackTrack> &tracks)
{
    QVariantList list;
    list.reserve(tracks.size());
    for (const PlaybackTrack &track : tracks) {
        list << QVariantMap {
            { QStringLiteral("id"), track.id },
            { QStringLiteral("index"), track.index },
            { QStringLiteral("name"), track.name },
            { QStringLiteral("language"), track.language ? QVariant(*track.language) : QVariant() },
            { QStringLiteral("isExternal"), track.isExternal },
        };
    }
    return list;
}

} // namespace

// ---- shared instance ----

namespace {
MPVPlaybackService *sharedInstance = nullptr;
} // namespace

MPVPlaybackService &MPVPlaybackService::shared()
{
    if (!sharedInstance) {
        sharedInstance = new MPVPlaybackService([] { return StorageService::shared().loadSettings(); },
            [] { return LocalizationManager::shared().string(LocalizedKey::subtitleOff); });
        // A handle kept idle after the last stream goes with the application.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, sharedInstance, [] {
                if (sharedInstance->m_parked)
                    sharedInstance->release();
            });
    }
    return *sharedInstance;
}

MPVPlaybackService *MPVPlaybackService::sharedIfMade()
{
    return sharedInstance;
}

void MPVPlaybackService::registerQmlTypes()
{
    PlaybackCoordinator::setSharedEngineFactory(PlayerKind::mpv, [] { return &shared(); });
    const char *uri = "ZumliTV.Playback";
    qmlRegisterSingletonType<MPVPlaybackService>(
        uri, 1, 0, "MPVPlaybackService", [](QQmlEngine *, QJSEngine *) -> QObject * {
            QObject *object = &MPVPlaybackService::shared();
            QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
            return object;
        });
    qmlRegisterUncreatableType<MPVOpenGLView>(
        uri, 1, 0, "MPVOpenGLView", QStringLiteral("use the engine's sharedVideoView"));
}

// ---- creation ----

MPVPlaybackService::MPVPlaybackService(SettingsSource settings, TextSource subtitleOffName,
    PlaybackClock &clock, QList<MPVOption> extraOptions, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_subtitleOffName(std::move(subtitleOffName))
    , m_clock(clock)
    , m_extraOptions(std::move(extraOptions))
{
    if (m_settings) {
        const AppSettings stored = m_settings();
        m_currentBufferLevel = stored.bufferLevel;
        m_currentSubtitleSettings = stored.subtitleSettings;
    }
}

MPVPlaybackService::~MPVPlaybackService()
{
    release();
    delete m_sharedVideoView;
}

// ---- load and stop ----

void MPVPlaybackService::load(const PlaybackRequest &request)
{
    load(request.streamURL, request.startPosition);
}

void MPVPlaybackService::load(const QString &url, std::optional<double> startPosition)
{
    if (m_parked && m_handle && !m_eventLoopEnded && m_handleBufferLevel == m_currentBufferLevel) {
        loadOnParkedHandle(url, startPosition);
        return;
    }
    release();
    beginLoad(url, startPosition);

    std::shared_ptr<MPVHandle> handle = MPVHandle::create();
    if (!handle) {
        setError(localized(LocalizedKey::mpvStartFailed));
        setIsBuffering(false);
        m_failedToLoad = true;
        return;
    }
    m_handle = handle;
    ++m_handleGeneration;
    m_eventLoopEnded = false;
    m_awaitingStart = false;
    m_handleBufferLevel = m_currentBufferLevel;
    applyOptions(handle->get());

    const int initialized = mpv_initialize(handle->get());
    if (initialized < 0) {
        setError(localized(LocalizedKey::mpvInitializeError) + QStringLiteral(": ") + errorText(initialized));
        m_handle.reset(); // the last holder: destroyed here
        handle.reset();
        setIsBuffering(false);
        m_failedToLoad = true;
        return;
    }

    observeProperties(handle->get());
    startEventLoop();
    if (MPVRenderSurface *surface = attachedView())
        createRenderContext(surface);
    loadPendingFile();
}

void MPVPlaybackService::beginLoad(const QString &url, std::optional<double> startPosition)
{
    // Whatever handle it plays on, a new stream starts buffering, with no
    // error, no output yet and its start position waiting to be applied.
    setError(std::nullopt);
    setIsBuffering(true);
    setIsPlaying(false);
    m_hasStartedPlaying = false;
    setHasProducedPlaybackOutput(false);
    m_failedToLoad = false;
    m_pendingLoad = PendingLoad { url, startPosition };
    m_loadedURL = url;
    m_endedURL.reset();
    m_pausedOnRequest = false;
    m_pendingSeekPosition
        = (startPosition && *startPosition > startSeekMinimum) ? startPosition : std::nullopt;
}

void MPVPlaybackService::loadOnParkedHandle(const QString &url, std::optional<double> startPosition)
{
    m_parked = false;
    m_parkExpiry.cancel();
    // Queued drains and start-seek checks of the last stream see a newer
    // generation; what libmpv still tells of it is passed over until this
    // stream starts.
    ++m_handleGeneration;
    m_awaitingStart = true;
    startEventLoop();
    beginLoad(url, startPosition);

    // What the last stream changed while it played starts over, as on a
    // new handle: playing, at normal speed, libmpv's own track choice.
    for (const auto &[name, value] : { std::pair { "pause", "no" }, std::pair { "speed", "1" },
             std::pair { "aid", "auto" }, std::pair { "sid", "auto" }, std::pair { "vid", "auto" } }) {
        const char *text = value;
        mpv_set_property_async(m_handle->get(), noReply, name, MPV_FORMAT_STRING, &text);
    }
    setPlaybackRate(1.0f);
    if (MPVRenderSurface *surface = attachedView())
        createRenderContext(surface);
    loadPendingFile();
}

void MPVPlaybackService::stop()
{
    if (!m_handle || m_eventLoopEnded || m_isShuttingDown) {
        release();
        return;
    }
    // The handle and its render context stay for the next stream a while;
    // libmpv stops the file and waits idle.
    m_pendingLoad.reset();
    m_pendingSeekPosition.reset();
    if (!m_parked)
        commandAsync({ QStringLiteral("stop") });
    m_parked = true;
    ++m_handleGeneration;
    m_awaitingStart = true;
    startEventLoop();
    resetStreamState();
    m_parkExpiry.cancel();
    QPointer<MPVPlaybackService> self(this);
    m_parkExpiry = m_clock.schedule(parkedHandleLifetime, [self] {
        if (self && self->m_parked)
            self->release();
    });
}

void MPVPlaybackService::release()
{
    m_parked = false;
    m_awaitingStart = false;
    m_parkExpiry.cancel();
    m_pendingLoad.reset();
    m_pendingSeekPosition.reset();
    m_isShuttingDown = true;

    if (m_handle) {
        // Not waited for: the handle goes anyway, and libmpv's core may be
        // busy starting the picture.
        commandAsync({ QStringLiteral("stop") });
        commandAsync({ QStringLiteral("quit") });
        mpv_wakeup(m_handle->get());
        // The event loop ends: no more wake-ups for this engine, and queued
        // drains and start-seek checks of this handle find a newer
        // generation.
        m_handle->setWakeupHandler(nullptr, {});
    }
    ++m_handleGeneration;

    if (m_retiringTarget) {
        disconnect(m_retiringTarget.get(), nullptr, this, nullptr);
        m_retiringTarget.reset();
    }
    // The render thread clears the update callback and frees the context
    // (or drops the request); the context holds the handle until then.
    retireRenderContext();
    // Destroyed here, or right after its render context is freed.
    m_handle.reset();
    m_isShuttingDown = false;
    resetStreamState();
}

void MPVPlaybackService::resetStreamState()
{
    m_endedURL.reset();
    m_pausedOnRequest = false;
    m_fileLoadIssued = false;
    m_failedToLoad = false;
    m_trackReadPending = false;
    m_trackReadAgain = false;
    m_videoTrackId.reset();
    m_videoNeedsRestore = false;

    setIsPlaying(false);
    setIsBuffering(false);
    setCurrentTime(0);
    setDuration(0);
    m_hasStartedPlaying = false;
    setHasProducedPlaybackOutput(false);
    setAudioTracks({});
    setSubtitleTracks({});
    setCurrentAudioTrackIndex(0);
    setCurrentSubtitleTrackIndex(0);
}

// ---- options ----

void MPVPlaybackService::applyOptions(mpv_handle *handle)
{
    for (const MPVOption &option : MPVOptions::fixedOptions())
        setOptionString(handle, option.name, option.value);
    applyCacheOptions(handle);
    applySubtitleStyle(handle);
    for (const MPVOption &option : m_extraOptions)
        setOptionString(handle, option.name, option.value);
}

void MPVPlaybackService::applyCacheOptions(mpv_handle *handle)
{
    for (const MPVOption &option : MPVOptions::cacheOptions(m_currentBufferLevel))
        setOptionString(handle, option.name, option.value);
}

void MPVPlaybackService::applySubtitleStyle(mpv_handle *handle)
{
    if (!handle && m_handle)
        handle = m_handle->get();
    if (!handle)
        return;
    for (const MPVOption &option : MPVOptions::subtitleStyle(m_currentSubtitleSettings))
        setOptionString(handle, option.name, option.value);
}

int MPVPlaybackService::setOptionString(mpv_handle *handle, const QString &name, const QString &value)
{
    const int result = mpv_set_option_string(handle, name.toUtf8().constData(), value.toUtf8().constData());
    if (result == MPV_ERROR_OPTION_NOT_FOUND) {
        // An option of another libmpv version: nothing to tell the user.
        if (!m_skippedOptions.contains(name)) {
            m_skippedOptions.insert(name);
            qDebug().noquote() << "libmpv does not know the option" << name << "- skipped";
        }
        return result;
    }
    if (result < 0)
        setError(name + u' ' + localized(LocalizedKey::mpvOptionNotApplied) + QStringLiteral(": ")
            + errorText(result));
    return result;
}

void MPVPlaybackService::reloadSettings()
{
    if (m_settings) {
        const AppSettings stored = m_settings();
        m_currentBufferLevel = stored.bufferLevel;
        m_currentSubtitleSettings = stored.subtitleSettings;
    }
    // Set on the running handle, the style changes in place: nothing is
    // reloaded, so position, pause and tracks stay as they are.
    if (m_handle)
        applySubtitleStyle(m_handle->get());
}

// ---- properties and events ----

void MPVPlaybackService::observeProperties(mpv_handle *handle)
{
    observeProperty(handle, "time-pos", MPV_FORMAT_DOUBLE);
    observeProperty(handle, "duration", MPV_FORMAT_DOUBLE);
    observeProperty(handle, "pause", MPV_FORMAT_FLAG);
    observeProperty(handle, "volume", MPV_FORMAT_DOUBLE);
    observeProperty(handle, "mute", MPV_FORMAT_FLAG);
    observeProperty(handle, "speed", MPV_FORMAT_DOUBLE);
    observeProperty(handle, "paused-for-cache", MPV_FORMAT_FLAG);
    observeProperty(handle, "track-list/count", MPV_FORMAT_INT64);
}

void MPVPlaybackService::observeProperty(mpv_handle *handle, const char *name, int format)
{
    const int result = mpv_observe_property(handle, 0, name, mpv_format(format));
    if (result < 0)
        setError(QString::fromLatin1(name) + u' ' + localized(LocalizedKey::mpvPropertyNotObserved)
            + QStringLiteral(": ") + errorText(result));
}

void MPVPlaybackService::startEventLoop()
{
    if (!m_handle)
        return;
    const quint64 generation = m_handleGeneration;
    m_handle->setWakeupHandler(this, [this, generation] { drainEvents(generation); });
    // A handle kept from the last stream may hold events already signalled.
    if (m_awaitingStart)
        QMetaObject::invokeMethod(
            this, [this, generation] { drainEvents(generation); }, Qt::QueuedConnection);
}

void MPVPlaybackService::drainEvents(quint64 generation)
{
    if (generation != m_handleGeneration || m_eventLoopEnded)
        return;
    if (m_draining) {
        // Called from inside a handler (a nested event loop): the running
        // drain goes on, or hands over to the current handle when it ends.
        m_drainRequested = true;
        return;
    }
    // Held for the whole drain: a handler that stops or reloads the engine
    // cannot destroy the handle under the event being handled.
    const std::shared_ptr<MPVHandle> handle = m_handle;
    if (!handle)
        return;
    {
        QScopedValueRollback<bool> draining(m_draining, true);
        handle->acknowledgeWakeup();
        while (m_handle == handle && generation == m_handleGeneration && !m_isShuttingDown) {
            mpv_event *event = mpv_wait_event(handle->get(), 0);
            if (!event || event->event_id == MPV_EVENT_NONE)
                break;
            if (event->event_id == MPV_EVENT_SHUTDOWN) {
                m_eventLoopEnded = true;
                handle->setWakeupHandler(nullptr, {});
                break;
            }
            handleEvent(*event);
        }
    }
    if (std::exchange(m_drainRequested, false) && m_handle) {
        const quint64 current = m_handleGeneration;
        QMetaObject::invokeMethod(
            this, [this, current] { drainEvents(current); }, Qt::QueuedConnection);
    }
}

void MPVPlaybackService::handleEvent(const mpv_event &event)
{
    if (m_isShuttingDown)
        return;
    if (m_awaitingStart && passesOver(event))
        return;
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        m_awaitingStart = false;
        setIsBuffering(true);
        break;
    case MPV_EVENT_END_FILE:
        if (event.data)
            handleEndFile(*static_cast<const mpv_event_end_file *>(event.data));
        break;
    case MPV_EVENT_FILE_LOADED: {
        // An observer may stop or reload the engine from inside any of
        // these notifications; what follows belongs to this stream only.
        const quint64 generation = m_handleGeneration;
        m_hasStartedPlaying = true;
        setIsBuffering(false);
        if (generation != m_handleGeneration)
            break;
        setIsPlaying(true);
        if (generation != m_handleGeneration)
            break;
        readTracks();
        if (generation != m_handleGeneration)
            break;
        applyPendingStartSeek();
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (!property || !property->name)
            break;
        const QString name = QString::fromUtf8(property->name);
        if (property->format == MPV_FORMAT_FLAG && property->data)
            handleFlagProperty(name, *static_cast<const int *>(property->data) != 0);
        else if (property->format == MPV_FORMAT_INT64 && name == QLatin1String("track-list/count"))
            readTracks();
        else if (property->format == MPV_FORMAT_DOUBLE && property->data)
            handleDoubleProperty(name, *static_cast<const double *>(property->data));
        break;
    }
    case MPV_EVENT_GET_PROPERTY_REPLY:
        if (event.reply_userdata == trackListReply) {
            const auto *property = static_cast<const mpv_event_property *>(event.data);
            const bool ok
                = event.error >= 0 && property && property->format == MPV_FORMAT_NODE && property->data;
            handleTrackList(ok ? static_cast<const mpv_node *>(property->data) : nullptr);
        }
        break;
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (const char *name = propertyOfReply(event.reply_userdata); name && event.error < 0)
            setError(QString::fromLatin1(name) + u' ' + localized(LocalizedKey::mpvPropertyNotSet)
                + QStringLiteral(": ") + errorText(event.error));
        break;
    default:
        break;
    }
}

bool MPVPlaybackService::passesOver(const mpv_event &event) const
{
    // Of a parked handle, only what outlives a stream is taken in: the
    // volume, muting and speed the screen set.
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        return m_parked; // the stopped stream's own start, seen late
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (!property || !property->name)
            return true;
        return qstrcmp(property->name, "volume") != 0 && qstrcmp(property->name, "mute") != 0
            && qstrcmp(property->name, "speed") != 0;
    }
    case MPV_EVENT_SET_PROPERTY_REPLY:
        return false;
    default:
        return true;
    }
}

void MPVPlaybackService::handleEndFile(const mpv_event_end_file &endFile)
{
    const bool error = endFile.reason == MPV_END_FILE_REASON_ERROR;
    // Ended before a single frame and before its time moved: the stream
    // could not be played at all.
    if ((error || endFile.reason == MPV_END_FILE_REASON_EOF) && !m_hasProducedPlaybackOutput
        && m_currentTime <= 0)
        m_failedToLoad = true;
    const quint64 generation = m_handleGeneration;
    if (error)
        setError(localized(LocalizedKey::mpvPlaybackError) + QStringLiteral(": ") + errorText(endFile.error));
    if (generation != m_handleGeneration)
        return; // an observer started something else meanwhile
    if (endFile.reason == MPV_END_FILE_REASON_EOF && !m_failedToLoad)
        m_endedURL = m_loadedURL;
    setIsPlaying(false);
    if (generation != m_handleGeneration)
        return;
    setIsBuffering(false);
}

void MPVPlaybackService::handleDoubleProperty(const QString &name, double value)
{
    if (name == QLatin1String("time-pos")) {
        setCurrentTime(std::isnan(value) || value < 0 ? 0 : value);
    } else if (name == QLatin1String("duration")) {
        if (std::isfinite(value) && value > 0)
            setDuration(value);
    } else if (name == QLatin1String("volume")) {
        setVolumeValue(value < 100 ? float(std::max(value, 0.0) / 100) : 1.0f);
    } else if (name == QLatin1String("speed")) {
        setPlaybackRate(float(value));
    }
}

void MPVPlaybackService::handleFlagProperty(const QString &name, bool value)
{
    if (name == QLatin1String("pause"))
        setIsPlaying(m_hasStartedPlaying && !value);
    else if (name == QLatin1String("mute"))
        setIsMuted(value);
    else if (name == QLatin1String("paused-for-cache"))
        setIsBuffering(value);
}

// ---- tracks ----

std::optional<QString> MPVPlaybackService::stringProperty(const QString &name) const
{
    if (!m_handle)
        return std::nullopt;
    char *value = mpv_get_property_string(m_handle->get(), name.toUtf8().constData());
    if (!value)
        return std::nullopt;
    QString text = QString::fromUtf8(value);
    mpv_free(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void MPVPlaybackService::readTracks()
{
    if (!m_handle)
        return;
    if (m_trackReadPending) {
        m_trackReadAgain = true; // the list changed while a read was on its way
        return;
    }
    // The whole list in one request, answered through the event queue.
    if (mpv_get_property_async(m_handle->get(), trackListReply, "track-list", MPV_FORMAT_NODE) >= 0)
        m_trackReadPending = true;
    else
        handleTrackList(nullptr);
}

void MPVPlaybackService::handleTrackList(const mpv_node *list)
{
    m_trackReadPending = false;
    if (std::exchange(m_trackReadAgain, false)) {
        readTracks();
        return;
    }
    QList<TrackInfo> subtitles { TrackInfo {
        0, 0, m_subtitleOffName ? m_subtitleOffName() : QString(), {}, false } };
    QList<TrackInfo> audio;
    // A list that cannot be read has no tracks.
    if (list && list->format == MPV_FORMAT_NODE_ARRAY && list->u.list) {
        for (int i = 0; i < list->u.list->num; ++i) {
            const mpv_node &item = list->u.list->values[i];
            if (item.format != MPV_FORMAT_NODE_MAP || !item.u.list)
                continue;
            const mpv_node_list *track = item.u.list;
            const std::optional<QString> type = nodeText(track, "type");
            const std::optional<qint64> id = nodeInteger(track, "id");
            if (!type || !id)
                continue;
            if (*type == QLatin1String("video")) {
                if (nodeFlag(track, "selected"))
                    m_videoTrackId = *id; // turned on again after a new render context
                continue;
            }
            const TrackInfo info { *id, *id,
                nodeText(track, "title").value_or(QStringLiteral("Track ") + QString::number(*id)),
                nodeText(track, "lang"), nodeFlag(track, "external") };
            if (*type == QLatin1String("audio"))
                audio << info;
            else if (*type == QLatin1String("sub"))
                subtitles << info;
        }
    }
    const quint64 generation = m_handleGeneration;
    setAudioTracks(audio);
    if (generation == m_handleGeneration)
        setSubtitleTracks(subtitles);
}

// ---- start position ----

void MPVPlaybackService::applyPendingStartSeek()
{
    if (!m_pendingSeekPosition || *m_pendingSeekPosition <= startSeekMinimum)
        return;
    const double position = *m_pendingSeekPosition;
    m_pendingSeekPosition.reset();
    commandAsync({ QStringLiteral("seek"), MPVOptions::commandNumber(position), QStringLiteral("absolute"),
        QStringLiteral("exact") });
    setCurrentTime(position);

    // Checked once, on the same stream only: a stream loaded meanwhile is
    // not moved to this one's start.
    QPointer<MPVPlaybackService> self(this);
    const quint64 generation = m_handleGeneration;
    m_clock.schedule(startSeekCheckDelay, [self, generation, position] {
        if (!self || !self->m_handle || self->m_handleGeneration != generation)
            return;
        const double threshold = std::max(1.0, position - 2);
        if (self->m_currentTime < threshold) {
            self->commandAsync({ QStringLiteral("seek"), MPVOptions::commandNumber(position),
                QStringLiteral("absolute"), QStringLiteral("keyframes") });
            self->setCurrentTime(position);
        }
    });
}

void MPVPlaybackService::loadPendingFile()
{
    if (!m_pendingLoad || !m_handle || !m_renderContext)
        return;
    const QString url = m_pendingLoad->url;
    m_pendingLoad.reset();
    // A handle kept from the last stream may still be taking that stream
    // down: not waited for (a failure to open comes as the file's end).
    const QStringList loadFile { QStringLiteral("loadfile"), url, QStringLiteral("replace") };
    const int result = m_awaitingStart ? commandAsync(loadFile) : command(loadFile);
    if (result < 0) {
        setError(localized(LocalizedKey::mpvLoadfileError) + QStringLiteral(": ") + errorText(result));
        setIsBuffering(false);
        m_failedToLoad = true;
        return;
    }
    m_fileLoadIssued = true;
    if (m_failedToLoad) {
        // An earlier render context failure is over: the file loads now.
        m_failedToLoad = false;
        setIsBuffering(true);
    }
}

// ---- controls ----

void MPVPlaybackService::play()
{
    if (m_endedURL && m_handle && !m_eventLoopEnded && !m_parked) {
        // libmpv has let the ended file go: it is loaded again, from its
        // beginning, as a new stream.
        const QString url = *std::exchange(m_endedURL, std::nullopt);
        beginLoad(url, std::nullopt);
        setFlagProperty("pause", false);
        loadPendingFile();
        return;
    }
    setPaused(false);
}

void MPVPlaybackService::setPaused(bool paused)
{
    m_pausedOnRequest = paused;
    setFlagProperty("pause", paused);
    setIsPlaying(!paused);
}

void MPVPlaybackService::seek(double position)
{
    commandAsync({ QStringLiteral("seek"), MPVOptions::commandNumber(position), QStringLiteral("absolute"),
        QStringLiteral("exact") });
    setCurrentTime(position);
}

void MPVPlaybackService::setVolume(float volume)
{
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    setVolumeValue(clamped);
    setDoubleProperty("volume", double(clamped) * 100);
}

void MPVPlaybackService::setRate(float rate)
{
    setPlaybackRate(rate);
    setDoubleProperty("speed", double(rate));
}

// ---- libmpv access ----

int MPVPlaybackService::command(const QStringList &arguments)
{
    return runCommand(arguments, false);
}

int MPVPlaybackService::commandAsync(const QStringList &arguments)
{
    return runCommand(arguments, true);
}

int MPVPlaybackService::runCommand(const QStringList &arguments, bool async)
{
    if (!m_handle)
        return MPV_ERROR_UNINITIALIZED;
    QList<QByteArray> copies;
    copies.reserve(arguments.size());
    for (const QString &argument : arguments)
        copies << argument.toUtf8();
    std::vector<const char *> list;
    list.reserve(size_t(copies.size()) + 1);
    for (const QByteArray &copy : copies)
        list.push_back(copy.constData());
    list.push_back(nullptr);
    // libmpv copies the arguments before it returns, also when not waiting.
    return async ? mpv_command_async(m_handle->get(), noReply, list.data())
                 : mpv_command(m_handle->get(), list.data());
}

void MPVPlaybackService::setFlagProperty(const char *name, bool value)
{
    if (!m_handle)
        return;
    int flag = value ? 1 : 0;
    // Not waited for; a failure comes back as an event.
    const int result
        = mpv_set_property_async(m_handle->get(), replyOfProperty(name), name, MPV_FORMAT_FLAG, &flag);
    if (result < 0)
        setError(QString::fromLatin1(name) + u' ' + localized(LocalizedKey::mpvPropertyNotSet)
            + QStringLiteral(": ") + errorText(result));
}

void MPVPlaybackService::setDoubleProperty(const char *name, double value)
{
    if (!m_handle)
        return;
    const int result
        = mpv_set_property_async(m_handle->get(), replyOfProperty(name), name, MPV_FORMAT_DOUBLE, &value);
    if (result < 0)
        setError(QString::fromLatin1(name) + u' ' + localized(LocalizedKey::mpvPropertyNotSet)
            + QStringLiteral(": ") + errorText(result));
}

QString MPVPlaybackService::errorText(int code)
{
    const char *text = mpv_error_string(code);
    if (!text || !*text)
        return localized(LocalizedKey::mpvUnknownError) + QStringLiteral(" (") + QString::number(code)
            + QLatin1Char(')');
    return QString::fromUtf8(text);
}

// ---- render side ----

MPVRenderSurface *MPVPlaybackService::attachedView() const
{
    return m_attachedObject ? m_attachedView : nullptr;
}

MPVOpenGLView *MPVPlaybackService::sharedVideoView()
{
    if (!m_sharedVideoView)
        m_sharedVideoView = new MPVOpenGLView(this);
    return m_sharedVideoView;
}

void MPVPlaybackService::attachView(MPVRenderSurface *surface)
{
    if (!surface)
        return;
    if (surface == attachedView()) {
        createRenderContext(surface);
        loadPendingFile();
        return;
    }
    // Video of a loaded file goes off with its render context; the new
    // surface's context turns it on again. libmpv allows one render context
    // per handle: the new one is asked for once the old one is gone.
    if (m_renderContext && m_fileLoadIssued)
        m_videoNeedsRestore = true;
    retireRenderContext(true);
    m_attachedView = surface;
    m_attachedObject = surface->surfaceObject();
    createRenderContext(surface);
    loadPendingFile();
}

void MPVPlaybackService::createRenderContext(MPVRenderSurface *surface)
{
    if (!surface || !m_handle || m_renderContext || m_renderCallbackTarget || m_retiringTarget)
        return;
    std::shared_ptr<MPVRenderCallbackTarget> target = MPVRenderCallbackTarget::make();
    MPVRenderCallbackTarget *raw = target.get();
    connect(raw, &MPVRenderCallbackTarget::created, this, [this, raw] { renderContextCreated(raw); });
    connect(raw, &MPVRenderCallbackTarget::failed, this,
        [this, raw](int code) { renderContextFailed(raw, code); });
    connect(raw, &MPVRenderCallbackTarget::released, this, [this, raw] { renderContextReleased(raw); });
    connect(raw, &MPVRenderCallbackTarget::frameRendered, this, [this, raw] {
        // A frame of a stopped stream drawn late is not this stream's.
        if (raw == m_renderCallbackTarget.get() && !m_awaitingStart && !m_parked)
            setHasProducedPlaybackOutput(true);
    });
    connect(raw, &MPVRenderCallbackTarget::updateRequested, this, [this, raw] {
        if (raw == m_renderCallbackTarget.get())
            if (MPVRenderSurface *view = attachedView())
                view->requestFrame();
    });
    m_renderCallbackTarget = target;
    surface->requestRenderContext(m_handle, target);
}

void MPVPlaybackService::renderContextCreated(MPVRenderCallbackTarget *target)
{
    if (target != m_renderCallbackTarget.get())
        return; // released meanwhile; the surface frees it
    m_renderContext = target->context();
    if (!m_renderContext) { // freed again before this arrived
        m_renderCallbackTarget.reset();
        return;
    }
    loadPendingFile();
    restoreVideoIfNeeded();
}

void MPVPlaybackService::renderContextFailed(MPVRenderCallbackTarget *target, int code)
{
    if (target != m_renderCallbackTarget.get())
        return;
    m_renderCallbackTarget.reset();
    setError(localized(LocalizedKey::mpvRenderContextError) + QStringLiteral(": ") + errorText(code));
    // Without a render context the file is never loaded: that is a failed
    // load (the coordinator falls back). The pending load stays; a later
    // attachView tries again and clears the failure once the file loads.
    if (m_pendingLoad && !m_fileLoadIssued) {
        m_failedToLoad = true;
        setIsBuffering(false);
    }
}

void MPVPlaybackService::renderContextReleased(MPVRenderCallbackTarget *target)
{
    if (target != m_renderCallbackTarget.get())
        return;
    // The render side let go of it (the view left its window): ask again,
    // the surface answers once it can draw.
    if (m_renderContext && m_fileLoadIssued)
        m_videoNeedsRestore = true;
    m_renderContext.reset();
    m_renderCallbackTarget.reset();
    if (MPVRenderSurface *surface = attachedView())
        createRenderContext(surface);
}

void MPVPlaybackService::retireRenderContext(bool waitForRelease)
{
    if (m_renderCallbackTarget) {
        MPVRenderCallbackTarget *target = m_renderCallbackTarget.get();
        disconnect(target, nullptr, this, nullptr);
        MPVRenderSurface *surface = attachedView();
        if (surface && waitForRelease) {
            m_retiringTarget = m_renderCallbackTarget;
            connect(target, &MPVRenderCallbackTarget::released, this, [this, target] {
                if (target != m_retiringTarget.get())
                    return;
                m_retiringTarget.reset();
                if (MPVRenderSurface *current = attachedView()) {
                    createRenderContext(current);
                    loadPendingFile();
                }
            });
        }
        if (surface)
            surface->releaseRenderContext(m_renderCallbackTarget);
        // A surface that has gone freed its context when it went.
    }
    m_renderContext.reset();
    m_renderCallbackTarget.reset();
}

void MPVPlaybackService::restoreVideoIfNeeded()
{
    if (!m_videoNeedsRestore || !m_handle)
        return;
    m_videoNeedsRestore = false;
    const QString track = m_videoTrackId ? QString::number(*m_videoTrackId) : QStringLiteral("auto");
    const QByteArray text = track.toUtf8();
    const char *value = text.constData();
    const int result = mpv_set_property_async(m_handle->get(), noReply, "vid", MPV_FORMAT_STRING, &value);
    if (result < 0)
        qDebug().noquote() << "libmpv did not turn the video on again:" << errorText(result);
}

// ---- published values ----

QVariantList MPVPlaybackService::audioTrackList() const
{
    return toVariantList(m_audioTracks);
}

QVariantList MPVPlaybackService::subtitleTrackList() const
{
    return toVariantList(m_subtitleTracks);
}

void MPVPlaybackService::setIsPlaying(bool value)
{
    m_isPlaying = value;
    emit isPlayingChanged();
}

void MPVPlaybackService::setCurrentTime(double value)
{
    m_currentTime = value;
    emit currentTimeChanged();
}

void MPVPlaybackService::setDuration(double value)
{
    m_duration = value;
    emit durationChanged();
}

void MPVPlaybackService::setPlaybackRate(float value)
{
    m_playbackRate = value;
    emit playbackRateChanged();
}

void MPVPlaybackService::setVolumeValue(float value)
{
    m_volume = value;
    emit volumeChanged();
}

void MPVPlaybackService::setIsBuffering(bool value)
{
    m_isBuffering = value;
    emit isBufferingChanged();
}

void MPVPlaybackService::setIsMuted(bool value)
{
    m_isMuted = value;
    emit isMutedChanged();
}

void MPVPlaybackService::setError(const std::optional<QString> &value)
{
    m_error = value;
    emit errorChanged();
}

void MPVPlaybackService::setHasProducedPlaybackOutput(bool value)
{
    // Told once per change, not once per frame.
    if (m_hasProducedPlaybackOutput == value)
        return;
    m_hasProducedPlaybackOutput = value;
    emit hasProducedPlaybackOutputChanged();
}

void MPVPlaybackService::setAudioTracks(const QList<TrackInfo> &tracks)
{
    m_audioTracks = tracks;
    emit audioTracksChanged();
}

void MPVPlaybackService::setSubtitleTracks(const QList<TrackInfo> &tracks)
{
    m_subtitleTracks = tracks;
    emit subtitleTracksChanged();
}

void MPVPlaybackService::setCurrentAudioTrackIndex(int value)
{
    m_currentAudioTrackIndex = value;
    emit currentAudioTrackIndexChanged();
}

void MPVPlaybackService::setCurrentSubtitleTrackIndex(int value)
{
    m_currentSubtitleTrackIndex = value;
    emit currentSubtitleTrackIndexChanged();
}

#include "moc_MPVPlaybackService.cpp"
