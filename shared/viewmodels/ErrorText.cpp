#include "shared/viewmodels/ErrorText.h"

#include "shared/metadata/OpenSubtitlesError.h"
#include "shared/metadata/TMDBError.h"
#include "shared/model/M3UError.h"
#include "shared/persistence/SQLiteIndexDatabase.h"
#include "shared/platform/DownloadTooLargeError.h"
#include "shared/providers/APIError.h"
#include "shared/providers/EPGUnavailableError.h"
#include "shared/providers/M3UTransferError.h"
#include "shared/providers/XMLTVDecompressionError.h"
#include "shared/providers/XMLTVError.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/URLError.h"

#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace {

// One text in both languages; "%1" (and "%2") stand for the values joined in.
struct Pair
{
    const char16_t *turkish;
    const char16_t *english;

    QString in(AppLanguage language) const
    {
        return QString::fromUtf16(language == AppLanguage::turkish ? turkish : english);
    }
};

constexpr Pair kTimedOut { u"İstek çok uzun sürdü: sunucu süresi içinde yanıt vermedi.",
    u"The request took too long: the server did not answer in time." };
constexpr Pair kCancelled { u"İstek iptal edildi.", u"The request was cancelled." };
constexpr Pair kNoData { u"Veri bulunamadı", u"No data found" };
constexpr Pair kDecoding { u"Veri çözümlenemedi", u"The data could not be read" };
constexpr Pair kInvalidResponse { u"Geçersiz yanıt", u"Invalid response" };
constexpr Pair kTooLarge { u"İndirilen veri %1 sınırından büyük; indirme durduruldu.",
    u"The download is larger than its limit of %1 and was stopped." };

constexpr Pair kM3UInvalidURL { u"Geçersiz M3U adresi", u"Invalid M3U address" };
constexpr Pair kM3UEncoding { u"Playlist dosyasının karakter kodlaması okunamadı",
    u"The playlist file's text encoding could not be read" };
constexpr Pair kM3UNotM3U { u"Geçerli bir M3U playlist değil", u"Not a valid M3U playlist" };
constexpr Pair kM3UNoChannels { u"Playlist'te kanal bulunamadı", u"No channels found in the playlist" };
constexpr Pair kM3ULoginRefused { u"Giriş reddedildi (HTTP %1) — kullanıcı adı/şifreni veya abonelik durumunu kontrol et.",
    u"Login refused (HTTP %1) — check your user name and password or your subscription." };
constexpr Pair kM3UNotFound { u"Adres bulunamadı (HTTP 404) — link doğru mu, panel hala aktif mi?",
    u"Address not found (HTTP 404) — is the link right, and is the panel still active?" };
constexpr Pair kM3UTooMany {
    u"Çok fazla istek (HTTP 429) — provider seni geçici olarak limitledi, birkaç dakika bekle.",
    u"Too many requests (HTTP 429) — the provider is limiting you for now; wait a few minutes."
};
constexpr Pair kM3UServer { u"Provider sunucu hatası (HTTP %1) — biraz sonra tekrar dene.",
    u"Provider server error (HTTP %1) — try again a little later." };
constexpr Pair kM3URefused { u"Provider isteği reddetti (HTTP 512). Olası sebepler: aboneliğin başka cihazda "
                             u"açık, max bağlantı limiti aşılmış, ya da provider bu uygulamayı tanımıyor. "
                             u"Aynı bilgilerle 'Xtream Codes' seçeneğiyle eklemeyi dene.",
    u"The provider refused the request (HTTP 512). Possible causes: your subscription is open on another "
    u"device, the connection limit is reached, or the provider does not accept this app. Try adding the "
    u"same details with the 'Xtream Codes' option." };
constexpr Pair kHttpStatus { u"Sunucu hatası (HTTP %1)", u"Server error (HTTP %1)" };

constexpr Pair kTMDBNotConfigured {
    u"TMDB yapılandırılmamış: derlerken TMDB_API_KEY veya TMDB_ACCESS_TOKEN CMake ayarını verin.",
    u"TMDB is not configured: set the TMDB_API_KEY or TMDB_ACCESS_TOKEN CMake setting when building."
};
constexpr Pair kTMDBUnreachable { u"TMDB'ye ulaşılamadı.", u"TMDB could not be reached." };
constexpr Pair kTMDBUnreachableBecause { u"TMDB'ye ulaşılamadı: %1", u"TMDB could not be reached: %1" };
constexpr Pair kTMDBInvalidURL { u"TMDB isteği oluşturulamadı.", u"The TMDB request could not be built." };
constexpr Pair kTMDBDecoding { u"TMDB yanıtı okunamadı.", u"TMDB's answer could not be read." };
constexpr Pair kTMDBNotFound { u"TMDB'de bulunamadı.", u"Not found on TMDB." };

