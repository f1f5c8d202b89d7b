#pragma once

#include "shared/services/AppLanguage.h"

#include <QString>

#include <exception>

// The text a screen shows for a failure, in the interface language. Typed
// errors are worded by their kind; a failed transfer by what it was (refused,
// host not found, unreachable, timed out, TLS, HTTP status, closed early, an
// answer that does not unpack) after one "network error" prefix, and as
// a failed connection when it is none of those; a guide file that does not
// parse by what is wrong with it. The network layer's and the XML reader's
// own descriptions (English only) never reach the screen, nor what helps
// only a developer (file paths, SQLite messages): callers log the error's
// own message.
class ErrorText
{
public:
    // What was being done when the failure came; it words the failures that
    // do not say it themselves (an index that does not open, a transfer to
    // the film database that fails).
    enum class Context { provider, channelIndex, movieIndex, seriesIndex, tmdb, openSubtitles, guide };

    static QString describe(
        const std::exception_ptr &error, AppLanguage language, Context context = Context::provider);
    static QString describe(
        const std::exception &error, AppLanguage language, Context context = Context::provider);

    // "Network error: " and the detail, once: a prefix the detail already
    // carries (in either language) is not repeated.
    static QString networkError(const QString &detail, AppLanguage language);
    // A request stopped because its time limit ran out.
    static QString timedOut(AppLanguage language);
    // An index file that does not open.
    static QString indexUnavailable(Context context, AppLanguage language);
};
