/*
 * Tests PlayerVolume, which keeps a volume and a mute flag, tells the engine returned by its
 * getter the level it should play at, and names the speaker symbols. Each case starts a fresh
 * volume with its own engine, brings it to a state, runs one action and checks the state and what
 * the engine last heard. A missing engine leaves only the state changing until apply() passes it
 * on.
 */
#include "app/screens/player/PlayerVolume.h"
#include "RecordingEngine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct VolumeCase
{
    const char *name;
    float volume;
    bool muted;
    // Runs after prepare(), so only this call decides the expected values.
    std::function<void(PlayerVolume &)> action;
    float volumeAfter;
    bool mutedAfter;
    float heard; // what the engine was last told
};

// Brings a fresh volume to a starting state without going through the
// case's action.
void prepare(PlayerVolume &volume, float value, bool muted)
{
    // The compact slider mutes at 0, so a case starting at 0 is already muted and the toggle runs
    // only when the flags still differ.
    volume.setVolumeFromCompactSlider(value);
    if (muted != volume.isMuted())
        volume.toggleMute();
}

TEST(PlayerVolumeTest, StepsMuteAndSliders)
{
    // Muting keeps the stored volume while the engine hears 0. Unmuting from 0 brings it to 0.6
    // rather than back to silence.
    const VolumeCase cases[] = {
        { "up at 0.95 stops at 1", 0.95f, false, [](PlayerVolume &v) { v.stepVolume(0.1); }, 1.0f, false,
            1.0f },
        { "down at 0.05 reaches 0 and mutes", 0.05f, false, [](PlayerVolume &v) { v.stepVolume(-0.1); }, 0.0f,
            true, 0.0f },
        { "up while muted unmutes", 0.4f, true, [](PlayerVolume &v) { v.stepVolume(0.1); }, 0.5f, false,
            0.5f },
        { "mute keeps the volume", 0.4f, false, [](PlayerVolume &v) { v.toggleMute(); }, 0.4f, true, 0.0f },
        { "unmute restores it", 0.4f, true, [](PlayerVolume &v) { v.toggleMute(); }, 0.4f, false, 0.4f },
        { "unmute at 0 gives 0.6", 0.0f, true, [](PlayerVolume &v) { v.toggleMute(); }, 0.6f, false, 0.6f },
        { "panel slider to 0 does not mute", 0.5f, false, [](PlayerVolume &v) { v.setVolumeFromSlider(0); },
            0.0f, false, 0.0f },
        { "panel slider above 0 clears the mute", 0.5f, true,
            [](PlayerVolume &v) { v.setVolumeFromSlider(0.3); }, 0.3f, false, 0.3f },
        { "mini slider to 0 mutes", 0.5f, false, [](PlayerVolume &v) { v.setVolumeFromCompactSlider(0); },
            0.0f, true, 0.0f },
        { "slider values are clamped", 0.5f, false, [](PlayerVolume &v) { v.setVolumeFromSlider(3); }, 1.0f,
            false, 1.0f },
    };
    for (const VolumeCase &c : cases) {
        RecordingEngine engine(PlayerKind::vlc);
        // The getter hands out this case's engine, so heardVolume reflects only this case's calls.
        PlayerVolume volume([&engine] { return &engine; });
        prepare(volume, c.volume, c.muted);
        c.action(volume);
        EXPECT_NEAR(volume.volume(), c.volumeAfter, 1e-6) << c.name;
        EXPECT_EQ(volume.isMuted(), c.mutedAfter) << c.name;
        EXPECT_NEAR(engine.heardVolume, c.heard, 1e-6) << c.name;
    }
}

TEST(PlayerVolumeTest, SymbolsFollowTheThresholds)
{
    const struct
    {
        float volume;
        bool muted;
        const char *icon;
        const char *compact;
    } cases[] = {
        { 0.29f, false, "speaker.wave.1.fill", "speaker.wave.2.fill" },
        { 0.3f, false, "speaker.wave.2.fill", "speaker.wave.2.fill" },
        { 0.69f, false, "speaker.wave.2.fill", "speaker.wave.2.fill" },
        { 0.7f, false, "speaker.wave.3.fill", "speaker.wave.2.fill" },
        { 1.0f, false, "speaker.wave.3.fill", "speaker.wave.2.fill" },
        { 0.0f, false, "speaker.slash.fill", "speaker.slash.fill" },
        { 0.8f, true, "speaker.slash.fill", "speaker.slash.fill" },
    };
    // The full symbol has one wave below 0.3, two from 0.3 to under 0.7, and three from 0.7. The
    // compact one shows two waves whenever anything is heard. A volume of 0 or a mute shows the
    // slashed speaker.
    for (const auto &c : cases) {
        // No engine is given; only the volume's own state is read.
        PlayerVolume volume({});
        volume.setVolumeFromSlider(c.volume);
        if (c.muted)
            volume.toggleMute();
        EXPECT_EQ(volume.iconName(), QString::fromLatin1(c.icon)) << c.volume;
        EXPECT_EQ(volume.compactIconName(), QString::fromLatin1(c.compact)) << c.volume;
        // A muted slider reads 0 while the stored volume keeps its value.
        EXPECT_EQ(volume.sliderValue(), c.muted ? 0.0f : c.volume);
    }
}

TEST(PlayerVolumeTest, WithoutAnEngineOnlyTheStateChangesAndApplyReachesTheNextOne)
{
    // The getter returns null, so the changes that follow touch only the stored state.
    PlaybackEngine *current = nullptr;
    PlayerVolume volume([&current] { return current; });
    // Lowered by 0.3 with no engine to tell. The 0.7 heard at the end shows the step was kept.
    volume.stepVolume(-0.3);
    volume.toggleMute();
    EXPECT_TRUE(volume.isMuted());

    RecordingEngine engine(PlayerKind::mpv);
    current = &engine;
    // apply() passes the current state to the engine now present. Since the volume is muted, it
    // sends 0.
    volume.apply();
    EXPECT_EQ(engine.log, QStringList { QStringLiteral("volume 0") })
        << "muted: the new engine hears nothing";
    volume.toggleMute();
    // Unmuting sends the stored 0.7, not the 0 the engine last heard.
    EXPECT_NEAR(engine.heardVolume, 0.7f, 1e-6);
}

} // namespace
