/*
 * Reads the attributes and title of an "#EXTINF:" line, and the guide address of a header line,
 * working on UTF-8 bytes without copying them. titleComma finds where the title starts by tracking
 * double quotes. scan uses that position for the title, then walks each `="` in the line once,
 * matching the four wanted names case-insensitively against the bytes just before it.
 * parseAttributes decodes the resulting views into strings, and quotedAttribute does the same walk
 * for a single name on behalf of extractEPGURL. The QStringView overloads convert to UTF-8 and go
 * through the byte forms.
 */
#include "shared/providers/M3UExtinf.h"

#include "shared/providers/M3UText.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Folds only ASCII capitals, so `lowerName` must already be lower case; the caller must make sure
// `bytes` has at least lowerName.size() bytes, which scan and quotedAttribute do by checking the
// distance from the line's start.
bool caselessEquals(const char *bytes, QByteArrayView lowerName)
{
    for (qsizetype k = 0; k < lowerName.size(); ++k) {
        unsigned char c = static_cast<unsigned char>(bytes[k]);
        if (c >= 'A' && c <= 'Z')
            c += 32;
        if (c != static_cast<unsigned char>(lowerName[k]))
            return false;
    }
    return true;
}

// An empty or inverted range returns null before memchr, so no size wrapped from a negative
// difference is ever passed to it.
const char *findByte(const char *from, const char *end, char byte)
{
    if (from >= end)
        return nullptr;
    return static_cast<const char *>(std::memchr(from, byte, size_t(end - from)));
}

// An empty value such as `x=""` counts as absent rather than as an empty string.
std::optional<QString> decodedIfPresent(QByteArrayView value)
{
    if (value.isEmpty())
        return std::nullopt;
    return M3UText::decode(value);
}

} // namespace

qsizetype M3UExtinf::titleComma(QByteArrayView line)
{
    // Commas inside a quoted attribute value belong to the value. A quote
    // right after '=' opens an attribute value: a comma before it was a
    // stray one between attributes, not the start of the title.
    const char *p = line.data();
    const qsizetype size = line.size();
    bool quoted = false;
    qsizetype firstComma = -1;
    // The first unquoted comma since the last attribute value was opened; an opening quote right
    // after '=' resets it to -1, so at the end it is the first comma after the last attribute.
    qsizetype afterAttributes = -1;
    const auto quoteAt = [&](qsizetype at) {
        // Only an opening quote (quoted still false) directly after '=' resets; a closing quote,
        // or a quote in the title, just toggles the state.
        if (!quoted && at > 0 && p[at - 1] == '=')
            afterAttributes = -1;
        quoted = !quoted;
    };
    const auto commaAt = [&](qsizetype at) {
        if (quoted)
            return;
        if (firstComma < 0)
            firstComma = at;
        if (afterAttributes < 0)
            afterAttributes = at;
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: only quotes and commas are looked at.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i comma = _mm_set1_epi8(',');
    // Each 16-byte block gives a bit mask of quote and comma positions; `mask &= mask - 1` clears
    // the lowest set bit, so positions are visited in ascending order (bits 3 and 7: 3, then 7),
    // which keeps the quote state correct. A partial last block is left to the byte loop below.
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask
            = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, comma))));
        for (; mask != 0; mask &= mask - 1) {
            const qsizetype at = i + __builtin_ctz(mask);
            if (p[at] == '"')
                quoteAt(at);
            else
                commaAt(at);
        }
    }
#endif
    // The tail of fewer than 16 bytes, or the whole line without SSE2.
    for (; i < size; ++i) {
        if (p[i] == '"')
            quoteAt(i);
        else if (p[i] == ',')
            commaAt(i);
    }
    // Example: `tvg-id="a,b",x group-title="G",News, late` — the comma in "a,b" is quoted, the one
    // after it sets both positions, `="G"` resets afterAttributes, and the comma before "News"
    // becomes the result, so the title keeps ", late".
    if (afterAttributes >= 0)
        return afterAttributes;
    if (firstComma >= 0)
        return firstComma;
    // A quote left open: the last comma, as readers that know no quotes do.
    return line.lastIndexOf(',');
}

