/*
 * Turns thrown import errors and engine playback errors into the small reason enums that the
 * analytics events send. An exception_ptr is rethrown and handed to the std::exception overload,
 * which tests for M3UError first and URLError second, mapping each by its kind or code. The M3U
 * parser's HTTP failures go through a status-code table. Anything not recognised, including a null
 * pointer or a thrown value that is not a std::exception, ends as unknown.
 */
#include "AnalyticsFailReasons.h"

#include "URLError.h"
#include "shared/model/M3UError.h"
#include "shared/model/PlaybackError.h"

namespace {

// 401 counts as an authentication failure, and 408, 504, 522 and 524 all report as timeout. Any
// other status, including the 0 used when no status was recorded, is unknown.
AnalyticsAddFailReason reasonForHttpStatus(int status)
{
    switch (status) {
    case 401:
        return AnalyticsAddFailReason::authFailed;
    case 403:
        return AnalyticsAddFailReason::http403;
    case 512:
        return AnalyticsAddFailReason::http512;
    case 408:
    case 504:
    case 522:
    case 524:
        return AnalyticsAddFailReason::timeout;
    default:
        return AnalyticsAddFailReason::unknown;
    }
}

} // namespace

AnalyticsAddFailReason analyticsAddFailReason(const std::exception &error)
{
    // A match here returns before the URLError test runs, so an error of both types is judged as
    // an M3UError.
    if (const auto *m3u = dynamic_cast<const M3UError *>(&error)) {
        switch (m3u->kind()) {
        case M3UError::Kind::invalidURL:
            return AnalyticsAddFailReason::invalidURL;
        case M3UError::Kind::invalidEncoding:
        case M3UError::Kind::notM3UFormat:
            return AnalyticsAddFailReason::parseError;
        case M3UError::Kind::noChannelsFound:
            return AnalyticsAddFailReason::emptyPlaylist;
        case M3UError::Kind::httpError:
            // A missing status becomes 0, which the table maps to unknown.
            return reasonForHttpStatus(m3u->statusCode().value_or(0));
        }
        // Reached only if the kind holds a value outside the listed cases.
        return AnalyticsAddFailReason::unknown;
    }
    if (const auto *url = dynamic_cast<const URLError *>(&error)) {
        switch (url->code()) {
        case URLError::Code::timedOut:
            return AnalyticsAddFailReason::timeout;
        case URLError::Code::badURL:
        case URLError::Code::unsupportedURL:
            return AnalyticsAddFailReason::invalidURL;
        case URLError::Code::userAuthenticationRequired:
            return AnalyticsAddFailReason::authFailed;
        default:
            return AnalyticsAddFailReason::unknown;
        }
    }
    return AnalyticsAddFailReason::unknown;
}

AnalyticsAddFailReason analyticsAddFailReason(const std::exception_ptr &error)
{
    if (!error)
        return AnalyticsAddFailReason::unknown;
    try {
        // Rethrowing is the only way to reach the stored exception's type.
        std::rethrow_exception(error);
    } catch (const std::exception &thrown) {
        return analyticsAddFailReason(thrown);
    } catch (...) { }
    return AnalyticsAddFailReason::unknown;
}

AnalyticsPlaybackFailReason analyticsPlaybackFailReason(const PlaybackError &error)
{
    switch (error.kind()) {
    case PlaybackError::Kind::codecUnsupported:
        return AnalyticsPlaybackFailReason::codecUnsupported;
    case PlaybackError::Kind::formatUnsupported:
        return AnalyticsPlaybackFailReason::formatUnsupported;
    case PlaybackError::Kind::networkFailed:
        return AnalyticsPlaybackFailReason::networkFailed;
    case PlaybackError::Kind::startupTimeout:
        return AnalyticsPlaybackFailReason::timeout;
    case PlaybackError::Kind::unknown:
        return AnalyticsPlaybackFailReason::unknown;
    }
    // Reached only for a kind value outside the listed enumerators.
    return AnalyticsPlaybackFailReason::unknown;
}
