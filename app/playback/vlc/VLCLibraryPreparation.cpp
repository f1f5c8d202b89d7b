/*
 * Builds one libvlc instance on a background thread through the supplied make function. start
 * records the options and launches the thread under the mutex; take joins the thread, then hands
 * the instance out once, and only when the options match.
 */
#include "app/playback/vlc/VLCLibraryPreparation.h"

#include "app/playback/vlc/VLCNativeLibrary.h"

#include <utility>

VLCLibraryPreparation::VLCLibraryPreparation(Make make, Untaken untaken)
    : m_make(std::move(make))
    , m_untaken(untaken)
{ }

VLCLibraryPreparation::~VLCLibraryPreparation()
{
    // The thread writes m_library through `this`, so it must finish before the members are
    // destroyed.
    join();
    if (m_untaken == Untaken::keep && m_library)
        new std::shared_ptr<VLCLibrary>(std::move(m_library)); // deliberately never released
}

bool VLCLibraryPreparation::start(const QStringList &options)
{
    std::lock_guard lock(m_mutex);
    if (m_started || !m_make)
        return false;
    m_started = true;
    m_options = options;
    // The thread alone writes the instance until it is joined.
    m_thread = std::thread([this, options] { m_library = m_make(options); });
    return true;
}

void VLCLibraryPreparation::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void VLCLibraryPreparation::wait()
{
    std::lock_guard lock(m_mutex);
    join();
}

std::shared_ptr<VLCLibrary> VLCLibraryPreparation::take(const QStringList &options)
{
    std::lock_guard lock(m_mutex);
    join();
    std::shared_ptr<VLCLibrary> library = std::exchange(m_library, nullptr);
    // The instance is cleared before the comparison, so a mismatch drops it: after start({"a"}),
    // take({"b"}) returns null, and a later take({"a"}) gets nothing either.
    return m_options == options ? library : nullptr;
}

VLCLibraryPreparation &VLCLibraryPreparation::shared()
{
    static VLCLibraryPreparation preparation(
        [](const QStringList &options) -> std::shared_ptr<VLCLibrary> {
            const std::shared_ptr<VLCNativeLibrary> library = VLCNativeLibrary::create(options);
            if (library)
                library->prepareMediaPlayer();
            return library;
        },
        Untaken::keep);
    return preparation;
}
