#pragma once

#include "AnalyticsEvent.h"

#include <exception>

class PlaybackError;

// Why adding a playlist failed, from the error the import threw: the M3U
// parser's M3UError by its kind and HTTP status, a URLError by its code,
// anything else "unknown".
AnalyticsAddFailReason analyticsAddFailReason(const std::exception &error);
AnalyticsAddFailReason analyticsAddFailReason(const std::exception_ptr &error);

// Why playback failed, from the engine's last PlaybackError (payloads
// ignored).
AnalyticsPlaybackFailReason analyticsPlaybackFailReason(const PlaybackError &error);
