#include "URLError.h"

URLError::URLError(Code code, QString message, QNetworkReply::NetworkError networkError)
    : ZumliError(std::move(message))
    , m_code(code)
    , m_networkError(networkError)
{ }

URLError URLError::fromReply(const QNetworkReply &reply, bool timedOut)
{
    const auto error = reply.error();
    const Code code = timedOut ? Code::timedOut : codeFor(error);
    return URLError(code, reply.errorString(), error);
}

URLError::Code URLError::codeFor(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
        return Code::timedOut;
    case QNetworkReply::ProtocolUnknownError:
        return Code::unsupportedURL;
    case QNetworkReply::ProtocolInvalidOperationError:
        return Code::badURL;
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return Code::userAuthenticationRequired;
    case QNetworkReply::OperationCanceledError:
        return Code::cancelled;
    default:
        return Code::other;
    }
}
