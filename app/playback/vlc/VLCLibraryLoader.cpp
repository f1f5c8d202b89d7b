/*
 * Defines the libvlc functions the program calls, each forwarding to the symbol of the same name
 * found in libvlc, which is opened through LazyLibrary. Calls therefore reach libvlc only through
 * looked-up addresses. When a symbol is not found, a call does nothing, or returns a null pointer
 * or the failure value shown in its body.
 */
#include "VLCLibraryLoader.h"

#include "app/playback/LazyLibrary.h"

#include <vlc/vlc.h>

LazyLibrary &VLCLibraryLoader::library()
{
    // Made on the first call and kept for the process; both library names are handed to
    // LazyLibrary, in this order.
    static LazyLibrary library({ QByteArrayLiteral("libvlc.so.5"), QByteArrayLiteral("libvlc.so") });
    return library;
}

namespace {

template<typename Function> Function resolveInLibvlc(const char *name)
{
    // Casts the raw address to the exact function pointer type; a null address stays null, which
    // the wrappers check before calling.
    return reinterpret_cast<Function>(VLCLibraryLoader::library().symbol(name));
}

} // namespace

// Each function looks its address up once. An instance, a player or a
// medium exists only when libvlc_new() succeeded, so the functions that
// take one find the library open.
#define ZUMLI_VLC_FUNCTION(name) static const auto function = resolveInLibvlc<decltype(&::name)>(#name)

extern "C" {

// The static in the macro is initialized on the first call and never again, so a failed lookup
// also stays failed for the rest of the process. Its type comes from the declaration in vlc/vlc.h,
// so each forwarder calls with that signature.
libvlc_instance_t *libvlc_new(int argc, const char *const *argv)
{
    ZUMLI_VLC_FUNCTION(libvlc_new);
    // No instance when the symbol is missing, so nothing else gets an instance to pass on.
    return function ? function(argc, argv) : nullptr;
}

void libvlc_release(libvlc_instance_t *p_instance)
{
    ZUMLI_VLC_FUNCTION(libvlc_release);
    // Without the symbol the instance is not released; the other void wrappers likewise do
    // nothing.
    if (function)
        function(p_instance);
}

void libvlc_log_set(libvlc_instance_t *p_instance, libvlc_log_cb cb, void *data)
{
    ZUMLI_VLC_FUNCTION(libvlc_log_set);
    // Logging setup is skipped without the symbol, and no callback is registered.
    if (function)
        function(p_instance, cb, data);
}

void libvlc_log_unset(libvlc_instance_t *p_instance)
{
    ZUMLI_VLC_FUNCTION(libvlc_log_unset);
    if (function)
        function(p_instance);
}

void libvlc_log_get_context(const libvlc_log_t *ctx, const char **module, const char **file, unsigned *line)
{
    ZUMLI_VLC_FUNCTION(libvlc_log_get_context);
    // The out parameters are left as the caller set them when the symbol is missing.
    if (function)
        function(ctx, module, file, line);
}

libvlc_media_t *libvlc_media_new_location(libvlc_instance_t *p_instance, const char *psz_mrl)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_new_location);
    // Returns null without the symbol, the same result a refused location gives.
    return function ? function(p_instance, psz_mrl) : nullptr;
}

void libvlc_media_add_option(libvlc_media_t *p_md, const char *psz_options)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_add_option);
    if (function)
        function(p_md, psz_options);
}

libvlc_time_t libvlc_media_get_duration(libvlc_media_t *p_md)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_get_duration);
    // -1, libvlc's result on error.
    return function ? function(p_md) : -1;
}

int libvlc_media_get_stats(libvlc_media_t *p_md, libvlc_media_stats_t *p_stats)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_get_stats);
    // 0 reads as no statistics available.
    return function ? function(p_md, p_stats) : 0;
}

unsigned libvlc_media_tracks_get(libvlc_media_t *p_md, libvlc_media_track_t ***tracks)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_tracks_get);
    // A count of 0, and `tracks` is not written.
    return function ? function(p_md, tracks) : 0;
}

void libvlc_media_tracks_release(libvlc_media_track_t **p_tracks, unsigned i_count)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_tracks_release);
    if (function)
        function(p_tracks, i_count);
}

void libvlc_media_release(libvlc_media_t *p_md)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_release);
    if (function)
        function(p_md);
}

libvlc_media_player_t *libvlc_media_player_new(libvlc_instance_t *p_libvlc_instance)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_new);
    // Null, like a player libvlc refuses to make.
    return function ? function(p_libvlc_instance) : nullptr;
}

void libvlc_media_player_release(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_release);
    if (function)
        function(p_mi);
}

void libvlc_media_player_set_media(libvlc_media_player_t *p_mi, libvlc_media_t *p_md)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_set_media);
    if (function)
        function(p_mi, p_md);
}

