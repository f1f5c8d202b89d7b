#pragma once

#include <QByteArrayList>

#include <atomic>
#include <mutex>

// A shared library opened when one of its functions is first needed rather
// than when the program starts, so that its loading and relocation (and
// those of the libraries it brings) do not come before the first frame and
// are not paid by sessions that never use it. Thread-safe.
class LazyLibrary
{
public:
    // `names`: the file names tried in order (e.g. the versioned name, then
    // the development link).
    explicit LazyLibrary(QByteArrayList names);

    LazyLibrary(const LazyLibrary &) = delete;
    LazyLibrary &operator=(const LazyLibrary &) = delete;

    // Opens the library on the first call; false when none of the names
    // can be opened (said once, on the first call).
    bool open();
    // Whether the library has been opened.
    bool isOpen() const;
    // The address of a function of the library (opening it first), or
    // nullptr when the library or the function is missing.
    void *symbol(const char *name);

private:
    QByteArrayList m_names;
    std::once_flag m_once;
    std::atomic<void *> m_handle { nullptr };
};
