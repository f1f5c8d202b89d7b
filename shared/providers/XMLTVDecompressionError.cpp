/*
 * Builds the three kinds of inflate failure, each with its Turkish message, through a private
 * constructor. Only tooLarge records a limit; the other kinds leave it at 0.
 */
#include "shared/providers/XMLTVDecompressionError.h"

XMLTVDecompressionError::XMLTVDecompressionError(Kind kind, QString message, qint64 limitBytes)
    : ZumliError(std::move(message))
    , m_kind(kind)
    , m_limitBytes(limitBytes)
{ }

XMLTVDecompressionError XMLTVDecompressionError::corrupt(const QString &detail)
{
    return XMLTVDecompressionError(
        Kind::corrupt, QStringLiteral("EPG dosyasının sıkıştırması açılamadı: ") + detail);
}

XMLTVDecompressionError XMLTVDecompressionError::truncated()
{
    return XMLTVDecompressionError(
        Kind::truncated, QStringLiteral("EPG dosyasının sıkıştırması açılamadı: dosya eksik."));
}

XMLTVDecompressionError XMLTVDecompressionError::tooLarge(qint64 limitBytes)
{
    // Integer division truncates: a limit of 1572864 bytes (1.5 MiB) is reported as 1 MB.
    const qint64 megabytes = limitBytes / (1024 * 1024);
    return XMLTVDecompressionError(Kind::tooLarge,
        QStringLiteral("EPG dosyası açıldığında çok büyük: ") + QString::number(megabytes)
            + QStringLiteral(" MB sınırı aşıldı."),
        limitBytes);
}
