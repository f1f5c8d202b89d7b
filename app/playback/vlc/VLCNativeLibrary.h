#pragma once

#include "app/playback/vlc/VLCLibrary.h"

#include <QStringList>

#include <atomic>
#include <memory>

struct libvlc_instance_t;
struct libvlc_media_player_t;

// The library object over the libvlc 3 C API: one libvlc instance.
//
// Every instance also gets "--quiet" (libavcodec stays silent on the
// console) and "--no-video-title-show" (no title burnt into the picture).
// libvlc's messages go to the logging category "zumli.vlc": errors as
// warnings, except the ones libvlc logs in normal work (while it tries
// hardware decoder formats that memory pictures cannot take, before it
// decodes in software); everything else only when the category's debug
// output is on.
class VLCNativeLibrary final : public VLCLibrary
{
public:
    // None when libvlc cannot start (no plugins, a bad option).
    static std::shared_ptr<VLCNativeLibrary> create(const QStringList &options);
    // An instance without options, made on first use; none when libvlc
    // cannot start.
    static std::shared_ptr<VLCNativeLibrary> defaultLibrary();

    ~VLCNativeLibrary() override;

    // The first call hands out the player prepareMediaPlayer() made, if
    // any; later calls make a new one each.
    std::unique_ptr<VLCMediaPlayer> makeMediaPlayer() override;
    std::shared_ptr<VLCMedia> makeMedia(const QUrl &url) override;

    // Makes the first player now (libvlc then opens its sound output),
    // for makeMediaPlayer() to hand out. Called on the thread that made
    // the library, before it is handed to the main thread; does nothing
    // when one is already waiting.
    void prepareMediaPlayer();
    bool hasPreparedMediaPlayer() const { return m_preparedPlayer.load() != nullptr; }

    libvlc_instance_t *instance() const { return m_instance; }
    const QStringList &options() const { return m_options; }

    // Whether `message` is an error libvlc logs in normal work: while it
    // tries hardware decoder formats, or when a stream is paused while its
    // prefetch still reads.
    static bool isHarmlessError(const QString &message);

private:
    VLCNativeLibrary(libvlc_instance_t *instance, QStringList options);

    libvlc_instance_t *m_instance;
    QStringList m_options;
    std::atomic<libvlc_media_player_t *> m_preparedPlayer { nullptr };
};
