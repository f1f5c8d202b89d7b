#pragma once

#include "app/playback/vlc/VLCMedia.h"

#include <QUrl>

#include <memory>

class VLCNativeLibrary;
struct libvlc_media_t;

// A media over the libvlc 3 C API. Keeps its library alive.
class VLCNativeMedia final : public VLCMedia
{
public:
    // None when libvlc refuses the address.
    static std::shared_ptr<VLCNativeMedia> create(std::shared_ptr<VLCNativeLibrary> library, const QUrl &url);
    ~VLCNativeMedia() override;

    void addOption(const QString &option) override;
    qint32 length() const override;
    Statistics statistics() const override;
    QList<TrackInformation> tracksInformation() const override;

    libvlc_media_t *media() const { return m_media; }
    const std::shared_ptr<VLCNativeLibrary> &library() const { return m_library; }

private:
    VLCNativeMedia(std::shared_ptr<VLCNativeLibrary> library, libvlc_media_t *media);

    std::shared_ptr<VLCNativeLibrary> m_library;
    libvlc_media_t *m_media;
};
