#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class ImageCacheManager;

// One caller's interest in an image. It ends with `finished`, emitted once on
// the manager's thread (never during the call that created it), carrying
// the address to draw: a local file of the disk cache, the remote address
// itself when no disk cache is available, or an empty address when there is
// no image. Deleting the request (or `cancel`) withdraws the interest: when
// nobody else waits for the same address, its download is aborted.
class ImageCacheRequest : public QObject
{
    Q_OBJECT
public:
    ~ImageCacheRequest() override;

    QUrl url() const { return m_url; }
    QString key() const { return m_key; }
    bool isFinished() const { return m_finished; }
    bool isCancelled() const { return m_cancelled; }
    QUrl result() const { return m_result; }

    // No `finished` follows.
    void cancel();

signals:
    void finished(const QUrl &localUrl);

private:
    friend class ImageCacheManager;
    ImageCacheRequest(ImageCacheManager *manager, QUrl url, QString key);
    void complete(const QUrl &result);

    QPointer<ImageCacheManager> m_manager;
    QUrl m_url;
    QString m_key;
    QUrl m_result;
    bool m_finished = false;
    bool m_cancelled = false;
};
