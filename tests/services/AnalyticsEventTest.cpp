/*
 * Checks that each analytics event has its wire name and parameter map, that playlist size buckets
 * switch at their edges, and that raw string conversions match exactly, in both directions, with
 * case counted. It also checks how loading errors, network reply errors and playback errors reduce
 * to analytics failure reasons. The tests are table driven: each case keeps its input together
 * with the expected result, and a label or trace names any case that fails.
 */
#include "shared/services/AnalyticsEvent.h"
#include "QtPrinting.h"
#include "shared/model/M3UError.h"
#include "shared/model/PlaybackError.h"
#include "shared/services/AnalyticsFailReasons.h"
#include "shared/services/URLError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using P = AnalyticsParameters;
// Turns a UTF-8 literal into a QString so that table rows stay short.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(AnalyticsEvent, NamesAndParametersOfEveryEvent)
{
    using C = AnalyticsContentType;
    struct Case
    {
        AnalyticsEvent event;
        const char *name;
        P parameters;
    };
    // Among these rows: a null engine becomes "unknown"; the add-success event gains a size_bucket
    // from the three counts (10 + 20 + 30 = 60 gives "0-1k"); a screen view carries its name under
    // both screen keys; search_used derives has_results from whether the count is above zero.
    const Case cases[] = {
        { AnalyticsEvent::playlistTypeSelected(AnalyticsPlaylistType::m3u), "playlist_type_selected",
            { { S("type"), S("m3u") } } },
        { AnalyticsEvent::playlistAddAttempt(AnalyticsPlaylistType::xtreamAPI), "playlist_add_attempt",
            { { S("type"), S("xtream_api") } } },
        { AnalyticsEvent::playlistAddSuccess(AnalyticsPlaylistType::m3u, 10, 20, 30), "playlist_add_success",
            { { S("type"), S("m3u") }, { S("channels"), qint64(10) }, { S("movies"), qint64(20) },
                { S("series"), qint64(30) }, { S("size_bucket"), S("0-1k") } } },
        { AnalyticsEvent::playlistAddFailed(AnalyticsPlaylistType::m3u, AnalyticsAddFailReason::http512),
            "playlist_add_failed", { { S("type"), S("m3u") }, { S("reason"), S("http_512") } } },
        { AnalyticsEvent::playbackStart(C::channel, S("VLC")), "playback_start",
            { { S("content_type"), S("channel") }, { S("engine"), S("VLC") } } },
        { AnalyticsEvent::playbackStart(C::movie, std::nullopt), "playback_start",
            { { S("content_type"), S("movie") }, { S("engine"), S("unknown") } } },
        { AnalyticsEvent::playbackFailed(C::series, AnalyticsPlaybackFailReason::timeout, std::nullopt),
            "playback_failed",
            { { S("content_type"), S("series") }, { S("reason"), S("timeout") },
                { S("engine"), S("unknown") } } },
        { AnalyticsEvent::engineFallback(S("VLC"), S("AVPlayer"), C::movie), "engine_fallback",
            { { S("from"), S("VLC") }, { S("to"), S("AVPlayer") }, { S("content_type"), S("movie") } } },
        { AnalyticsEvent::watch60s(C::channel), "watch_60s", { { S("content_type"), S("channel") } } },
        { AnalyticsEvent::watch5min(C::series), "watch_5min", { { S("content_type"), S("series") } } },
        { AnalyticsEvent::watchComplete(C::movie, 97), "watch_complete",
            { { S("content_type"), S("movie") }, { S("percent"), qint64(97) } } },
        { AnalyticsEvent::favoriteAdded(C::series), "favorite_added",
            { { S("content_type"), S("series") } } },
        { AnalyticsEvent::searchUsed(0), "search_used",
            { { S("result_count"), qint64(0) }, { S("has_results"), false } } },
        { AnalyticsEvent::searchUsed(1), "search_used",
            { { S("result_count"), qint64(1) }, { S("has_results"), true } } },
        { AnalyticsEvent::subtitleSearch(true), "subtitle_search", { { S("found"), true } } },
        { AnalyticsEvent::subtitleSearch(false), "subtitle_search", { { S("found"), false } } },
        { AnalyticsEvent::screenView(S("EPG")), "screen_view",
            { { S("firebase_screen"), S("EPG") }, { S("screen_name"), S("EPG") } } },
        { AnalyticsEvent::appOpen(), "app_open", {} },
        { AnalyticsEvent::returnOpen(), "return_open", {} },
        { AnalyticsEvent::onboardingStart(), "onboarding_start", {} },
        { AnalyticsEvent::epgOpened(), "epg_opened", {} },
        { AnalyticsEvent::reviewPromptShown(), "review_prompt_shown", {} },
    };
    for (const Case &c : cases) {
        // The trace tags every failure in this pass with the event name being checked.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.event.name(), S(c.name));
        // Parameters are compared as a whole, so any extra or missing key fails the row.
        EXPECT_EQ(c.event.parameters(), c.parameters);
    }
}

