/*
 * Named constructors for each kind of subtitle-client failure, each building the fixed message
 * text handed to ZumliError. http and decode also keep their raw details for the accessors.
 */
#include "OpenSubtitlesError.h"

OpenSubtitlesError::OpenSubtitlesError(Kind kind, QString message)
    : ZumliError(std::move(message))
    , m_kind(kind)
{ }

OpenSubtitlesError OpenSubtitlesError::http(int statusCode, std::optional<QString> body)
{
    // An absent body reads "no body" in the message while m_body stays empty; for example, status
    // 404 with no body gives "OpenSubtitles HTTP 404: no body".
    OpenSubtitlesError error(Kind::http,
        QStringLiteral("OpenSubtitles HTTP ") + QString::number(statusCode) + QStringLiteral(": ")
            + body.value_or(QStringLiteral("no body")));
    error.m_statusCode = statusCode;
    error.m_body = std::move(body);
    return error;
}

OpenSubtitlesError OpenSubtitlesError::decode(QString underlyingDescription)
{
    OpenSubtitlesError error(
        Kind::decode, QStringLiteral("OpenSubtitles response decode error: ") + underlyingDescription);
    // The description is kept apart from the prefixed message so that callers can read it on its
    // own.
    error.m_underlying = std::move(underlyingDescription);
    return error;
}

OpenSubtitlesError OpenSubtitlesError::notConfigured()
{
    // The text names the build-time setting that supplies the key.
    return OpenSubtitlesError(Kind::notConfigured,
        QStringLiteral(
            "OpenSubtitles API key is missing \u2014 set the OPENSUBTITLES_API_KEY CMake setting when "
            "building (cmake -DOPENSUBTITLES_API_KEY=...)."));
}

OpenSubtitlesError OpenSubtitlesError::invalidURL()
{
    return OpenSubtitlesError(
        Kind::invalidURL, QStringLiteral("Could not build the OpenSubtitles request URL."));
}

OpenSubtitlesError OpenSubtitlesError::invalidIMDBId()
{
    return OpenSubtitlesError(Kind::invalidIMDBId, QStringLiteral("IMDB ID could not be parsed."));
}

OpenSubtitlesError OpenSubtitlesError::noResults()
{
    return OpenSubtitlesError(Kind::noResults, QStringLiteral("No subtitles found for this title."));
}

OpenSubtitlesError OpenSubtitlesError::noDownloadableFile()
{
    return OpenSubtitlesError(
        Kind::noDownloadableFile, QStringLiteral("Subtitle entry has no downloadable file."));
}
