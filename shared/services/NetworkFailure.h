#pragma once

#include <QNetworkReply>
#include <QString>

// What a failed transfer comes to, read from the network layer's error code
// and its own (English) description: the common failures by kind, so they
// can be worded in the interface language with their particulars (the host
// not found, the HTTP status); the rest is `other`, a failed connection
// without more to say.
class NetworkFailure
{
public:
    enum class Kind {
        refused, // nothing listens at the address
        hostNotFound, // the name does not resolve
        unreachable, // no route to the server's network or host, or no network at all
        timedOut,
        secureConnection, // the TLS handshake failed
        serverStatus, // an HTTP status the transfer failed on
        closedEarly, // the server hung up before the answer was complete
        unpackFailed, // a compressed answer that does not inflate
        unpackTooLarge, // a compressed answer that inflated past its bound
        cancelled,
        other,
    };

    // `httpStatus`: the answer's status, 0 when none came.
    static NetworkFailure of(QNetworkReply::NetworkError code, const QString &description, int httpStatus = 0);

    Kind kind() const { return m_kind; }
    // The host the description names ("Host example.com not found"), or
    // empty.
    const QString &host() const { return m_host; }
    // The HTTP status of a serverStatus failure, 0 when unknown.
    int httpStatus() const { return m_httpStatus; }

private:
    NetworkFailure(Kind kind, QString host = {}, int httpStatus = 0)
        : m_kind(kind)
        , m_host(std::move(host))
        , m_httpStatus(httpStatus)
    { }

    Kind m_kind;
    QString m_host;
    int m_httpStatus;
};
