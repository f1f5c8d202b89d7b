#include "app/playback/vlc/VLCNativeMediaPlayer.h"

#include "app/playback/vlc/RepeatedPictureFilter.h"
#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCCommandQueue.h"
#include "app/playback/vlc/VLCNativeLibrary.h"
#include "app/playback/vlc/VLCNativeMedia.h"

#include <QMutex>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <vlc/vlc.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

// ---- the memory-picture callbacks ----

// What libvlc's video thread shares with the player: the picture format,
// the pictures being drawn and the inbox of the current drawable.
struct VLCNativeMediaPlayer::FrameBridge
{
    libvlc_media_player_t *player = nullptr;

    QMutex mutex;
    std::shared_ptr<VLCActualDrawableView::FrameInbox> inbox;
    QVideoFrameFormat format;
    // Pictures handed to libvlc and not yet shown, in the order libvlc took
    // them (which is the order it shows them).
    struct Picture
    {
        quintptr id = 0;
        QVideoFrame frame;
    };
    std::deque<Picture> pictures;
    quintptr nextId = 1;
    // The smallest size libvlc proposed since the last video output that
    // showed pictures: its first proposals (for hardware formats) carry the
    // coded size, the one for software decoding a padded buffer size.
    QSize smallestProposal;
    bool shownSinceSetup = false;

    static constexpr size_t maxPending = 32;

    // Read and written on libvlc's video output thread only.
    RepeatedPictureFilter repeats;

    // The frame size of the playing stream's video track at square pixels;
    // when the track does not tell yet (an MPEG-TS), the smallest size
    // proposed for the picture (libvlc proposes 320 x 258 for software
    // decoding of a 320 x 240 stream, after 320 x 240 for hardware formats,
    // and would scale the picture to it).
    QSize pictureSize(unsigned proposedWidth, unsigned proposedHeight)
    {
        const QSize proposed { int(proposedWidth), int(proposedHeight) };
        {
            QMutexLocker lock(&mutex);
            if (smallestProposal.width() != proposed.width() || proposed.height() < smallestProposal.height())
                smallestProposal = proposed;
        }
        QSize size = smallestProposal;
        libvlc_media_t *media = libvlc_media_player_get_media(player);
        if (!media)
            return size;
        libvlc_media_track_t **tracks = nullptr;
        const unsigned count = libvlc_media_tracks_get(media, &tracks);
        for (unsigned i = 0; i < count; ++i) {
            const libvlc_media_track_t *track = tracks[i];
            if (track->i_type != libvlc_track_video || !track->video || track->video->i_width == 0
                || track->video->i_height == 0)
                continue;
            const libvlc_video_track_t &video = *track->video;
            double width = video.i_width;
            if (video.i_sar_num > 0 && video.i_sar_den > 0)
                width = width * video.i_sar_num / video.i_sar_den;
            size = QSize(int(std::lround(width)), int(video.i_height));
            break;
        }
        if (tracks)
            libvlc_media_tracks_release(tracks, count);
        libvlc_media_release(media);
        return size;
    }

    static unsigned setup(
        void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches, unsigned *lines)
    {
        auto *bridge = static_cast<FrameBridge *>(*opaque);
        // libvlc proposes a display size that may differ from the frame
        // (320 x 258 for a 320 x 240 stream) and would scale to it.
        const QSize size = bridge->pictureSize(*width, *height);
        if (size.isEmpty())
            return 0;
        const QVideoFrameFormat format(size, QVideoFrameFormat::Format_BGRX8888);
        // The pictures are QVideoFrames that libvlc draws into: their line
        // length is the pitch.
        QVideoFrame probe(format);
        if (!probe.map(QVideoFrame::WriteOnly))
            return 0;
        const int bytesPerLine = probe.bytesPerLine(0);
        probe.unmap();
        std::memcpy(chroma, "RV32", 4);
        *width = unsigned(size.width());
        *height = unsigned(size.height());
        pitches[0] = unsigned(bytesPerLine);
        lines[0] = unsigned(size.height());
        QMutexLocker lock(&bridge->mutex);
        bridge->format = format;
        bridge->pictures.clear();
        bridge->shownSinceSetup = false;
        bridge->repeats.reset();
        return 1;
    }

