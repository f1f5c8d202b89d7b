/*
 * Turns analytics events into an event name and a parameter map, and converts the reporting enums
 * to and from their wire texts. Factories record only the fields their kind uses, and name and
 * parameters switch on that kind to pick the text and the keys to emit. Each enum's texts live in
 * one pair table, read forwards by rawOf and backwards by matchRaw, so the two directions cannot
 * disagree. Engine names fall back to "unknown", and unlisted enum values come out as empty texts.
 */
#include "AnalyticsEvent.h"

#include <utility>

namespace {

// Linear scan for the first entry whose text equals raw exactly, comparing case-sensitively; any
// other text gives nullopt, so "M3U" does not match "m3u".
template<typename E, std::size_t N>
std::optional<E> matchRaw(QStringView raw, const std::pair<E, const char16_t *> (&table)[N])
{
    for (const auto &[value, text] : table) {
        if (raw == QStringView(text))
            return value;
    }
    return std::nullopt;
}

// Returns the text of the first entry holding value, or an empty QString when the value has no
// entry, such as an integer cast to the enum outside its listed values.
template<typename E, std::size_t N> QString rawOf(E value, const std::pair<E, const char16_t *> (&table)[N])
{
    for (const auto &[candidate, text] : table) {
        if (candidate == value)
            return QString::fromUtf16(text);
    }
    return QString();
}

const std::pair<AnalyticsContentType, const char16_t *> kContentTypes[] = {
    { AnalyticsContentType::channel, u"channel" },
    { AnalyticsContentType::movie, u"movie" },
    { AnalyticsContentType::series, u"series" },
};

// The Xtream type goes out as "xtream_api", and fromRaw accepts only that exact spelling back.
const std::pair<AnalyticsPlaylistType, const char16_t *> kPlaylistTypes[] = {
    { AnalyticsPlaylistType::m3u, u"m3u" },
    { AnalyticsPlaylistType::xtreamAPI, u"xtream_api" },
};

// Both fail-reason tables contain "timeout" and "unknown"; each table is searched on its own, so
// these texts never clash between the two enums.
const std::pair<AnalyticsAddFailReason, const char16_t *> kAddFailReasons[] = {
    { AnalyticsAddFailReason::invalidURL, u"invalid_url" },
    { AnalyticsAddFailReason::authFailed, u"auth_failed" },
    { AnalyticsAddFailReason::http403, u"http_403" },
    { AnalyticsAddFailReason::http512, u"http_512" },
    { AnalyticsAddFailReason::timeout, u"timeout" },
    { AnalyticsAddFailReason::parseError, u"parse_error" },
    { AnalyticsAddFailReason::emptyPlaylist, u"empty_playlist" },
    { AnalyticsAddFailReason::unknown, u"unknown" },
};

const std::pair<AnalyticsPlaybackFailReason, const char16_t *> kPlaybackFailReasons[] = {
    { AnalyticsPlaybackFailReason::codecUnsupported, u"codec_unsupported" },
    { AnalyticsPlaybackFailReason::formatUnsupported, u"format_unsupported" },
    { AnalyticsPlaybackFailReason::networkFailed, u"network_failed" },
    { AnalyticsPlaybackFailReason::timeout, u"timeout" },
    { AnalyticsPlaybackFailReason::unknown, u"unknown" },
};

// A missing engine is reported as "unknown" rather than left out, so both playback events carry
// the engine key.
QString engineOrUnknown(const std::optional<QString> &engine)
{
    return engine ? *engine : QStringLiteral("unknown");
}

} // namespace

QString analyticsValueText(const AnalyticsValue &value)
{
    // Tries text, then number; anything else is read as the bool alternative, so 42 gives "42" and
    // true gives "true".
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *number = std::get_if<qint64>(&value))
        return QString::number(*number);
    return std::get<bool>(value) ? QStringLiteral("true") : QStringLiteral("false");
}

