/*
 * Serves pictures by their key. A hit in DecodedImages is returned at once; otherwise the key is
 * parsed back into file, box and radius, decoded on the calling thread and stored for the next
 * request.
 */
#include "DecodedImageProvider.h"

#include "DecodedImages.h"

DecodedImageProvider::DecodedImageProvider(DecodedImages &images)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_images(images)
{ }

QImage DecodedImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    QImage image;
    if (const auto hit = m_images.find(id)) {
        image = *hit;
    } else {
        QString path;
        QSize box;
        int radius = 0;
        if (DecodedImages::parseKey(id, &path, &box, &radius)) {
            image = DecodedImages::decode(path, box, radius);
            if (!image.isNull())
                m_images.insert(id, image);
        }
    }
    // An unparsable key or a file that does not decode yields a null image with an empty size.
    if (size)
        *size = image.size();
    return image;
}
