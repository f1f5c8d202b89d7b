/*
 * Checks the Turkish user texts of M3UError for each case and the HTTP status groups it tells
 * apart, and that kind and status make up its value. The cases pick codes on both sides of each
 * group's edges, such as 499, 500, 511, 512 and 513. The same text must come from
 * errorDescription, message and what(), which is read as UTF-8. Finally, a thrown M3UError caught
 * as ZumliError must keep its status.
 */
#include "shared/model/M3UError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(M3UError, TurkishTextsByCase)
{
    const std::pair<M3UError, QString> cases[] = {
        { M3UError::invalidURL(), u"Geçersiz M3U adresi"_s },
        { M3UError::invalidEncoding(), u"Playlist dosyasının encoding'i okunamadı"_s },
        { M3UError::notM3UFormat(), u"Geçerli bir M3U playlist değil"_s },
        { M3UError::noChannelsFound(), u"Playlist'te kanal bulunamadı"_s },
        { M3UError::httpError(401),
            u"Giriş reddedildi (HTTP 401) \u2014 kullanıcı adı/şifreni veya abonelik durumunu kontrol et."_s },
        { M3UError::httpError(403),
            u"Giriş reddedildi (HTTP 403) \u2014 kullanıcı adı/şifreni veya abonelik durumunu kontrol et."_s },
        { M3UError::httpError(404),
            u"Adres bulunamadı (HTTP 404) \u2014 link doğru mu, panel hala aktif mi?"_s },
        { M3UError::httpError(429),
            u"Çok fazla istek (HTTP 429) \u2014 provider seni geçici olarak limitledi, birkaç dakika bekle."_s },
        { M3UError::httpError(500), u"Provider sunucu hatası (HTTP 500) \u2014 biraz sonra tekrar dene."_s },
        { M3UError::httpError(503), u"Provider sunucu hatası (HTTP 503) \u2014 biraz sonra tekrar dene."_s },
        { M3UError::httpError(511), u"Provider sunucu hatası (HTTP 511) \u2014 biraz sonra tekrar dene."_s },
        { M3UError::httpError(512),
            u"Provider isteği reddetti (HTTP 512). Olası sebepler: aboneliğin başka cihazda açık, max "
            u"bağlantı "
            u"limiti aşılmış, ya da provider bu uygulamayı tanımıyor. Aynı bilgilerle 'Xtream Codes' "
            u"seçeneğiyle "
            u"eklemeyi dene."_s },
        { M3UError::httpError(410), u"Sunucu hatası (HTTP 410)"_s },
        { M3UError::httpError(499), u"Sunucu hatası (HTTP 499)"_s },
        { M3UError::httpError(513), u"Sunucu hatası (HTTP 513)"_s },
        { M3UError::httpError(302), u"Sunucu hatası (HTTP 302)"_s },
    };
    for (const auto &[error, text] : cases) {
        SCOPED_TRACE(error.what());
        EXPECT_EQ(error.errorDescription(), text);
        EXPECT_EQ(error.message(), text);
        // what() returns bytes, so the Turkish letters must come back whole when read as UTF-8.
        EXPECT_EQ(QString::fromUtf8(error.what()), text);
    }
}

TEST(M3UError, KindAndStatusAreItsValue)
{
    const M3UError forbidden = M3UError::httpError(403);
    EXPECT_EQ(forbidden.kind(), M3UError::Kind::httpError);
    EXPECT_EQ(forbidden.statusCode(), 403);
    // Kinds other than httpError have no status code.
    EXPECT_EQ(M3UError::noChannelsFound().statusCode(), std::nullopt);
    // Equality compares both kind and status, so two 403 errors are equal and 403 differs from
    // 401.
    EXPECT_EQ(forbidden, M3UError::httpError(403));
    EXPECT_NE(forbidden, M3UError::httpError(401));
    EXPECT_NE(M3UError::invalidURL(), M3UError::notM3UFormat());

    try {
        throw M3UError::httpError(512);
    } catch (const ZumliError &error) {
        // Caught through the base class, the object must still be an M3UError carrying its status.
        const auto *m3u = dynamic_cast<const M3UError *>(&error);
        ASSERT_NE(m3u, nullptr);
        EXPECT_EQ(m3u->statusCode(), 512);
    }
}

} // namespace
