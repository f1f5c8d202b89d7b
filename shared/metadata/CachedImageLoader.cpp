/*
 * Turns the loader's `source` into the `localUrl` a view draws, through the manager from
 * `cache()`. `load` answers a memory hit within the same call. Otherwise it clears `localUrl` and
 * keeps one owned request, whose `finished` handler publishes the result. Changing the source or
 * the manager cancels that request and starts again. `reportUndecodable` discards a bad disk copy
 * and allows one network-only reload per source.
 */
#include "CachedImageLoader.h"

#include "ImageCacheManager.h"
#include "ImageCacheRequest.h"

CachedImageLoader::CachedImageLoader(QObject *parent)
    : QObject(parent)
{ }

CachedImageLoader::~CachedImageLoader() = default;

ImageCacheManager *CachedImageLoader::manager() const
{
    // Once a manager was set, a destroyed one reads as null rather than the shared one, so `load`
    // clears `localUrl` instead of switching caches.
    return m_managerSet ? m_manager.data() : nullptr;
}

void CachedImageLoader::setManager(ImageCacheManager *manager)
{
    if (m_managerSet && m_manager == manager)
        return;
    m_manager = manager;
    // Passing null returns the loader to the shared manager.
    m_managerSet = manager != nullptr;
    emit managerChanged();
    // Reloading only with a source keeps an empty loader from creating the shared manager.
    if (!m_source.isEmpty()) {
        cancelRequest();
        m_retried = false;
        load(false);
    }
}

ImageCacheManager *CachedImageLoader::cache()
{
    if (m_managerSet)
        return m_manager;
    return &ImageCacheManager::shared();
}

void CachedImageLoader::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    cancelRequest();
    m_retried = false;
    load(false);
}

void CachedImageLoader::load(bool networkOnly)
{
    if (m_source.isEmpty() || !m_source.isValid()) {
        setLocalUrl({});
        return;
    }
    ImageCacheManager *manager = cache();
    if (!manager) {
        setLocalUrl({});
        return;
    }
    if (!networkOnly) {
        const QUrl hit = manager->cachedUrl(m_source);
        if (!hit.isEmpty()) {
            setLocalUrl(hit);
            return;
        }
    }
    // Clearing first shows the placeholder; resetting `m_request` deletes the previous request
    // before its replacement is connected.
    setLocalUrl({});
    m_request.reset(manager->request(m_source,
        networkOnly ? ImageCacheManager::Lookup::networkOnly : ImageCacheManager::Lookup::diskThenNetwork));
    connect(m_request.get(), &ImageCacheRequest::finished, this, [this](const QUrl &result) {
        // Only the current request can still report: a replaced one was deleted.
        m_request.release()->deleteLater();
        setLocalUrl(result);
        emit loadingChanged();
    });
    emit loadingChanged();
}

void CachedImageLoader::cancelRequest()
{
    if (!m_request)
        return;
    m_request.reset(); // withdraws the interest; its download stops when nobody else waits
    emit loadingChanged();
}

void CachedImageLoader::reportUndecodable()
{
    if (m_source.isEmpty() || m_localUrl.isEmpty())
        return;
    ImageCacheManager *manager = cache();
    if (!manager)
        return;
    // A remote `localUrl` (no disk cache, or a failed write) has no disk copy to discard, and it
    // gets no retry either.
    if (m_localUrl.isLocalFile())
        manager->discard(m_source);
    cancelRequest();
    // `m_retried` allows one network-only reload per source; `setSource` and `setManager` reset
    // it.
    if (m_retried || !m_localUrl.isLocalFile()) {
        setLocalUrl({});
        return;
    }
    m_retried = true;
    load(true);
}

void CachedImageLoader::setLocalUrl(const QUrl &url)
{
    if (url == m_localUrl)
        return;
    m_localUrl = url;
    emit localUrlChanged();
}