    static void cleanup(void *opaque)
    {
        auto *bridge = static_cast<FrameBridge *>(opaque);
        QMutexLocker lock(&bridge->mutex);
        bridge->pictures.clear();
        bridge->format = QVideoFrameFormat();
        // A video output that showed pictures ends: the next one starts its
        // proposals afresh (a stream may change its size).
        if (bridge->shownSinceSetup)
            bridge->smallestProposal = QSize();
    }

    static void *lock(void *opaque, void **planes)
    {
        auto *bridge = static_cast<FrameBridge *>(opaque);
        QMutexLocker lock(&bridge->mutex);
        QVideoFrame frame(bridge->format);
        if (!frame.map(QVideoFrame::WriteOnly)) {
            // No memory: libvlc still needs somewhere to draw.
            static thread_local QByteArray scratch;
            scratch.resize(qsizetype(bridge->format.frameWidth()) * bridge->format.frameHeight() * 4 + 64);
            planes[0] = scratch.data();
            return nullptr;
        }
        planes[0] = frame.bits(0);
        const quintptr id = bridge->nextId++;
        bridge->pictures.push_back(Picture { id, frame });
        while (bridge->pictures.size() > maxPending)
            bridge->pictures.pop_front();
        return reinterpret_cast<void *>(id);
    }

    static void unlock(void *opaque, void *picture, void *const *)
    {
        auto *bridge = static_cast<FrameBridge *>(opaque);
        QMutexLocker lock(&bridge->mutex);
        const quintptr id = reinterpret_cast<quintptr>(picture);
        for (Picture &pending : bridge->pictures) {
            if (pending.id == id) {
                pending.frame.unmap();
                break;
            }
        }
    }

    static void display(void *opaque, void *picture)
    {
        auto *bridge = static_cast<FrameBridge *>(opaque);
        const quintptr id = reinterpret_cast<quintptr>(picture);
        QVideoFrame shown;
        std::shared_ptr<VLCActualDrawableView::FrameInbox> inbox;
        {
            QMutexLocker lock(&bridge->mutex);
            // Pictures taken before this one and never shown were dropped.
            while (!bridge->pictures.empty() && bridge->pictures.front().id <= id) {
                if (bridge->pictures.front().id == id)
                    shown = bridge->pictures.front().frame;
                bridge->pictures.pop_front();
            }
            inbox = bridge->inbox;
            bridge->shownSinceSetup = true;
        }
        if (shown.isMapped())
            shown.unmap();
        // A paused player shows its picture again and again: only new
        // pictures make the window draw.
        if (inbox && shown.isValid() && !bridge->repeats.isRepeat(shown))
            inbox->push(shown);
    }
};

// ---- player ----

std::unique_ptr<VLCNativeMediaPlayer> VLCNativeMediaPlayer::create(
    std::shared_ptr<VLCNativeLibrary> library, libvlc_media_player_t *prepared)
{
    if (!library)
        return nullptr;
    libvlc_media_player_t *player = prepared ? prepared : libvlc_media_player_new(library->instance());
    if (!player)
        return nullptr;
    return std::unique_ptr<VLCNativeMediaPlayer>(new VLCNativeMediaPlayer(std::move(library), player));
}

VLCNativeMediaPlayer::VLCNativeMediaPlayer(
    std::shared_ptr<VLCNativeLibrary> library, libvlc_media_player_t *player)
    : m_library(std::move(library))
    , m_player(player)
    , m_bridge(std::make_unique<FrameBridge>())
    , m_queued(std::make_shared<std::atomic<int>>(0))
{
    m_bridge->player = m_player;
    libvlc_video_set_callbacks(
        m_player, &FrameBridge::lock, &FrameBridge::unlock, &FrameBridge::display, m_bridge.get());
    libvlc_video_set_format_callbacks(m_player, &FrameBridge::setup, &FrameBridge::cleanup);
}

VLCNativeMediaPlayer::~VLCNativeMediaPlayer()
{
    {
        // Pictures drawn while the player is released go nowhere.
        QMutexLocker lock(&m_bridge->mutex);
        m_bridge->inbox = nullptr;
    }
    // Releasing stops a playing stream and ends the player's threads: on the
    // queue, after the calls queued before. The bridge, the media and the
    // library live until then.
    std::shared_ptr<FrameBridge> bridge(std::move(m_bridge));
    VLCCommandQueue::shared().post(
        [player = m_player, bridge, media = std::move(m_media), library = std::move(m_library)]() mutable {
            libvlc_media_player_release(player);
            media.reset();
            library.reset();
            bridge.reset();
        });
}

