#pragma once

#include <QUrl>

#include <memory>

class VLCMedia;
class VLCMediaPlayer;

// The library object of the libvlc object wrapper: one libvlc instance with
// its library options. Media players and media are made on it and keep it
// alive. Used on the main thread (it may be made on another before it is
// handed over).
class VLCLibrary : public std::enable_shared_from_this<VLCLibrary>
{
public:
    virtual ~VLCLibrary() = default;

    // A media player on this library; none when libvlc refuses one.
    virtual std::unique_ptr<VLCMediaPlayer> makeMediaPlayer() = 0;
    // A media for the address; none when libvlc refuses it.
    virtual std::shared_ptr<VLCMedia> makeMedia(const QUrl &url) = 0;

protected:
    VLCLibrary() = default;
};