QString toRaw(AnalyticsContentType value)
{
    return rawOf(value, kContentTypes);
}
// Specialization of the fromRaw template for content types; like the others it only forwards to
// the table search.
template<> std::optional<AnalyticsContentType> fromRaw<AnalyticsContentType>(QStringView raw)
{
    return matchRaw(raw, kContentTypes);
}

QString toRaw(AnalyticsPlaylistType value)
{
    return rawOf(value, kPlaylistTypes);
}
template<> std::optional<AnalyticsPlaylistType> fromRaw<AnalyticsPlaylistType>(QStringView raw)
{
    return matchRaw(raw, kPlaylistTypes);
}

AnalyticsContentType analyticsContentType(ContentKind kind)
{
    // Episodes count as series content; the return after the switch covers a value outside the
    // listed enumerators.
    switch (kind) {
    case ContentKind::liveChannel:
        return AnalyticsContentType::channel;
    case ContentKind::movie:
        return AnalyticsContentType::movie;
    case ContentKind::episode:
        return AnalyticsContentType::series;
    }
    return AnalyticsContentType::channel;
}

AnalyticsPlaylistType analyticsPlaylistType(PlaylistType type)
{
    // Only xtreamCodes maps to the Xtream type; every other playlist type is counted as m3u.
    return type == PlaylistType::xtreamCodes ? AnalyticsPlaylistType::xtreamAPI : AnalyticsPlaylistType::m3u;
}

QString toRaw(AnalyticsAddFailReason value)
{
    return rawOf(value, kAddFailReasons);
}
template<> std::optional<AnalyticsAddFailReason> fromRaw<AnalyticsAddFailReason>(QStringView raw)
{
    return matchRaw(raw, kAddFailReasons);
}

QString toRaw(AnalyticsPlaybackFailReason value)
{
    return rawOf(value, kPlaybackFailReasons);
}
template<> std::optional<AnalyticsPlaybackFailReason> fromRaw<AnalyticsPlaybackFailReason>(QStringView raw)
{
    return matchRaw(raw, kPlaybackFailReasons);
}

AnalyticsEvent AnalyticsEvent::playlistTypeSelected(AnalyticsPlaylistType type)
{
    // Each factory starts from the kind alone and sets only the fields that kind's parameters case
    // reads; the other fields keep their defaults and are never sent.
    AnalyticsEvent event(Kind::playlistTypeSelected);
    event.m_playlistType = type;
    return event;
}

AnalyticsEvent AnalyticsEvent::playlistAddAttempt(AnalyticsPlaylistType type)
{
    AnalyticsEvent event(Kind::playlistAddAttempt);
    event.m_playlistType = type;
    return event;
}

// The three counts are kept separately, and parameters also buckets their sum.
AnalyticsEvent AnalyticsEvent::playlistAddSuccess(
    AnalyticsPlaylistType type, qint64 channels, qint64 movies, qint64 series)
{
    AnalyticsEvent event(Kind::playlistAddSuccess);
    event.m_playlistType = type;
    event.m_channels = channels;
    event.m_movies = movies;
    event.m_series = series;
    return event;
}

AnalyticsEvent AnalyticsEvent::playlistAddFailed(AnalyticsPlaylistType type, AnalyticsAddFailReason reason)
{
    AnalyticsEvent event(Kind::playlistAddFailed);
    event.m_playlistType = type;
    event.m_addReason = reason;
    return event;
}

AnalyticsEvent AnalyticsEvent::playbackStart(
    AnalyticsContentType content, const std::optional<QString> &engine)
{
    AnalyticsEvent event(Kind::playbackStart);
    event.m_content = content;
    event.m_engine = engine;
    return event;
}

AnalyticsEvent AnalyticsEvent::playbackFailed(
    AnalyticsContentType content, AnalyticsPlaybackFailReason reason, const std::optional<QString> &engine)
{
    AnalyticsEvent event(Kind::playbackFailed);
    event.m_content = content;
    event.m_playbackReason = reason;
    event.m_engine = engine;
    return event;
}