void VLCNativeMediaPlayer::queue(
    std::function<void(libvlc_media_player_t *)> call, std::optional<VLCPlayerState> leadsTo)
{
    if (leadsTo)
        m_queuedState = *leadsTo;
    else if (!hasQueuedCalls())
        m_queuedState = libvlcState();
    m_queued->fetch_add(1);
    VLCCommandQueue::shared().post([player = m_player, queued = m_queued, call = std::move(call)] {
        call(player);
        queued->fetch_sub(1);
    });
}

bool VLCNativeMediaPlayer::hasQueuedCalls() const
{
    return m_queued->load() > 0;
}

bool VLCNativeMediaPlayer::isLeavingStream() const
{
    return hasQueuedCalls()
        && (m_queuedState == VLCPlayerState::stopped || m_queuedState == VLCPlayerState::opening);
}

void VLCNativeMediaPlayer::setDrawable(VLCActualDrawableView *view)
{
    m_drawable = view;
    QMutexLocker lock(&m_bridge->mutex);
    m_bridge->inbox = view ? view->frameInbox() : nullptr;
}

void VLCNativeMediaPlayer::setMedia(std::shared_ptr<VLCMedia> media)
{
    auto *native = dynamic_cast<VLCNativeMedia *>(media.get());
    m_media = native ? std::move(media) : nullptr;
    FrameBridge *bridge = m_bridge.get(); // lives until the release, queued after this
    queue(
        [bridge, media = m_media](libvlc_media_player_t *player) {
            {
                QMutexLocker lock(&bridge->mutex);
                bridge->smallestProposal = QSize();
            }
            auto *native = static_cast<VLCNativeMedia *>(media.get());
            libvlc_media_player_set_media(player, native ? native->media() : nullptr);
        },
        VLCPlayerState::stopped);
}

void VLCNativeMediaPlayer::play()
{
    const VLCPlayerState now = state();
    queue(
        [](libvlc_media_player_t *player) {
            if (libvlc_media_player_get_state(player) == libvlc_Paused)
                libvlc_media_player_set_pause(player, 0);
            else
                libvlc_media_player_play(player);
        },
        now == VLCPlayerState::paused ? VLCPlayerState::playing : VLCPlayerState::opening);
}

void VLCNativeMediaPlayer::pause()
{
    const VLCPlayerState now = state();
    const bool running = now == VLCPlayerState::playing || now == VLCPlayerState::buffering
        || now == VLCPlayerState::opening;
    queue([](libvlc_media_player_t *player) { libvlc_media_player_set_pause(player, 1); },
        running ? VLCPlayerState::paused : now);
}

void VLCNativeMediaPlayer::stop()
{
    queue([](libvlc_media_player_t *player) { libvlc_media_player_stop(player); }, VLCPlayerState::stopped);
}

void VLCNativeMediaPlayer::setRate(float rate)
{
    queue([rate](libvlc_media_player_t *player) { libvlc_media_player_set_rate(player, rate); });
}

void VLCNativeMediaPlayer::setAudioVolume(int volume)
{
    queue([volume](libvlc_media_player_t *player) { libvlc_audio_set_volume(player, volume); });
}

qint32 VLCNativeMediaPlayer::time() const
{
    if (isLeavingStream())
        return 0;
    const libvlc_time_t time = libvlc_media_player_get_time(m_player);
    if (time <= 0)
        return 0;
    return qint32(std::min<libvlc_time_t>(time, std::numeric_limits<qint32>::max()));
}

void VLCNativeMediaPlayer::setTime(qint32 milliseconds)
{
    queue([milliseconds](libvlc_media_player_t *player) { libvlc_media_player_set_time(player, milliseconds); });
}

float VLCNativeMediaPlayer::position() const
{
    if (isLeavingStream())
        return 0;
    return std::max(0.0f, libvlc_media_player_get_position(m_player));
}

void VLCNativeMediaPlayer::setPosition(float position)
{
    queue([position](libvlc_media_player_t *player) { libvlc_media_player_set_position(player, position); });
}

