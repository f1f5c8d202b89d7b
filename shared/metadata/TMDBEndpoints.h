#pragma once

#include <QString>

// Where the TMDB client sends its requests: the origins (scheme, host and
// port) of the API and of the image service. The paths "/3" and "/t/p" are
// fixed. The build's TMDB_API_BASE and TMDB_IMAGE_BASE, or the environment
// variables ZUMLI_TMDB_API_BASE and ZUMLI_TMDB_IMAGE_BASE, replace the
// origins (the demo and the tests point them at a loopback server); empty
// values keep the real ones.
struct TMDBEndpoints
{
    QString apiOrigin = QStringLiteral("https://api.themoviedb.org");
    QString imageOrigin = QStringLiteral("https://image.tmdb.org");

    // The API address with its version path, no trailing "/".
    QString baseURL() const { return apiOrigin + QStringLiteral("/3"); }
    // The image service address with its path, no trailing "/".
    QString imageBaseURL() const { return imageOrigin + QStringLiteral("/t/p"); }

    // The real TMDB origins, unless the build or the environment names others.
    static TMDBEndpoints fromEnvironment();
    // An endpoints value for the given origins (trailing "/" removed).
    static TMDBEndpoints withOrigins(const QString &apiOrigin, const QString &imageOrigin);
};
