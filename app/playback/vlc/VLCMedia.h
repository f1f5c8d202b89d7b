#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// One media of the libvlc object wrapper: a stream address with its options,
// and what libvlc learns about it while it plays. Made by a VLCLibrary;
// shared between the engine and the media player that plays it. Main thread
// only.
class VLCMedia
{
public:
    // Bit rates as libvlc counts them (bytes per microsecond).
    struct Statistics
    {
        float inputBitrate = 0;
        float demuxBitrate = 0;
    };

    // One elementary stream of the media, as far as libvlc knows it.
    struct TrackInformation
    {
        enum class Type { video, audio, other };
        Type type = Type::other;
        std::optional<std::uint32_t> codec;
        std::optional<qint64> bitrate;
        // Video.
        std::optional<qint64> width;
        std::optional<qint64> height;
        std::optional<double> frameRate;
        // Audio.
        std::optional<qint64> sampleRate;
        std::optional<qint64> channels;
    };

    virtual ~VLCMedia() = default;

    // Adds a media option (":name=value"); takes effect when the media is
    // played.
    virtual void addOption(const QString &option) = 0;
    // Length in milliseconds; 0 while unknown (live streams).
    virtual qint32 length() const = 0;
    virtual Statistics statistics() const = 0;
    virtual QList<TrackInformation> tracksInformation() const = 0;

protected:
    VLCMedia() = default;
};