constexpr Pair kSubsNotConfigured { u"OpenSubtitles yapılandırılmamış: derlerken OPENSUBTITLES_API_KEY CMake "
                                    u"ayarını verin.",
    u"OpenSubtitles is not configured: set the OPENSUBTITLES_API_KEY CMake setting when building." };
constexpr Pair kSubsHttp { u"OpenSubtitles isteği reddetti (HTTP %1).", u"OpenSubtitles refused the request (HTTP %1)." };
constexpr Pair kSubsNoAnswer { u"OpenSubtitles'tan geçerli bir yanıt gelmedi.",
    u"OpenSubtitles did not send a valid answer." };
constexpr Pair kSubsDecoding { u"OpenSubtitles yanıtı okunamadı.", u"OpenSubtitles' answer could not be read." };
constexpr Pair kSubsInvalidURL { u"OpenSubtitles isteği oluşturulamadı.",
    u"The OpenSubtitles request could not be built." };
constexpr Pair kSubsInvalidIMDB { u"IMDb kimliği okunamadı.", u"The IMDb ID could not be read." };
constexpr Pair kSubsNoResults { u"Bu içerik için altyazı bulunamadı.", u"No subtitles found for this title." };
constexpr Pair kSubsNoFile { u"Bu altyazının indirilecek dosyası yok.", u"This subtitle has no file to download." };
constexpr Pair kSubsFile { u"İndirilen altyazı kaydedilemedi.", u"The downloaded subtitle could not be saved." };

constexpr Pair kChannelIndex { u"Kanal index'i açılamadı", u"The channel index could not be opened" };
constexpr Pair kMovieIndex { u"Film index'i açılamadı", u"The movie index could not be opened" };
constexpr Pair kSeriesIndex { u"Dizi index'i açılamadı", u"The series index could not be opened" };

constexpr Pair kGuideHttp { u"EPG sunucusu cevap vermedi (HTTP %1).", u"The EPG server did not answer (HTTP %1)." };
constexpr Pair kGuideParse { u"EPG dosyası okunamadı: %1", u"The EPG file could not be read: %1" };
constexpr Pair kGuideParseBare { u"EPG dosyası okunamadı.", u"The EPG file could not be read." };
constexpr Pair kGuideTooMany { u"EPG dosyası çok büyük: %1 programdan fazlası var.",
    u"The EPG file is too large: it holds more than %1 programmes." };
constexpr Pair kGuideCorrupt { u"EPG dosyasının sıkıştırması açılamadı: %1",
    u"The compressed EPG file could not be unpacked: %1" };
constexpr Pair kGuideDamaged { u"EPG dosyasının sıkıştırması açılamadı: dosya bozuk.",
    u"The compressed EPG file could not be unpacked: the file is damaged." };
constexpr Pair kGuideTruncated { u"EPG dosyasının sıkıştırması açılamadı: dosya eksik.",
    u"The compressed EPG file could not be unpacked: the file is incomplete." };
constexpr Pair kGuideBomb { u"EPG dosyası açıldığında %1 MB sınırını aşıyor; açılmadı.",
    u"The EPG file grows beyond the limit of %1 MB when unpacked, so it was not opened." };

QString text(LocalizedKey key, AppLanguage language)
{
    return LocalizationManager::text(key, language);
}

QString networkPrefix(AppLanguage language)
{
    return text(LocalizedKey::networkError, language) + u": "_s;
}

// The size of a download limit as people read it.
QString limitText(qint64 bytes, AppLanguage language)
{
    constexpr qint64 mebibyte = qint64(1) << 20;
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QString::number(bytes / mebibyte) + u" MiB"_s;
    return QString::number(bytes) + (language == AppLanguage::turkish ? u" bayt"_s : u" bytes"_s);
}

bool isTimeout(QNetworkReply::NetworkError code)
{
    return code == QNetworkReply::TimeoutError;
}