M3UExtinf::Fields M3UExtinf::scan(QByteArrayView line)
{
    Fields fields;
    // Everything after the comma, trimmed; without a comma the title stays empty.
    const qsizetype comma = titleComma(line);
    if (comma >= 0)
        fields.title = M3UText::trimBlanks(line.sliced(comma + 1));

    struct Wanted
    {
        QByteArrayView name;
        QByteArrayView *field;
    };
    Wanted wanted[] = {
        { "tvg-id", &fields.tvgId },
        { "tvg-name", &fields.tvgName },
        { "tvg-logo", &fields.tvgLogo },
        { "group-title", &fields.groupTitle },
    };
    // `remaining` ends the walk once all four names are found; `found` keeps each name at its
    // first match.
    int remaining = 4;
    bool found[4] = { false, false, false, false };

    // Every name="..." ends in `="`: walk those once and look at the name
    // before each. A value runs to the next double quote; when there is none
    // no later attribute can be complete either.
    const char *begin = line.data();
    const char *end = begin + line.size();
    const char *cursor = begin;
    while (remaining > 0) {
        const char *eq = findByte(cursor, end, '=');
        if (!eq)
            break;
        cursor = eq + 1;
        // Only `="` can start a value; an unquoted `name=value` is passed over.
        if (eq + 1 >= end || eq[1] != '"')
            continue;
        for (int k = 0; k < 4; ++k) {
            if (found[k])
                continue;
            const qsizetype length = wanted[k].name.size();
            // The name is compared with the bytes ending right at '='; the length test keeps the
            // comparison inside the line.
            if (eq - begin < length || !caselessEquals(eq - length, wanted[k].name))
                continue;
            const char *close = findByte(eq + 2, end, '"');
            if (!close)
                return fields;
            found[k] = true;
            --remaining;
            *wanted[k].field = QByteArrayView(eq + 2, close - (eq + 2));
        }
    }
    return fields;
}

EXTINFAttributes M3UExtinf::parseAttributes(QByteArrayView line)
{
    const Fields fields = scan(line);
    EXTINFAttributes attributes;
    attributes.tvgId = decodedIfPresent(fields.tvgId);
    attributes.tvgName = decodedIfPresent(fields.tvgName);
    attributes.tvgLogo = decodedIfPresent(fields.tvgLogo);
    attributes.groupTitle = decodedIfPresent(fields.groupTitle);
    // The tvg-name fallback copies the string already decoded instead of decoding the bytes again.
    if (!fields.title.isEmpty())
        attributes.displayName = M3UText::decode(fields.title);
    else if (attributes.tvgName)
        attributes.displayName = *attributes.tvgName;
    return attributes;
}

EXTINFAttributes M3UExtinf::parseAttributes(QStringView line)
{
    // The views that scan returns point into `bytes`, but each is decoded into a QString before
    // `bytes` is destroyed.
    const QByteArray bytes = line.toUtf8();
    return parseAttributes(QByteArrayView(bytes));
}

std::optional<QByteArrayView> M3UExtinf::quotedAttribute(QByteArrayView line, QByteArrayView lowerName)
{
    const char *begin = line.data();
    const char *end = begin + line.size();
    const char *cursor = begin;
    // The same walk as scan, for one name: the first `="` preceded by that name decides, and an
    // unclosed value there gives none.
    for (;;) {
        const char *eq = findByte(cursor, end, '=');
        if (!eq)
            return std::nullopt;
        cursor = eq + 1;
        if (eq + 1 >= end || eq[1] != '"')
            continue;
        if (eq - begin < lowerName.size() || !caselessEquals(eq - lowerName.size(), lowerName))
            continue;
        const char *close = findByte(eq + 2, end, '"');
        if (!close)
            return std::nullopt;
        return QByteArrayView(eq + 2, close - (eq + 2));
    }
}

std::optional<QString> M3UExtinf::extractEPGURL(QByteArrayView line)
{
    const std::optional<QByteArrayView> xTvgUrl = quotedAttribute(line, "x-tvg-url");
    // x-tvg-url takes precedence over url-tvg: for `x-tvg-url="A, B"` the result is "A"; when it
    // is non-empty but its first piece is blank, the result is none and url-tvg is not consulted.
    if (xTvgUrl && !xTvgUrl->isEmpty()) {
        QByteArrayView first = *xTvgUrl;
        const qsizetype comma = first.indexOf(',');
        if (comma >= 0)
            first = first.first(comma);
        first = M3UText::trimBlanks(first);
        if (first.isEmpty())
            return std::nullopt;
        return M3UText::decode(first);
    }
    const std::optional<QByteArrayView> urlTvg = quotedAttribute(line, "url-tvg");
    // Unlike x-tvg-url, this value is neither split at commas nor trimmed.
    if (urlTvg && !urlTvg->isEmpty())
        return M3UText::decode(*urlTvg);
    return std::nullopt;
}

std::optional<QString> M3UExtinf::extractEPGURL(QStringView line)
{
    // The returned string is decoded before `bytes` goes, so nothing refers to it afterwards.
    const QByteArray bytes = line.toUtf8();
    return extractEPGURL(QByteArrayView(bytes));
}