libvlc_media_t *libvlc_media_player_get_media(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_get_media);
    // Null reads as no medium set.
    return function ? function(p_mi) : nullptr;
}

int libvlc_media_player_play(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_play);
    // -1 is libvlc's error result for play.
    return function ? function(p_mi) : -1;
}

void libvlc_media_player_set_pause(libvlc_media_player_t *mp, int do_pause)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_set_pause);
    if (function)
        function(mp, do_pause);
}

void libvlc_media_player_stop(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_stop);
    if (function)
        function(p_mi);
}

libvlc_state_t libvlc_media_player_get_state(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_get_state);
    // libvlc_Error lets callers treat a missing symbol like a player in its error state.
    return function ? function(p_mi) : libvlc_Error;
}

libvlc_time_t libvlc_media_player_get_time(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_get_time);
    // -1 for the time here and for the position below when the symbol is missing.
    return function ? function(p_mi) : -1;
}

void libvlc_media_player_set_time(libvlc_media_player_t *p_mi, libvlc_time_t i_time)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_set_time);
    if (function)
        function(p_mi, i_time);
}

float libvlc_media_player_get_position(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_get_position);
    return function ? function(p_mi) : -1.0f;
}

void libvlc_media_player_set_position(libvlc_media_player_t *p_mi, float f_pos)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_set_position);
    if (function)
        function(p_mi, f_pos);
}

int libvlc_media_player_is_seekable(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_is_seekable);
    // 0: not seekable.
    return function ? function(p_mi) : 0;
}

int libvlc_media_player_set_rate(libvlc_media_player_t *p_mi, float rate)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_set_rate);
    // -1: the rate was not set.
    return function ? function(p_mi, rate) : -1;
}

int libvlc_media_player_add_slave(
    libvlc_media_player_t *p_mi, libvlc_media_slave_type_t i_type, const char *psz_uri, bool b_select)
{
    ZUMLI_VLC_FUNCTION(libvlc_media_player_add_slave);
    // -1: the slave was not added.
    return function ? function(p_mi, i_type, psz_uri, b_select) : -1;
}

int libvlc_audio_get_track(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_audio_get_track);
    // -1 for the track getters and setters below, libvlc's value for no track or failure.
    return function ? function(p_mi) : -1;
}

int libvlc_audio_set_track(libvlc_media_player_t *p_mi, int i_track)
{
    ZUMLI_VLC_FUNCTION(libvlc_audio_set_track);
    return function ? function(p_mi, i_track) : -1;
}

libvlc_track_description_t *libvlc_audio_get_track_description(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_audio_get_track_description);
    // Null reads as an empty description list.
    return function ? function(p_mi) : nullptr;
}

int libvlc_audio_set_volume(libvlc_media_player_t *p_mi, int i_volume)
{
    ZUMLI_VLC_FUNCTION(libvlc_audio_set_volume);
    return function ? function(p_mi, i_volume) : -1;
}

int libvlc_video_get_spu(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_video_get_spu);
    return function ? function(p_mi) : -1;
}

int libvlc_video_set_spu(libvlc_media_player_t *p_mi, int i_spu)
{
    ZUMLI_VLC_FUNCTION(libvlc_video_set_spu);
    return function ? function(p_mi, i_spu) : -1;
}

libvlc_track_description_t *libvlc_video_get_spu_description(libvlc_media_player_t *p_mi)
{
    ZUMLI_VLC_FUNCTION(libvlc_video_get_spu_description);
    return function ? function(p_mi) : nullptr;
}

void libvlc_track_description_list_release(libvlc_track_description_t *p_track_description)
{
    ZUMLI_VLC_FUNCTION(libvlc_track_description_list_release);
    if (function)
        function(p_track_description);
}

int libvlc_video_get_size(libvlc_media_player_t *p_mi, unsigned num, unsigned *px, unsigned *py)
{
    ZUMLI_VLC_FUNCTION(libvlc_video_get_size);
    // -1, with the width and height pointers left untouched, when the symbol is missing.
    return function ? function(p_mi, num, px, py) : -1;
}

void libvlc_video_set_callbacks(libvlc_media_player_t *mp, libvlc_video_lock_cb lock,
    libvlc_video_unlock_cb unlock, libvlc_video_display_cb display, void *opaque)
{
    ZUMLI_VLC_FUNCTION(libvlc_video_set_callbacks);
    // Registering the picture callbacks is skipped without the symbol.
    if (function)
        function(mp, lock, unlock, display, opaque);
}

void libvlc_video_set_format_callbacks(
    libvlc_media_player_t *mp, libvlc_video_format_cb setup, libvlc_video_cleanup_cb cleanup)
{
    ZUMLI_VLC_FUNCTION(libvlc_video_set_format_callbacks);
    // Registering the format callbacks is skipped the same way.
    if (function)
        function(mp, setup, cleanup);
}

} // extern "C"
