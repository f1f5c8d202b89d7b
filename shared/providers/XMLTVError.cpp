/*
 * Builds the three guide-download failures. Each one stores its kind and data and composes its
 * Turkish message once, at construction.
 */
#include "shared/providers/XMLTVError.h"

XMLTVError::XMLTVError(Kind kind, int statusCode, QString parserMessage, ParseFault fault)
    : m_kind(kind)
    , m_statusCode(statusCode)
    , m_parserMessage(std::move(parserMessage))
    , m_parseFault(fault)
{
    // Only httpError and parseFailed use the four-argument constructor, so every kind other than
    // httpError reaching this branch is parseFailed.
    if (m_kind == Kind::httpError)
        setMessage(QStringLiteral("EPG sunucusu cevap vermedi (HTTP ") + QString::number(m_statusCode)
            + QStringLiteral(")."));
    else
        setMessage(QStringLiteral("EPG dosyası okunamadı: ") + m_parserMessage);
}

XMLTVError XMLTVError::httpError(int statusCode)
{
    return XMLTVError(Kind::httpError, statusCode, QString());
}

XMLTVError XMLTVError::parseFailed(const QString &message, ParseFault fault)
{
    return XMLTVError(Kind::parseFailed, 0, message, fault);
}

// Status, parser message and fault keep their defaults of 0, empty and unknown.
XMLTVError::XMLTVError(Kind kind, qint64 limit)
    : m_kind(kind)
    , m_limit(limit)
{
    setMessage(QStringLiteral("EPG dosyası çok büyük: ") + QString::number(limit)
        + QStringLiteral(" programdan fazlası var."));
}

XMLTVError XMLTVError::tooManyProgrammes(qint64 limit)
{
    return XMLTVError(Kind::tooManyProgrammes, limit);
}
