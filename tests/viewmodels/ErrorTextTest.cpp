/*
 * Checks that ErrorText::describe turns each kind of failure the program can raise into one
 * message per interface language, and that ErrorText::networkError never stacks its prefix. Each
 * table row builds a fresh exception_ptr through a small factory. The same pointer is described
 * once in Turkish and once in English under the Context the row gives, and both texts are compared
 * with the expected wording. InterfaceLanguageCheck then makes sure neither text carries words of
 * the other language. The last test goes through XMLTVDocumentParser itself, so a real parse
 * failure, not a hand-made XMLTVError, reaches describe.
 */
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
#include "shared/providers/XMLTVDocumentParser.h"
#include "shared/providers/XMLTVError.h"
#include "shared/services/URLError.h"
#include "tests/support/InterfaceLanguageCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using Context = ErrorText::Context;

// One row of a table: a label for the failure, a factory for the error, the Context it is shown
// under, and the exact Turkish and English texts expected.
struct Case
{
    // Passed to SCOPED_TRACE, so a failing expectation names the row it came from.
    const char *what;
    // Returns a fresh exception_ptr on each call, so every row owns its own thrown object.
    std::function<std::exception_ptr()> make;
    // Chooses whose wording is used: the same refused connection reads "TMDB could not be reached:
    // …" under tmdb but "Network error: …" under provider.
    Context context;
    // Expected texts are UTF-8 literals, turned into QString with fromUtf8 before they are
    // compared.
    const char *turkish;
    const char *english;
};

// E cannot be deduced from a lambda, so callers name it, as in thrown<APIError>.
// std::make_exception_ptr stores an object of the static type E, and that concrete type is what
// describe meets when it looks inside the pointer.
template<typename E> std::function<std::exception_ptr()> thrown(std::function<E()> make)
{
    // make is captured by value, so the returned function still works after thrown has returned.
    return [make] { return std::make_exception_ptr(make()); };
}

// A store detail that contains a file path ending in ".sqlite"; the check against ".sqlite" in the
// first test proves this path never reaches the screen.
const QString storeDetail = u"/home/u/.cache/zumlitv/channel_index.sqlite: Is a directory"_s;

