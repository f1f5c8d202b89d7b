/*
 * Turns single JSON values from the provider's category, live-stream and short-guide answers into
 * response records, and those records into catalogue Channel and EPGItem values. Each decode walks
 * an object's members once. Category and guide fields are strict, so a mistyped value rejects the
 * element, while channel fields are forgiving and only a missing playable identity rejects a
 * channel. Conversion fills defaults, such as a fresh upper-case UUID when no stream id exists.
 * Guide titles and descriptions pass through decodeGuideText, which tries base64, then
 * percent-encoding, and otherwise leaves the text as it is.
 */
#include "shared/providers/XtreamLiveResponses.h"

#include "shared/providers/XtreamFieldRules.h"

#include <QChar>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QUuid>

using namespace XtreamFieldRules;

// Each call yields a new random identifier, so converting the same response twice gives different
// ids wherever this fallback is used; nothing here stores or reuses it.
QString xtreamFreshIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// ---------------------------------------------------------------------------

std::optional<CategoryResponse> CategoryResponse::decode(XtreamJsonValue value)
{
    // A non-object element, such as a string or list inside the array, yields no category rather
    // than an empty one.
    if (!value.isObject())
        return std::nullopt;
    std::optional<QString> id, name;
    std::optional<std::int64_t> parent;
    // Panels write the id now as a text, now as a bare number; either names
    // the category its streams point at.
    if (!strictTextOrNumber(value.member("category_id"), id) || !id)
        return std::nullopt;
    // The name is required: either a failed strict read or an unset name rejects the element.
    if (!strictText(value.member("category_name"), name) || !name)
        return std::nullopt;
    // Unlike the two texts, an unset parent is accepted; only a failed strict read rejects the
    // element here.
    if (!strictInteger(value.member("parent_id"), parent))
        return std::nullopt;
    // Built only after all three reads succeed, moving the two texts out of their optionals.
    return CategoryResponse { std::move(*id), std::move(*name), parent };
}

// ---------------------------------------------------------------------------

namespace {

// ChannelResponse::decode compares the matcher's result with these enumerators, so their order
// must match kChannelKeys entry for entry; a new key must be added at the same position in both.
enum ChannelKey {
    kNum,
    kName,
    kStreamType,
    kStreamId,
    kStreamIcon,
    kEpgChannelId,
    kAdded,
    kCategoryId,
    kCategoryName,
    kContainerExtension,
    kCustomSid,
    kTvArchive,
    kDirectSource,
    kTvArchiveDuration,
};

// Key texts exactly as they appear in the provider's JSON, in enumerator order.
constexpr std::string_view kChannelKeys[] = {
    "num",
    "name",
    "stream_type",
    "stream_id",
    "stream_icon",
    "epg_channel_id",
    "added",
    "category_id",
    "category_name",
    "container_extension",
    "custom_sid",
    "tv_archive",
    "direct_source",
    "tv_archive_duration",
};

} // namespace

// Reads every member once and matches its key against kChannelKeys. Keys not listed fall to the
// default branch and are ignored, and a repeated key overwrites the earlier value because each
// case assigns. Texts likely to repeat across channels (type, category, extension, sid, source) go
// through `pool`; names, icons, EPG ids and dates do not.
std::optional<ChannelResponse> ChannelResponse::decode(XtreamJsonValue value, XtreamTextPool *pool)
{
    if (!value.isObject())
        return std::nullopt;
    ChannelResponse r;
    XtreamKeyMatcher keys(kChannelKeys);
    for (const auto &[key, v] : value.members()) {
        switch (keys.find(key)) {
        case kNum:
            r.num = forgivingInteger(v);
            break;
        case kName:
            r.name = forgivingText(v);
            break;
        case kStreamType:
            r.streamType = forgivingText(v, pool);
            break;
        case kStreamId:
            r.streamId = forgivingInteger(v);
            break;
        case kStreamIcon:
            r.streamIcon = forgivingText(v);
            break;
        case kEpgChannelId:
            r.epgChannelId = forgivingText(v);
            break;
        case kAdded:
            r.added = forgivingText(v);
            break;
        case kCategoryId:
            // A bare number is the same id as its text: read only as a text,
            // the channel would fall out of its category.
            r.categoryId = v.isNumber() ? numberAsText(v, NumberOrder::IntegerFirst, pool) : forgivingText(v, pool);
            break;
        case kCategoryName:
            r.categoryName = forgivingText(v, pool);
            break;
        case kContainerExtension:
            r.containerExtension = forgivingText(v, pool);
            break;
        case kCustomSid:
            r.customSid = forgivingText(v, pool);
            break;
        case kTvArchive:
            // Both archive fields are read as lenient integers with surrounding whitespace
            // trimmed, unlike the forgiving reads of the other fields.
            r.tvArchive = lenientInteger(v, Trim::Trimmed);
            break;
        case kDirectSource:
            r.directSource = forgivingText(v, pool);
            break;
        case kTvArchiveDuration:
            r.tvArchiveDuration = lenientInteger(v, Trim::Trimmed);
            break;
        default:
            break;
        }
    }
    // Without a stream id, a direct source or a custom sid there is nothing
    // to play: such an element (an empty object, say) is no channel.
    const auto blank = [](const std::optional<QString> &text) { return !text || text->isEmpty(); };
    // Only presence is tested for the stream id, so an id of 0 still makes a channel; an empty
    // text in either string field counts as missing.
    if (!r.streamId && blank(r.directSource) && blank(r.customSid))
        return std::nullopt;
    return r;
}

