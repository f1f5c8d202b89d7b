/*
 * Tests how the store reads and writes the one settings record kept under the "settings" key in
 * prefs. A customised record is saved and compared by its toJson form, so a field that fails to
 * round-trip shows up as a JSON difference. Damaged stored JSON is fed in case by case to show
 * that one unreadable field falls back to its own default while the other fields keep their stored
 * values, and that loading leaves the stored bytes untouched. Further cases cover the rule that
 * parental control forces the launch lock, and the raw-value helpers of the choice enums.
 */
#include "StorageTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

using S = AppSettings;
using Sub = SubtitleSettings;

// Shared fixture for the settings cases. It adds only a customised record and a JSON helper to the
// store and prefs that StoreTest provides.
class SettingsTest : public StoreTest
{
protected:
    // A record in which every field differs from its default.
    static AppSettings customised()
    {
        // Each field below is given a value other than the one the defaults test expects, so a
        // field the store drops or resets would change the JSON.
        AppSettings s;
        s.theme = u"light"_s;
        s.language = u"en"_s;
        s.autoPlay = true;
        s.parentControlEnabled = true;
        s.parentLockOnLaunch = true;
        s.parentLockOnContent = true;
        s.parentControlPin = u"1234"_s;
        s.bufferLevel = S::BufferLevel::high;
        s.autoRefreshInterval = S::AutoRefreshInterval::manual;
        // Positional values in member order: font size, font name, text colour, background colour,
        // opacity, bold, outline, outline colour, position. The defaults test reads the members in
        // the same order.
        s.subtitleSettings = Sub { Sub::SubtitleFontSize::large, u"Helvetica"_s, Sub::SubtitleColor::yellow,
            Sub::SubtitleColor::black, 0.5, true, false, Sub::SubtitleColor::cyan,
            Sub::SubtitlePosition::top };
        s.epgAutoUpdate = false;
        s.epgRetentionDays = 7;
        s.useProviderXMLTV = false;
        s.customXMLTVURL = u"http://guide/xmltv.xml"_s;
        s.osdTimeout = 10;
        s.playerEngine = S::PlayerEngine::mpv;
        s.autoFallbackEnabled = false;
        s.showEngineBadge = true;
        s.audioDecodingMode = S::AudioDecodingMode::software;
        s.pipEnabled = false;
        s.preferredAudioLanguage = u"tr"_s;
        s.preferredSubtitleLanguage = u"en"_s;
        s.onlineSubtitlesEnabled = true;
        s.analyticsEnabled = false;
        return s;
    }

    // The JSON of a record, for comparing whole records.
    static QJsonObject json(const AppSettings &settings) { return settings.toJson(); }
};

TEST_F(SettingsTest, NothingStoredGivesTheDefaults)
{
    // Loading with an empty prefs must build the defaults in memory. The last check shows that it
    // writes nothing back.
    const AppSettings s = store->loadSettings();
    EXPECT_EQ(s.theme, u"dark"_s);
    EXPECT_EQ(s.language, u"tr"_s);
    EXPECT_FALSE(s.autoPlay || s.parentControlEnabled || s.parentLockOnLaunch || s.parentLockOnContent);
    EXPECT_FALSE(s.parentControlPin.has_value());
    EXPECT_EQ(s.bufferLevel, S::BufferLevel::medium);
    EXPECT_EQ(toRaw(s.autoRefreshInterval), u"6h"_s);
    EXPECT_EQ(s.subtitleSettings.fontSize, Sub::SubtitleFontSize::medium);
    EXPECT_EQ(s.subtitleSettings.fontName, u"System"_s);
    EXPECT_EQ(s.subtitleSettings.textColor, Sub::SubtitleColor::white);
    EXPECT_EQ(s.subtitleSettings.backgroundColor, Sub::SubtitleColor::transparentBlack);
    EXPECT_EQ(s.subtitleSettings.backgroundOpacity, 0.7);
    EXPECT_FALSE(s.subtitleSettings.bold);
    EXPECT_TRUE(s.subtitleSettings.outline);
    EXPECT_EQ(s.subtitleSettings.outlineColor, Sub::SubtitleColor::black);
    EXPECT_EQ(s.subtitleSettings.position, Sub::SubtitlePosition::bottom);
    EXPECT_TRUE(s.epgAutoUpdate);
    EXPECT_EQ(s.epgRetentionDays, 3);
    EXPECT_TRUE(s.useProviderXMLTV);
    EXPECT_FALSE(s.customXMLTVURL.has_value());
    EXPECT_EQ(s.osdTimeout, 5);
    EXPECT_EQ(toRaw(s.playerEngine), u"auto"_s);
    EXPECT_TRUE(s.autoFallbackEnabled);
    EXPECT_FALSE(s.showEngineBadge);
    EXPECT_EQ(toRaw(s.audioDecodingMode), u"auto"_s);
    EXPECT_TRUE(s.pipEnabled);
    // An optional converts to true only when it holds a value, so this asserts that both language
    // preferences are unset.
    EXPECT_FALSE(s.preferredAudioLanguage || s.preferredSubtitleLanguage);
    EXPECT_FALSE(s.onlineSubtitlesEnabled);
    EXPECT_TRUE(s.analyticsEnabled);
    EXPECT_FALSE(prefs.contains(u"settings"_s));
}

