#pragma once

#include "shared/model/ZumliError.h"

#include <QNetworkReply>
#include <QString>

// A failed URL load (the transfer itself failed, before any HTTP status
// could be judged). Thrown by downloaders that pass transport failures on
// unchanged; its code keeps the distinctions callers act on.
class URLError : public ZumliError
{
public:
    enum class Code {
        timedOut,
        badURL,
        unsupportedURL,
        userAuthenticationRequired,
        cancelled,
        other,
    };

    URLError(Code code, QString message,
        QNetworkReply::NetworkError networkError = QNetworkReply::UnknownNetworkError);

    // The error of a finished reply. A reply aborted by its transfer timeout
    // reports timedOut, with timedOutMessage(), when `timedOut` is set (Qt
    // reports such a reply as cancelled).
    static URLError fromReply(const QNetworkReply &reply, bool timedOut = false);
    static Code codeFor(QNetworkReply::NetworkError error);
    // The message of a transfer stopped by its time limit.
    static QString timedOutMessage();

    Code code() const { return m_code; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }

private:
    Code m_code;
    QNetworkReply::NetworkError m_networkError;
};
