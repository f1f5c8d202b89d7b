/*
 * LocalizationManager is tested on how it picks, stores and announces the interface language. Each
 * case builds a Fixture with in-memory preferences, its own notification centre and a fixed list
 * of preferred languages. The fixture records every "languageDidChange" post together with the
 * "app_language" value stored at that moment. That lets tests prove the store is written before
 * the post goes out. Covered are the first start, a stored choice that wins or is ignored, the
 * setters, and lookups by key and by raw string.
 */
#include "shared/services/LocalizationManager.h"
#include "QtPrinting.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// One delivered post: the posted object, and the stored language text read when it arrived
// (nullopt if none was stored).
struct Posted
{
    QVariant object;
    std::optional<QString> storedAtDelivery;
};

// A manager over its own preferences and notification centre, recording
// every "languageDidChange" together with what the store held when it came.
struct Fixture
{
    MemoryPreferences preferences;
    NotificationCenter notifications;
    QList<Posted> posted;
    QObject context;

    Fixture()
    {
        notifications.observe(QStringLiteral("languageDidChange"), &context, [this](const QVariant &value) {
            // The store is read inside the callback, so storedAtDelivery shows what had been saved
            // by the time the post was delivered.
            posted.append({ value, preferences.string(QStringLiteral("app_language")) });
        });
    }

    std::unique_ptr<LocalizationManager> make(QStringList preferred)
    {
        // The lambda hands the manager the given list as the preferred languages each time it is
        // asked.
        return std::make_unique<LocalizationManager>(
            preferences, notifications, [preferred] { return preferred; });
    }
};

} // namespace

TEST(LocalizationManager, FirstStartFollowsThePreferredLanguage)
{
    struct Case
    {
        QStringList preferred;
        AppLanguage expected;
    };
    // Only the first preferred entry decides, matched without regard to case and up to a "-" or
    // "_": "tR_cy" gives Turkish, but "de-DE, tr-TR" gives English. "t" and an empty list give
    // English.
    const Case cases[] = {
        { { QStringLiteral("tr-TR"), QStringLiteral("en-US") }, AppLanguage::turkish },
        { { QStringLiteral("TR") }, AppLanguage::turkish },
        { { QStringLiteral("tR_cy") }, AppLanguage::turkish },
        { { QStringLiteral("en-GB") }, AppLanguage::english },
        { { QStringLiteral("de-DE"), QStringLiteral("tr-TR") }, AppLanguage::english },
        { { QStringLiteral("t") }, AppLanguage::english },
        { {}, AppLanguage::english },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preferred.join(QLatin1Char(',')).toStdString());
        Fixture f;
        auto manager = f.make(c.preferred);
        EXPECT_EQ(manager->currentLanguage(), c.expected);
        // Turkish is the starting language, so settling on it changes nothing. Settling on English
        // stores "en" and posts exactly once.
        if (c.expected == AppLanguage::turkish) {
            // Settling on the initial language writes and posts nothing.
            EXPECT_FALSE(f.preferences.contains(QStringLiteral("app_language")));
            EXPECT_TRUE(f.posted.isEmpty());
        } else {
            EXPECT_EQ(f.preferences.string(QStringLiteral("app_language")), QStringLiteral("en"));
            ASSERT_EQ(f.posted.size(), 1);
            EXPECT_EQ(f.posted[0].object.value<AppLanguage>(), AppLanguage::english);
        }
    }
}