TEST_F(SettingsTest, SavedSettingsRoundTripAndLeaveOutEmptyOptionals)
{
    store->saveSettings(customised());
    EXPECT_EQ(json(store->loadSettings()), json(customised()));
    // The same record must also come back through a newly made store.
    EXPECT_EQ(json(makeStore()->loadSettings()), json(customised()));

    AppSettings plain;
    // Unset optionals should be left out of the JSON rather than written as null.
    plain.preferredAudioLanguage.reset();
    store->saveSettings(plain);
    const QJsonObject object = stored(u"settings"_s).object();
    // Worked count: the record has 24 fields, and four of them are unset by default (PIN, custom
    // XMLTV URL, the two language preferences), which leaves 20 keys.
    EXPECT_EQ(object.size(), 20);
    EXPECT_FALSE(object.contains(u"preferredAudioLanguage"_s));
    // The nested subtitle object always writes all nine of its fields.
    EXPECT_EQ(object.value(u"subtitleSettings"_s).toObject().size(), 9);
    // Enum choices are stored as their raw strings, not as numbers.
    EXPECT_EQ(object.value(u"bufferLevel"_s), u"medium"_s);
    EXPECT_EQ(object.value(u"playerEngine"_s), u"auto"_s);
    EXPECT_FALSE(store->loadSettings().preferredAudioLanguage.has_value());
}

TEST_F(SettingsTest, AFieldThatCannotBeReadFallsBackAloneAndKeepsTheRest)
{
    // Each case damages the JSON of the customised record and names the fields that should return
    // to their defaults.
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> damage;
        std::function<void(AppSettings &)> expected; // applied to customised()
    };
    // "6H" loads as sixHours only because sixHours is the default. The fromRaw checks below show
    // that raw matching is exact and does not ignore case. Likewise pipEnabled 0 falls back to
    // true, because a number is not read as a Boolean, and an unknown key is ignored.
    const Case cases[] = {
        { "unknown buffer level", [](QJsonObject &o) { o.insert(u"bufferLevel"_s, u"ultra"_s); },
            [](AppSettings &s) { s.bufferLevel = S::BufferLevel::medium; } },
        { "retention as text", [](QJsonObject &o) { o.insert(u"epgRetentionDays"_s, u"7"_s); },
            [](AppSettings &s) { s.epgRetentionDays = 3; } },
        { "statistics flag missing", [](QJsonObject &o) { o.remove(u"analyticsEnabled"_s); },
            [](AppSettings &s) { s.analyticsEnabled = true; } },
        { "refresh interval in another case",
            [](QJsonObject &o) { o.insert(u"autoRefreshInterval"_s, u"6H"_s); },
            [](AppSettings &s) { s.autoRefreshInterval = S::AutoRefreshInterval::sixHours; } },
        { "subtitle outline colour missing",
            [](QJsonObject &o) {
                // The nested object is copied out, changed and put back, since value() returns a
                // copy.
                QJsonObject sub = o.value(u"subtitleSettings"_s).toObject();
                sub.remove(u"outlineColor"_s);
                o.insert(u"subtitleSettings"_s, sub);
            },
            [](AppSettings &s) { s.subtitleSettings.outlineColor = Sub::SubtitleColor::black; } },
        { "subtitle settings not an object", [](QJsonObject &o) { o.insert(u"subtitleSettings"_s, 3); },
            [](AppSettings &s) { s.subtitleSettings = Sub {}; } },
        { "PIN of the wrong type", [](QJsonObject &o) { o.insert(u"parentControlPin"_s, 1234); },
            [](AppSettings &s) { s.parentControlPin.reset(); } },
        { "PIN null", [](QJsonObject &o) { o.insert(u"parentControlPin"_s, QJsonValue::Null); },
            [](AppSettings &s) { s.parentControlPin.reset(); } },
        { "Boolean as a number", [](QJsonObject &o) { o.insert(u"pipEnabled"_s, 0); },
            [](AppSettings &s) { s.pipEnabled = true; } },
        { "unknown key", [](QJsonObject &o) { o.insert(u"somethingNew"_s, true); }, [](AppSettings &) {} },
    };
    for (const Case &c : cases) {
        QJsonObject object = customised().toJson();
        c.damage(object);
        // Compact bytes are kept so that the check after loading can compare them exactly.
        const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
        prefs.setData(u"settings"_s, bytes);
        AppSettings expected = customised();
        c.expected(expected);
        // Only the damaged field may differ. Every other customised value must survive.
        EXPECT_EQ(json(store->loadSettings()), json(expected)) << c.name;
        // Loading must not repair or rewrite what is stored, even after a fallback.
        EXPECT_EQ(prefs.data(u"settings"_s), bytes) << c.name;
    }

    // Not an object at all: the defaults.
    prefs.setData(u"settings"_s, "[1,2]");
    // A top-level array is not an object, so every field takes its default.
    EXPECT_EQ(json(store->loadSettings()), json(AppSettings {}));
}