// Built as a function, so each test run gets new std::function objects and new exceptions.
std::vector<Case> cases()
{
    // Rows are grouped by source. Anything describe does not know keeps its own text: a
    // std::runtime_error shows what(), "disk full", in both languages, while a thrown int has no
    // text and becomes the generic unknown-error wording.
    return {
        // Network and provider: one prefix, in the interface's language.
        { "the provider's own words", thrown<APIError>([] { return APIError::networkError(u"Account disabled"_s); }),
            Context::provider, "Ağ hatası: Account disabled", "Network error: Account disabled" },
        { "a detail that carries the prefix",
            thrown<APIError>([] { return APIError::networkError(u"Ağ hatası: Account disabled"_s); }), Context::provider,
            "Ağ hatası: Account disabled", "Network error: Account disabled" },
        { "cancelled account call",
            thrown<APIError>([] { return APIError::networkError(APIError::cancellationDetail()); }), Context::provider,
            "İstek iptal edildi.", "The request was cancelled." },
        { "login refused", thrown<APIError>([] { return APIError::authenticationFailed(); }), Context::provider,
            "Kimlik doğrulama başarısız", "Authentication failed" },
        { "undecodable answer", thrown<APIError>([] { return APIError::decodingError(); }), Context::provider,
            "Veri çözümlenemedi", "The data could not be read" },
        { "M3U road, refused",
            thrown<M3UTransferError>([] {
                // The English detail "Connection refused" is not shown; the expected text depends
                // only on the QNetworkReply code, worded in the interface language.
                return M3UTransferError(QNetworkReply::ConnectionRefusedError, u"Connection refused"_s);
            }),
            Context::provider, "Ağ hatası: sunucu bağlantıyı reddetti", "Network error: the server refused the connection" },
        { "M3U road, time limit",
            thrown<M3UTransferError>(
                [] { return M3UTransferError(QNetworkReply::TimeoutError, u"The request timed out."_s); }),
            Context::provider, "İstek çok uzun sürdü: sunucu süresi içinde yanıt vermedi.",
            "The request took too long: the server did not answer in time." },
        { "guide time limit",
            thrown<URLError>([] {
                // The URLError code is timedOut while the Qt code is OperationCanceledError, and
                // the expected text is the time-limit wording, not a cancellation.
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
                // Under Context::tmdb the refused connection gets the TMDB prefix plus the same
                // refusal phrase the provider rows use. The requestFailed row above ends at
                // "reached." with no colon part.
                return URLError(URLError::Code::other, u"Connection refused"_s, QNetworkReply::ConnectionRefusedError);
            }),
            Context::tmdb, "TMDB'ye ulaşılamadı: sunucu bağlantıyı reddetti",
            "TMDB could not be reached: the server refused the connection" },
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
                // A transport failure under Context::openSubtitles is worded with the plain
                // network prefix, not with an OpenSubtitles prefix.
                return OpenSubtitlesTransportError(QNetworkReply::HostNotFoundError, u"Host not found"_s);
            }),
            Context::openSubtitles, "Ağ hatası: sunucu bulunamadı", "Network error: the server could not be found" },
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
              // A non-empty zlib message is appended word for word in both languages. With an
              // empty message, as in the row above, the wording falls back to "the file is
              // damaged" instead of leaving a bare colon.
              return XMLTVDecompressionError::corrupt(u"invalid block type"_s);
          }),
            Context::guide, "EPG dosyasının sıkıştırması açılamadı: invalid block type",
            "The compressed EPG file could not be unpacked: invalid block type" },
        { "guide server 502", thrown<XMLTVError>([] { return XMLTVError::httpError(502); }), Context::guide,
            "EPG sunucusu cevap vermedi (HTTP 502).", "The EPG server did not answer (HTTP 502)." },
        // A guide that does not parse: what is wrong with it, never the
        // reader's English.
        { "guide not well-formed",
            thrown<XMLTVError>(
                [] { return XMLTVError::parseFailed(u"Unexpected '<'."_s, XMLTVError::ParseFault::malformed); }),
            Context::guide, "EPG dosyası okunamadı: dosya bozuk.",
            "The EPG file could not be read: the file is damaged." },
        { "guide cut short",
            thrown<XMLTVError>([] {
                // The reader's own message is dropped; only ParseFault picks the ending: malformed
                // gives "damaged", incomplete gives "incomplete", and unknown gives the sentence
                // with no ending.
                return XMLTVError::parseFailed(u"Premature end of document."_s, XMLTVError::ParseFault::incomplete);
            }),
            Context::guide, "EPG dosyası okunamadı: dosya eksik.", "The EPG file could not be read: the file is incomplete." },
        { "guide reader without words",
            thrown<XMLTVError>([] { return XMLTVError::parseFailed(u"unknown"_s, XMLTVError::ParseFault::unknown); }),
            Context::guide, "EPG dosyası okunamadı.", "The EPG file could not be read." },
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

// Runs every row of cases() and adds two checks that hold for every message: no Turkish in the
// English text, and nothing meant only for developers.
TEST(ErrorText, EachFailureReadsInTheInterfaceLanguage)
{
    // cases() builds the table anew here, and the loop walks all of its rows.
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        // One error object is described twice, so both languages come from the same failure.
        const std::exception_ptr error = c.make();
        const QString turkish = ErrorText::describe(error, AppLanguage::turkish, c.context);
        const QString english = ErrorText::describe(error, AppLanguage::english, c.context);
        EXPECT_EQ(turkish, QString::fromUtf8(c.turkish));
        EXPECT_EQ(english, QString::fromUtf8(c.english));
        // Only this direction is checked, because several correct Turkish texts carry foreign
        // words on purpose: the provider's "Account disabled", zlib's "invalid block type", "disk
        // full".
        EXPECT_TRUE(InterfaceLanguageCheck::turkishIn(english).isEmpty()) << english.toStdString();
        // Nothing only a developer can read reaches the screen.
        for (const QString &shown : { turkish, english }) {
            // The StoreError rows pass a detail with a ".sqlite" path, and the expected text names
            // only the index that failed.
            EXPECT_FALSE(shown.contains(u".sqlite"_s)) << shown.toStdString();
            // Neither language may contain this token, whatever the row.
            EXPECT_FALSE(shown.contains(u"xcconfig"_s)) << shown.toStdString();
            // A trailing ": " would mean a prefix was joined to an empty detail, as
            // corrupt(QString()) could produce if it were not handled.
            EXPECT_FALSE(shown.endsWith(u": "_s)) << shown.toStdString();
        }
    }
}

