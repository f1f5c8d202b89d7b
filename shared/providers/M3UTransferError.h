#pragma once

#include "shared/model/ZumliError.h"

#include <QNetworkReply>
#include <QString>

// A playlist download that failed in transit (no connection, a time limit,
// cancellation): the network layer's own error, passed on as it came. Its
// message is the network layer's description.
class M3UTransferError : public ZumliError
{
public:
    M3UTransferError(QNetworkReply::NetworkError code, const QString &description)
        : ZumliError(description)
        , m_code(code)
    { }

    QNetworkReply::NetworkError code() const { return m_code; }
    QString errorDescription() const { return message(); }
    bool isTimeout() const { return m_code == QNetworkReply::TimeoutError; }
    bool isCancellation() const { return m_code == QNetworkReply::OperationCanceledError; }

private:
    QNetworkReply::NetworkError m_code;
};
