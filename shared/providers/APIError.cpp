/*
 * Builds APIError values. Each factory goes through the private constructor, whose message comes
 * from describe(), and then sets the one extra field that records the cause.
 */
#include "shared/providers/APIError.h"

#include "shared/platform/DownloadTooLargeError.h"

// The base class is built first, so describe() reads detail before it is moved into m_detail.
APIError::APIError(Kind kind, QString detail)
    : ZumliError(describe(kind, detail))
    , m_kind(kind)
    , m_detail(std::move(detail))
{ }

APIError APIError::transferFailed(QNetworkReply::NetworkError code, const QString &description)
{
    APIError error(Kind::networkError, description);
    error.m_transferCode = code;
    return error;
}

APIError APIError::httpStatus(int status, const std::optional<QString> &serverText)
{
    // Status 404 with server text "not found" gives "HTTP 404: not found". An empty text still
    // adds ": ".
    QString detail = QStringLiteral("HTTP ") + QString::number(status);
    if (serverText)
        detail += QStringLiteral(": ") + *serverText;
    APIError error(Kind::networkError, detail);
    error.m_statusCode = status;
    return error;
}

APIError APIError::tooLarge(qint64 limitBytes)
{
    APIError error(Kind::networkError, DownloadTooLargeError(limitBytes).message());
    error.m_limitBytes = limitBytes;
    return error;
}

APIError APIError::retriesSpent(Kind cause, const QString &detail)
{
    APIError error(Kind::networkError, detail);
    error.m_retriedCause = cause;
    return error;
}

QString APIError::describe(Kind kind, const QString &detail)
{
    switch (kind) {
    case Kind::networkError:
        // Only networkError carries its detail into the message; the other kinds ignore it.
        return QStringLiteral("Ağ hatası: ") + detail;
    case Kind::invalidURL:
        return QStringLiteral("Geçersiz URL");
    case Kind::noData:
        return QStringLiteral("Veri bulunamadı");
    case Kind::decodingError:
        return QStringLiteral("Veri çözümlenemedi");
    case Kind::authenticationFailed:
        return QStringLiteral("Kimlik doğrulama başarısız");
    case Kind::invalidResponse:
        return QStringLiteral("Geçersiz yanıt");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString APIError::cancellationDetail()
{
    return QStringLiteral("İstek iptal edildi");
}
