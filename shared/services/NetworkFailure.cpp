#include "shared/services/NetworkFailure.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The network layer reports an answer that does not inflate, or inflates
// past its safety bound, as "Decompression failed: <reason>" (the reason is
// often empty) or "Failed to initialize decompression: <reason>".
bool isUnpacking(const QString &description)
{
    return description.startsWith("Decompression failed"_L1, Qt::CaseInsensitive)
        || description.startsWith("Failed to initialize decompression"_L1, Qt::CaseInsensitive);
}

bool isPastUnpackBound(const QString &description)
{
    return description.contains("exceeds the limit"_L1, Qt::CaseInsensitive);
}

// A socket failure passed on as an unknown network error keeps the socket
// layer's words: "Network unreachable", "Host unreachable".
bool isUnreachable(const QString &description)
{
    return description.contains("unreachable"_L1, Qt::CaseInsensitive);
}

// The same for a connection that found no answer in time ("Connection timed
// out", "Network operation timed out").
bool isSocketTimeout(const QString &description)
{
    return description.contains("timed out"_L1, Qt::CaseInsensitive);
}

QString hostIn(const QString &description)
{
    static const QRegularExpression pattern(u"^Host (\\S+) not found"_s);
    return pattern.match(description).captured(1);
}

bool isStatusCode(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

} // namespace

NetworkFailure NetworkFailure::of(QNetworkReply::NetworkError code, const QString &description, int httpStatus)
{
    if (isUnpacking(description))
        return NetworkFailure(isPastUnpackBound(description) ? Kind::unpackTooLarge : Kind::unpackFailed);
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return NetworkFailure(Kind::refused);
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return NetworkFailure(Kind::hostNotFound, hostIn(description));
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return NetworkFailure(Kind::timedOut);
    case QNetworkReply::SslHandshakeFailedError:
        return NetworkFailure(Kind::secureConnection);
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return NetworkFailure(Kind::closedEarly);
    case QNetworkReply::OperationCanceledError:
        return NetworkFailure(Kind::cancelled);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return NetworkFailure(Kind::unreachable);
    case QNetworkReply::UnknownNetworkError:
        if (isUnreachable(description))
            return NetworkFailure(Kind::unreachable);
        if (isSocketTimeout(description))
            return NetworkFailure(Kind::timedOut);
        break;
    default:
        break;
    }
    if (httpStatus >= 400 || isStatusCode(code))
        return NetworkFailure(Kind::serverStatus, {}, httpStatus >= 100 ? httpStatus : 0);
    return NetworkFailure(Kind::other);
}