// networkError must give the same text however many prefixes, in either language, the detail
// already carries.
TEST(ErrorText, TheNetworkPrefixStandsOnce)
{
    // Every interface language is checked, not only the two the tables use.
    for (AppLanguage language : allAppLanguages) {
        // The reference result for a plain detail; every variant below must match it exactly.
        const QString once = ErrorText::networkError(u"HTTP 503"_s, language);
        // Variants: the Turkish prefix, the English prefix, three stacked prefixes mixing both
        // languages, and surrounding spaces. All of them must come down to "HTTP 503" behind one
        // prefix.
        for (const QString &detail : { u"Ağ hatası: HTTP 503"_s, u"Network error: HTTP 503"_s,
                 u"Ağ hatası: Network error: Ağ hatası: HTTP 503"_s, u"  HTTP 503 "_s }) {
            EXPECT_EQ(ErrorText::networkError(detail, language), once) << detail.toStdString();
        }
        // Any language other than Turkish is expected to use the English prefix. The prefix ends
        // in ": ", so chopped(2) below leaves "Ağ hatası" or "Network error", with no colon.
        const QString prefix = language == AppLanguage::turkish ? u"Ağ hatası: "_s : u"Network error: "_s;
        EXPECT_EQ(once, prefix + u"HTTP 503"_s);
        // Without a detail, the bare words and no dangling colon.
        EXPECT_EQ(ErrorText::networkError(u"Ağ hatası: "_s, language), prefix.chopped(2));
    }
}