AnalyticsEvent AnalyticsEvent::engineFallback(
    const QString &from, const QString &to, AnalyticsContentType content)
{
    AnalyticsEvent event(Kind::engineFallback);
    // from and to reuse the generic text slots; parameters reads them back under the "from" and
    // "to" keys.
    event.m_text = from;
    event.m_otherText = to;
    event.m_content = content;
    return event;
}

AnalyticsEvent AnalyticsEvent::watch60s(AnalyticsContentType content)
{
    AnalyticsEvent event(Kind::watch60s);
    event.m_content = content;
    return event;
}

AnalyticsEvent AnalyticsEvent::watch5min(AnalyticsContentType content)
{
    AnalyticsEvent event(Kind::watch5min);
    event.m_content = content;
    return event;
}

AnalyticsEvent AnalyticsEvent::watchComplete(AnalyticsContentType content, qint64 percent)
{
    AnalyticsEvent event(Kind::watchComplete);
    event.m_content = content;
    // m_number also carries the search result count; only the kind decides which meaning
    // parameters gives it.
    event.m_number = percent;
    return event;
}

AnalyticsEvent AnalyticsEvent::favoriteAdded(AnalyticsContentType content)
{
    AnalyticsEvent event(Kind::favoriteAdded);
    event.m_content = content;
    return event;
}

AnalyticsEvent AnalyticsEvent::searchUsed(qint64 resultCount)
{
    AnalyticsEvent event(Kind::searchUsed);
    event.m_number = resultCount;
    return event;
}

AnalyticsEvent AnalyticsEvent::subtitleSearch(bool found)
{
    AnalyticsEvent event(Kind::subtitleSearch);
    event.m_flag = found;
    return event;
}

AnalyticsEvent AnalyticsEvent::screenView(const QString &name)
{
    AnalyticsEvent event(Kind::screenView);
    // The screen name sits in m_text, which parameters emits under two keys.
    event.m_text = name;
    return event;
}

// Kinds without data need no fields, and their parameters stay empty.
AnalyticsEvent AnalyticsEvent::appOpen()
{
    return AnalyticsEvent(Kind::appOpen);
}
AnalyticsEvent AnalyticsEvent::returnOpen()
{
    return AnalyticsEvent(Kind::returnOpen);
}
AnalyticsEvent AnalyticsEvent::onboardingStart()
{
    return AnalyticsEvent(Kind::onboardingStart);
}
AnalyticsEvent AnalyticsEvent::epgOpened()
{
    return AnalyticsEvent(Kind::epgOpened);
}
AnalyticsEvent AnalyticsEvent::reviewPromptShown()
{
    return AnalyticsEvent(Kind::reviewPromptShown);
}

// Maps each kind to its fixed event name; a kind outside the listed values falls through to an
// empty name.
QString AnalyticsEvent::name() const
{
    switch (m_kind) {
    case Kind::playlistTypeSelected:
        return QStringLiteral("playlist_type_selected");
    case Kind::playlistAddAttempt:
        return QStringLiteral("playlist_add_attempt");
    case Kind::playlistAddSuccess:
        return QStringLiteral("playlist_add_success");
    case Kind::playlistAddFailed:
        return QStringLiteral("playlist_add_failed");
    case Kind::playbackStart:
        return QStringLiteral("playback_start");
    case Kind::playbackFailed:
        return QStringLiteral("playback_failed");
    case Kind::engineFallback:
        return QStringLiteral("engine_fallback");
    case Kind::watch60s:
        return QStringLiteral("watch_60s");
    case Kind::watch5min:
        return QStringLiteral("watch_5min");
    case Kind::watchComplete:
        return QStringLiteral("watch_complete");
    case Kind::favoriteAdded:
        return QStringLiteral("favorite_added");
    case Kind::searchUsed:
        return QStringLiteral("search_used");
    case Kind::subtitleSearch:
        return QStringLiteral("subtitle_search");
    case Kind::screenView:
        return QStringLiteral("screen_view");
    case Kind::appOpen:
        return QStringLiteral("app_open");
    case Kind::returnOpen:
        return QStringLiteral("return_open");
    case Kind::onboardingStart:
        return QStringLiteral("onboarding_start");
    case Kind::epgOpened:
        return QStringLiteral("epg_opened");
    case Kind::reviewPromptShown:
        return QStringLiteral("review_prompt_shown");
    }
    return QString();
}

