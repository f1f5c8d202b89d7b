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
#include "shared/services/URLError.h"
#include "tests/support/InterfaceLanguageCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using Context = ErrorText::Context;

struct Case
{
    const char *what;
    std::function<std::exception_ptr()> make;
    Context context;
    const char *turkish;
    const char *english;
};

template<typename E> std::function<std::exception_ptr()> thrown(std::function<E()> make)
{
    return [make] { return std::make_exception_ptr(make()); };
}

const QString storeDetail = u"/home/u/.cache/zumlitv/channel_index.sqlite: Is a directory"_s;

std::vector<Case> cases()
{
    return {
        // Network and provider: one prefix, in the interface's language.
        { "account road, refused", thrown<APIError>([] { return APIError::networkError(u"Connection refused"_s); }),
            Context::provider, "Ağ hatası: Connection refused", "Network error: Connection refused" },
        { "retried server error", thrown<APIError>([] { return APIError::networkError(u"Ağ hatası: HTTP 503"_s); }),
            Context::provider, "Ağ hatası: HTTP 503", "Network error: HTTP 503" },
        { "cancelled account call",
            thrown<APIError>([] { return APIError::networkError(APIError::cancellationDetail()); }), Context::provider,
            "İstek iptal edildi.", "The request was cancelled." },
        { "login refused", thrown<APIError>([] { return APIError::authenticationFailed(); }), Context::provider,
            "Kimlik doğrulama başarısız", "Authentication failed" },
        { "undecodable answer", thrown<APIError>([] { return APIError::decodingError(); }), Context::provider,
            "Veri çözümlenemedi", "The data could not be read" },
        { "M3U road, refused",
            thrown<M3UTransferError>([] {
                return M3UTransferError(QNetworkReply::ConnectionRefusedError, u"Connection refused"_s);
            }),
            Context::provider, "Ağ hatası: Connection refused", "Network error: Connection refused" },
        { "M3U road, time limit",
            thrown<M3UTransferError>(
                [] { return M3UTransferError(QNetworkReply::TimeoutError, u"The request timed out."_s); }),
            Context::provider, "İstek çok uzun sürdü: sunucu süresi içinde yanıt vermedi.",
            "The request took too long: the server did not answer in time." },
        { "guide time limit",
            thrown<URLError>([] {
                return URLError(
                    URLError::Code::timedOut, u"Operation canceled"_s, QNetworkReply::OperationCanceledError);
            }),
            Context::guide, "İstek çok uzun sürdü: sunucu süresi içinde yanıt vermedi.",
            "The request took too long: the server did not answer in time." },
        { "M3U not found", thrown<M3UError>([] { return M3UError::httpError(404); }), Context::provider,
            "Adres bulunamadı (HTTP 404) — bağlantı doğru mu, panel hâlâ aktif mi?",
            "Address not found (HTTP 404) — is the link right, and is the panel still active?" },
        { "M3U login refused", thrown<M3UError>([] { return M3UError::httpError(403); }), Context::provider,
            "Giriş reddedildi (HTTP 403) — kullanıcı adı/şifreni veya abonelik durumunu kontrol et.",
            "Login refused (HTTP 403) — check your user name and password or your subscription." },
        { "M3U without channels", thrown<M3UError>([] { return M3UError::noChannelsFound(); }), Context::provider,
            "Çalma listesinde kanal bulunamadı", "No channels found in the playlist" },
        { "download over its bound", thrown<DownloadTooLargeError>([] { return DownloadTooLargeError(50 << 20); }),
            Context::provider, "İndirme durduruldu: indirilen veri sınırı aşıyor (50 MiB).",
            "The download was stopped: it is larger than its limit (50 MiB)." },
        // TMDB: not configured, or not reachable.
        { "TMDB without a key", thrown<TMDBError>([] { return TMDBError::notConfigured(); }), Context::tmdb,
            "TMDB yapılandırılmamış: derlerken TMDB_API_KEY veya TMDB_ACCESS_TOKEN CMake ayarını verin.",
            "TMDB is not configured: set the TMDB_API_KEY or TMDB_ACCESS_TOKEN CMake setting when building." },
        { "TMDB answering 500", thrown<TMDBError>([] { return TMDBError(TMDBError::Kind::requestFailed); }),
            Context::tmdb, "TMDB'ye ulaşılamadı.", "TMDB could not be reached." },
        { "TMDB down",
            thrown<URLError>([] {
                return URLError(URLError::Code::other, u"Connection refused"_s, QNetworkReply::ConnectionRefusedError);
            }),
            Context::tmdb, "TMDB'ye ulaşılamadı: Connection refused", "TMDB could not be reached: Connection refused" },
        // OpenSubtitles.
        { "OpenSubtitles without a key", thrown<OpenSubtitlesError>([] { return OpenSubtitlesError::notConfigured(); }),
            Context::openSubtitles,
            "OpenSubtitles yapılandırılmamış: derlerken OPENSUBTITLES_API_KEY CMake ayarını verin.",
            "OpenSubtitles is not configured: set the OPENSUBTITLES_API_KEY CMake setting when building." },
        { "OpenSubtitles answering 503",
            thrown<OpenSubtitlesError>([] { return OpenSubtitlesError::http(503, u"<html>busy</html>"_s); }),
            Context::openSubtitles, "OpenSubtitles isteği reddetti (HTTP 503).",
            "OpenSubtitles refused the request (HTTP 503)." },
        { "OpenSubtitles without results", thrown<OpenSubtitlesError>([] { return OpenSubtitlesError::noResults(); }),
            Context::openSubtitles, "Bu içerik için altyazı bulunamadı.", "No subtitles found for this title." },
        { "OpenSubtitles down",
            thrown<OpenSubtitlesTransportError>([] {
                return OpenSubtitlesTransportError(QNetworkReply::HostNotFoundError, u"Host not found"_s);
            }),
            Context::openSubtitles, "Ağ hatası: Host not found", "Network error: Host not found" },
        // Index: the store's own words, no path.
        { "channel index is a directory",
            thrown<SQLiteIndexDatabase::StoreError>([] { return SQLiteIndexDatabase::StoreError(storeDetail); }),
            Context::channelIndex, "Kanal index'i açılamadı", "The channel index could not be opened" },
        { "movie index damaged",
            thrown<SQLiteIndexDatabase::StoreError>(
                [] { return SQLiteIndexDatabase::StoreError(u"file is not a database"_s, true); }),
            Context::movieIndex, "Film index'i açılamadı", "The movie index could not be opened" },
        { "series index",
            thrown<SQLiteIndexDatabase::StoreError>([] { return SQLiteIndexDatabase::StoreError(u"disk I/O error"_s); }),
            Context::seriesIndex, "Dizi index'i açılamadı", "The series index could not be opened" },
        // Guide files: say why.
        { "decompression bomb",
            thrown<XMLTVDecompressionError>([] { return XMLTVDecompressionError::tooLarge(qint64(512) << 20); }),
            Context::guide, "EPG dosyası açıldığında boyut sınırını aşıyor, bu yüzden açılmadı (512 MB).",
            "The EPG file grows beyond its size limit when unpacked, so it was not opened (512 MB)." },
        { "damaged gzip without zlib's words",
            thrown<XMLTVDecompressionError>([] { return XMLTVDecompressionError::corrupt(QString()); }),
            Context::guide, "EPG dosyasının sıkıştırması açılamadı: dosya bozuk.",
            "The compressed EPG file could not be unpacked: the file is damaged." },
        { "damaged gzip", thrown<XMLTVDecompressionError>([] {
              return XMLTVDecompressionError::corrupt(u"invalid block type"_s);
          }),
            Context::guide, "EPG dosyasının sıkıştırması açılamadı: invalid block type",
            "The compressed EPG file could not be unpacked: invalid block type" },
        { "guide server 502", thrown<XMLTVError>([] { return XMLTVError::httpError(502); }), Context::guide,
            "EPG sunucusu cevap vermedi (HTTP 502).", "The EPG server did not answer (HTTP 502)." },
        { "guide too long", thrown<XMLTVError>([] { return XMLTVError::tooManyProgrammes(2000000); }),
            Context::guide, "EPG dosyası çok büyük: program sayısı sınırı aşıyor (2000000).",
            "The EPG file is too large: it holds more programmes than its limit (2000000)." },
        { "no guide source loaded", thrown<EPGUnavailableError>([] { return EPGUnavailableError(); }),
            Context::guide, "Yayın akışı yüklenemedi: rehber kaynaklarına ulaşılamadı ya da okunamadı.",
            "The programme guide could not be loaded: its sources did not answer or could not be read." },
        // Anything else keeps its own words.
        { "foreign exception", [] { return std::make_exception_ptr(std::runtime_error("disk full")); },
            Context::provider, "disk full", "disk full" },
        { "not an exception", [] { return std::make_exception_ptr(42); }, Context::provider, "Bilinmeyen hata",
            "Unknown error" },
    };
}

} // namespace

