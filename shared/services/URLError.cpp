/*
 * Turns a finished network reply into the transport error that downloaders throw. fromReply
 * reports a timeout with a fixed message and otherwise keeps Qt's own wording, with a code from
 * codeFor. networkError keeps Qt's raw code for callers that need more detail than the coarse
 * code.
 */
#include "URLError.h"

URLError::URLError(Code code, QString message, QNetworkReply::NetworkError networkError)
    : ZumliError(std::move(message))
    , m_code(code)
    , m_networkError(networkError)
{ }

URLError URLError::fromReply(const QNetworkReply &reply, bool timedOut)
{
    const auto error = reply.error();
    // Qt words a transfer stopped by its time limit as a cancellation
    // ("Operation canceled"), which tells the reader nothing.
    if (timedOut || error == QNetworkReply::TimeoutError)
        return URLError(Code::timedOut, timedOutMessage(), error);
    // Any error that codeFor does not list becomes Code::other and carries Qt's message.
    return URLError(codeFor(error), reply.errorString(), error);
}

URLError::Code URLError::codeFor(QNetworkReply::NetworkError error)
{
    switch (error) {
    // codeFor maps TimeoutError itself as well, for callers that classify a bare error without a
    // reply.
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

QString URLError::timedOutMessage()
{
    return QStringLiteral("The transfer took too long and was stopped at its time limit.");
}