QString transferFailure(
    QNetworkReply::NetworkError code, const QString &detail, AppLanguage language, ErrorText::Context context)
{
    if (isTimeout(code))
        return ErrorText::timedOut(language);
    if (code == QNetworkReply::OperationCanceledError)
        return kCancelled.in(language);
    if (context == ErrorText::Context::tmdb)
        return kTMDBUnreachableBecause.in(language).arg(detail);
    return ErrorText::networkError(detail, language);
}

QString describeAPIError(const APIError &error, AppLanguage language)
{
    switch (error.kind()) {
    case APIError::Kind::networkError:
        if (error.detail() == APIError::cancellationDetail())
            return kCancelled.in(language);
        return ErrorText::networkError(error.detail(), language);
    case APIError::Kind::invalidURL:
        return text(LocalizedKey::invalidUrl, language);
    case APIError::Kind::noData:
        return kNoData.in(language);
    case APIError::Kind::decodingError:
        return kDecoding.in(language);
    case APIError::Kind::authenticationFailed:
        return text(LocalizedKey::authenticationFailed, language);
    case APIError::Kind::invalidResponse:
        return kInvalidResponse.in(language);
    }
    return error.message();
}

QString describeM3UError(const M3UError &error, AppLanguage language)
{
    switch (error.kind()) {
    case M3UError::Kind::invalidURL:
        return kM3UInvalidURL.in(language);
    case M3UError::Kind::invalidEncoding:
        return kM3UEncoding.in(language);
    case M3UError::Kind::notM3UFormat:
        return kM3UNotM3U.in(language);
    case M3UError::Kind::noChannelsFound:
        return kM3UNoChannels.in(language);
    case M3UError::Kind::httpError:
        break;
    }
    const int status = error.statusCode().value_or(0);
    if (status == 401 || status == 403)
        return kM3ULoginRefused.in(language).arg(status);
    if (status == 404)
        return kM3UNotFound.in(language);
    if (status == 429)
        return kM3UTooMany.in(language);
    if (status >= 500 && status <= 511)
        return kM3UServer.in(language).arg(status);
    if (status == 512)
        return kM3URefused.in(language);
    return kHttpStatus.in(language).arg(status);
}

QString describeTMDBError(const TMDBError &error, AppLanguage language)
{
    if (error.isNotConfigured())
        return kTMDBNotConfigured.in(language);
    switch (error.kind()) {
    case TMDBError::Kind::invalidURL:
        return kTMDBInvalidURL.in(language);
    case TMDBError::Kind::requestFailed:
        return kTMDBUnreachable.in(language);
    case TMDBError::Kind::decodingFailed:
        return kTMDBDecoding.in(language);
    case TMDBError::Kind::notFound:
        return kTMDBNotFound.in(language);
    }
    return error.message();
}

QString describeOpenSubtitlesError(const OpenSubtitlesError &error, AppLanguage language)
{
    switch (error.kind()) {
    case OpenSubtitlesError::Kind::http:
        return error.statusCode() == 0 ? kSubsNoAnswer.in(language)
                                       : kSubsHttp.in(language).arg(error.statusCode());
    case OpenSubtitlesError::Kind::decode:
        return kSubsDecoding.in(language);
    case OpenSubtitlesError::Kind::notConfigured:
        return kSubsNotConfigured.in(language);
    case OpenSubtitlesError::Kind::invalidURL:
        return kSubsInvalidURL.in(language);
    case OpenSubtitlesError::Kind::invalidIMDBId:
        return kSubsInvalidIMDB.in(language);
    case OpenSubtitlesError::Kind::noResults:
        return kSubsNoResults.in(language);
    case OpenSubtitlesError::Kind::noDownloadableFile:
        return kSubsNoFile.in(language);
    }
    return error.message();
}

QString describeGuideError(const XMLTVError &error, AppLanguage language)
{
    switch (error.kind()) {
    case XMLTVError::Kind::httpError:
        return kGuideHttp.in(language).arg(error.statusCode());
    case XMLTVError::Kind::parseFailed:
        return error.parserMessage().trimmed().isEmpty() ? kGuideParseBare.in(language)
                                                         : kGuideParse.in(language).arg(error.parserMessage());
    case XMLTVError::Kind::tooManyProgrammes:
        return kGuideTooMany.in(language).arg(error.limit());
    }
    return error.message();
}

