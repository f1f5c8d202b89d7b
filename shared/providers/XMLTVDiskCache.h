#pragma once

#include "shared/providers/XMLTVEPGData.h"

#include <QString>

#include <optional>

// The guide service's files: one JSON file per guide address, named by the
// SHA-256 of the address (64 lower-case hexadecimal digits) and ".json":
//
//   {"updatedAt": <seconds since 2001-01-01 00:00:00 UTC>,
//    "programsByChannelId": {"<channel id>": [<EPGItem JSON>, ...], ...}}
//
// Guides run to hundreds of thousands of programmes, so the file is written
// and read as a stream of bytes rather than through a document tree. The
// reader accepts any JSON of that shape (keys in any order, any white space,
// unknown keys ignored) and reads each programme with EPGItem's JSON rules;
// anything else makes the whole file unreadable.
class XMLTVDiskCache
{
public:
    static QString fileName(const QString &key);

    // Writes atomically (a temporary file moved into place). False when the
    // file could not be written.
    static bool write(const QString &path, const XMLTVEPGData &data);
    // None when the file is missing, unreadable or not of the shape above.
    static std::optional<XMLTVEPGData> read(const QString &path);

    // The record's encoding and decoding on their own.
    static QByteArray encode(const XMLTVEPGData &data);
    static std::optional<XMLTVEPGData> decode(QByteArrayView json);
};
