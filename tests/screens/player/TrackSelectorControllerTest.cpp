/*
 * Tests TrackSelectorController, the track sheet's controller, over a VLCPlaybackService that runs
 * on the fake libvlc backend and a manual clock. The controller reaches the engine, the stored
 * settings, a save callback and the interface language only through callbacks. So the fixture can
 * swap the language or inspect saves between calls. playFilm loads a film and writes the fake
 * player's audio and subtitle lists. The tests then read the rows the controller builds, make
 * choices through it, and check both the fake player and the stored settings.
 */
#include "app/screens/player/TrackSelectorController.h"
#include "app/playback/ManualPlaybackClock.h"
#include "app/playback/vlc/VLCActualDrawableView.h"
#include "tests/app/VLCTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A track selector over a libvlc engine on the fake library, playing a film
// with two audio tracks and one subtitle.
struct TrackSelectorTest : ::testing::Test
{
    AppSettings settings;
    AppLanguage language = AppLanguage::turkish;
    // Counts calls of the save callback, so a test can tell a stored setting apart from an ignored
    // one.
    int saves = 0;
    ManualPlaybackClock clock;
    FakeVLCBackend vlc;
    VLCActualDrawableView drawable;
    // Members are built in declaration order, so settings, clock and the fake backend all exist
    // before the engine that takes them. The engine reads settings through a callback each time
    // rather than keeping a copy.
    std::unique_ptr<VLCPlaybackService> engine = std::make_unique<VLCPlaybackService>(
        vlc.backend(), [this] { return settings; }, clock);
    // The four callbacks are read on each use. Setting language or settings later therefore
    // reaches the controller without rebuilding it.
    TrackSelectorController tracks { [this] { return engine.get(); }, [this] { return settings; },
        [this](const AppSettings &stored) {
            settings = stored;
            ++saves;
        },
        [this] { return language; } };

    // Only valid because the engine runs on FakeVLCBackend, whose media player is a
    // FakeVLCMediaPlayer.
    FakeVLCMediaPlayer &player() const { return *static_cast<FakeVLCMediaPlayer *>(engine->mediaPlayer()); }

    // The drawable is set before load, and the track lists are written after it. The playing
    // report at 12 is followed by a 250 ms clock step.
    void playFilm()
    {
        player().setDrawable(&drawable);
        PlaybackRequest request;
        request.id = QStringLiteral("42");
        request.streamURL = QStringLiteral("http://panel.example/movie/u/p/42.mkv");
        request.contentKind = ContentKind::movie;
        engine->load(request);
        // Names and indexes are parallel lists. The "Disable" row maps to -1, and real tracks map
        // to libvlc ids 1 and 2 (audio) or 3 (subtitle). currentAudio 1 therefore selects English,
        // with subtitles off.
        player().audioNames = QStringList { "Disable", "English - [English]", "Türkçe - [Turkish]" };
        player().audioIndexes = QList<int> { -1, 1, 2 };
        player().currentAudio = 1;
        player().subtitleNames = QStringList { "Disable", "Track 1 - [English]" };
        player().subtitleIndexes = QList<int> { -1, 3 };
        player().currentSubtitle = -1;
        player().report(VLCPlayerState::playing, 12);
        clock.advance(250ms);
    }
};

TEST_F(TrackSelectorTest, OpeningListsTheTracksAndAChoiceMovesTheMarkAtOnce)
{
    // Before the first refresh the lists are empty, even though a sheet would show them.
    EXPECT_TRUE(tracks.audioTracks().isEmpty()) << "never filled: nothing listed";
    playFilm();
    tracks.refresh();
    ASSERT_EQ(tracks.audioTracks().size(), 3);
    // Current indexes are libvlc ids, not row positions. Later, choosing subtitle id 3 marks 3,
    // not row 1.
    EXPECT_EQ(tracks.currentAudioTrackIndex(), 1);
    ASSERT_EQ(tracks.subtitleTracks().size(), 2);
    EXPECT_EQ(tracks.subtitleTracks().at(0).toMap().value("name").toString(), QStringLiteral("Kapalı"));
    // Both "off" rows (the engine's "Disable" and "Kapalı") are shown by the
    // localised word; the real tracks by their own names.
    for (const QVariantList &list : { tracks.audioTracks(), tracks.subtitleTracks() }) {
        EXPECT_EQ(list.at(0).toMap().value("index").toInt(), -1);
        // Both lists use the subtitleOff text key for their off row, the audio list included.
        EXPECT_EQ(list.at(0).toMap().value("textKey").toString(), QStringLiteral("subtitleOff"));
        EXPECT_FALSE(list.at(1).toMap().contains("textKey"));
    }

    // libvlc reports a new track only once its decoder has switched; the
    // mark follows the choice at once all the same.
    QSignalSpy changed(&tracks, &TrackSelectorController::tracksChanged);
    player().currentSubtitle = -1;
    tracks.selectSubtitleTrack(3);
    EXPECT_EQ(player().currentSubtitle, 3);
    EXPECT_EQ(tracks.currentSubtitleTrackIndex(), 3);
    tracks.selectAudioTrack(2);
    EXPECT_EQ(player().currentAudio, 2);
    EXPECT_EQ(tracks.currentAudioTrackIndex(), 2);
    // At least one tracksChanged per selection, so the two choices above give two or more.
    EXPECT_GE(changed.size(), 2);
    tracks.selectSubtitleTrack(-1);
    EXPECT_EQ(tracks.currentSubtitleTrackIndex(), -1);

    tracks.setSelectedTab(QStringLiteral("subtitle"));
    tracks.setSelectedTab(QStringLiteral("video"));
    // The test expects "video" to leave the selected tab at "subtitle".
    EXPECT_EQ(tracks.selectedTab(), QStringLiteral("subtitle"));
}

