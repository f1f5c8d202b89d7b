/*
 * Wraps one libvlc media made from a URL and reads back its duration, bit-rate statistics and
 * track details on request. Each media holds a shared reference to its library, so the instance
 * outlives the media.
 */
#include "app/playback/vlc/VLCNativeMedia.h"

#include "app/playback/vlc/VLCNativeLibrary.h"

#include <vlc/vlc.h>

#include <limits>

std::shared_ptr<VLCNativeMedia> VLCNativeMedia::create(
    std::shared_ptr<VLCNativeLibrary> library, const QUrl &url)
{
    // A null library or an invalid URL gives null before libvlc is called; the URL is passed
    // percent-encoded.
    if (!library || !url.isValid())
        return nullptr;
    libvlc_media_t *media = libvlc_media_new_location(library->instance(), url.toEncoded().constData());
    if (!media)
        return nullptr;
    return std::shared_ptr<VLCNativeMedia>(new VLCNativeMedia(std::move(library), media));
}

VLCNativeMedia::VLCNativeMedia(std::shared_ptr<VLCNativeLibrary> library, libvlc_media_t *media)
    : m_library(std::move(library))
    , m_media(media)
{ }

VLCNativeMedia::~VLCNativeMedia()
{
    // m_library is released only after this body runs, so the instance is still alive when the
    // media is released.
    libvlc_media_release(m_media);
}

void VLCNativeMedia::addOption(const QString &option)
{
    libvlc_media_add_option(m_media, option.toUtf8().constData());
}

qint32 VLCNativeMedia::length() const
{
    const libvlc_time_t length = libvlc_media_get_duration(m_media);
    // libvlc reports -1 while the duration is unknown, and that and 0 both give 0. Longer values
    // are clamped: 3,000,000,000 ms becomes 2,147,483,647.
    if (length <= 0)
        return 0;
    return qint32(std::min<libvlc_time_t>(length, std::numeric_limits<qint32>::max()));
}

VLCMedia::Statistics VLCNativeMedia::statistics() const
{
    libvlc_media_stats_t stats {};
    Statistics result;
    // On failure the result keeps its zero bit rates.
    if (libvlc_media_get_stats(m_media, &stats)) {
        result.inputBitrate = stats.f_input_bitrate;
        result.demuxBitrate = stats.f_demux_bitrate;
    }
    return result;
}

QList<VLCMedia::TrackInformation> VLCNativeMedia::tracksInformation() const
{
    QList<TrackInformation> result;
    libvlc_media_track_t **tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(m_media, &tracks);
    for (unsigned i = 0; i < count; ++i) {
        const libvlc_media_track_t *track = tracks[i];
        TrackInformation info;
        info.codec = track->i_codec;
        // codec and bitrate are set for every track, so they are engaged even when libvlc reports
        // 0.
        info.bitrate = qint64(track->i_bitrate);
        switch (track->i_type) {
        case libvlc_track_video:
            info.type = TrackInformation::Type::video;
            if (track->video) {
                info.width = qint64(track->video->i_width);
                info.height = qint64(track->video->i_height);
                // A zero denominator leaves frameRate empty; 30000/1001 gives about 29.97.
                if (track->video->i_frame_rate_den > 0)
                    info.frameRate = double(track->video->i_frame_rate_num) / track->video->i_frame_rate_den;
            }
            break;
        case libvlc_track_audio:
            info.type = TrackInformation::Type::audio;
            if (track->audio) {
                info.sampleRate = qint64(track->audio->i_rate);
                info.channels = qint64(track->audio->i_channels);
            }
            break;
        default:
            info.type = TrackInformation::Type::other;
            break;
        }
        result.append(info);
    }
    // tracks may still be null when count is 0.
    if (tracks)
        libvlc_media_tracks_release(tracks, count);
    return result;
}
