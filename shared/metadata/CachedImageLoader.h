#pragma once

#include "ImageCacheManager.h"
#include "ImageCacheRequest.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

// The logic of the cached image view (CachedImage.qml): turns a remote
// image address into the address the view's Image draws.
//
// Setting `source` cancels the load of the previous address and starts a new
// one: a memory hit sets `localUrl` during the same call (no placeholder, no
// wait); otherwise `localUrl` becomes empty (the view shows its placeholder)
// until the disk or the network delivers the image. A failed load leaves it
// empty. An empty source never touches the cache (nor creates the shared one).
//
// QML knows it as CachedImageLoader of the module "ZumliTV.Metadata", which
// the application registers. Without a `manager` the shared
// ImageCacheManager is used. The view reports
// an image it could not decode with `reportUndecodable`: the disk copy is
// discarded and the image is downloaded once more.
class CachedImageLoader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QUrl localUrl READ localUrl NOTIFY localUrlChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(ImageCacheManager *manager READ manager WRITE setManager NOTIFY managerChanged)

public:
    explicit CachedImageLoader(QObject *parent = nullptr);
    ~CachedImageLoader() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QUrl localUrl() const { return m_localUrl; }
    bool isLoading() const { return m_request != nullptr; }

    // The manager set for this loader; none means the shared one, which is
    // created only when a load needs it.
    ImageCacheManager *manager() const;
    void setManager(ImageCacheManager *manager);

    Q_INVOKABLE void reportUndecodable();

signals:
    void sourceChanged();
    void localUrlChanged();
    void loadingChanged();
    void managerChanged();

private:
    void load(bool networkOnly);
    void cancelRequest();
    void setLocalUrl(const QUrl &url);
    ImageCacheManager *cache();

    QUrl m_source;
    QUrl m_localUrl;
    QPointer<ImageCacheManager> m_manager;
    bool m_managerSet = false;
    std::unique_ptr<ImageCacheRequest> m_request;
    bool m_retried = false;
};
