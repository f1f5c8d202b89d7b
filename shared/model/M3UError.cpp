/*
 * Builds the M3U parser's errors. Each static factory passes a kind, and for httpError a status,
 * to the one private constructor. That constructor gives describe()'s Turkish text to the
 * ZumliError base as the message and keeps the kind and status, which equality compares. The
 * message is fixed at construction because there are no setters.
 */
#include "shared/model/M3UError.h"

using namespace Qt::StringLiterals;

// describe is static and runs in the base initialiser, before m_kind and m_statusCode are set, so
// it works only from its arguments.
M3UError::M3UError(Kind kind, std::optional<int> statusCode)
    : ZumliError(describe(kind, statusCode))
    , m_kind(kind)
    , m_statusCode(statusCode)
{ }

M3UError M3UError::httpError(int statusCode)
{
    return M3UError(Kind::httpError, statusCode);
}

M3UError M3UError::invalidURL()
{
    return M3UError(Kind::invalidURL, std::nullopt);
}

M3UError M3UError::invalidEncoding()
{
    return M3UError(Kind::invalidEncoding, std::nullopt);
}

M3UError M3UError::notM3UFormat()
{
    return M3UError(Kind::notM3UFormat, std::nullopt);
}

M3UError M3UError::noChannelsFound()
{
    return M3UError(Kind::noChannelsFound, std::nullopt);
}

QString M3UError::describe(Kind kind, std::optional<int> statusCode)
{
    switch (kind) {
    case Kind::invalidURL:
        return u"Geçersiz M3U adresi"_s;
    case Kind::invalidEncoding:
        return u"Playlist dosyasının encoding'i okunamadı"_s;
    case Kind::notM3UFormat:
        return u"Geçerli bir M3U playlist değil"_s;
    case Kind::noChannelsFound:
        return u"Playlist'te kanal bulunamadı"_s;
    case Kind::httpError:
        break;
    }
    // Every other kind has already returned, so only httpError gets here. An httpError without a
    // status reads as 0, matches no branch below and ends in the generic text with code "0".
    const int status = statusCode.value_or(0);
    const QString code = QString::number(status);
    if (status == 401 || status == 403)
        return u"Giriş reddedildi (HTTP "_s + code
            + u") — kullanıcı adı/şifreni veya abonelik durumunu kontrol et."_s;
    if (status == 404)
        return u"Adres bulunamadı (HTTP 404) — link doğru mu, panel hala aktif mi?"_s;
    if (status == 429)
        return u"Çok fazla istek (HTTP 429) — provider seni geçici olarak limitledi, birkaç dakika bekle."_s;
    // Statuses 500 to 511 share one message that names the code, so 503 yields "(HTTP 503)" in the
    // text. Status 512 falls outside this range and gets its own message below.
    if (status >= 500 && status <= 511)
        return u"Provider sunucu hatası (HTTP "_s + code + u") — biraz sonra tekrar dene."_s;
    if (status == 512)
        return u"Provider isteği reddetti (HTTP 512). Olası sebepler: aboneliğin başka cihazda açık, max "
               u"bağlantı limiti aşılmış, ya da provider bu uygulamayı tanımıyor. Aynı bilgilerle 'Xtream "
               u"Codes' seçeneğiyle eklemeyi dene."_s;
    // Any other status, for example 400 or 302, gets the generic text with its code in
    // parentheses.
    return u"Sunucu hatası (HTTP "_s + code + u')';
}
