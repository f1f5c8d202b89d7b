/*
 * Checks the value contracts of the playback model types. It covers raw strings that round-trip
 * for PlayerKind and ContentKind, equality by value for PlaybackRequest, PlaybackError and
 * PlaybackTrack, which errors count as engine-specific, and the default isActivelyPlaying of
 * PlaybackEngine. Each test builds its values directly and compares them, and no state is shared
 * between tests. FakeEngine is a PlaybackEngine whose playing flag and position the test sets by
 * hand. It counts reads of currentTime, so a test can see whether the base class consults the
 * position at all.
 */
#include "shared/model/ContentKind.h"
#include "shared/model/PlaybackEngine.h"
#include "shared/model/PlaybackError.h"
#include "shared/model/PlaybackRequest.h"
#include "shared/model/PlaybackTrack.h"
#include "shared/model/PlayerKind.h"
#include "tests/model/ModelTestSupport.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PlayerKind, RawValuesAndDisplayNames)
{
    // The order of allPlayerKinds is part of the contract: the loop below pairs each kind with the
    // raw value and display name at the same index.
    EXPECT_EQ(
        allPlayerKinds(), (QList<PlayerKind> { PlayerKind::avplayer, PlayerKind::vlc, PlayerKind::mpv }));
    const QStringList raws { u"avplayer"_s, u"vlc"_s, u"mpv"_s };
    const QStringList names { u"AVPlayer"_s, u"VLC"_s, u"MPV"_s };
    for (int i = 0; i < 3; ++i) {
        const PlayerKind kind = allPlayerKinds().at(i);
        EXPECT_EQ(toRaw(kind), raws.at(i));
        EXPECT_EQ(displayName(kind), names.at(i));
        EXPECT_EQ(fromRaw<PlayerKind>(raws.at(i)), kind);
    }
    // fromRaw matches exactly and is case-sensitive, so a wrong case, a trailing blank, the empty
    // string and a value such as "auto" all give nullopt.
    for (const char16_t *text : { u"VLC", u"auto", u"AVPlayer", u"Mpv", u"", u"vlc " })
        EXPECT_EQ(fromRaw<PlayerKind>(QStringView(text)), std::nullopt)
            << QString::fromUtf16(text).toStdString();
    // Usable as a key (the coordinator remembers engines per request).
    QHash<PlayerKind, int> counts { { PlayerKind::vlc, 1 } };
    EXPECT_EQ(counts.value(PlayerKind::vlc), 1);
}

TEST(ContentKind, RawValuesAreItsJsonForm)
{
    // These raw strings are the JSON form of the kind, so changing one changes what stored records
    // decode to.
    const std::pair<ContentKind, const char16_t *> cases[] = {
        { ContentKind::liveChannel, u"liveChannel" },
        { ContentKind::movie, u"movie" },
        { ContentKind::episode, u"episode" },
    };
    for (const auto &[kind, raw] : cases) {
        EXPECT_EQ(toRaw(kind), QString::fromUtf16(raw));
        EXPECT_EQ(fromRaw<ContentKind>(QStringView(raw)), kind);
    }
    // Near misses (shortened, capitalised or plural) must not decode.
    for (const char16_t *text : { u"live", u"LiveChannel", u"liveChannels", u"Movie", u"" })
        EXPECT_EQ(fromRaw<ContentKind>(QStringView(text)), std::nullopt)
            << QString::fromUtf16(text).toStdString();
}

TEST(PlaybackRequest, ComparedByValue)
{
    // The start position of 12.5 is set, so the copies below can compare a present position
    // against an absent one and against zero.
    const PlaybackRequest base { u"55"_s, u"Film"_s, u"http://h/movie/u/p/55.mkv"_s, ContentKind::movie,
        12.5 };
    PlaybackRequest same = base;
    EXPECT_EQ(base, same);

    // An absent start position and a start position of 0.0 are different values: optional compares
    // whether it holds a value before comparing the value.
    PlaybackRequest absent = base;
    absent.startPosition = std::nullopt;
    PlaybackRequest zero = base;
    zero.startPosition = 0.0;
    EXPECT_NE(absent, zero);
    EXPECT_NE(base, absent);

    PlaybackRequest otherKind = base;
    otherKind.contentKind = ContentKind::episode;
    EXPECT_NE(base, otherKind);
    PlaybackRequest otherUrl = base;
    otherUrl.streamURL = u"http://h/movie/u/p/56.mkv"_s;
    EXPECT_NE(base, otherUrl);
    PlaybackRequest otherTitle = base;
    // Titles compare case-sensitively: "Film" and "film" differ.
    otherTitle.title = u"film"_s;
    EXPECT_NE(base, otherTitle);
}

TEST(PlaybackError, EqualityByKindAndPayload)
{
    // Omitting the codec name equals passing nullopt, while an empty name (next lines) is a
    // payload and differs from none.
    EXPECT_EQ(PlaybackError::codecUnsupported(), PlaybackError::codecUnsupported(std::nullopt));
    EXPECT_NE(PlaybackError::codecUnsupported(), PlaybackError::codecUnsupported(u"hevc"_s));
    EXPECT_EQ(PlaybackError::codecUnsupported(u"hevc"_s), PlaybackError::codecUnsupported(u"hevc"_s));
    EXPECT_NE(PlaybackError::codecUnsupported(u""_s), PlaybackError::codecUnsupported());
    EXPECT_EQ(PlaybackError::unknown(u"No engine could play this stream"_s),
        PlaybackError::unknown(u"No engine could play this stream"_s));
    EXPECT_NE(PlaybackError::unknown(u"a"_s), PlaybackError::unknown(u"b"_s));
    EXPECT_EQ(PlaybackError::formatUnsupported(), PlaybackError::formatUnsupported());
    EXPECT_NE(PlaybackError::formatUnsupported(), PlaybackError::startupTimeout());
    // Same payload text under different kinds is not the same error.
    EXPECT_NE(PlaybackError::codecUnsupported(u"x"_s), PlaybackError::networkFailed(u"x"_s));
    EXPECT_NE(PlaybackError::networkFailed(), PlaybackError::codecUnsupported());
}

