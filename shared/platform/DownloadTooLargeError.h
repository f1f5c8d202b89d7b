#pragma once

#include "shared/model/ZumliError.h"

#include <QtGlobal>

// A download that brought more than its bound allows; it was aborted and
// nothing of it was kept. Message: "The download is larger than the limit of
// <n> MiB."
class DownloadTooLargeError : public ZumliError
{
public:
    explicit DownloadTooLargeError(qint64 limitBytes);

    qint64 limitBytes() const { return m_limitBytes; }
    QString errorDescription() const { return message(); }

private:
    qint64 m_limitBytes;
};