TEST(LocalizationManager, StoredChoiceWinsAndInvalidValuesAreIgnored)
{
    struct Case
    {
        QVariant stored;
        QStringList preferred;
        AppLanguage expected;
        QVariant storedAfter;
        int notifications;
    };
    const QStringList turkishSystem { QStringLiteral("tr-TR") };
    const QStringList englishSystem { QStringLiteral("en-US") };
    // fromRaw is exact, so "TR", "english", "" and a non-string number are not raw values and the
    // preferred-language default applies. The bad text stays untouched while that default is
    // Turkish. When the default is English, "en" overwrites it and one post goes out.
    const Case cases[] = {
        { QStringLiteral("en"), turkishSystem, AppLanguage::english, QStringLiteral("en"), 1 },
        { QStringLiteral("tr"), englishSystem, AppLanguage::turkish, QStringLiteral("tr"), 0 },
        // Not a raw value: the default applies and the text stays when the
        // default is Turkish, or is replaced when the default is English.
        { QStringLiteral("TR"), turkishSystem, AppLanguage::turkish, QStringLiteral("TR"), 0 },
        { QStringLiteral("english"), turkishSystem, AppLanguage::turkish, QStringLiteral("english"), 0 },
        { QStringLiteral(""), turkishSystem, AppLanguage::turkish, QStringLiteral(""), 0 },
        { QStringLiteral("TR"), englishSystem, AppLanguage::english, QStringLiteral("en"), 1 },
        { QVariant::fromValue(qint64(1)), turkishSystem, AppLanguage::turkish, QVariant::fromValue(qint64(1)),
            0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        Fixture f;
        f.preferences.setValue(QStringLiteral("app_language"), c.stored);
        auto manager = f.make(c.preferred);
        EXPECT_EQ(manager->currentLanguage(), c.expected);
        EXPECT_EQ(f.preferences.value(QStringLiteral("app_language")), c.storedAfter);
        EXPECT_EQ(f.posted.size(), c.notifications);
    }
}

TEST(LocalizationManager, ChangeSavesBeforePostingAndSameValueOnlyAnnounces)
{
    Fixture f;
    auto manager = f.make({ QStringLiteral("tr-TR") });
    int announced = 0;
    QObject::connect(
        manager.get(), &LocalizationManager::currentLanguageChanged, [&announced] { ++announced; });

    // Setting the language it already has still emits currentLanguageChanged, but writes nothing
    // and posts nothing.
    manager->setCurrentLanguage(AppLanguage::turkish);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(f.preferences.contains(QStringLiteral("app_language")));
    EXPECT_TRUE(f.posted.isEmpty());

    manager->setCurrentLanguage(AppLanguage::english);
    EXPECT_EQ(announced, 2);
    ASSERT_EQ(f.posted.size(), 1);
    EXPECT_EQ(f.posted[0].object.value<AppLanguage>(), AppLanguage::english);
    // "en" already being in the store at delivery proves the save happens before the post.
    EXPECT_EQ(f.posted[0].storedAtDelivery, QStringLiteral("en"));
    EXPECT_EQ(manager->string(LocalizedKey::home), QStringLiteral("Home"));

    // setLanguageCode takes a raw value and goes through the same save-then-post path.
    manager->setLanguageCode(QStringLiteral("tr"));
    ASSERT_EQ(f.posted.size(), 2);
    EXPECT_EQ(f.posted[1].object.value<AppLanguage>(), AppLanguage::turkish);
    EXPECT_EQ(f.preferences.string(QStringLiteral("app_language")), QStringLiteral("tr"));
    EXPECT_EQ(manager->languageCode(), QStringLiteral("tr"));

    // An unknown code is ignored: the language, the store and the post count all stay as they
    // were.
    manager->setLanguageCode(QStringLiteral("de"));
    EXPECT_EQ(manager->currentLanguage(), AppLanguage::turkish);
    EXPECT_EQ(f.posted.size(), 2);
}

TEST(LocalizationManager, LookupsFollowTheCurrentLanguage)
{
    Fixture f;
    auto manager = f.make({ QStringLiteral("tr-TR") });
    // Lookup by string goes through the raw key value. "Home" is not a raw value and comes back
    // unchanged, and an empty string comes back empty.
    EXPECT_EQ(manager->string(QStringLiteral("home")), QStringLiteral("Ana Sayfa"));
    EXPECT_EQ(manager->string(QStringLiteral("Home")), QStringLiteral("Home"));
    EXPECT_EQ(manager->string(QString()), QString());
    EXPECT_EQ(manager->string(QStringLiteral("delete")), QStringLiteral("Sil"));
    EXPECT_EQ(manager->string(LocalizedKey::welcomeBack), QStringLiteral("Hoşgeldin, "));
    EXPECT_EQ(manager->string(LocalizedKey::liveNow), QStringLiteral("CANLI"));

    manager->setCurrentLanguage(AppLanguage::english);
    EXPECT_EQ(manager->string(QStringLiteral("home")), QStringLiteral("Home"));
    EXPECT_EQ(manager->string(LocalizedKey::welcomeBack), QStringLiteral("Welcome back, "));
    EXPECT_EQ(manager->string(LocalizedKey::liveNow), QStringLiteral("LIVE"));
}

// Raw values are exact and case-sensitive; region tags such as "tr-TR" are only produced by
// apiLanguageCode and never accepted by fromRaw.
TEST(AppLanguage, RawValuesNamesAndTags)
{
    EXPECT_EQ(toRaw(AppLanguage::turkish), QStringLiteral("tr"));
    EXPECT_EQ(toRaw(AppLanguage::english), QStringLiteral("en"));
    EXPECT_EQ(fromRaw<AppLanguage>(u"tr"), AppLanguage::turkish);
    EXPECT_EQ(fromRaw<AppLanguage>(u"en"), AppLanguage::english);
    for (const char16_t *bad : { u"TR", u"En", u"tr-TR", u"", u"english" })
        EXPECT_FALSE(fromRaw<AppLanguage>(QStringView(bad)).has_value());
    EXPECT_EQ(displayName(AppLanguage::turkish), QStringLiteral("Türkçe"));
    EXPECT_EQ(displayName(AppLanguage::english), QStringLiteral("English"));
    EXPECT_EQ(apiLanguageCode(AppLanguage::turkish), QStringLiteral("tr-TR"));
    EXPECT_EQ(apiLanguageCode(AppLanguage::english), QStringLiteral("en-US"));
    EXPECT_EQ(locale(AppLanguage::turkish).language(), QLocale::Turkish);
    EXPECT_EQ(locale(AppLanguage::english).language(), QLocale::English);
}