// Copies the record and converts the copy, leaving this one unchanged; the rvalue overloads move
// the texts instead.
Channel ChannelResponse::toChannel() const &
{
    return ChannelResponse(*this).toChannel();
}

// Delegates to the target-writing overload on a default Channel.
Channel ChannelResponse::toChannel() &&
{
    Channel result;
    std::move(*this).toChannel(result);
    return result;
}

// Moves each text out of this record, so its optionals must not be read after the call.
void ChannelResponse::toChannel(Channel &target, XtreamTextPool *) &&
{
    Channel &c = target;
    // Example: stream id 42 gives id "42"; a channel identified only by its direct source or
    // custom sid draws a new UUID on every conversion.
    c.id = streamId ? QString::number(*streamId) : xtreamFreshIdentifier();
    // A missing num becomes 0 and a missing name an empty text, while streamType falls back to
    // "live".
    c.num = num.value_or(0);
    c.name = name ? std::move(*name) : QString();
    c.streamType = streamType ? std::move(*streamType) : QStringLiteral("live");
    // The stream id stays optional here, unlike the id text above, which is never empty.
    c.streamId = streamId;
    c.streamIcon = std::move(streamIcon);
    c.epgChannelId = std::move(epgChannelId);
    c.added = std::move(added);
    c.categoryId = std::move(categoryId);
    c.categoryName = std::move(categoryName);
    c.containerExtension = std::move(containerExtension);
    c.customSid = std::move(customSid);
    c.tvArchive = tvArchive;
    c.directSource = std::move(directSource);
    c.tvArchiveDuration = tvArchiveDuration;
}

// ---------------------------------------------------------------------------

std::optional<EPGResponse> EPGResponse::decode(XtreamJsonValue value)
{
    // Every listed key is strict: one mistyped value, such as a number under "title", drops the
    // whole programme. Unknown keys leave `ok` true and are skipped.
    if (!value.isObject())
        return std::nullopt;
    EPGResponse r;
    for (const auto &[key, v] : value.members()) {
        bool ok = true;
        if (key == "id")
            ok = strictText(v, r.id);
        else if (key == "epgId")
            ok = strictText(v, r.epgId);
        else if (key == "title")
            ok = strictText(v, r.title);
        else if (key == "lang")
            ok = strictText(v, r.lang);
        else if (key == "start")
            ok = strictText(v, r.start);
        else if (key == "end")
            ok = strictText(v, r.end);
        else if (key == "description")
            ok = strictText(v, r.description);
        else if (key == "channelId")
            ok = strictText(v, r.channelId);
        else if (key == "hasArchive")
            ok = strictBool(v, r.hasArchive);
        else if (key == "nowPlaying")
            ok = strictBool(v, r.nowPlaying);
        if (!ok)
            return std::nullopt;
    }
    return r;
}

// Each call draws a new UUID for the item, while the provider's own id, empty when absent, is
// passed separately after the description. Only title and description go through decodeGuideText;
// an absent description stays absent rather than becoming an empty text.
EPGItem EPGResponse::toEPGItem(const QString &channel) const
{
    return EPGItem(xtreamFreshIdentifier(), decodeGuideText(title.value_or(QString())),
        start.value_or(QString()), end.value_or(QString()),
        description ? std::optional<QString>(decodeGuideText(*description)) : std::nullopt,
        id.value_or(QString()), channel, std::nullopt, std::nullopt);
}

