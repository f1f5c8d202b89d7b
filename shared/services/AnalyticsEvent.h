#pragma once

#include "AnalyticsTracking.h"
#include "shared/model/ContentKind.h"
#include "shared/model/Playlist.h"
#include "shared/model/RawValue.h"

#include <QString>

#include <optional>

// The kind of content an event is about, sent under "content_type".
enum class AnalyticsContentType { channel, movie, series };
QString toRaw(AnalyticsContentType value);
template<> std::optional<AnalyticsContentType> fromRaw<AnalyticsContentType>(QStringView raw);
// liveChannel is reported as channel, movie as movie, episode as series.
AnalyticsContentType analyticsContentType(ContentKind kind);

// The kind of playlist, sent under "type".
enum class AnalyticsPlaylistType { m3u, xtreamAPI };
QString toRaw(AnalyticsPlaylistType value);
template<> std::optional<AnalyticsPlaylistType> fromRaw<AnalyticsPlaylistType>(QStringView raw);
AnalyticsPlaylistType analyticsPlaylistType(PlaylistType type);

// Why adding a playlist failed, sent under "reason" of "playlist_add_failed".
enum class AnalyticsAddFailReason {
    invalidURL,
    authFailed,
    http403,
    http512,
    timeout,
    parseError,
    emptyPlaylist,
    unknown
};
QString toRaw(AnalyticsAddFailReason value);
template<> std::optional<AnalyticsAddFailReason> fromRaw<AnalyticsAddFailReason>(QStringView raw);

// Why playback failed, sent under "reason" of "playback_failed".
enum class AnalyticsPlaybackFailReason {
    codecUnsupported,
    formatUnsupported,
    networkFailed,
    timeout,
    unknown
};
QString toRaw(AnalyticsPlaybackFailReason value);
template<> std::optional<AnalyticsPlaybackFailReason> fromRaw<AnalyticsPlaybackFailReason>(QStringView raw);

// One usage event: its name and the parameters it sends. Built by the
// reporter and handed to Analytics::track; the parameters are computed only
// when the facade is switched on.
class AnalyticsEvent
{
public:
    enum class Kind {
        playlistTypeSelected,
        playlistAddAttempt,
        playlistAddSuccess,
        playlistAddFailed,
        playbackStart,
        playbackFailed,
        engineFallback,
        watch60s,
        watch5min,
        watchComplete,
        favoriteAdded,
        searchUsed,
        subtitleSearch,
        screenView,
        appOpen,
        returnOpen,
        onboardingStart,
        epgOpened,
        reviewPromptShown,
    };

    static AnalyticsEvent playlistTypeSelected(AnalyticsPlaylistType type);
    static AnalyticsEvent playlistAddAttempt(AnalyticsPlaylistType type);
    static AnalyticsEvent playlistAddSuccess(
        AnalyticsPlaylistType type, qint64 channels, qint64 movies, qint64 series);
    static AnalyticsEvent playlistAddFailed(AnalyticsPlaylistType type, AnalyticsAddFailReason reason);
    static AnalyticsEvent playbackStart(AnalyticsContentType content, const std::optional<QString> &engine);
    static AnalyticsEvent playbackFailed(AnalyticsContentType content, AnalyticsPlaybackFailReason reason,
        const std::optional<QString> &engine);
    static AnalyticsEvent engineFallback(
        const QString &from, const QString &to, AnalyticsContentType content);
    static AnalyticsEvent watch60s(AnalyticsContentType content);
    static AnalyticsEvent watch5min(AnalyticsContentType content);
    static AnalyticsEvent watchComplete(AnalyticsContentType content, qint64 percent);
    static AnalyticsEvent favoriteAdded(AnalyticsContentType content);
    static AnalyticsEvent searchUsed(qint64 resultCount);
    static AnalyticsEvent subtitleSearch(bool found);
    static AnalyticsEvent screenView(const QString &name);
    static AnalyticsEvent appOpen();
    static AnalyticsEvent returnOpen();
    static AnalyticsEvent onboardingStart();
    static AnalyticsEvent epgOpened();
    static AnalyticsEvent reviewPromptShown();

    Kind kind() const { return m_kind; }
    QString name() const;
    AnalyticsParameters parameters() const;

    // "size_bucket" of a playlist of `total` entries: "0-1k", "1k-10k",
    // "10k-50k", "50k-150k" or "150k+".
    static QString sizeBucket(qint64 total);

private:
    explicit AnalyticsEvent(Kind kind)
        : m_kind(kind)
    { }

    Kind m_kind;
    AnalyticsPlaylistType m_playlistType = AnalyticsPlaylistType::m3u;
    AnalyticsContentType m_content = AnalyticsContentType::channel;
    AnalyticsAddFailReason m_addReason = AnalyticsAddFailReason::unknown;
    AnalyticsPlaybackFailReason m_playbackReason = AnalyticsPlaybackFailReason::unknown;
    qint64 m_channels = 0;
    qint64 m_movies = 0;
    qint64 m_series = 0;
    qint64 m_number = 0; // percent or result count
    bool m_flag = false; // subtitle found
    std::optional<QString> m_engine;
    QString m_text; // screen name, or the engine fallen back from
    QString m_otherText; // the engine fallen back to
};
