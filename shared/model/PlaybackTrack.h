#pragma once

#include <QString>

#include <optional>

// One audio or subtitle track of an engine. Equal when all five fields are
// equal. Never persisted.
struct PlaybackTrack
{
    qint64 id = 0;
    // Position in the engine's list.
    qint64 index = 0;
    QString name;
    std::optional<QString> language;
    // Loaded from a separate file rather than from the stream.
    bool isExternal = false;

    // "name (language)" when a non-empty language is known, else the name.
    QString displayName() const;

    friend bool operator==(const PlaybackTrack &a, const PlaybackTrack &b) = default;
};
