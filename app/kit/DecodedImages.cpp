#include "DecodedImages.h"

#include <QImageReader>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
const QString scheme = QStringLiteral("image");
const QString provider = QStringLiteral("zumlidecoded");
} // namespace

DecodedImages &DecodedImages::shared()
{
    static DecodedImages images(countLimit, costLimit);
    return images;
}

DecodedImages::DecodedImages(qsizetype count, qint64 cost)
    : m_memory(count, cost)
{
    // Decoding competes with nothing the user waits on more than the
    // window itself: two threads at low priority.
    m_pool.setMaxThreadCount(2);
    m_pool.setThreadPriority(QThread::LowPriority);
}

QUrl DecodedImages::imageUrl(const QString &path, QSize box)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(provider);
    url.setPath(QStringLiteral("/%1x%2%3")
                    .arg(std::max(0, box.width()))
                    .arg(std::max(0, box.height()))
                    .arg(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
    return url;
}

QString DecodedImages::keyOf(const QUrl &imageUrl)
{
    // As the engine names the picture it asks the provider for.
    return imageUrl.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
}

bool DecodedImages::parseKey(const QString &key, QString *path, QSize *box)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return false;
    const QStringView size = QStringView(key).left(slash);
    const qsizetype x = size.indexOf(QLatin1Char('x'));
    if (x <= 0)
        return false;
    bool okW = false;
    bool okH = false;
    const int w = size.left(x).toInt(&okW);
    const int h = size.mid(x + 1).toInt(&okH);
    if (!okW || !okH || w < 0 || h < 0)
        return false;
    *path = QUrl::fromPercentEncoding(key.mid(slash).toUtf8());
    *box = QSize(w, h);
    return true;
}

QImage DecodedImages::decode(const QString &path, QSize box)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    if (natural.isValid() && (box.width() > 0 || box.height() > 0)) {
        const double sx = box.width() > 0 ? double(box.width()) / natural.width() : 0;
        const double sy = box.height() > 0 ? double(box.height()) / natural.height() : 0;
        const double scale = std::max(sx, sy); // covers the box
        if (scale < 1.0) {
            reader.setScaledSize(QSize(std::max(1, int(std::ceil(natural.width() * scale))),
                std::max(1, int(std::ceil(natural.height() * scale)))));
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // The formats the scene graph uploads without converting.
    return image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

qint64 DecodedImages::costOf(const QImage &image)
{
    return qint64(image.width()) * image.height() * 4;
}