// libvlc names an untitled track in English ("Track 1 - [English]"); the
// sheet names it in the interface language, and a titled track keeps its
// title with its language translated.
TEST_F(TrackSelectorTest, TrackNamesAndLanguagesAreInTheInterfaceLanguage)
{
    playFilm();
    tracks.refresh();
    // Builds "name | language" for every row after the off row, with "-" where the language is
    // null. It reads the lists afresh each call.
    const auto rows = [this] {
        QStringList shown;
        for (const QVariantList &list : { tracks.audioTracks(), tracks.subtitleTracks() }) {
            for (const QVariant &row : list.mid(1)) {
                const QVariantMap map = row.toMap();
                shown.append(map.value("name").toString() + " | "
                    + (map.value("language").isNull() ? QStringLiteral("-") : map.value("language").toString()));
            }
        }
        return shown;
    };
    EXPECT_EQ(rows(),
        QStringList({ "English - [İngilizce] | İngilizce", "Türkçe - [Türkçe] | Türkçe",
            "Parça 1 - [İngilizce] | İngilizce" }));

    // Only the language callback changes, with no refresh. So names and languages are built when
    // the lists are read, not stored at refresh time.
    language = AppLanguage::english;
    EXPECT_EQ(rows(),
        QStringList({ "English - [English] | English", "Türkçe - [Turkish] | Turkish",
            "Track 1 - [English] | English" }));

    // A track with neither title nor a known language.
    player().subtitleNames = QStringList { "Disable", "Track 4", "Track 5 - [Klingon]" };
    player().subtitleIndexes = QList<int> { -1, 4, 5 };
    language = AppLanguage::turkish;
    tracks.refresh();
    const QVariantList subtitles = tracks.subtitleTracks();
    ASSERT_EQ(subtitles.size(), 3);
    EXPECT_EQ(subtitles.at(1).toMap().value("name").toString(), QStringLiteral("Parça 4"));
    // "Track 4" has no bracket, so its language stays null instead of becoming an empty string.
    EXPECT_TRUE(subtitles.at(1).toMap().value("language").isNull());
    EXPECT_EQ(subtitles.at(2).toMap().value("name").toString(), QStringLiteral("Parça 5 - [Klingon]"));
    // A translated untitled name is still plain text with no textKey. Only off rows carry one.
    EXPECT_EQ(subtitles.at(2).toMap().value("textKey"), QVariant());
}

TEST_F(TrackSelectorTest, ASizeChangeIsStoredAndKeepsTheFilmWhereItWas)
{
    playFilm();
    // The position of 754 and the 5400 s length are set so the engine has a place to return to
    // after the rebuild.
    player().report(VLCPlayerState::playing, 754);
    static_cast<FakeVLCMedia *>(engine->media().get())->lengthMs = 5400 * 1000;
    clock.advance(250ms);
    // Each libvlc library the fake backend creates is counted, so the growth in this count
    // measures player rebuilds.
    const int librariesBefore = int(vlc.libraries.size());

    // Choosing a size stores it, rebuilds the player exactly once, and queues a seek back to about
    // 754 on the same stream. The large sample is 24 px.
    tracks.selectSubtitleSize(QStringLiteral("large"));
    EXPECT_EQ(settings.subtitleSettings.fontSize, SubtitleSettings::SubtitleFontSize::large);
    EXPECT_EQ(tracks.subtitleSize(), QStringLiteral("large"));
    EXPECT_EQ(tracks.samplePixelSize(), 24);
    EXPECT_EQ(int(vlc.libraries.size()), librariesBefore + 1) << "one rebuild, not two";
    EXPECT_NEAR(engine->pendingSeekPosition().value_or(-1), 754, 1)
        << "the rebuilt player goes back to the position once it plays";
    EXPECT_EQ(engine->currentStreamURL(), QStringLiteral("http://panel.example/movie/u/p/42.mkv"));

    // The size already stored is stored again and restarts nothing more.
    const int savesBefore = saves;
    // Choosing the stored size saves again but triggers no second rebuild.
    tracks.selectSubtitleSize(QStringLiteral("large"));
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(int(vlc.libraries.size()), librariesBefore + 1);
    // A size name the controller does not know is neither saved nor applied.
    tracks.selectSubtitleSize(QStringLiteral("enormous"));
    EXPECT_EQ(saves, savesBefore + 1);
}

TEST(TrackSelectorRulesTest, VideoInformationTexts)
{
    // Bits per second become kilobits: 4523000 / 1000 = 4523, 999 rounds up to 1, and zero shows
    // "-".
    EXPECT_EQ(TrackSelectorController::bitrateText(0), QStringLiteral("-"));
    EXPECT_EQ(TrackSelectorController::bitrateText(4523000), QStringLiteral("4523 Kbps"));
    EXPECT_EQ(TrackSelectorController::bitrateText(999), QStringLiteral("1 Kbps"));

    // Without a libvlc engine every row shows "-".
    AppSettings settings;
    // Built with three callbacks and an engine getter that returns null. Every engine-backed value
    // then falls back to "-".
    TrackSelectorController tracks(
        [] { return nullptr; }, [&] { return settings; }, [](const AppSettings &) {});
    const QVariantList rows = tracks.videoInfoRows();
    ASSERT_EQ(rows.size(), 7);
    for (const QVariant &row : rows)
        EXPECT_EQ(row.toMap().value("value").toString(), QStringLiteral("-"))
            << row.toMap().value("label").toString().toStdString();
    // With no player a selection is dropped, so the current index stays -1.
    tracks.selectAudioTrack(1); // no player: nothing happens
    EXPECT_EQ(tracks.currentAudioTrackIndex(), -1);
}

} // namespace
