#pragma once

#include "shared/model/ZumliError.h"

// The TMDB client's own error. Its texts are English whatever the interface
// language. The client raises `invalidURL` (the address could not be built)
// and `requestFailed` (not an HTTP response, a status other than 200, or no
// credentials configured: see isNotConfigured); the other two kinds exist
// for callers.
class TMDBError : public ZumliError
{
public:
    enum class Kind { invalidURL, requestFailed, decodingFailed, notFound };

    explicit TMDBError(Kind kind)
        : ZumliError(description(kind))
        , m_kind(kind)
    { }

    // A requestFailed raised before any request because neither an API key
    // nor an access token was built in.
    static TMDBError notConfigured()
    {
        TMDBError error(Kind::requestFailed);
        error.m_notConfigured = true;
        return error;
    }

    Kind kind() const { return m_kind; }
    bool isNotConfigured() const { return m_notConfigured; }
    bool operator==(const TMDBError &other) const { return m_kind == other.m_kind; }

    // "Invalid URL", "Request failed", "Decoding failed", "Not found".
    static QString description(Kind kind);

private:
    Kind m_kind;
    bool m_notConfigured = false;
};
