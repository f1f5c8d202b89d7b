#pragma once

#include "shared/model/ZumliError.h"

#include <QNetworkReply>
#include <QString>

#include <optional>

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
    // Network errors that also keep what the failure was, so it can be
    // worded in any language (the detail stays as below):
    // a transfer the network layer failed, with its code; the detail is
    // its own description;
    static APIError transferFailed(QNetworkReply::NetworkError code, const QString &description);
    // an answer with another status than 200; the detail is "HTTP <status>",
    // with ": " and the server's text when given (even empty);
    static APIError httpStatus(int status, const std::optional<QString> &serverText = std::nullopt);
    // an answer that grew past the download bound; the detail is
    // DownloadTooLargeError's message;
    static APIError tooLarge(qint64 limitBytes);
    // the end of a request whose retries were spent on answers that were
    // not HTTP (`cause` invalidResponse, the detail its text) or did not
    // decode (`cause` decodingError, the detail the decoder's own words).
    static APIError retriesSpent(Kind cause, const QString &detail);
    static APIError invalidURL() { return APIError(Kind::invalidURL); }
    static APIError noData() { return APIError(Kind::noData); }
    static APIError decodingError() { return APIError(Kind::decodingError); }
    static APIError authenticationFailed() { return APIError(Kind::authenticationFailed); }
    static APIError invalidResponse() { return APIError(Kind::invalidResponse); }

    Kind kind() const { return m_kind; }
    // The payload of networkError; empty for the other kinds.
    QString detail() const { return m_detail; }
    // NoError unless made by transferFailed.
    QNetworkReply::NetworkError transferCode() const { return m_transferCode; }
    // 0 unless made by httpStatus.
    int statusCode() const { return m_statusCode; }
    // 0 unless made by tooLarge.
    qint64 limitBytes() const { return m_limitBytes; }
    // The cause given to retriesSpent; none for the others.
    std::optional<Kind> retriedCause() const { return m_retriedCause; }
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
    QNetworkReply::NetworkError m_transferCode = QNetworkReply::NoError;
    int m_statusCode = 0;
    qint64 m_limitBytes = 0;
    std::optional<Kind> m_retriedCause;
};
