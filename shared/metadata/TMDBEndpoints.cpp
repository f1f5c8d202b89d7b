/*
 * Builds TMDBEndpoints values, trimming blanks and every trailing slash from each origin so that
 * baseURL() and imageBaseURL() add exactly one "/" before their paths.
 */
#include "TMDBEndpoints.h"

#include "shared/platform/ApplicationInfo.h"

namespace {
QString withoutTrailingSlash(QString origin)
{
    origin = origin.trimmed();
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin;
}
} // namespace

TMDBEndpoints TMDBEndpoints::fromEnvironment()
{
    TMDBEndpoints endpoints;
    const QString api = ApplicationInfo::value(QStringLiteral("TMDB_API_BASE"));
    const QString image = ApplicationInfo::value(QStringLiteral("TMDB_IMAGE_BASE"));
    // A blank value keeps the default origin, whereas withOrigins takes its arguments even when
    // they are empty.
    if (!api.trimmed().isEmpty())
        endpoints.apiOrigin = withoutTrailingSlash(api);
    if (!image.trimmed().isEmpty())
        endpoints.imageOrigin = withoutTrailingSlash(image);
    return endpoints;
}

TMDBEndpoints TMDBEndpoints::withOrigins(const QString &apiOrigin, const QString &imageOrigin)
{
    TMDBEndpoints endpoints;
    endpoints.apiOrigin = withoutTrailingSlash(apiOrigin);
    endpoints.imageOrigin = withoutTrailingSlash(imageOrigin);
    return endpoints;
}
