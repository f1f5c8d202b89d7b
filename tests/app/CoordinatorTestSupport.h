#pragma once

// Fakes for the playback coordinator's tests: engines scripted against a
// manual clock, a settings record the test changes at will, and an
// analytics back end that records what the coordinator sends.

#include "app/playback/ManualPlaybackClock.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/PlaybackLoadFailureReporting.h"
#include "shared/services/Analytics.h"
#include "shared/services/AnalyticsTracking.h"
#include "shared/services/LocalizationManager.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <ostream>

using namespace std::chrono_literals;

// A failed check names the states it compared ("loading(vlc, 2)"), found by
// GoogleTest next to the state's own namespace.
inline void PrintTo(const PlaybackCoordinator::CoordinatorState &state, std::ostream *out)
{
    *out << state.description().toStdString();
}

// An engine that, once loaded, reports actively playing from `startAfter`
// on (never when unset); its position is the time since it started.
class FakeEngine final : public PlaybackEngine, public PlaybackLoadFailureReporting
{
public:
    FakeEngine(PlayerKind kind, PlaybackClock &clock, QStringList &log) : m_kind(kind), m_clock(clock), m_log(log) {}

    // Script, applied to the next loads.
    std::optional<PlaybackClock::Duration> startAfter;
    bool failsToLoad = false;
    double itemDuration = 0;
    // Reports isPlaying from the start but never moves past position 0.
    bool stuckAtZero = false;
    // Reports neither playing nor buffering until it plays (as libvlc does
    // in its first second).
    bool quietStart = false;

    std::optional<PlaybackRequest> lastRequest;
    int loadCount = 0;
    int stopCount = 0;
    bool isLoaded() const { return m_loadedAt.has_value(); }

    PlayerKind kind() const override { return m_kind; }
    bool isPlaying() const override { return stuckAtZero ? isLoaded() : started(); }
    bool isBuffering() const override { return isLoaded() && !started() && !quietStart; }
    double currentTime() const override
    {
        if (!started() || stuckAtZero)
            return 0;
        return (m_clock.now() - (*m_loadedAt + *startAfter)).count() / 1000.0;
    }
    double duration() const override { return isLoaded() ? itemDuration : 0; }
    float playbackRate() const override { return 1.0f; }
    float volume() const override { return 1.0f; }
    void load(const PlaybackRequest &request) override
    {
        m_log.append(entry(u"load"));
        ++loadCount;
        lastRequest = request;
        m_loadedAt = m_clock.now();
    }
    void pause() override {}
    void play() override {}
    void stop() override
    {
        m_log.append(entry(u"stop"));
        ++stopCount;
        m_loadedAt.reset();
    }
    void seek(double) override {}
    void setVolume(float) override {}
    void setRate(float) override {}
    bool hasFailedToLoad() const override { return isLoaded() && failsToLoad; }

private:
    bool started() const { return m_loadedAt && startAfter && m_clock.now() >= *m_loadedAt + *startAfter; }
    QString entry(QStringView what) const { return QStringLiteral("%1 %2.%3").arg(m_clock.now().count()).arg(toRaw(m_kind), what); }

    PlayerKind m_kind;
    PlaybackClock &m_clock;
    QStringList &m_log;
    std::optional<PlaybackClock::Duration> m_loadedAt;
};

struct RecordedEvent
{
    QString name;
    AnalyticsParameters parameters;
    QString text(const QString &key) const
    {
        return parameters.contains(key) ? analyticsValueText(parameters.value(key)) : QString();
    }
};

class RecordingBackend final : public AnalyticsTracking
{
public:
    QList<RecordedEvent> events;
    void track(const QString &name, const AnalyticsParameters &parameters) override
    {
        events.append({name, parameters});
    }
    void setUserProperty(const std::optional<QString> &, const QString &) override {}
    void setUserID(const std::optional<QString> &) override {}

    QList<RecordedEvent> named(const QString &name) const
    {
        QList<RecordedEvent> found;
        for (const RecordedEvent &event : events) {
            if (event.name == name)
                found.append(event);
        }
        return found;
    }
    QStringList names() const
    {
        QStringList list;
        for (const RecordedEvent &event : events)
            list.append(event.name);
        return list;
    }
};

// A coordinator over three fake engines, a manual clock, settings the test
// edits and a recording analytics back end.
// The coordinator's texts follow the interface language; the checks read
// them in English unless a test switches the language after making the
// harness. The language before is restored afterwards.
struct EnglishInterface
{
    AppLanguage before = LocalizationManager::shared().currentLanguage();
    EnglishInterface() { LocalizationManager::shared().setCurrentLanguage(AppLanguage::english); }
    ~EnglishInterface() { LocalizationManager::shared().setCurrentLanguage(before); }
    EnglishInterface(const EnglishInterface &) = delete;
    EnglishInterface &operator=(const EnglishInterface &) = delete;
};

struct CoordinatorHarness
{
    EnglishInterface english;
    ManualPlaybackClock clock;
    QStringList log;
    FakeEngine avplayer{PlayerKind::avplayer, clock, log};
    FakeEngine vlc{PlayerKind::vlc, clock, log};
    FakeEngine mpv{PlayerKind::mpv, clock, log};
    AppSettings settings;
    int settingsReads = 0;
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    Analytics analytics{QStringLiteral("1.0 (1)")};
    std::unique_ptr<PlaybackCoordinator> coordinator;

    CoordinatorHarness()
    {
        analytics.addBackend(backend);
        coordinator = std::make_unique<PlaybackCoordinator>(
            PlaybackCoordinator::Engines{&avplayer, &vlc, &mpv},
            [this] {
                ++settingsReads;
                return settings;
            },
            analytics, clock);
    }

    FakeEngine &fake(PlayerKind kind)
    {
        switch (kind) {
        case PlayerKind::avplayer:
            return avplayer;
        case PlayerKind::vlc:
            return vlc;
        case PlayerKind::mpv:
            return mpv;
        }
        return avplayer;
    }

    // The engines loaded, with the time of each load in ms: "0 vlc", "12000 avplayer".
    QStringList loads() const
    {
        QStringList found;
        for (const QString &line : log) {
            if (line.endsWith(u".load"))
                found.append(line.chopped(5));
        }
        return found;
    }

    void advance(PlaybackClock::Duration by) { clock.advance(by); }
};

inline PlaybackRequest makeRequest(ContentKind kind, QString url = QStringLiteral("http://127.0.0.1/live/u/p/1.ts"),
                                   QString id = QStringLiteral("42"))
{
    PlaybackRequest request;
    request.id = std::move(id);
    request.title = QStringLiteral("Kanal");
    request.streamURL = std::move(url);
    request.contentKind = kind;
    return request;
}