bool VLCNativeMediaPlayer::isSeekable() const
{
    if (isLeavingStream())
        return false;
    return libvlc_media_player_is_seekable(m_player) != 0;
}

VLCPlayerState VLCNativeMediaPlayer::state() const
{
    return hasQueuedCalls() ? m_queuedState : libvlcState();
}

VLCPlayerState VLCNativeMediaPlayer::libvlcState() const
{
    switch (libvlc_media_player_get_state(m_player)) {
    case libvlc_NothingSpecial:
    case libvlc_Stopped:
        return VLCPlayerState::stopped;
    case libvlc_Opening:
        return VLCPlayerState::opening;
    case libvlc_Buffering:
        return VLCPlayerState::buffering;
    case libvlc_Playing:
        return VLCPlayerState::playing;
    case libvlc_Paused:
        return VLCPlayerState::paused;
    case libvlc_Ended:
        return VLCPlayerState::ended;
    case libvlc_Error:
        return VLCPlayerState::error;
    }
    return VLCPlayerState::stopped;
}

QSizeF VLCNativeMediaPlayer::videoSize() const
{
    if (isLeavingStream())
        return QSizeF(0, 0);
    unsigned width = 0;
    unsigned height = 0;
    if (libvlc_video_get_size(m_player, 0, &width, &height) != 0)
        return QSizeF(0, 0);
    return QSizeF(width, height);
}

namespace {

struct TrackList
{
    QStringList names;
    QList<int> indexes;
};

TrackList readTracks(libvlc_track_description_t *list)
{
    TrackList tracks;
    for (libvlc_track_description_t *entry = list; entry; entry = entry->p_next) {
        tracks.names.append(QString::fromUtf8(entry->psz_name ? entry->psz_name : ""));
        tracks.indexes.append(entry->i_id);
    }
    if (list)
        libvlc_track_description_list_release(list);
    return tracks;
}

} // namespace

std::optional<QStringList> VLCNativeMediaPlayer::audioTrackNames() const
{
    if (isLeavingStream())
        return QStringList();
    return readTracks(libvlc_audio_get_track_description(m_player)).names;
}

std::optional<QList<int>> VLCNativeMediaPlayer::audioTrackIndexes() const
{
    if (isLeavingStream())
        return QList<int>();
    return readTracks(libvlc_audio_get_track_description(m_player)).indexes;
}

int VLCNativeMediaPlayer::currentAudioTrackIndex() const
{
    if (isLeavingStream())
        return -1;
    return libvlc_audio_get_track(m_player);
}

void VLCNativeMediaPlayer::setCurrentAudioTrackIndex(int index)
{
    queue([index](libvlc_media_player_t *player) { libvlc_audio_set_track(player, index); });
}

std::optional<QStringList> VLCNativeMediaPlayer::videoSubTitlesNames() const
{
    if (isLeavingStream())
        return QStringList();
    return readTracks(libvlc_video_get_spu_description(m_player)).names;
}

std::optional<QList<int>> VLCNativeMediaPlayer::videoSubTitlesIndexes() const
{
    if (isLeavingStream())
        return QList<int>();
    return readTracks(libvlc_video_get_spu_description(m_player)).indexes;
}

int VLCNativeMediaPlayer::currentVideoSubTitleIndex() const
{
    if (isLeavingStream())
        return -1;
    return libvlc_video_get_spu(m_player);
}

void VLCNativeMediaPlayer::setCurrentVideoSubTitleIndex(int index)
{
    queue([index](libvlc_media_player_t *player) { libvlc_video_set_spu(player, index); });
}

bool VLCNativeMediaPlayer::addPlaybackSlave(const QUrl &url, SlaveType type, bool enforce)
{
    // Whether libvlc takes the file depends on the media the player holds:
    // the queued calls run first (a user's choice of a file, not a zap).
    VLCCommandQueue::shared().waitForIdle();
    const libvlc_media_slave_type_t slaveType
        = type == SlaveType::subtitle ? libvlc_media_slave_type_subtitle : libvlc_media_slave_type_audio;
    return libvlc_media_player_add_slave(m_player, slaveType, url.toEncoded().constData(), enforce) == 0;
}

QSize VLCNativeMediaPlayer::pictureSize() const
{
    QMutexLocker lock(&m_bridge->mutex);
    return m_bridge->format.frameSize();
}
