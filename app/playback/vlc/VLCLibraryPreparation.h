#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class VLCLibrary;

// Makes a libvlc instance ahead of need, on a thread of its own, for the
// engine to take when it is made. Starting libvlc (its plug-ins, then the
// first player's sound output, which reads the sound system's whole
// configuration) takes 150–300 ms; made on the main thread as Live TV first
// opened, it held the window that long.
//
// The engine takes the instance only when it was made for the same options
// (the subtitle settings may have changed in between); otherwise it makes
// its own, as it would have without one.
class VLCLibraryPreparation
{
public:
    using Make = std::function<std::shared_ptr<VLCLibrary>(const QStringList &options)>;

    // What happens to an instance never taken when the preparation ends.
    enum class Untaken { release, keep };

    explicit VLCLibraryPreparation(Make make, Untaken untaken = Untaken::release);
    // Waits for the thread.
    ~VLCLibraryPreparation();

    VLCLibraryPreparation(const VLCLibraryPreparation &) = delete;
    VLCLibraryPreparation &operator=(const VLCLibraryPreparation &) = delete;

    // Starts making an instance for `options`. Only the first call starts
    // one; true when this call did.
    bool start(const QStringList &options);

    // The instance made for exactly `options`, waiting for the thread if it
    // is still at work; none when none was started, libvlc did not start,
    // it was made for other options or it was taken before. An instance
    // made for other options is released.
    std::shared_ptr<VLCLibrary> take(const QStringList &options);

    // Waits until the thread, if one was started, has finished.
    void wait();

    // The program's: makes a libvlc instance with its first player made
    // (VLCNativeLibrary::prepareMediaPlayer). An instance never taken is
    // kept to the end, as the engine keeps its own: libvlc is not shut
    // down while the program exits.
    static VLCLibraryPreparation &shared();

private:
    void join();

    Make m_make;
    Untaken m_untaken;
    std::mutex m_mutex;
    std::thread m_thread;
    bool m_started = false;
    QStringList m_options;
    std::shared_ptr<VLCLibrary> m_library;
};
