#include "shared/providers/APIError.h"

APIError::APIError(Kind kind, QString detail)
    : ZumliError(describe(kind, detail))
    , m_kind(kind)
    , m_detail(std::move(detail))
{ }

QString APIError::describe(Kind kind, const QString &detail)
{
    switch (kind) {
    case Kind::networkError:
        return QStringLiteral("Ağ hatası: ") + detail;
    case Kind::invalidURL:
        return QStringLiteral("Geçersiz URL");
    case Kind::noData:
        return QStringLiteral("Veri bulunamadı");
    case Kind::decodingError:
        return QStringLiteral("Veri çözümlenemedi");
    case Kind::authenticationFailed:
        return QStringLiteral("Kimlik doğrulama başarısız");
    case Kind::invalidResponse:
        return QStringLiteral("Geçersiz yanıt");
    }
    return {};
}

QString APIError::cancellationDetail()
{
    return QStringLiteral("İstek iptal edildi");
}