TEST(ErrorText, EachFailureReadsInTheInterfaceLanguage)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        const std::exception_ptr error = c.make();
        const QString turkish = ErrorText::describe(error, AppLanguage::turkish, c.context);
        const QString english = ErrorText::describe(error, AppLanguage::english, c.context);
        EXPECT_EQ(turkish, QString::fromUtf8(c.turkish));
        EXPECT_EQ(english, QString::fromUtf8(c.english));
        EXPECT_TRUE(InterfaceLanguageCheck::turkishIn(english).isEmpty()) << english.toStdString();
        // Nothing only a developer can read reaches the screen.
        for (const QString &shown : { turkish, english }) {
            EXPECT_FALSE(shown.contains(u".sqlite"_s)) << shown.toStdString();
            EXPECT_FALSE(shown.contains(u"xcconfig"_s)) << shown.toStdString();
            EXPECT_FALSE(shown.endsWith(u": "_s)) << shown.toStdString();
        }
    }
}

TEST(ErrorText, TheNetworkPrefixStandsOnce)
{
    for (AppLanguage language : allAppLanguages) {
        const QString once = ErrorText::networkError(u"HTTP 503"_s, language);
        for (const QString &detail : { u"Ağ hatası: HTTP 503"_s, u"Network error: HTTP 503"_s,
                 u"Ağ hatası: Network error: Ağ hatası: HTTP 503"_s, u"  HTTP 503 "_s }) {
            EXPECT_EQ(ErrorText::networkError(detail, language), once) << detail.toStdString();
        }
        const QString prefix = language == AppLanguage::turkish ? u"Ağ hatası: "_s : u"Network error: "_s;
        EXPECT_EQ(once, prefix + u"HTTP 503"_s);
        // Without a detail, the bare words and no dangling colon.
        EXPECT_EQ(ErrorText::networkError(u"Ağ hatası: "_s, language), prefix.chopped(2));
    }
}