// ---------------------------------------------------------------------------
// Guide text decoding

namespace {

// Counts grapheme clusters rather than UTF-16 units, so a combining sequence or an emoji counts
// once. Counting stops at the eleventh boundary instead of scanning the whole text.
bool longerThanTenCharacters(const QString &text)
{
    if (text.size() <= 10)
        return false; // never more user-perceived characters than UTF-16 units
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count > 10)
            return true;
    }
    return false;
}

// Accepts "=" anywhere, not only at the end; where padding may sit is checked by
// decodeStandardBase64.
bool allBase64Alphabet(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+'
            || u == '/' || u == '=';
        if (!ok)
            return false;
    }
    return true;
}

// Standard base64: a length that is a multiple of four and at most two "="
// at the very end.
std::optional<QByteArray> decodeStandardBase64(const QString &text)
{
    // Example: a 12-character text passes the length check and a 13-character one fails.
    if (text.isEmpty() || text.size() % 4 != 0)
        return std::nullopt;
    const qsizetype firstPad = text.indexOf(QLatin1Char('='));
    if (firstPad >= 0) {
        // Example: in a 12-character text the first "=" at index 10 leaves 2 trailing characters
        // and passes; one at index 8 leaves 4 and is rejected.
        if (text.size() - firstPad > 2)
            return std::nullopt;
        // Every character from the first "=" to the end must be "=", so no data may follow
        // padding.
        for (qsizetype i = firstPad; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('='))
                return std::nullopt;
        }
    }
    // When reached from decodeGuideText the text is already ASCII, so the Latin-1 conversion keeps
    // every character; the abort flag makes any remaining decoding error yield no bytes.
    const auto result
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    // Any invalid sequence sets hasError, and the whole text is then rejected rather than returned
    // with replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// True when some character is neither a control/format character nor
// illegal (a non-character, or not assigned in Unicode 3.2).
bool hasVisibleCharacter(const QString &text)
{
    // Works on code points so that a surrogate pair is checked as one character.
    const auto ucs4 = text.toUcs4();
    for (const char32_t c : ucs4) {
        const auto category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        if (QChar::isNonCharacter(c))
            continue;
        const auto version = QChar::unicodeVersion(c);
        // Characters assigned after Unicode 3.2 are skipped, so a text made only of newer
        // characters counts as having nothing visible.
        if (version == QChar::Unicode_Unassigned || version > QChar::Unicode_3_2)
            continue;
        // One qualifying character is enough.
        return true;
    }
    return false;
}

// Converts the text to UTF-8, replaces each "%XX" with its byte and requires the result to be
// valid UTF-8. A "%" not followed by two hex digits rejects the whole text rather than being kept
// literally. Example: "a%20b" gives the bytes a, 0x20, b and so "a b"; "50%" fails because fewer
// than two characters follow the "%".
std::optional<QString> percentDecoded(const QString &text)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (c != '%') {
            out.append(c);
            continue;
        }
        // Indices i+1 and i+2 must lie inside the buffer; a "%" in either of the last two
        // positions fails.
        if (i + 2 >= utf8.size())
            return std::nullopt;
        const int hi = hex(utf8.at(i + 1));
        const int lo = hex(utf8.at(i + 2));
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.append(char((hi << 4) | lo));
        i += 2;
    }
    return strictUtf8(out);
}

} // namespace

// Texts of ten graphemes or fewer are returned as they are, so short titles that happen to look
// like base64 are never decoded. Base64 wins only when it gives non-empty UTF-8 with a visible
// character; otherwise even an all-base64 text falls through to percent decoding.
QString decodeGuideText(const QString &text)
{
    if (!longerThanTenCharacters(text))
        return text;
    if (allBase64Alphabet(text)) {
        if (const auto bytes = decodeStandardBase64(text)) {
            if (const auto decoded = strictUtf8(*bytes);
                decoded && !decoded->isEmpty() && hasVisibleCharacter(*decoded))
                return *decoded;
        }
    }
    const auto decoded = percentDecoded(text);
    // A text without "%" decodes to itself and is returned unchanged; a malformed escape or
    // invalid UTF-8 also returns the original.
    if (!decoded || *decoded == text)
        return text;
    return *decoded;
}