TEST(AnalyticsEvent, SizeBucketEdges)
{
    struct Case
    {
        qint64 channels, movies, series;
        const char *bucket;
    };
    // The bucket follows the sum of the three counts: 999 stays in "0-1k", 400 + 500 + 100 = 1000
    // is the first "1k-10k", 10000, 50000 and 150000 open the next buckets (100000 + 49999 + 1 =
    // 150000), and a negative total (-5) falls in "0-1k".
    const Case cases[] = {
        { -5, 0, 0, "0-1k" },
        { 0, 0, 0, "0-1k" },
        { 999, 0, 0, "0-1k" },
        { 333, 333, 333, "0-1k" },
        { 400, 500, 100, "1k-10k" },
        { 1000, 0, 0, "1k-10k" },
        { 0, 9999, 0, "1k-10k" },
        { 0, 0, 10000, "10k-50k" },
        { 49999, 0, 0, "10k-50k" },
        { 50000, 0, 0, "50k-150k" },
        { 149999, 0, 0, "50k-150k" },
        { 100000, 49999, 1, "150k+" },
        { 150000, 0, 0, "150k+" },
        { 1000000, 0, 0, "150k+" },
    };
    for (const Case &c : cases) {
        // Only the size_bucket entry is read from the parameter map.
        const auto parameters
            = AnalyticsEvent::playlistAddSuccess(AnalyticsPlaylistType::m3u, c.channels, c.movies, c.series)
                  .parameters();
        EXPECT_EQ(parameters.value(S("size_bucket")), AnalyticsValue(S(c.bucket)))
            << c.channels << "+" << c.movies << "+" << c.series;
    }
}

TEST(AnalyticsEvent, RawValuesAreExactAndCaseSensitive)
{
    EXPECT_EQ(toRaw(AnalyticsPlaylistType::xtreamAPI), S("xtream_api"));
    EXPECT_EQ(fromRaw<AnalyticsPlaylistType>(u"xtream_api"), AnalyticsPlaylistType::xtreamAPI);
    // Raw matching is exact: the camel-case spelling is rejected and no value results.
    EXPECT_FALSE(fromRaw<AnalyticsPlaylistType>(u"xtreamAPI").has_value());
    EXPECT_EQ(fromRaw<AnalyticsContentType>(u"series"), AnalyticsContentType::series);
    // A capitalised raw value is rejected for content types too.
    EXPECT_FALSE(fromRaw<AnalyticsContentType>(u"Series").has_value());
    // Each reason is checked both ways: toRaw must give the string, and fromRaw of that string
    // must give the reason back.
    const std::pair<AnalyticsAddFailReason, const char *> addReasons[] = {
        { AnalyticsAddFailReason::invalidURL, "invalid_url" },
        { AnalyticsAddFailReason::authFailed, "auth_failed" },
        { AnalyticsAddFailReason::http403, "http_403" },
        { AnalyticsAddFailReason::http512, "http_512" },
        { AnalyticsAddFailReason::timeout, "timeout" },
        { AnalyticsAddFailReason::parseError, "parse_error" },
        { AnalyticsAddFailReason::emptyPlaylist, "empty_playlist" },
        { AnalyticsAddFailReason::unknown, "unknown" },
    };
    for (const auto &[reason, raw] : addReasons) {
        EXPECT_EQ(toRaw(reason), S(raw));
        EXPECT_EQ(fromRaw<AnalyticsAddFailReason>(S(raw)), reason);
    }
    // Playback reasons are checked both ways like the add reasons above; "timeout" and "unknown"
    // are the same strings in both tables.
    const std::pair<AnalyticsPlaybackFailReason, const char *> playbackReasons[] = {
        { AnalyticsPlaybackFailReason::codecUnsupported, "codec_unsupported" },
        { AnalyticsPlaybackFailReason::formatUnsupported, "format_unsupported" },
        { AnalyticsPlaybackFailReason::networkFailed, "network_failed" },
        { AnalyticsPlaybackFailReason::timeout, "timeout" },
        { AnalyticsPlaybackFailReason::unknown, "unknown" },
    };
    for (const auto &[reason, raw] : playbackReasons) {
        EXPECT_EQ(toRaw(reason), S(raw));
        EXPECT_EQ(fromRaw<AnalyticsPlaybackFailReason>(S(raw)), reason);
    }
    // An upper-case add reason is rejected, just like the types above.
    EXPECT_FALSE(fromRaw<AnalyticsAddFailReason>(u"HTTP_403").has_value());
    // The app's playlist and content kinds map onto the analytics enums, with an episode counted
    // as "series".
    EXPECT_EQ(analyticsPlaylistType(PlaylistType::xtreamCodes), AnalyticsPlaylistType::xtreamAPI);
    EXPECT_EQ(analyticsPlaylistType(PlaylistType::m3u), AnalyticsPlaylistType::m3u);
    EXPECT_EQ(analyticsContentType(ContentKind::liveChannel), AnalyticsContentType::channel);
    EXPECT_EQ(analyticsContentType(ContentKind::movie), AnalyticsContentType::movie);
    EXPECT_EQ(analyticsContentType(ContentKind::episode), AnalyticsContentType::series);
}

