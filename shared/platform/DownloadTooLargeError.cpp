/*
 * Builds the message for a download over its byte limit and keeps the limit for callers.
 */
#include "shared/platform/DownloadTooLargeError.h"

namespace {

QString limitText(qint64 bytes)
{
    constexpr qint64 mebibyte = qint64(1) << 20;
    // Whole mebibytes print as "512 MiB"; 1500000 is not a multiple of one, so it prints as
    // "1500000 bytes".
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QString::number(bytes / mebibyte) + QStringLiteral(" MiB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

} // namespace

DownloadTooLargeError::DownloadTooLargeError(qint64 limitBytes)
    : ZumliError(QStringLiteral("The download is larger than the limit of ") + limitText(limitBytes)
        + QLatin1Char('.'))
    , m_limitBytes(limitBytes)
{ }