TEST(PlaybackError, PayloadsAndEngineSpecificFailures)
{
    struct Case
    {
        PlaybackError error;
        bool engineSpecific;
    };
    // In these cases codecUnsupported, formatUnsupported and startupTimeout are engine-specific
    // whether or not they carry a payload; networkFailed and unknown are not.
    const Case cases[] = {
        { PlaybackError::codecUnsupported(), true },
        { PlaybackError::codecUnsupported(u"hevc"_s), true },
        { PlaybackError::formatUnsupported(), true },
        { PlaybackError::startupTimeout(), true },
        { PlaybackError::networkFailed(), false },
        { PlaybackError::networkFailed(u"connection refused"_s), false },
        { PlaybackError::unknown(u"m"_s), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.what());
        EXPECT_EQ(c.error.isEngineSpecific(), c.engineSpecific);
    }
    const PlaybackError codec = PlaybackError::codecUnsupported(u"hevc"_s);
    EXPECT_EQ(codec.kind(), PlaybackError::Kind::codecUnsupported);
    // The codec payload is exposed as name(), the network payload as detail(); a codec error has
    // no detail.
    EXPECT_EQ(codec.name(), u"hevc"_s);
    EXPECT_EQ(codec.detail(), std::nullopt);
    EXPECT_EQ(PlaybackError::networkFailed(u"d"_s).detail(), u"d"_s);
    EXPECT_EQ(PlaybackError::unknown(u"No engine could play this stream"_s).message(),
        u"No engine could play this stream"_s);

    // Thrown and caught as the project's error base, keeping its value.
    try {
        // Thrown by value and caught by reference to the base; the dynamic_cast recovering the
        // full PlaybackError shows it derives from ZumliError and keeps its kind.
        throw PlaybackError::startupTimeout();
    } catch (const ZumliError &error) {
        const auto *playback = dynamic_cast<const PlaybackError *>(&error);
        ASSERT_NE(playback, nullptr);
        EXPECT_EQ(*playback, PlaybackError::startupTimeout());
    }
}

TEST(PlaybackTrack, DisplayNameAddsAKnownLanguage)
{
    // The language is added in parentheses only when it is present and non-empty; it is not
    // trimmed, so a single blank gives "English ( )".
    const std::pair<std::optional<QString>, QString> cases[] = {
        { u"eng"_s, u"English (eng)"_s },
        { std::nullopt, u"English"_s },
        { u""_s, u"English"_s },
        { u" "_s, u"English ( )"_s },
    };
    for (const auto &[language, shown] : cases) {
        const PlaybackTrack track { 1, 0, u"English"_s, language, false };
        EXPECT_EQ(track.displayName(), shown);
    }
    const PlaybackTrack a { 3, 1, u"Türkçe"_s, u"tur"_s, true };
    // The copy equals the original; changing only isExternal or only the language then breaks
    // equality.
    PlaybackTrack b = a;
    EXPECT_EQ(a, b);
    b.isExternal = false;
    EXPECT_NE(a, b);
    b = a;
    b.language = std::nullopt;
    EXPECT_NE(a, b);
}

// An engine whose state the test sets directly; counts reads of the position.
class FakeEngine : public PlaybackEngine
{
public:
    // Public fields, so each case sets the engine's state without going through play or seek.
    bool playing = false;
    double position = 0;
    // Mutable because currentTime is const yet must count each call.
    mutable int positionReads = 0;

    PlayerKind kind() const override { return PlayerKind::mpv; }
    bool isPlaying() const override { return playing; }
    bool isBuffering() const override { return false; }
    double currentTime() const override
    {
        ++positionReads;
        return position;
    }
    double duration() const override { return 0; }
    float playbackRate() const override { return 1; }
    float volume() const override { return 1; }
    void load(const PlaybackRequest &) override { }
    void pause() override { playing = false; }
    void play() override { playing = true; }
    void stop() override { playing = false; }
    void seek(double to) override { position = to; }
    void setVolume(float) override { }
    void setRate(float) override { }
};

// Actively playing requires both the playing flag and a position above zero; 0.01 already counts,
// 0.0 does not.
TEST(PlaybackEngine, ActivelyPlayingMeansPlayingPastZero)
{
    struct Case
    {
        bool playing;
        double position;
        bool active;
    };
    const Case cases[] = {
        { true, 0.0, false },
        { false, 35.0, false },
        { true, 0.01, true },
        { true, 35.0, true },
    };
    for (const Case &c : cases) {
        FakeEngine engine;
        engine.playing = c.playing;
        engine.position = c.position;
        EXPECT_EQ(engine.isActivelyPlaying(), c.active) << c.playing << " " << c.position;
        // The position is read only while playing.
        if (!c.playing) {
            EXPECT_EQ(engine.positionReads, 0);
        }
    }
}

} // namespace
