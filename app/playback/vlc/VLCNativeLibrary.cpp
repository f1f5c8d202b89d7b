/*
 * Starts libvlc instances with two fixed options placed ahead of the caller's, sends their log to
 * the lcVlc category, and hands out players and media that keep the instance alive. create wraps
 * every instance in a shared_ptr, which makeMediaPlayer and makeMedia rely on through
 * shared_from_this. prepareMediaPlayer parks one player for the first makeMediaPlayer call.
 */
#include "app/playback/vlc/VLCNativeLibrary.h"

#include "app/playback/vlc/VLCNativeMedia.h"
#include "app/playback/vlc/VLCNativeMediaPlayer.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

Q_LOGGING_CATEGORY(lcVlc, "zumli.vlc", QtWarningMsg)

namespace {

const QStringList kFixedOptions { QStringLiteral("--quiet"), QStringLiteral("--no-video-title-show") };

void logMessage(void *, int level, const libvlc_log_t *context, const char *format, va_list args)
{
    const bool isError = level >= LIBVLC_ERROR;
    // Messages below error level are dropped before any formatting unless the category's debug
    // output is on.
    if (!isError && !lcVlc().isDebugEnabled())
        return;
    char buffer[1024];
    va_list copy;
    // Formatting works on a copy, so `args` itself stays untouched; vsnprintf cuts messages longer
    // than 1023 bytes and keeps the terminator.
    va_copy(copy, args);
    std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    const QString message = QString::fromUtf8(buffer);
    const char *module = nullptr;
    const char *file = nullptr;
    unsigned line = 0;
    libvlc_log_get_context(context, &module, &file, &line);
    const QString origin = QString::fromUtf8(module ? module : "libvlc");
    if (isError && !VLCNativeLibrary::isHarmlessError(message))
        qCWarning(lcVlc).noquote() << origin << message;
    else
        qCDebug(lcVlc).noquote() << origin << message;
}

} // namespace

bool VLCNativeLibrary::isHarmlessError(const QString &message)
{
    static const char *const harmless[] = {
        "Failed to adapt decoder format to display",
        "video output creation failed",
        "failed to create video output",
        "Failed to create video converter",
        "Too high level of recursion",
        // Its HTTP prefetch when a stream is paused while it still reads.
        "reading while paused",
    };
    for (const char *text : harmless) {
        // A plain, case-sensitive substring match, so a harmless text anywhere inside a longer
        // message is enough.
        if (message.contains(QLatin1String(text)))
            return true;
    }
    return false;
}

std::shared_ptr<VLCNativeLibrary> VLCNativeLibrary::create(const QStringList &options)
{
    const QStringList all = kFixedOptions + options;
    // argv points into these UTF-8 buffers, so they must outlive libvlc_new. The order is
    // "--quiet", "--no-video-title-show", then the caller's options.
    std::vector<QByteArray> encoded;
    encoded.reserve(all.size());
    for (const QString &option : all)
        encoded.push_back(option.toUtf8());
    std::vector<const char *> argv;
    argv.reserve(encoded.size());
    for (const QByteArray &option : encoded)
        argv.push_back(option.constData());
    libvlc_instance_t *instance = libvlc_new(int(argv.size()), argv.data());
    if (!instance) {
        qCWarning(lcVlc) << "libvlc did not start with the options" << all;
        return nullptr;
    }
    libvlc_log_set(instance, logMessage, nullptr);
    // Only the caller's options are stored, without the two fixed ones.
    return std::shared_ptr<VLCNativeLibrary>(new VLCNativeLibrary(instance, options));
}

std::shared_ptr<VLCNativeLibrary> VLCNativeLibrary::defaultLibrary()
{
    // Made once, even when first calls race; a failed start caches null and is never retried.
    static std::shared_ptr<VLCNativeLibrary> library = create({});
    return library;
}

VLCNativeLibrary::VLCNativeLibrary(libvlc_instance_t *instance, QStringList options)
    : m_instance(instance)
    , m_options(std::move(options))
{ }

VLCNativeLibrary::~VLCNativeLibrary()
{
    if (libvlc_media_player_t *player = m_preparedPlayer.exchange(nullptr))
        libvlc_media_player_release(player);
    libvlc_log_unset(m_instance);
    libvlc_release(m_instance);
}

void VLCNativeLibrary::prepareMediaPlayer()
{
    // If libvlc_media_player_new fails, the slot stays null and makeMediaPlayer makes a player of
    // its own.
    if (!m_preparedPlayer.load())
        m_preparedPlayer.store(libvlc_media_player_new(m_instance));
}

std::unique_ptr<VLCMediaPlayer> VLCNativeLibrary::makeMediaPlayer()
{
    return VLCNativeMediaPlayer::create(
        std::static_pointer_cast<VLCNativeLibrary>(shared_from_this()), m_preparedPlayer.exchange(nullptr));
}

std::shared_ptr<VLCMedia> VLCNativeLibrary::makeMedia(const QUrl &url)
{
    return VLCNativeMedia::create(std::static_pointer_cast<VLCNativeLibrary>(shared_from_this()), url);
}