// The failures a transfer meets, on every road (account client, playlist
// download, other downloads), worded wholly in the interface language: no
// English of the network layer in the Turkish text, whatever the failure.
TEST(ErrorText, CommonNetworkFailuresReadWhollyInTheInterfaceLanguage)
{
    using E = QNetworkReply::NetworkError;
    // Factory for the account client path: APIError::transferFailed built from a Qt error code and
    // the socket's English words, captured by value into the maker.
    auto account = [](E code, const QString &words) { return thrown<APIError>([=] { return APIError::transferFailed(code, words); }); };
    // Factory for the playlist download path, with the same arguments as the account factory.
    auto playlist = [](E code, const QString &words) { return thrown<M3UTransferError>([=] { return M3UTransferError(code, words); }); };
    // Factory for other downloads: URLError::codeFor maps the Qt code to a URLError code, and the
    // Qt code is stored as well, so describe can look at both.
    auto download = [](E code, const QString &words) {
        return thrown<URLError>([=] { return URLError(URLError::codeFor(code), words, code); });
    };
    // The bare detail that comes with UnknownContentError when unpacking fails; the expected
    // wording is "the answer could not be unpacked".
    const QString bomb = u"Decompression failed: "_s;
    // The same start followed by the text about Qt's decompressed-size threshold. This row expects
    // a different ending, "grew past its size limit", so the text after "Decompression failed: "
    // is what tells the two cases apart.
    const QString pastBound = u"Decompression failed: The decompressed output exceeds the limits specified by "
                              "QNetworkRequest::decompressedSafetyCheckThreshold()"_s;
    // Each row is checked for leaks in both directions, so no network-layer English may appear in
    // the Turkish text. The host name is taken from the words "Host panel.example not found" and
    // kept in parentheses. With UnknownNetworkError the words decide: "Network unreachable" and
    // "Host unreachable" read as unreachable, "Connection timed out" as a time limit, and
    // "Permission denied" as a failed connection.
    const std::vector<Case> table {
        { "account, refused", account(E::ConnectionRefusedError, u"Connection refused"_s), Context::provider,
            "Ağ hatası: sunucu bağlantıyı reddetti", "Network error: the server refused the connection" },
        { "playlist, host not found", playlist(E::HostNotFoundError, u"Host panel.example not found"_s),
            Context::provider, "Ağ hatası: sunucu bulunamadı (panel.example)",
            "Network error: the server could not be found (panel.example)" },
        { "account, time limit", account(E::TimeoutError, u"The request timed out."_s), Context::provider,
            "İstek çok uzun sürdü: sunucu süresi içinde yanıt vermedi.",
            "The request took too long: the server did not answer in time." },
        { "account, socket time limit", account(E::TimeoutError, u"Socket operation timed out"_s),
            Context::provider, "İstek çok uzun sürdü: sunucu süresi içinde yanıt vermedi.",
            "The request took too long: the server did not answer in time." },
        { "playlist, TLS", playlist(E::SslHandshakeFailedError, u"SSL handshake failed: The certificate has expired"_s),
            Context::provider, "Ağ hatası: güvenli bağlantı (TLS) kurulamadı",
            "Network error: a secure (TLS) connection could not be made" },
        { "account, HTTP status", thrown<APIError>([] { return APIError::httpStatus(503); }), Context::provider,
            "Ağ hatası: sunucu hata ile yanıt verdi (HTTP 503)",
            "Network error: the server answered with an error (HTTP 503)" },
        { "login, HTTP status with a page",
            thrown<APIError>([] { return APIError::httpStatus(401, u"<html><body>Unauthorized</body></html>"_s); }),
            Context::provider, "Ağ hatası: sunucu hata ile yanıt verdi (HTTP 401)",
            "Network error: the server answered with an error (HTTP 401)" },
        { "download, HTTP status without its number",
            download(E::ContentNotFoundError, u"Error transferring http://h/x - server replied: Not Found"_s),
            Context::provider, "Ağ hatası: sunucu hata ile yanıt verdi", "Network error: the server answered with an error" },
        { "account, closed early", account(E::RemoteHostClosedError, u"Connection closed"_s), Context::provider,
            "Ağ hatası: sunucu bağlantıyı yanıt bitmeden kapattı",
            "Network error: the server closed the connection before the answer was complete" },
        { "account, compression bomb", account(E::UnknownContentError, bomb), Context::provider,
            "Ağ hatası: yanıtın sıkıştırması açılamadı", "Network error: the answer could not be unpacked" },
        { "playlist, compression bomb", playlist(E::UnknownContentError, bomb), Context::provider,
            "Ağ hatası: yanıtın sıkıştırması açılamadı", "Network error: the answer could not be unpacked" },
        { "download, unpacked past its bound", download(E::UnknownContentError, pastBound), Context::guide,
            "Ağ hatası: yanıt açılırken boyut sınırını aştı",
            "Network error: the answer grew past its size limit as it was unpacked" },
        { "account, answer over the download bound", thrown<APIError>([] { return APIError::tooLarge(50 << 20); }),
            Context::provider, "İndirme durduruldu: indirilen veri sınırı aşıyor (50 MiB).",
            "The download was stopped: it is larger than its limit (50 MiB)." },
        // No route: the socket's words come as an unknown network error.
        { "account, network unreachable", account(E::UnknownNetworkError, u"Network unreachable"_s),
            Context::provider, "Ağ hatası: bu ağdan sunucuya ulaşılamıyor",
            "Network error: the server cannot be reached from this network" },
        { "playlist, host unreachable", playlist(E::UnknownNetworkError, u"Host unreachable"_s), Context::provider,
            "Ağ hatası: bu ağdan sunucuya ulaşılamıyor",
            "Network error: the server cannot be reached from this network" },
        { "guide download, network unreachable", download(E::UnknownNetworkError, u"Network unreachable"_s),
            Context::guide, "Ağ hatası: bu ağdan sunucuya ulaşılamıyor",
            "Network error: the server cannot be reached from this network" },
        { "TMDB, network unreachable", download(E::UnknownNetworkError, u"Network unreachable"_s), Context::tmdb,
            "TMDB'ye ulaşılamadı: bu ağdan sunucuya ulaşılamıyor",
            "TMDB could not be reached: the server cannot be reached from this network" },
        { "subtitles, network unreachable",
            thrown<OpenSubtitlesTransportError>([] {
                // The same unreachable wording appears under Context::openSubtitles, with the
                // plain network prefix, unlike the TMDB row above, which takes its own prefix.
                return OpenSubtitlesTransportError(QNetworkReply::UnknownNetworkError, u"Network unreachable"_s);
            }),
            Context::openSubtitles, "Ağ hatası: bu ağdan sunucuya ulaşılamıyor",
            "Network error: the server cannot be reached from this network" },
        { "download, no network at all", download(E::TemporaryNetworkFailureError, u"Temporary network failure."_s),
            Context::provider, "Ağ hatası: bu ağdan sunucuya ulaşılamıyor",
            "Network error: the server cannot be reached from this network" },
        { "account, network session lost", account(E::NetworkSessionFailedError, u"Network session error."_s),
            Context::provider, "Ağ hatası: bu ağdan sunucuya ulaşılamıyor",
            "Network error: the server cannot be reached from this network" },
        { "account, connection attempt timed out", account(E::UnknownNetworkError, u"Connection timed out"_s),
            Context::provider, "İstek çok uzun sürdü: sunucu süresi içinde yanıt vermedi.",
            "The request took too long: the server did not answer in time." },
        // Retries spent on answers that do not decode or are not HTTP: the
        // decoder's English and the client's Turkish stay off the screen.
        { "account, answers that never decode",
            thrown<APIError>([] {
                // Spent retries carry the decoder's English sentence as their detail. The expected
                // text instead uses the wording of Kind::decodingError behind the network prefix.
                return APIError::retriesSpent(APIError::Kind::decodingError,
                    u"The data couldn’t be read because it isn’t in the correct format."_s);
            }),
            Context::provider, "Ağ hatası: Veri çözümlenemedi", "Network error: The data could not be read" },
        { "account, answers that are not HTTP",
            thrown<APIError>([] {
                // The detail here is the message of APIError::invalidResponse() itself, and the
                // English text must still come out as "Invalid response", not in that message's
                // language.
                return APIError::retriesSpent(APIError::Kind::invalidResponse, APIError::invalidResponse().message());
            }),
            Context::provider, "Ağ hatası: Geçersiz yanıt", "Network error: Invalid response" },
        // Anything else is a failed connection, in the interface's words.
        { "download, too many redirects", download(E::TooManyRedirectsError, u"Too many redirects"_s),
            Context::provider, "Ağ hatası: bağlantı başarısız oldu", "Network error: the connection failed" },
        { "account, unknown protocol", account(E::ProtocolUnknownError, u"Unknown protocol specified"_s),
            Context::provider, "Ağ hatası: bağlantı başarısız oldu", "Network error: the connection failed" },
        { "playlist, an unknown socket failure", playlist(E::UnknownNetworkError, u"Permission denied"_s),
            Context::provider, "Ağ hatası: bağlantı başarısız oldu", "Network error: the connection failed" },
    };
    // The same checks as the first test, plus englishIn on the Turkish text, because every
    // expected text in this table is wholly in its own language.
    for (const Case &c : table) {
        SCOPED_TRACE(c.what);
        const std::exception_ptr error = c.make();
        const QString turkish = ErrorText::describe(error, AppLanguage::turkish, c.context);
        const QString english = ErrorText::describe(error, AppLanguage::english, c.context);
        EXPECT_EQ(turkish, QString::fromUtf8(c.turkish));
        EXPECT_EQ(english, QString::fromUtf8(c.english));
        EXPECT_TRUE(InterfaceLanguageCheck::englishIn(turkish).isEmpty()) << turkish.toStdString();
        EXPECT_TRUE(InterfaceLanguageCheck::turkishIn(english).isEmpty()) << english.toStdString();
    }
}

