/*
 * complete and cancel act only while the request is neither finished nor cancelled, so finished is
 * emitted at most once and never after cancel; destruction cancels and detaches from the manager
 * if it still exists.
 */
#include "ImageCacheRequest.h"

#include "ImageCacheManager.h"

ImageCacheRequest::ImageCacheRequest(ImageCacheManager *manager, QUrl url, QString key)
    : m_manager(manager)
    , m_url(std::move(url))
    , m_key(std::move(key))
{ }

ImageCacheRequest::~ImageCacheRequest()
{
    cancel();
}

void ImageCacheRequest::cancel()
{
    if (m_finished || m_cancelled)
        return;
    m_cancelled = true;
    if (m_manager)
        m_manager->detach(this);
}

void ImageCacheRequest::complete(const QUrl &result)
{
    if (m_finished || m_cancelled)
        return;
    m_finished = true;
    m_result = result;
    emit finished(result);
}
