#include "CachedImageDecoder.h"

#include "DecodedImageProvider.h"
#include "DecodedImages.h"

#include <QFutureWatcher>
#include <QQmlEngine>
#include <QtConcurrent>

CachedImageDecoder::CachedImageDecoder(QObject *parent)
    : CachedImageDecoder(DecodedImages::shared(), parent)
{
    // Made by QML: wait for `start()` before deciding.
    m_complete = false;
}

CachedImageDecoder::CachedImageDecoder(DecodedImages &images, QObject *parent)
    : QObject(parent)
    , m_images(images)
{ }

void CachedImageDecoder::componentComplete()
{
    // Every engine that shows a cached image gets the provider of the
    // decoded pictures (the engine owns it).
    if (QQmlEngine *engine = qmlEngine(this)) {
        const QString name = QString::fromLatin1(DecodedImageProvider::name);
        if (!engine->imageProvider(name))
            engine->addImageProvider(name, new DecodedImageProvider(m_images));
    }
}

void CachedImageDecoder::start()
{
    if (m_complete)
        return;
    m_complete = true;
    update();
}

void CachedImageDecoder::setFileUrl(const QUrl &url)
{
    if (url == m_fileUrl)
        return;
    m_fileUrl = url;
    emit fileUrlChanged();
    update();
}

void CachedImageDecoder::setBox(QSize box)
{
    box = QSize(std::max(0, box.width()), std::max(0, box.height()));
    if (box == m_box)
        return;
    m_box = box;
    emit boxChanged();
    update();
}

void CachedImageDecoder::setCornerRadius(int radius)
{
    radius = std::max(0, radius);
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void CachedImageDecoder::update()
{
    if (!m_complete)
        return;
    const quint64 generation = ++m_generation;
    if (m_fileUrl.isEmpty() || !m_fileUrl.isValid()) {
        setDecoding(false);
        publish({}, false);
        return;
    }
    if (!m_fileUrl.isLocalFile()) {
        setDecoding(false);
        publish(m_fileUrl, false);
        return;
    }
    const QString path = m_fileUrl.toLocalFile();
    const QUrl target = DecodedImages::imageUrl(path, m_box, m_cornerRadius);
    const QString key = DecodedImages::keyOf(target);
    if (m_images.contains(key)) {
        setDecoding(false);
        publish(target, true);
        return;
    }
    // A new box for the picture already shown keeps it until the new one is
    // there; a new file shows the placeholder.
    const QString shownKey
        = m_imageUrl.scheme() == QLatin1String("image") ? DecodedImages::keyOf(m_imageUrl) : QString();
    QString shownPath;
    QSize shownBox;
    if (!(DecodedImages::parseKey(shownKey, &shownPath, &shownBox) && shownPath == path))
        publish({}, false);
    setDecoding(true);
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, key, target] {
        watcher->deleteLater();
        const QImage image = watcher->result();
        if (!image.isNull())
            m_images.insert(key, image);
        if (generation != m_generation)
            return; // superseded: another file or box is wanted now
        setDecoding(false);
        if (image.isNull()) {
            publish({}, false);
            emit undecodable();
            return;
        }
        // In memory now, so the view can draw it without waiting; a picture
        // too big for the memory is loaded by the view off the main thread.
        publish(target, m_images.contains(key));
    });
    const QSize box = m_box;
    const int radius = m_cornerRadius;
    watcher->setFuture(QtConcurrent::run(
        &m_images.pool(), [path, box, radius] { return DecodedImages::decode(path, box, radius); }));
}

void CachedImageDecoder::publish(const QUrl &url, bool fromMemory)
{
    if (url == m_imageUrl && fromMemory == m_fromMemory)
        return;
    m_imageUrl = url;
    m_fromMemory = fromMemory;
    emit imageUrlChanged();
}

void CachedImageDecoder::setDecoding(bool decoding)
{
    if (decoding == m_decoding)
        return;
    m_decoding = decoding;
    emit decodingChanged();
}
