/*
 * Checks adapters over the shared services. A PreferenceValue watches one key of
 * ObservablePreferences over a memory store. StorageServiceFace mirrors the StorageService's
 * current playlist and favourites version. NotificationBridge posts into a NotificationCenter and
 * relays what passes through it. Each test builds the service on in-memory platform parts, listens
 * with QSignalSpy, and makes its changes through the service underneath, so each adapter is seen
 * to follow changes it did not make itself.
 */
#include "app/services/NotificationBridge.h"
#include "app/services/ObservablePreferences.h"
#include "app/services/PreferenceValue.h"
#include "app/services/StorageServiceFace.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Two watchers share one ObservablePreferences; only the one whose key changed may signal.
TEST(ObservablePreferencesTest, WatchedKeysAnnounceRealChangesOnly)
{
    MemoryPreferences store;
    ObservablePreferences preferences(store);
    PreferenceValue onboarding(preferences);
    onboarding.setKey(QStringLiteral("hasCompletedOnboarding"));
    PreferenceValue other(preferences);
    other.setKey(QStringLiteral("somethingElse"));
    QSignalSpy onboardingChanged(&onboarding, &PreferenceValue::valueChanged);
    QSignalSpy otherChanged(&other, &PreferenceValue::valueChanged);

    // An absent key: the watcher holds an invalid QVariant, and the boolean read gives false.
    EXPECT_FALSE(onboarding.value().isValid()); // absent
    EXPECT_FALSE(preferences.boolean(QStringLiteral("hasCompletedOnboarding")));
    onboarding.setValue(true);
    EXPECT_EQ(onboardingChanged.count(), 1);
    EXPECT_TRUE(store.boolean(QStringLiteral("hasCompletedOnboarding")).value_or(false));
    EXPECT_EQ(onboarding.value(), QVariant(true));
    // Written through the preferences, not the watcher; the count stays at 1 because the stored
    // value is already true.
    preferences.setValue(QStringLiteral("hasCompletedOnboarding"), true); // the same value: quiet
    EXPECT_EQ(onboardingChanged.count(), 1);
    // An invalid QVariant removes the key. That is a real change: the watcher signals and reads
    // invalid again.
    preferences.setValue(QStringLiteral("hasCompletedOnboarding"), QVariant()); // removed
    EXPECT_EQ(onboardingChanged.count(), 2);
    EXPECT_FALSE(onboarding.value().isValid());
    EXPECT_EQ(otherChanged.count(), 0);
}

TEST(StorageServiceFaceTest, FollowsTheActivePlaylistAndTheVersions)
{
    QTemporaryDir support;
    MemoryPreferences preferences;
    MemoryKeychain keychain;
    // The temporary directory is the service's support path, so whatever it writes there goes with
    // the test.
    StorageService storage(preferences, keychain, support.path());
    StorageServiceFace face(storage);
    QSignalSpy playlistChanged(&face, &StorageServiceFace::currentPlaylistChanged);
    QSignalSpy favouritesChanged(&face, &StorageServiceFace::favoritesVersionChanged);
    EXPECT_FALSE(face.hasCurrentPlaylist());
    EXPECT_TRUE(face.currentPlaylistName().isEmpty());
    EXPECT_TRUE(face.currentPlaylistType().isEmpty());

    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = QStringLiteral("Home");
    playlist.playlistType = PlaylistType::m3u;
    // The playlist is set on the storage, not on the face; the face has to hear of it.
    storage.setCurrentPlaylist(playlist);
    // At least one signal, not exactly one: the test allows a change to be announced more than
    // once.
    ASSERT_GE(playlistChanged.count(), 1);
    EXPECT_TRUE(face.hasCurrentPlaylist());
    EXPECT_EQ(face.currentPlaylistName(), "Home");
    // The type is published as its raw name.
    EXPECT_EQ(face.currentPlaylistType(), "m3u");
    // The id is given as text without braces.
    EXPECT_EQ(face.currentPlaylistId(), playlist.id.toString(QUuid::WithoutBraces));

    // Only growth is checked, not a fixed step, so the version's starting value does not matter.
    const int before = face.favoritesVersion();
    Movie movie;
    movie.id = QStringLiteral("1");
    movie.streamId = 1;
    storage.addFavoriteMovie(movie);
    EXPECT_GE(favouritesChanged.count(), 1);
    EXPECT_GT(face.favoritesVersion(), before);
}

TEST(NotificationBridgeTest, PostsAndRelaysThroughTheCentre)
{
    NotificationCenter center;
    NotificationBridge bridge(center);
    QSignalSpy relayed(&bridge, &NotificationBridge::posted);
    int homes = 0;
    QObject observer;
    center.observe(NotificationNames::navigateToHome, &observer, [&](const QVariant &) { ++homes; });
    // Posting through the bridge reaches an observer of the centre, and is relayed back by the
    // bridge.
    bridge.post(bridge.navigateToHome());
    // Posted on the centre directly, past the bridge: it is relayed as well, second in order.
    center.post(NotificationNames::refreshPlaylistData);
    EXPECT_EQ(homes, 1);
    ASSERT_EQ(relayed.count(), 2);
    EXPECT_EQ(relayed.at(0).at(0).toString(), "NavigateToHome");
    EXPECT_EQ(relayed.at(1).at(0).toString(), "RefreshPlaylistData");
}
