#pragma once

#include "shared/model/ZumliError.h"

#include <optional>

// The subtitle client's own failures. `message()` is the English text the
// screens show as it is.
class OpenSubtitlesError : public ZumliError
{
public:
    enum class Kind {
        http, // a non-HTTP response (status 0) or a status outside 200...299
        decode, // a body that does not decode into the expected record
        notConfigured, // no API key
        invalidURL, // no request address could be built, or a download link is no address
        invalidIMDBId, // an IMDb id that does not parse
        noResults, // the one-step download found nothing
        noDownloadableFile, // the one-step download's first entry has no file
    };

    static OpenSubtitlesError http(int statusCode, std::optional<QString> body);
    static OpenSubtitlesError decode(QString underlyingDescription);
    static OpenSubtitlesError notConfigured();
    static OpenSubtitlesError invalidURL();
    static OpenSubtitlesError invalidIMDBId();
    static OpenSubtitlesError noResults();
    static OpenSubtitlesError noDownloadableFile();

    Kind kind() const { return m_kind; }
    // For `http`: the status code (0 for a response that is not HTTP) and the
    // body as UTF-8 text, absent when there was none or it was not UTF-8.
    int statusCode() const { return m_statusCode; }
    std::optional<QString> body() const { return m_body; }
    // For `decode`: the description of the decoding failure.
    QString underlyingDescription() const { return m_underlying; }

private:
    OpenSubtitlesError(Kind kind, QString message);

    Kind m_kind;
    int m_statusCode = 0;
    std::optional<QString> m_body;
    QString m_underlying;
};

// The HTTP client failed before any response arrived (no connection, time-out,
// TLS failure, cancelled). Passed to the caller as it is.
class OpenSubtitlesTransportError : public ZumliError
{
public:
    OpenSubtitlesTransportError(int networkErrorCode, QString message)
        : ZumliError(std::move(message))
        , m_code(networkErrorCode)
    { }
    // The QNetworkReply::NetworkError value.
    int networkErrorCode() const { return m_code; }

private:
    int m_code;
};

// A downloaded subtitle could not be written to the temporary directory.
class OpenSubtitlesFileError : public ZumliError
{
public:
    using ZumliError::ZumliError;
};
