#pragma once

#include "shared/model/ZumliError.h"

#include <QString>

// The error of the Xtream Codes client. Its message (the text screens show)
// is Turkish:
//   networkError          "Ağ hatası: " + detail
//   invalidURL            "Geçersiz URL"
//   noData                "Veri bulunamadı"
//   decodingError         "Veri çözümlenemedi"
//   authenticationFailed  "Kimlik doğrulama başarısız"
//   invalidResponse       "Geçersiz yanıt"
class APIError : public ZumliError
{
public:
    enum class Kind {
        networkError,
        invalidURL,
        noData,
        decodingError,
        authenticationFailed,
        invalidResponse,
    };

    static APIError networkError(const QString &detail) { return APIError(Kind::networkError, detail); }
    static APIError invalidURL() { return APIError(Kind::invalidURL); }
    static APIError noData() { return APIError(Kind::noData); }
    static APIError decodingError() { return APIError(Kind::decodingError); }
    static APIError authenticationFailed() { return APIError(Kind::authenticationFailed); }
    static APIError invalidResponse() { return APIError(Kind::invalidResponse); }

    Kind kind() const { return m_kind; }
    // The payload of networkError; empty for the other kinds.
    QString detail() const { return m_detail; }
    // The same text as message().
    QString errorDescription() const { return message(); }

    // The text of a kind with its payload.
    static QString describe(Kind kind, const QString &detail = {});

    // The cancellation text carried by networkError when a request is
    // cancelled.
    static QString cancellationDetail();

private:
    explicit APIError(Kind kind, QString detail = {});

    Kind m_kind;
    QString m_detail;
};
