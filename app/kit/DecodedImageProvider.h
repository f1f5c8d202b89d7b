#pragma once

#include <QQuickImageProvider>

class DecodedImages;

// Hands the views the pictures of DecodedImages ("image://zumlidecoded/…").
// A picture is normally in memory when a view asks for it (the view asks
// only once CachedImageDecoder has it); one evicted in between is decoded
// again from its file.
class DecodedImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char *name = "zumlidecoded";

    explicit DecodedImageProvider(DecodedImages &images);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    DecodedImages &m_images;
};
