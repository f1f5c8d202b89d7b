#pragma once

// Scripted libvlc wrapper objects for the libvlc engine's tests: a library
// that records its options and the players and media it made, a player
// whose state, time and tracks the test sets and that records what the
// engine asks of it, and a media with a length, statistics and track
// information.

#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCLibrary.h"
#include "app/playback/vlc/VLCMedia.h"
#include "app/playback/vlc/VLCMediaPlayer.h"
#include "app/playback/vlc/VLCPlaybackService.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class FakeVLCMedia final : public VLCMedia
{
public:
    explicit FakeVLCMedia(QUrl address)
        : url(std::move(address))
    { }

    QUrl url;
    QStringList options;
    qint32 lengthMs = 0;
    Statistics stats;
    QList<TrackInformation> tracks;

    void addOption(const QString &option) override { options.append(option); }
    qint32 length() const override { return lengthMs; }
    Statistics statistics() const override { return stats; }
    QList<TrackInformation> tracksInformation() const override { return tracks; }
};

class FakeVLCMediaPlayer final : public VLCMediaPlayer
{
public:
    struct Slave
    {
        QUrl url;
        SlaveType type;
        bool enforce;
    };

    QPointer<VLCActualDrawableView> drawableView;
    std::shared_ptr<VLCMedia> currentMedia;
    VLCPlayerState playerState = VLCPlayerState::stopped;
    // libvlc can move the stream (false while it opens, or for a stream
    // that cannot be moved).
    bool seekable = true;
    qint32 timeMs = 0;
    float playerPosition = 0;
    QSizeF size;
    std::optional<QStringList> audioNames = QStringList();
    std::optional<QList<int>> audioIndexes = QList<int>();
    int currentAudio = -1;
    std::optional<QStringList> subtitleNames = QStringList();
    std::optional<QList<int>> subtitleIndexes = QList<int>();
    int currentSubtitle = -1;
    bool refusesSlaves = false;
    QList<Slave> slaves;
    // The last position and time set.
    std::optional<float> positionSet;
    std::optional<qint32> timeSet;
    // Everything the engine asked, in order ("play", "pause", "stop",
    // "rate 1.5", "volume 50", "time 120000", "position", "media <url>").
    QStringList calls;

    FakeVLCMedia *fakeMedia() const { return static_cast<FakeVLCMedia *>(currentMedia.get()); }
    // Callers use the media the engine gave, as libvlc would.
    void report(VLCPlayerState state, double seconds)
    {
        playerState = state;
        timeMs = qint32(seconds * 1000);
    }
    int count(const QString &call) const { return int(calls.count(call)); }
    QStringList callsStartingWith(const QString &prefix) const
    {
        QStringList found;
        for (const QString &call : calls) {
            if (call.startsWith(prefix))
                found.append(call);
        }
        return found;
    }

    VLCActualDrawableView *drawable() const override { return drawableView; }
    void setDrawable(VLCActualDrawableView *view) override
    {
        drawableView = view;
        calls.append(QStringLiteral("drawable"));
    }
    std::shared_ptr<VLCMedia> media() const override { return currentMedia; }
    void setMedia(std::shared_ptr<VLCMedia> media) override
    {
        currentMedia = std::move(media);
        calls.append(QStringLiteral("media ") + (fakeMedia() ? fakeMedia()->url.toString() : QString()));
    }
    void play() override { calls.append(QStringLiteral("play")); }
    void pause() override { calls.append(QStringLiteral("pause")); }
    void stop() override
    {
        calls.append(QStringLiteral("stop"));
        playerState = VLCPlayerState::stopped;
        timeMs = 0;
    }
    void setRate(float rate) override { calls.append(QStringLiteral("rate %1").arg(rate)); }
    void setAudioVolume(int volume) override { calls.append(QStringLiteral("volume %1").arg(volume)); }
    qint32 time() const override { return timeMs; }
    void setTime(qint32 milliseconds) override
    {
        timeSet = milliseconds;
        calls.append(QStringLiteral("time %1").arg(milliseconds));
    }
    float position() const override { return playerPosition; }
    void setPosition(float position) override
    {
        positionSet = position;
        calls.append(QStringLiteral("position"));
    }
    VLCPlayerState state() const override { return playerState; }
    bool isSeekable() const override { return seekable; }
    QSizeF videoSize() const override { return size; }
    std::optional<QStringList> audioTrackNames() const override { return audioNames; }
    std::optional<QList<int>> audioTrackIndexes() const override { return audioIndexes; }
    int currentAudioTrackIndex() const override { return currentAudio; }
    void setCurrentAudioTrackIndex(int index) override { currentAudio = index; }
    std::optional<QStringList> videoSubTitlesNames() const override { return subtitleNames; }
    std::optional<QList<int>> videoSubTitlesIndexes() const override { return subtitleIndexes; }
    int currentVideoSubTitleIndex() const override { return currentSubtitle; }
    void setCurrentVideoSubTitleIndex(int index) override { currentSubtitle = index; }
    bool addPlaybackSlave(const QUrl &url, SlaveType type, bool enforce) override
    {
        if (refusesSlaves)
            return false;
        slaves.append(Slave { url, type, enforce });
        return true;
    }
};

class FakeVLCLibrary final : public VLCLibrary
{
public:
    explicit FakeVLCLibrary(QStringList libraryOptions)
        : options(std::move(libraryOptions))
    { }

    QStringList options;
    QList<QPointer<FakeVLCMediaPlayer>> players;
    QList<std::weak_ptr<FakeVLCMedia>> media;
    // Applied to every media made from now on.
    qint32 mediaLengthMs = 0;

    std::unique_ptr<VLCMediaPlayer> makeMediaPlayer() override
    {
        auto player = std::make_unique<FakeVLCMediaPlayer>();
        players.append(player.get());
        return player;
    }
    std::shared_ptr<VLCMedia> makeMedia(const QUrl &url) override
    {
        auto made = std::make_shared<FakeVLCMedia>(url);
        made->lengthMs = mediaLengthMs;
        media.append(made);
        return made;
    }
};

// The backend the engine is built with: every library it makes, and a
// default library for when making one fails.
struct FakeVLCBackend
{
    QList<std::shared_ptr<FakeVLCLibrary>> libraries;
    std::shared_ptr<FakeVLCLibrary> defaultLibrary = std::make_shared<FakeVLCLibrary>(QStringList());
    bool refusesLibraries = false;
    qint32 mediaLengthMs = 0;

    VLCPlaybackService::Backend backend()
    {
        VLCPlaybackService::Backend backend;
        backend.makeLibrary = [this](const QStringList &options) -> std::shared_ptr<VLCLibrary> {
            if (refusesLibraries)
                return nullptr;
            auto library = std::make_shared<FakeVLCLibrary>(options);
            library->mediaLengthMs = mediaLengthMs;
            libraries.append(library);
            return library;
        };
        backend.defaultLibrary = [this]() -> std::shared_ptr<VLCLibrary> { return defaultLibrary; };
        return backend;
    }
};
