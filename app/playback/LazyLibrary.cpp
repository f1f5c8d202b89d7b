/*
 * Opens a shared library at most once, even with several threads, trying each candidate file name
 * in order until one loads, and keeps the handle atomically. symbol() opens the library on demand
 * and then resolves names from that handle. A failed open is not retried on later calls.
 */
#include "LazyLibrary.h"

#include <QDebug>

#include <dlfcn.h>

LazyLibrary::LazyLibrary(QByteArrayList names)
    : m_names(std::move(names))
{ }

bool LazyLibrary::open()
{
    // Concurrent first callers wait here until the lambda finishes. When every name fails, the
    // warning carries only the last dlerror and is labelled with the first name.
    std::call_once(m_once, [this] {
        QString reason;
        for (const QByteArray &name : std::as_const(m_names)) {
            // Its functions stay private to the code that looks them up.
            if (void *handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL)) {
                m_handle.store(handle);
                return;
            }
            reason = QString::fromLocal8Bit(dlerror());
        }
        qWarning().noquote() << m_names.value(0) << "cannot be opened:" << reason;
    });
    return isOpen();
}

bool LazyLibrary::isOpen() const
{
    return m_handle.load() != nullptr;
}

void *LazyLibrary::symbol(const char *name)
{
    if (!open())
        return nullptr;
    // Every missing symbol is warned about on each lookup, unlike the single warning for a failed
    // open.
    void *address = dlsym(m_handle.load(), name);
    if (!address)
        qWarning().noquote() << m_names.value(0) << "has no" << name;
    return address;
}