QString describeDecompressionError(const XMLTVDecompressionError &error, AppLanguage language)
{
    switch (error.kind()) {
    case XMLTVDecompressionError::Kind::corrupt: {
        // zlib's own words (English) say what is wrong; without them the
        // reason is the damage itself.
        const QString message = error.message();
        const qsizetype colon = message.indexOf(u": "_s);
        const QString detail = colon < 0 ? QString() : message.mid(colon + 2).trimmed();
        return detail.isEmpty() ? kGuideDamaged.in(language) : kGuideCorrupt.in(language).arg(detail);
    }
    case XMLTVDecompressionError::Kind::truncated:
        return kGuideTruncated.in(language);
    case XMLTVDecompressionError::Kind::tooLarge:
        return kGuideBomb.in(language).arg(error.limitBytes() / (1024 * 1024));
    }
    return error.message();
}

} // namespace

QString ErrorText::describe(const std::exception_ptr &error, AppLanguage language, Context context)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &thrown) {
        return describe(thrown, language, context);
    } catch (...) {
        return text(LocalizedKey::unknownError, language);
    }
}

QString ErrorText::describe(const std::exception &error, AppLanguage language, Context context)
{
    if (const auto *api = dynamic_cast<const APIError *>(&error))
        return describeAPIError(*api, language);
    if (const auto *url = dynamic_cast<const URLError *>(&error)) {
        if (url->code() == URLError::Code::timedOut)
            return timedOut(language);
        if (url->code() == URLError::Code::cancelled)
            return kCancelled.in(language);
        return transferFailure(url->networkError(), url->message(), language, context);
    }
    if (const auto *transfer = dynamic_cast<const M3UTransferError *>(&error))
        return transferFailure(transfer->code(), transfer->message(), language, context);
    if (const auto *m3u = dynamic_cast<const M3UError *>(&error))
        return describeM3UError(*m3u, language);
    if (const auto *tmdb = dynamic_cast<const TMDBError *>(&error))
        return describeTMDBError(*tmdb, language);
    if (const auto *subtitles = dynamic_cast<const OpenSubtitlesError *>(&error))
        return describeOpenSubtitlesError(*subtitles, language);
    if (const auto *transport = dynamic_cast<const OpenSubtitlesTransportError *>(&error)) {
        return transferFailure(static_cast<QNetworkReply::NetworkError>(transport->networkErrorCode()),
            transport->message(), language, context);
    }
    if (dynamic_cast<const OpenSubtitlesFileError *>(&error))
        return kSubsFile.in(language);
    if (dynamic_cast<const SQLiteIndexDatabase::StoreError *>(&error))
        return indexUnavailable(context, language);
    if (dynamic_cast<const EPGUnavailableError *>(&error))
        return text(LocalizedKey::guideCouldNotLoad, language);
    if (const auto *guide = dynamic_cast<const XMLTVError *>(&error))
        return describeGuideError(*guide, language);
    if (const auto *inflating = dynamic_cast<const XMLTVDecompressionError *>(&error))
        return describeDecompressionError(*inflating, language);
    if (const auto *tooLarge = dynamic_cast<const DownloadTooLargeError *>(&error))
        return kTooLarge.in(language).arg(limitText(tooLarge->limitBytes(), language));
    if (const auto *zumli = dynamic_cast<const ZumliError *>(&error)) {
        if (!zumli->message().isEmpty())
            return zumli->message();
    } else if (error.what() && *error.what()) {
        return QString::fromUtf8(error.what());
    }
    return text(LocalizedKey::unknownError, language);
}

QString ErrorText::networkError(const QString &detail, AppLanguage language)
{
    QString rest = detail.trimmed();
    // A detail that is itself a network error (an inner failure passed on)
    // loses its own prefix, whichever language wrote it.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (AppLanguage any : allAppLanguages) {
            const QString prefix = networkPrefix(any);
            if (rest.startsWith(prefix)) {
                rest = rest.mid(prefix.size()).trimmed();
                stripped = true;
            } else if (rest == prefix.trimmed()) {
                rest.clear();
            }
        }
    }
    if (rest.isEmpty())
        return text(LocalizedKey::networkError, language);
    return networkPrefix(language) + rest;
}

QString ErrorText::timedOut(AppLanguage language)
{
    return kTimedOut.in(language);
}

QString ErrorText::indexUnavailable(Context context, AppLanguage language)
{
    switch (context) {
    case Context::movieIndex:
        return kMovieIndex.in(language);
    case Context::seriesIndex:
        return kSeriesIndex.in(language);
    default:
        return kChannelIndex.in(language);
    }
}