TEST(AnalyticsFailReasons, AddFailuresMapToReasons)
{
    using R = AnalyticsAddFailReason;
    struct Case
    {
        std::exception_ptr error;
        R reason;
        const char *label;
    };
    // For HTTP status errors, 401 means auth failure, 403 and 512 have their own reasons, 408,
    // 504, 522 and 524 mean timeout, and 404 and 500 fall back to unknown; a thrown non-exception
    // (42) and an empty exception_ptr also give unknown.
    const Case cases[] = {
        { std::make_exception_ptr(M3UError::invalidURL()), R::invalidURL, "m3u invalidURL" },
        { std::make_exception_ptr(M3UError::invalidEncoding()), R::parseError, "m3u invalidEncoding" },
        { std::make_exception_ptr(M3UError::notM3UFormat()), R::parseError, "m3u notM3UFormat" },
        { std::make_exception_ptr(M3UError::noChannelsFound()), R::emptyPlaylist, "m3u noChannelsFound" },
        { std::make_exception_ptr(M3UError::httpError(401)), R::authFailed, "http 401" },
        { std::make_exception_ptr(M3UError::httpError(403)), R::http403, "http 403" },
        { std::make_exception_ptr(M3UError::httpError(404)), R::unknown, "http 404" },
        { std::make_exception_ptr(M3UError::httpError(408)), R::timeout, "http 408" },
        { std::make_exception_ptr(M3UError::httpError(500)), R::unknown, "http 500" },
        { std::make_exception_ptr(M3UError::httpError(504)), R::timeout, "http 504" },
        { std::make_exception_ptr(M3UError::httpError(512)), R::http512, "http 512" },
        { std::make_exception_ptr(M3UError::httpError(522)), R::timeout, "http 522" },
        { std::make_exception_ptr(M3UError::httpError(524)), R::timeout, "http 524" },
        { std::make_exception_ptr(URLError(URLError::Code::timedOut, S("t"))), R::timeout, "url timedOut" },
        { std::make_exception_ptr(URLError(URLError::Code::badURL, S("b"))), R::invalidURL, "url badURL" },
        { std::make_exception_ptr(URLError(URLError::Code::unsupportedURL, S("u"))), R::invalidURL,
            "url unsupported" },
        { std::make_exception_ptr(URLError(URLError::Code::userAuthenticationRequired, S("a"))),
            R::authFailed, "url auth" },
        { std::make_exception_ptr(URLError(URLError::Code::cancelled, S("c"))), R::unknown, "url cancelled" },
        { std::make_exception_ptr(URLError(URLError::Code::other, S("o"))), R::unknown, "url other" },
        { std::make_exception_ptr(ZumliError(S("any"))), R::unknown, "other error" },
        { std::make_exception_ptr(std::runtime_error("x")), R::unknown, "std error" },
        { std::make_exception_ptr(42), R::unknown, "not an exception" },
        { std::exception_ptr(), R::unknown, "none" },
    };
    // The label names the failing case, since exception pointers print nothing readable.
    for (const Case &c : cases)
        EXPECT_EQ(analyticsAddFailReason(c.error), c.reason) << c.label;
}

TEST(AnalyticsFailReasons, NetworkReplyErrorsBecomeURLErrorCodes)
{
    // Qt network reply errors turn into URL error codes, and an error with no code of its own,
    // such as a refused connection, becomes other.
    EXPECT_EQ(URLError::codeFor(QNetworkReply::TimeoutError), URLError::Code::timedOut);
    EXPECT_EQ(URLError::codeFor(QNetworkReply::ProtocolUnknownError), URLError::Code::unsupportedURL);
    EXPECT_EQ(URLError::codeFor(QNetworkReply::AuthenticationRequiredError),
        URLError::Code::userAuthenticationRequired);
    EXPECT_EQ(URLError::codeFor(QNetworkReply::OperationCanceledError), URLError::Code::cancelled);
    EXPECT_EQ(URLError::codeFor(QNetworkReply::ConnectionRefusedError), URLError::Code::other);
}

TEST(AnalyticsFailReasons, PlaybackErrorsMapByKindIgnoringPayloads)
{
    using R = AnalyticsPlaybackFailReason;
    // The reason depends only on the kind of error: a codec with or without a name gives the same
    // result, and so does any message text.
    EXPECT_EQ(analyticsPlaybackFailReason(PlaybackError::codecUnsupported(S("hevc"))), R::codecUnsupported);
    EXPECT_EQ(analyticsPlaybackFailReason(PlaybackError::codecUnsupported()), R::codecUnsupported);
    EXPECT_EQ(analyticsPlaybackFailReason(PlaybackError::formatUnsupported()), R::formatUnsupported);
    EXPECT_EQ(analyticsPlaybackFailReason(PlaybackError::networkFailed(S("reset"))), R::networkFailed);
    EXPECT_EQ(analyticsPlaybackFailReason(PlaybackError::startupTimeout()), R::timeout);
    EXPECT_EQ(analyticsPlaybackFailReason(PlaybackError::unknown(S("boom"))), R::unknown);
}