TEST_F(SettingsTest, ParentalControlTurnsOnTheLaunchLock)
{
    // With parental control on, a saved record that has the launch lock off should come back with
    // it on.
    AppSettings s = customised();
    s.parentLockOnLaunch = false;
    store->saveSettings(s);
    EXPECT_TRUE(store->loadSettings().parentLockOnLaunch);
    AppSettings expected = s;
    expected.parentLockOnLaunch = true;
    // The forced value is also what gets written, not just what loading returns.
    EXPECT_EQ(stored(u"settings"_s).object(), json(expected));

    s.parentControlEnabled = false;
    store->saveSettings(s);
    // The bytes are captured so the check can show that loading with parental control off leaves
    // the stored record as it was.
    const QByteArray before = prefs.data(u"settings"_s).value();
    EXPECT_FALSE(store->loadSettings().parentLockOnLaunch);
    EXPECT_EQ(prefs.data(u"settings"_s), before);
}

TEST_F(SettingsTest, ChoicesAndTheirValues)
{
    // Raw parsing is exact: a different case or extra whitespace gives no value.
    EXPECT_FALSE(fromRaw<S::AutoRefreshInterval>(u"6H").has_value());
    EXPECT_FALSE(fromRaw<S::AutoRefreshInterval>(u"6 h").has_value());
    EXPECT_EQ(fromRaw<S::AutoRefreshInterval>(u"12h"), S::AutoRefreshInterval::twelveHours);
    // 24 hours × 3600 = 86400 seconds.
    EXPECT_EQ(intervalSeconds(S::AutoRefreshInterval::twentyFourHours), 86400);
    // Manual refresh has no interval at all, rather than zero.
    EXPECT_FALSE(intervalSeconds(S::AutoRefreshInterval::manual).has_value());
    // 4 is not a valid OSD timeout choice, yet the integer field below still keeps 4.
    EXPECT_FALSE(S::osdTimeoutFromRaw(4).has_value());
    EXPECT_EQ(S::osdTimeoutFromRaw(8), S::OSDTimeout::eight);
    EXPECT_FALSE(S::epgRetentionDaysFromRaw(2).has_value());
    EXPECT_EQ(milliseconds(S::BufferLevel::low), 1500);
    EXPECT_EQ(pointSize(Sub::SubtitleFontSize::extraLarge), 42);
    EXPECT_EQ(hexValue(Sub::SubtitleColor::yellow), u"FFFF00"_s);
    EXPECT_EQ(hexValue(Sub::SubtitleColor::transparent), u"000000"_s);
    EXPECT_EQ(displayKey(S::BufferLevel::off), LocalizedKey::bufferOffLabel);
    EXPECT_EQ(displayKey(Sub::SubtitleColor::transparentBlack), LocalizedKey::colorTransparentBlack);

    // Settings keep whatever whole number was saved.
    AppSettings s;
    // Both values are rejected by their FromRaw helpers, but the stored integers are kept as
    // saved, not snapped to a valid choice.
    s.epgRetentionDays = 2;
    s.osdTimeout = 4;
    store->saveSettings(s);
    EXPECT_EQ(store->loadSettings().epgRetentionDays, 2);
    EXPECT_EQ(store->loadSettings().osdTimeout, 4);

    Sub a;
    Sub b;
    // Equality compares backgroundOpacity exactly, so 0.7 and 0.70001 count as different.
    EXPECT_TRUE(a == b);
    b.backgroundOpacity = 0.70001;
    EXPECT_FALSE(a == b);
}

} // namespace
