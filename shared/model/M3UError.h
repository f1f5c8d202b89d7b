#pragma once

#include "shared/model/ZumliError.h"

#include <QString>

#include <optional>

// The M3U parser's error: a value (kind + HTTP status for httpError) whose
// message() / errorDescription() is its Turkish text.
class M3UError : public ZumliError
{
public:
    enum class Kind {
        httpError, // the download answered with a status outside 200 to 299
        invalidURL,
        invalidEncoding,
        notM3UFormat,
        noChannelsFound,
    };

    static M3UError httpError(int statusCode);
    static M3UError invalidURL();
    static M3UError invalidEncoding();
    static M3UError notM3UFormat();
    static M3UError noChannelsFound();

    Kind kind() const { return m_kind; }
    // The HTTP status of httpError; none for other kinds.
    std::optional<int> statusCode() const { return m_statusCode; }
    QString errorDescription() const { return message(); }

    friend bool operator==(const M3UError &a, const M3UError &b)
    {
        return a.m_kind == b.m_kind && a.m_statusCode == b.m_statusCode;
    }

private:
    M3UError(Kind kind, std::optional<int> statusCode);
    static QString describe(Kind kind, std::optional<int> statusCode);

    Kind m_kind;
    std::optional<int> m_statusCode;
};
