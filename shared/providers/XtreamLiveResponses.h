#pragma once

#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"
#include "shared/providers/XtreamJson.h"

class XtreamTextPool;

#include <QString>

#include <cstdint>
#include <optional>

// Response records of the provider's category lists, live-stream lists and
// short guide. They are decoded from the provider's JSON (never written
// back) and converted into the catalogue records.
//
// Each record's `decode` takes one JSON value and returns the record, or
// nothing when the value does not decode (not an object, or a strict field
// holding a value of another kind).

// One element of "get_live_categories", "get_vod_categories" or
// "get_series_categories". Both texts are required; every field is strict.
struct CategoryResponse
{
    QString categoryId;
    QString categoryName;
    std::optional<std::int64_t> parentId;

    static std::optional<CategoryResponse> decode(XtreamJsonValue value);
};

// One element of "get_live_streams". Every field is forgiving (a value of
// another kind leaves it absent), except the two archive fields, which are
// lenient integers (trimmed).
// An element without a stream id, a direct source or a custom sid (the
// fields that identify a stream) does not decode.
struct ChannelResponse
{
    std::optional<std::int64_t> num;
    std::optional<QString> name;
    std::optional<QString> streamType;
    std::optional<std::int64_t> streamId;
    std::optional<QString> streamIcon;
    std::optional<QString> epgChannelId;
    std::optional<QString> added;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    std::optional<QString> containerExtension;
    std::optional<QString> customSid;
    std::optional<std::int64_t> tvArchive;
    std::optional<QString> directSource;
    std::optional<std::int64_t> tvArchiveDuration;

    // `pool`, when given, shares short repeated texts between the records
    // of one answer.
    static std::optional<ChannelResponse> decode(XtreamJsonValue value, XtreamTextPool *pool = nullptr);

    // The catalogue record: `id` is the stream id as text, else a fresh UUID.
    Channel toChannel() const &;
    Channel toChannel() &&;
    // The same, written into `target` (a default Channel).
    void toChannel(Channel &target, XtreamTextPool *pool = nullptr) &&;
};

// One programme of "get_short_epg". Keys are the field names themselves
// (camelCase); every field is strict.
struct EPGResponse
{
    std::optional<QString> id;
    std::optional<QString> epgId;
    std::optional<QString> title;
    std::optional<QString> lang;
    std::optional<QString> start;
    std::optional<QString> end;
    std::optional<QString> description;
    std::optional<QString> channelId;
    std::optional<bool> hasArchive;
    std::optional<bool> nowPlaying;

    static std::optional<EPGResponse> decode(XtreamJsonValue value);

    // The programme entry of channel `channelId`: title and description
    // decoded by decodeGuideText, timestamps read from `start` and `end` as
    // local wall-clock times, a fresh UUID as `id`.
    EPGItem toEPGItem(const QString &channelId) const;
};

// Guide titles and descriptions may arrive base64- or percent-encoded. A
// text longer than 10 characters made only of base64 characters is decoded
// as base64 when that gives UTF-8 with a visible character; otherwise a
// percent-encoded text is decoded; otherwise the text is returned unchanged.
QString decodeGuideText(const QString &text);

// A fresh identifier: a random UUID in upper-case text form, 36 characters.
QString xtreamFreshIdentifier();