// Starts empty and adds only the keys the kind defines; the open, onboarding, guide and prompt
// kinds send none of their own, and the facade later adds the platform and version keys.
AnalyticsParameters AnalyticsEvent::parameters() const
{
    const QString type = QStringLiteral("type");
    const QString contentType = QStringLiteral("content_type");
    const QString engine = QStringLiteral("engine");
    AnalyticsParameters parameters;
    switch (m_kind) {
    case Kind::playlistTypeSelected:
    case Kind::playlistAddAttempt:
        // A playlist type value missing from the table is sent as an empty "type" text, because
        // rawOf returns one for unlisted values.
        parameters.insert(type, toRaw(m_playlistType));
        break;
    case Kind::playlistAddSuccess:
        parameters.insert(type, toRaw(m_playlistType));
        // Each raw count is sent alongside the bucket.
        parameters.insert(QStringLiteral("channels"), m_channels);
        parameters.insert(QStringLiteral("movies"), m_movies);
        parameters.insert(QStringLiteral("series"), m_series);
        // Bucketed on the total: 800 channels, 300 movies and 0 series sum to 1100, which falls in
        // "1k-10k".
        parameters.insert(QStringLiteral("size_bucket"), sizeBucket(m_channels + m_movies + m_series));
        break;
    case Kind::playlistAddFailed:
        parameters.insert(type, toRaw(m_playlistType));
        parameters.insert(QStringLiteral("reason"), toRaw(m_addReason));
        break;
    case Kind::playbackStart:
        parameters.insert(contentType, toRaw(m_content));
        parameters.insert(engine, engineOrUnknown(m_engine));
        break;
    case Kind::playbackFailed:
        parameters.insert(contentType, toRaw(m_content));
        parameters.insert(QStringLiteral("reason"), toRaw(m_playbackReason));
        parameters.insert(engine, engineOrUnknown(m_engine));
        break;
    case Kind::engineFallback:
        parameters.insert(QStringLiteral("from"), m_text);
        parameters.insert(QStringLiteral("to"), m_otherText);
        parameters.insert(contentType, toRaw(m_content));
        break;
    case Kind::watch60s:
    case Kind::watch5min:
    case Kind::favoriteAdded:
        parameters.insert(contentType, toRaw(m_content));
        break;
    case Kind::watchComplete:
        parameters.insert(contentType, toRaw(m_content));
        // The percent is sent exactly as given, with no clamping to the 0 to 100 range.
        parameters.insert(QStringLiteral("percent"), m_number);
        break;
    case Kind::searchUsed:
        parameters.insert(QStringLiteral("result_count"), m_number);
        // Derived from the count: 0 gives false and 1 or more gives true; a negative count also
        // gives false.
        parameters.insert(QStringLiteral("has_results"), m_number > 0);
        break;
    case Kind::subtitleSearch:
        parameters.insert(QStringLiteral("found"), m_flag);
        break;
    case Kind::screenView:
        // The same screen name is sent under both keys.
        parameters.insert(QStringLiteral("firebase_screen"), m_text);
        parameters.insert(QStringLiteral("screen_name"), m_text);
        break;
    case Kind::appOpen:
    case Kind::returnOpen:
    case Kind::onboardingStart:
    case Kind::epgOpened:
    case Kind::reviewPromptShown:
        break;
    }
    return parameters;
}

// Upper bounds are exclusive: 999 gives "0-1k", 1000 gives "1k-10k" and 150000 gives "150k+"; a
// negative total lands in "0-1k".
QString AnalyticsEvent::sizeBucket(qint64 total)
{
    if (total < 1000)
        return QStringLiteral("0-1k");
    if (total < 10000)
        return QStringLiteral("1k-10k");
    if (total < 50000)
        return QStringLiteral("10k-50k");
    if (total < 150000)
        return QStringLiteral("50k-150k");
    return QStringLiteral("150k+");
}
