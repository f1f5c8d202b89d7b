#include "app/playback/mpv/MPVHandle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <mpv/client.h>

// Receives the queued wake-ups on the handler's thread. Outlives every
// callback libmpv can still make: it is released only after the callback
// was cleared and the handle destroyed.
class MPVHandle::Forwarder : public QObject
{
public:
    QPointer<QObject> context;
    std::function<void()> handler;

    void deliver()
    {
        // A copy: the handler may release the handle, and with it this.
        const std::function<void()> run = handler;
        if (context && run)
            run();
    }
};

std::shared_ptr<MPVHandle> MPVHandle::create()
{
    mpv_handle *mpv = mpv_create();
    if (!mpv)
        return nullptr;
    return std::shared_ptr<MPVHandle>(new MPVHandle(mpv));
}

MPVHandle::MPVHandle(mpv_handle *mpv)
    : m_mpv(mpv)
{ }

MPVHandle::~MPVHandle()
{
    // No callback runs or starts once this returns; libmpv takes the same
    // lock around each call of the callback.
    mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    mpv_destroy(m_mpv);
    if (m_forwarder) {
        if (m_forwarder->thread() == QThread::currentThread()) {
            m_forwarder->handler = nullptr; // queued calls still due do nothing
            m_forwarder->context = nullptr;
        }
        // Later, as this may run inside one of its calls.
        m_forwarder->deleteLater();
    }
}

void MPVHandle::setWakeupHandler(QObject *context, std::function<void()> handler)
{
    if (!handler || !context) {
        mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
        if (m_forwarder) {
            m_forwarder->handler = nullptr;
            m_forwarder->context = nullptr;
        }
        return;
    }
    if (!m_forwarder) {
        m_forwarder = new Forwarder;
        m_forwarder->moveToThread(context->thread());
    }
    m_forwarder->context = context;
    m_forwarder->handler = std::move(handler);
    m_wakeupQueued = false;
    mpv_set_wakeup_callback(m_mpv, &MPVHandle::wakeupCallback, this);
}

void MPVHandle::acknowledgeWakeup()
{
    m_wakeupQueued = false;
}

void MPVHandle::wakeupCallback(void *data)
{
    auto *self = static_cast<MPVHandle *>(data);
    // Any number of wake-ups before the next drain need one call.
    if (self->m_wakeupQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        self->m_forwarder, [forwarder = self->m_forwarder] { forwarder->deliver(); }, Qt::QueuedConnection);
}