// A guide that arrives as something else than XMLTV reads, on the guide
// screen, as what is wrong with it in the interface language; the XML
// reader's own words ("Unexpected '<'.") stay in the log.
TEST(ErrorText, AGuideThatDoesNotParseReadsInTheInterfaceLanguage)
{
    // Raw guide bodies, each expected to fail the parse: an attribute with no closing '>', an HTML
    // page with mismatched tags, and an XMLTV document that stops before its closing tags.
    const struct
    {
        QByteArray body;
        const char *turkish;
        const char *english;
    } cases[] = {
        { "<tv><programme channel=\"c\" <title>A</title></programme></tv>", "EPG dosyası okunamadı: dosya bozuk.",
            "The EPG file could not be read: the file is damaged." },
        { "<html><body>Service <b>unavailable</body></html>", "EPG dosyası okunamadı: dosya bozuk.",
            "The EPG file could not be read: the file is damaged." },
        { "<tv><programme channel=\"c\"><title>A</title>", "EPG dosyası okunamadı: dosya eksik.",
            "The EPG file could not be read: the file is incomplete." },
    };
    // Each body gets a new parser, so an error left over from one body cannot affect the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body.constData());
        std::exception_ptr error;
        try {
            // Default options are enough, because only the parse failure matters here.
            XMLTVDocumentParser parser(XMLTVDocumentParser::Options {});
            parser.feed(c.body);
            // finishTable is also called, so a document cut short, which feed alone may accept,
            // still raises an error at the end.
            parser.finishTable();
        } catch (...) {
            // Whatever type the parser threw is kept as it is, so describe sees the real exception
            // and not a copy rebuilt by the test.
            error = std::current_exception();
        }
        // ASSERT ends the whole test if a body parses, since there would be no error to describe.
        ASSERT_TRUE(error) << "the document parsed";
        const QString turkish = ErrorText::describe(error, AppLanguage::turkish, Context::guide);
        EXPECT_EQ(turkish, QString::fromUtf8(c.turkish));
        EXPECT_EQ(ErrorText::describe(error, AppLanguage::english, Context::guide), QString::fromUtf8(c.english));
        // Only the Turkish text is checked for English here, so the reader's message ("Unexpected
        // '<'.") must not leak into it.
        EXPECT_TRUE(InterfaceLanguageCheck::englishIn(turkish).isEmpty()) << turkish.toStdString();
    }
}
