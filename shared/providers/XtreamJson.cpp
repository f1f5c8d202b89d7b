/*
 * Parses provider JSON into a flat pre-order node array, cleans it up and writes it back out, and
 * also reads large top-level lists one element at a time. XtreamJsonParser appends one Node per
 * value to XtreamJsonDocument::m_nodes, and each node's end is the index just past its subtree, so
 * siblings are reached by jumping to end. String bytes stay in the source view unless escapes
 * force a decoded copy into m_extra. sanitize rewrites the values of a fixed set of keys in place,
 * and writeValue serializes the result. XtreamJsonListReader, countElements, firstElementHead and
 * findElementStart let a list be split into stretches that runParallel reads on up to four
 * threads.
 */
#include "shared/providers/XtreamJson.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/providers/XtreamListDecoding.h"

namespace {

// Nesting limit shared by the parser and skipValue; deeper input fails, which bounds the recursion
// of parseValue.
constexpr int kMaxDepth = 512;

// Only the four JSON white-space bytes; the Unicode spaces that trimSpacesAndTabs removes count as
// content here.
inline bool isJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Index of the first '"', '\\' or control byte at or after `p`, or `end`.
inline const char *scanString(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    // Tests 16 bytes per step: movemask sets bit i when byte i matches, and the lowest set bit is
    // the first hit, so a quote at byte 5 returns p + 5. The byte loop below handles the tail of
    // fewer than 16 bytes.
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int mask
            = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)));
        if (mask)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '"' && *p != '\\')
        ++p;
    return p;
}

// A hex digit in either case, or -1, which makes readHex4 reject the escape.
inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Encodes one code point as 1 to 4 UTF-8 bytes; U+00E9 gives 0xC3 0xA9. Callers pass at most
// U+10FFFF, since one u-escape gives at most U+FFFF and a surrogate pair at most U+10FFFF.
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Keys the clean-up rewrites (matched exactly, letter case included).
enum class KeyClass { Other, Numeric, Text };

// Switching on the length first means most keys cost one comparison or none; any length without a
// case, such as 8, is Other at once.
KeyClass classifyKey(std::string_view k)
{
    switch (k.size()) {
    case 3:
        return k == "num" ? KeyClass::Numeric : KeyClass::Other;
    case 4:
        return (k == "tmdb" || k == "auth") ? KeyClass::Numeric : KeyClass::Other;
    case 5:
        return (k == "audio" || k == "video") ? KeyClass::Text : KeyClass::Other;
    case 6:
        return (k == "rating" || k == "season") ? KeyClass::Numeric : KeyClass::Other;
    case 7:
        return (k == "tmdb_id" || k == "bitrate") ? KeyClass::Numeric : KeyClass::Other;
    case 9:
        return (k == "parent_id" || k == "stream_id" || k == "series_id") ? KeyClass::Numeric
                                                                          : KeyClass::Other;
    case 10:
        return k == "tv_archive" ? KeyClass::Numeric : KeyClass::Other;
    case 11:
        return (k == "episode_num" || k == "active_cons") ? KeyClass::Numeric : KeyClass::Other;
    case 12:
        return k == "rating5based" ? KeyClass::Numeric : KeyClass::Other;
    case 13:
        if (k == "rating_5based" || k == "duration_secs")
            return KeyClass::Numeric;
        return k == "video_quality" ? KeyClass::Text : KeyClass::Other;
    case 14:
        return k == "audio_channels" ? KeyClass::Text : KeyClass::Other;
    case 15:
        return k == "category_id_int" ? KeyClass::Numeric : KeyClass::Other;
    case 19:
        return k == "tv_archive_duration" ? KeyClass::Numeric : KeyClass::Other;
    default:
        return KeyClass::Other;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Parser

class XtreamJsonParser
{
public:
    // `base` is the start of the whole source, so string offsets are measured from it and stay
    // right for stringBytes even when parsing starts at `p` inside the buffer, as the list reader
    // does.
    XtreamJsonParser(XtreamJsonDocument &doc, const char *base, const char *p, const char *end)
        : m_doc(doc)
        , m_base(base)
        , m_p(p)
        , m_end(end)
    { }

    // Dispatches on the first byte after white space; a byte that starts no other kind goes to
    // parseNumber, which rejects it. Each call consumes exactly one value and leaves m_p just
    // after it.
    bool parseValue(int depth)
    {
        skipSpace();
        if (m_p >= m_end || depth > kMaxDepth)
            return false;
        switch (*m_p) {
        case '{':
            return parseObject(depth);
        case '[':
            return parseArray(depth);
        case '"':
            return parseString();
        case 't':
            return parseLiteral("true", XtreamJsonType::True);
        case 'f':
            return parseLiteral("false", XtreamJsonType::False);
        case 'n':
            return parseLiteral("null", XtreamJsonType::Null);
        default:
            return parseNumber();
        }
    }

    void skipSpace()
    {
        while (m_p < m_end && isJsonSpace(*m_p))
            ++m_p;
    }

    const char *position() const { return m_p; }

private:
    // Appends a node whose end is index + 1, correct for a leaf; containers overwrite end after
    // their children. emplace_back can reallocate m_nodes, so callers keep the index and look the
    // node up again instead of holding a reference across later pushes.
    std::uint32_t push(XtreamJsonType type)
    {
        const auto index = std::uint32_t(m_doc.m_nodes.size());
        m_doc.m_nodes.emplace_back();
        auto &n = m_doc.m_nodes.back();
        n.type = type;
        n.end = index + 1;
        return index;
    }

    // Compares the whole word byte for byte, so a cut-off 'tru' fails; bytes after the word are
    // left to the caller, which fails on anything but a separator.
    bool parseLiteral(const char *word, XtreamJsonType type)
    {
        const std::size_t len = std::strlen(word);
        if (std::size_t(m_end - m_p) < len || std::memcmp(m_p, word, len) != 0)
            return false;
        m_p += len;
        push(type);
        return true;
    }

    // Follows the JSON grammar: optional minus, a lone 0 or digits without a leading zero, then an
    // optional fraction and exponent that each need a digit. '1.' and '1e' fail here; '01' reads
    // only the 0 and its caller fails on the 1.
    bool parseNumber()
    {
        const char *start = m_p;
        const char *p = m_p;
        if (p < m_end && *p == '-')
            ++p;
        if (p >= m_end)
            return false;
        if (*p == '0') {
            ++p;
        } else if (*p >= '1' && *p <= '9') {
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
        } else {
            return false;
        }
        bool integral = true;
        if (p < m_end && *p == '.') {
            integral = false;
            ++p;
            const char *digits = p;
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
            if (p == digits)
                return false;
        }
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            integral = false;
            ++p;
            if (p < m_end && (*p == '+' || *p == '-'))
                ++p;
            const char *digits = p;
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
            if (p == digits)
                return false;
        }
        m_p = p;
        const auto index = push(XtreamJsonType::Number);
        auto &n = m_doc.m_nodes[index];
        // A value that fits 64 signed bits is kept exact with the Integer flag; one that
        // overflows, such as 9223372036854775808, falls through and is stored as the double
        // 9.223372036854776e18.
        if (integral) {
            std::int64_t value = 0;
            const auto r = std::from_chars(start, p, value);
            if (r.ec == std::errc() && r.ptr == p) {
                n.integer = value;
                n.flags = XtreamJsonDocument::Integer;
                return true;
            }
        }
        double d = 0;
        const auto r = std::from_chars(start, p, d);
        // Out-of-range text such as 1e999 still parses, leaving a non-finite value that writeValue
        // later refuses to write.
        if (r.ec == std::errc::result_out_of_range)
            d = std::strtod(std::string(start, p).c_str(), nullptr); // +-inf or 0, as strtod gives
        else if (r.ec != std::errc())
            return false;
        n.number = d;
        return true;
    }

    // Reads a string literal at m_p (on the opening quote) and returns the
    // decoded bytes either as a span of the source or in the side buffer.
    bool readString(std::uint64_t &offset, std::uint32_t &length, bool &external)
    {
        ++m_p; // opening quote
        const char *start = m_p;
        // Fast path: with no backslash before the closing quote the node just points at the source
        // bytes and nothing is copied.
        const char *p = scanString(m_p, m_end);
        if (p >= m_end)
            return false;
        if (*p == '"') {
            offset = std::uint64_t(start - m_base);
            length = std::uint32_t(p - start);
            external = false;
            m_p = p + 1;
            return true;
        }
        // Escapes: decode into the side buffer.
        std::string &out = m_doc.m_extra;
        // Decoded text goes into the side buffer shared by the whole document, starting with the
        // plain bytes before the first escape; the node stores an offset into m_extra.
        const std::size_t outStart = out.size();
        out.append(start, p);
        while (true) {
            if (p >= m_end)
                return false;
            const char c = *p;
            if (c == '"') {
                ++p;
                break;
            }
            // A run of plain bytes up to the next quote or backslash is copied in one append.
            if (c != '\\') {
                const char *q = scanString(p, m_end);
                out.append(p, q);
                p = q;
                continue;
            }
            ++p;
            if (p >= m_end)
                return false;
            switch (*p) {
            case '"':
                out.push_back('"');
                ++p;
                break;
            case '\\':
                out.push_back('\\');
                ++p;
                break;
            case '/':
                out.push_back('/');
                ++p;
                break;
            case 'b':
                out.push_back('\b');
                ++p;
                break;
            case 'f':
                out.push_back('\f');
                ++p;
                break;
            case 'n':
                out.push_back('\n');
                ++p;
                break;
            case 'r':
                out.push_back('\r');
                ++p;
                break;
            case 't':
                out.push_back('\t');
                ++p;
                break;
            case 'u': {
                ++p;
                char32_t cp = 0;
                if (!readHex4(p, cp))
                    return false;
                // A high surrogate must be followed by a u-escaped low one to form one code point:
                // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. Lone surrogates
                // become U+FFFD; when the next escape is not a low surrogate, p is not advanced,
                // so that escape is decoded on its own.
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    char32_t low = 0;
                    const char *q = p;
                    if (m_end - q >= 6 && q[0] == '\\' && q[1] == 'u') {
                        q += 2;
                        if (readHex4(q, low) && low >= 0xDC00 && low <= 0xDFFF) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                            p = q;
                        } else {
                            cp = 0xFFFD;
                        }
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    cp = 0xFFFD;
                }
                appendUtf8(out, cp);
                break;
            }
            // Any other escaped byte, such as an escaped x, fails the string and with it the whole
            // parse.
            default:
                return false;
            }
        }
        m_p = p;
        offset = outStart;
        length = std::uint32_t(out.size() - outStart);
        external = true;
        return true;
    }

    // Reads exactly four hex digits and advances p only when all four are valid.
    bool readHex4(const char *&p, char32_t &cp)
    {
        if (m_end - p < 4)
            return false;
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(p[i]);
            if (h < 0)
                return false;
            cp = (cp << 4) | char32_t(h);
        }
        p += 4;
        return true;
    }

    // Strings are leaves: offset and length locate the bytes, and the External flag tells whether
    // they live in m_extra or in the source.
    bool parseString()
    {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
        bool external = false;
        if (!readString(offset, length, external))
            return false;
        const auto index = push(XtreamJsonType::String);
        auto &n = m_doc.m_nodes[index];
        n.offset = offset;
        n.length = length;
        n.flags = external ? XtreamJsonDocument::External : 0;
        return true;
    }

    // The array node is pushed before its children so they follow it in pre-order; afterwards
    // length is the element count and end the first index past the subtree. '[1,]' fails because
    // ']' reaches parseValue, and missing commas fail at the separator check.
    bool parseArray(int depth)
    {
        ++m_p;
        const auto index = push(XtreamJsonType::Array);
        std::uint32_t count = 0;
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
        } else {
            while (true) {
                if (!parseValue(depth + 1))
                    return false;
                ++count;
                skipSpace();
                if (m_p >= m_end)
                    return false;
                if (*m_p == ',') {
                    ++m_p;
                    continue;
                }
                if (*m_p == ']') {
                    ++m_p;
                    break;
                }
                return false;
            }
        }
        // Looked up again by index because the children's pushes may have moved m_nodes.
        auto &n = m_doc.m_nodes[index];
        n.length = count;
        n.end = std::uint32_t(m_doc.m_nodes.size());
        return true;
    }

    // Each member adds a key string node immediately followed by its value's subtree, the layout
    // sanitizeValue, writeValue and the member iterators depend on; length counts members, not
    // nodes. Unquoted keys such as {a:1} fail.
    bool parseObject(int depth)
    {
        ++m_p;
        const auto index = push(XtreamJsonType::Object);
        std::uint32_t count = 0;
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
        } else {
            while (true) {
                skipSpace();
                if (m_p >= m_end || *m_p != '"')
                    return false;
                if (!parseString())
                    return false;
                skipSpace();
                if (m_p >= m_end || *m_p != ':')
                    return false;
                ++m_p;
                if (!parseValue(depth + 1))
                    return false;
                ++count;
                skipSpace();
                if (m_p >= m_end)
                    return false;
                if (*m_p == ',') {
                    ++m_p;
                    continue;
                }
                if (*m_p == '}') {
                    ++m_p;
                    break;
                }
                return false;
            }
        }
        auto &n = m_doc.m_nodes[index];
        n.length = count;
        n.end = std::uint32_t(m_doc.m_nodes.size());
        return true;
    }

    XtreamJsonDocument &m_doc;
    const char *m_base;
    const char *m_p;
    const char *m_end;
};

// ---------------------------------------------------------------------------
// Document

void XtreamJsonDocument::clear()
{
    m_nodes.clear();
    m_extra.clear();
    m_source = {};
}

// Accepts one value with an optional UTF-8 byte order mark and surrounding white space; anything
// else after it, as in '{} {}', clears the document and fails. The document keeps only a view of
// `source`, so those bytes must outlive every read of a string value.
bool XtreamJsonDocument::parse(QByteArrayView source)
{
    std::size_t pos = 0;
    if (source.size() >= 3 && std::memcmp(source.data(), "\xEF\xBB\xBF", 3) == 0)
        pos = 3;
    if (!parseValueAt(source, pos))
        return false;
    while (pos < std::size_t(source.size()) && isJsonSpace(source[qsizetype(pos)]))
        ++pos;
    if (pos != std::size_t(source.size())) {
        clear();
        return false;
    }
    return true;
}

// Parses one value at pos and moves pos past it without looking at what follows; on failure the
// document is emptied and pos is left as it was.
bool XtreamJsonDocument::parseValueAt(QByteArrayView source, std::size_t &pos)
{
    clear();
    m_source = source;
    const char *base = source.data();
    XtreamJsonParser parser(*this, base, base + pos, base + source.size());
    if (!parser.parseValue(0)) {
        clear();
        return false;
    }
    pos = std::size_t(parser.position() - base);
    return true;
}

// Nodes store offsets rather than pointers, so growing m_extra leaves them valid; a view returned
// here into m_extra lasts only until the next append to it.
std::string_view XtreamJsonDocument::stringBytes(const Node &n) const
{
    if (n.flags & External)
        return std::string_view(m_extra.data() + n.offset, n.length);
    return std::string_view(m_source.data() + n.offset, n.length);
}

// An empty document counts as clean. The result is false when a rewritten text gives a non-finite
// number, which makes sanitizeJSONData keep the original bytes.
bool XtreamJsonDocument::sanitize()
{
    if (m_nodes.empty())
        return true;
    return sanitizeValue(0);
}

// In an object, k is a key, k + 1 its value and the value's end the next key. Numeric keys turn a
// text value into a number or null; Text keys keep texts and nulls, turn objects and arrays into
// their compact JSON text and numbers or Booleans into null; all other values are walked
// recursively. Nodes change in place and none are added, so every end index stays valid.
bool XtreamJsonDocument::sanitizeValue(std::uint32_t i)
{
    bool finite = true;
    const Node &n = m_nodes[i];
    if (n.type == XtreamJsonType::Object) {
        const std::uint32_t end = n.end;
        std::uint32_t k = i + 1;
        while (k < end) {
            const std::uint32_t v = k + 1;
            const std::uint32_t next = m_nodes[v].end;
            switch (classifyKey(stringBytes(m_nodes[k]))) {
            case KeyClass::Numeric:
                // A non-text value under a numeric key is only walked, so "rating": 7.5 stays as
                // it is.
                if (m_nodes[v].type == XtreamJsonType::String)
                    rewriteNumericText(m_nodes[v], finite);
                else if (!sanitizeValue(v))
                    finite = false;
                break;
            case KeyClass::Text:
                switch (m_nodes[v].type) {
                case XtreamJsonType::String:
                case XtreamJsonType::Null:
                    break;
                case XtreamJsonType::Object:
                case XtreamJsonType::Array:
                    rewriteAsText(v);
                    break;
                default: // a number or a Boolean is no document of its own
                    m_nodes[v].type = XtreamJsonType::Null;
                    m_nodes[v].flags = 0;
                    break;
                }
                break;
            case KeyClass::Other:
                if (!sanitizeValue(v))
                    finite = false;
                break;
            }
            // Jumps past the whole value subtree, even when rewriteAsText has turned it into a
            // single string node.
            k = next;
        }
    } else if (n.type == XtreamJsonType::Array) {
        const std::uint32_t end = n.end;
        std::uint32_t k = i + 1;
        while (k < end) {
            const std::uint32_t next = m_nodes[k].end;
            if (!sanitizeValue(k))
                finite = false;
            k = next;
        }
    }
    return finite;
}

// Trimmed text becomes an exact integer when whole, else a double, else null: ' 12 ' gives 12,
// '7.5' gives 7.5, '' and 'n/a' give null. parseDouble also reads 'inf' and 'nan', hence the
// finiteness check.
void XtreamJsonDocument::rewriteNumericText(Node &n, bool &finite)
{
    const std::string_view t = XtreamJsonText::trimSpacesAndTabs(stringBytes(n));
    n.flags = 0;
    if (t.empty()) {
        n.type = XtreamJsonType::Null;
        return;
    }
    if (const auto whole = XtreamJsonText::parseWholeNumber(t)) {
        n.type = XtreamJsonType::Number;
        n.flags = Integer;
        n.integer = *whole;
        return;
    }
    if (const auto d = XtreamJsonText::parseDouble(t)) {
        n.type = XtreamJsonType::Number;
        n.number = *d;
        if (!std::isfinite(*d))
            finite = false;
        return;
    }
    n.type = XtreamJsonType::Null;
}

// Serializes the subtree first, then overwrites the container node as a string in m_extra; its
// children stay in m_nodes but are never reached again. When serializing fails because a
// non-finite number is inside, the value becomes null.
void XtreamJsonDocument::rewriteAsText(std::uint32_t i)
{
    const auto json = XtreamJsonValue(this, i).toCompactJson();
    Node &n = m_nodes[i];
    if (!json) {
        n.type = XtreamJsonType::Null;
        n.flags = 0;
        return; // `end` still skips the old subtree
    }
    const std::size_t offset = m_extra.size();
    m_extra.append(*json);
    n.type = XtreamJsonType::String;
    n.flags = External;
    n.offset = offset;
    n.length = std::uint32_t(json->size());
}

// ---------------------------------------------------------------------------
// Value

XtreamJsonType XtreamJsonValue::type() const
{
    return m_doc->node(m_index).type;
}

bool XtreamJsonValue::isBool() const
{
    if (!isPresent())
        return false;
    const auto t = type();
    return t == XtreamJsonType::True || t == XtreamJsonType::False;
}

std::string_view XtreamJsonValue::utf8() const
{
    return m_doc->stringBytes(m_doc->node(m_index));
}

QString XtreamJsonValue::toString() const
{
    const auto bytes = utf8();
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Only values parsed or rewritten as exact 64-bit integers carry the flag; 7.0 is a number but not
// an integer.
bool XtreamJsonValue::isInteger() const
{
    return isNumber() && (m_doc->node(m_index).flags & XtreamJsonDocument::Integer);
}

// A double is truncated toward zero: 7.9 gives 7 and -7.9 gives -7.
std::int64_t XtreamJsonValue::toInt64() const
{
    const auto &n = m_doc->node(m_index);
    return (n.flags & XtreamJsonDocument::Integer) ? n.integer : std::int64_t(n.number);
}

double XtreamJsonValue::toDouble() const
{
    const auto &n = m_doc->node(m_index);
    return (n.flags & XtreamJsonDocument::Integer) ? double(n.integer) : n.number;
}

bool XtreamJsonValue::toBool() const
{
    return type() == XtreamJsonType::True;
}

// The element or member count for containers; for a string the same field holds its byte length.
std::uint32_t XtreamJsonValue::size() const
{
    return m_doc->node(m_index).length;
}

XtreamJsonValue::Members XtreamJsonValue::members() const
{
    const auto &n = m_doc->node(m_index);
    return { MemberIterator(m_doc, m_index + 1), MemberIterator(m_doc, n.end) };
}

XtreamJsonValue::Elements XtreamJsonValue::elements() const
{
    const auto &n = m_doc->node(m_index);
    return { ElementIterator(m_doc, m_index + 1), ElementIterator(m_doc, n.end) };
}

// Scans every member without stopping, so with duplicate keys the last wins: {"a":1,"a":2} gives
// 2. A non-object or a missing key gives a default, absent value.
XtreamJsonValue XtreamJsonValue::member(std::string_view key) const
{
    if (!isObject())
        return {};
    XtreamJsonValue found;
    for (const auto &[k, v] : members()) {
        if (k == key)
            found = v;
    }
    return found;
}

namespace {

// Writes compact JSON without white space, stepping through children by their end indexes.
// Integers are exact; doubles use the shortest round-trip form, so 7.5 stays 7.5 and 1e21 becomes
// 1e+21. A non-finite double has no JSON spelling and fails the whole write.
bool writeValue(const XtreamJsonDocument &doc, std::uint32_t i, std::string &out)
{
    const auto &n = doc.node(i);
    switch (n.type) {
    case XtreamJsonType::Null:
        out += "null";
        return true;
    case XtreamJsonType::True:
        out += "true";
        return true;
    case XtreamJsonType::False:
        out += "false";
        return true;
    case XtreamJsonType::Number: {
        char buf[64];
        if (n.flags & XtreamJsonDocument::Integer) {
            const auto r = std::to_chars(buf, buf + sizeof buf, n.integer);
            out.append(buf, r.ptr);
            return true;
        }
        if (!std::isfinite(n.number))
            return false;
        const auto r = std::to_chars(buf, buf + sizeof buf, n.number);
        out.append(buf, r.ptr);
        return true;
    }
    case XtreamJsonType::String:
        XtreamJsonText::appendQuoted(out, doc.stringBytes(n));
        return true;
    case XtreamJsonType::Array: {
        out.push_back('[');
        bool first = true;
        for (std::uint32_t k = i + 1; k < n.end; k = doc.node(k).end) {
            if (!first)
                out.push_back(',');
            first = false;
            if (!writeValue(doc, k, out))
                return false;
        }
        out.push_back(']');
        return true;
    }
    case XtreamJsonType::Object: {
        out.push_back('{');
        bool first = true;
        // Keys sit at k and values at k + 1; the next key follows the value's subtree.
        for (std::uint32_t k = i + 1; k < n.end; k = doc.node(k + 1).end) {
            if (!first)
                out.push_back(',');
            first = false;
            XtreamJsonText::appendQuoted(out, doc.stringBytes(doc.node(k)));
            out.push_back(':');
            if (!writeValue(doc, k + 1, out))
                return false;
        }
        out.push_back('}');
        return true;
    }
    }
    return false;
}

} // namespace

// Absent values and values holding a non-finite number give nullopt.
std::optional<std::string> XtreamJsonValue::toCompactJson() const
{
    std::string out;
    if (!isPresent() || !writeValue(*m_doc, m_index, out))
        return std::nullopt;
    return out;
}

// ---------------------------------------------------------------------------
// List reader

XtreamJsonListReader::XtreamJsonListReader(QByteArrayView source)
    : m_source(source)
{
    // Skips an optional UTF-8 byte order mark and white space; input that does not open with '['
    // leaves the reader failed, so next returns false at once.
    if (source.size() >= 3 && std::memcmp(source.data(), "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;
    while (m_pos < std::size_t(source.size()) && isJsonSpace(source[qsizetype(m_pos)]))
        ++m_pos;
    m_isList = m_pos < std::size_t(source.size()) && source[qsizetype(m_pos)] == '[';
    if (m_isList)
        ++m_pos;
    else
        m_failed = true;
}

// Reader for one stretch of a split list: elementStart is the offset of an element inside the list
// and stopAt the offset where the following stretch begins, while a negative stopAt reads on to
// the list's end. An elementStart of 0 keeps the start-of-list state set by the delegated
// constructor.
XtreamJsonListReader::XtreamJsonListReader(QByteArrayView source, qsizetype elementStart, qsizetype stopAt)
    : XtreamJsonListReader(source)
{
    m_stopAt = stopAt;
    if (elementStart > 0) {
        // Inside the list, on an element: no "[" and no "," before it.
        m_pos = std::size_t(elementStart);
        m_isList = true;
        m_failed = false;
        m_first = false;
        m_atElement = true;
    }
}

// Each call consumes the separator before an element and parses that element into `element`. The
// first call accepts ']' for an empty list, later calls need ',' or ']'. After ']' only white
// space may follow, and a reader with a stop point fails there since it never met it. m_done,
// m_failed and m_landed tell the end, broken input and the stop point apart.
bool XtreamJsonListReader::next(XtreamJsonDocument &element)
{
    if (m_done || m_failed)
        return false;
    const auto size = std::size_t(m_source.size());
    auto skip = [&] {
        while (m_pos < size && isJsonSpace(m_source[qsizetype(m_pos)]))
            ++m_pos;
    };
    if (m_atElement) {
        m_atElement = false;
    } else if (m_first) {
        skip();
        m_first = false;
        if (m_pos < size && m_source[qsizetype(m_pos)] == ']') {
            ++m_pos;
            m_done = true;
        }
    } else {
        skip();
        if (m_pos >= size) {
            m_failed = true;
            return false;
        }
        const char c = m_source[qsizetype(m_pos)];
        if (c == ']') {
            ++m_pos;
            m_done = true;
        } else if (c == ',') {
            ++m_pos;
            skip();
            // With stopAt 1000, a comma and one space bringing m_pos to 1000 end the stretch
            // cleanly; reaching 1003 instead means the boundary fell inside an element.
            if (m_stopAt >= 0 && qsizetype(m_pos) >= m_stopAt) {
                // The next stretch starts here; anything else means its start
                // was no element boundary.
                m_done = true;
                m_landed = qsizetype(m_pos) == m_stopAt;
                m_failed = !m_landed;
                return false;
            }
        } else {
            m_failed = true;
            return false;
        }
    }
    if (m_done) {
        skip();
        if (m_pos != size || m_stopAt >= 0)
            m_failed = true;
        return false;
    }
    // The element document views the whole source, so its string offsets point into the shared
    // buffer; m_lastSize keeps the element's byte length.
    const std::size_t start = m_pos;
    if (!element.parseValueAt(m_source, m_pos)) {
        m_failed = true;
        return false;
    }
    m_lastSize = qsizetype(m_pos - start);
    return true;
}

namespace {

// Index of the first '"', '{', '}', '[' or ']' at or after `p`, or `end`.
inline const char *scanStructural(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i openBrace = _mm_set1_epi8('{');
    const __m128i closeBrace = _mm_set1_epi8('}');
    const __m128i openBracket = _mm_set1_epi8('[');
    const __m128i closeBracket = _mm_set1_epi8(']');
    while (end - p >= 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, quote), _mm_cmpeq_epi8(c, openBrace)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, closeBrace), _mm_cmpeq_epi8(c, openBracket)),
                _mm_cmpeq_epi8(c, closeBracket)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '"' && *p != '{' && *p != '}' && *p != '[' && *p != ']')
        ++p;
    return p;
}

// Skips the text whose opening quote is at `p`; the position after its
// closing quote, or nullptr.
inline const char *skipText(const char *p, const char *end)
{
    // Starts after the opening quote; each backslash skips itself and the next byte, so an escaped
    // quote never ends the text, and the rest of a u-escape is plain bytes to scanString.
    ++p;
    while (true) {
        p = scanString(p, end);
        if (p >= end)
            return nullptr;
        if (*p == '"')
            return p + 1;
        p += 2; // an escape and the character it escapes
    }
}

// Skips one value at `p` (no white space before it); nullptr when it is
// visibly broken.
const char *skipValue(const char *p, const char *end)
{
    // A cheap skip used for counting: it balances brackets and steps over texts so brackets inside
    // them do not count, but it does not check scalars or separators inside containers.
    if (p >= end)
        return nullptr;
    if (*p == '"')
        return skipText(p, end);
    if (*p != '{' && *p != '[') {
        // a number or a word: up to the next delimiter
        const char *q = p;
        while (q < end && *q != ',' && *q != ']' && *q != '}' && !isJsonSpace(*q))
            ++q;
        return q == p ? nullptr : q;
    }
    // depth counts open containers and the closer that brings it back to 0 ends the value:
    // {"a":[1]} goes through depths 1, 2, 1, 0.
    int depth = 0;
    while (p < end) {
        p = scanStructural(p, end);
        if (p >= end)
            return nullptr;
        switch (*p) {
        case '"':
            p = skipText(p, end);
            if (!p)
                return nullptr;
            continue;
        case '{':
        case '[':
            if (++depth > kMaxDepth)
                return nullptr;
            break;
        default:
            if (--depth < 0)
                return nullptr;
            if (depth == 0)
                return p + 1;
        }
        ++p;
    }
    return nullptr;
}

} // namespace

// Counts elements without building nodes, from the list's opening (elementStart 0) or from an
// element inside it, and stops at the list's end, at stopAt or at the first visibly broken value,
// returning the count so far. landed is true only when the list closes with nothing but white
// space after it and no stop point was given, or when the count stops exactly at stopAt.
qsizetype XtreamJsonListReader::countElements(
    QByteArrayView source, qsizetype elementStart, qsizetype stopAt, bool &landed)
{
    landed = false;
    const char *data = source.data();
    const char *end = data + source.size();
    const char *p = data + elementStart;
    auto skipSpace = [&] {
        while (p < end && isJsonSpace(*p))
            ++p;
    };
    if (elementStart == 0) {
        if (source.size() >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
        skipSpace();
        if (p >= end || *p != '[')
            return 0;
        ++p;
        skipSpace();
        if (p < end && *p == ']')
            return 0; // an empty list is never cut
    }
    qsizetype count = 0;
    while (true) {
        p = skipValue(p, end);
        if (!p)
            return count;
        ++count;
        skipSpace();
        if (p >= end)
            return count;
        if (*p == ']') {
            ++p;
            skipSpace();
            landed = stopAt < 0 && p == end;
            return count;
        }
        if (*p != ',')
            return count;
        ++p;
        skipSpace();
        // Like the stretch reader, any position past stopAt means the stretch's start was no
        // element boundary.
        if (stopAt >= 0 && p - data >= stopAt) {
            landed = p - data == stopAt;
            return count;
        }
    }
}

// Returns the bytes from the first element's '{' through the closing quote of its first key, such
// as {"num" from [{"num":1}], which findElementStart uses to recognise later elements of the same
// shape. It is empty when the list starts with no object, the key holds an escape or its closing
// quote is not found within 64 bytes of the brace.
QByteArrayView XtreamJsonListReader::firstElementHead(QByteArrayView source)
{
    const char *data = source.data();
    const qsizetype size = source.size();
    qsizetype i = 0;
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        i = 3;
    while (i < size && isJsonSpace(data[i]))
        ++i;
    if (i >= size || data[i] != '[')
        return {};
    ++i;
    while (i < size && isJsonSpace(data[i]))
        ++i;
    if (i + 1 >= size || data[i] != '{' || data[i + 1] != '"')
        return {};
    // The first key, up to its closing quote (no escapes in it).
    for (qsizetype k = i + 2; k < size && k < i + 64; ++k) {
        if (data[k] == '\\')
            return {};
        if (data[k] == '"')
            return QByteArrayView(data + i, k + 1 - i);
    }
    return {};
}

// Searches from `from` for a '}' followed, across white space, by ',' and then `head`, and returns
// the offset of that head. The match is only a candidate: the reader of the preceding stretch
// confirms it by landing on it exactly. An empty head or no match gives -1.
qsizetype XtreamJsonListReader::findElementStart(QByteArrayView source, qsizetype from, QByteArrayView head)
{
    if (head.isEmpty())
        return -1;
    const char *data = source.data();
    const qsizetype size = source.size();
    for (qsizetype i = from; i < size; ++i) {
        const void *hit = std::memchr(data + i, '}', std::size_t(size - i));
        if (!hit)
            return -1;
        // The for loop's ++i then moves past this brace for the next search.
        i = static_cast<const char *>(hit) - data;
        qsizetype k = i + 1;
        while (k < size && isJsonSpace(data[k]))
            ++k;
        if (k >= size || data[k] != ',')
            continue;
        ++k;
        while (k < size && isJsonSpace(data[k]))
            ++k;
        if (k + head.size() <= size && std::memcmp(data + k, head.data(), std::size_t(head.size())) == 0)
            return k;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Text helpers

namespace XtreamJsonText {

namespace {

// Length of a Unicode space separator (Zs) or tab at the start of `s`, or 0.
std::size_t leadingSpaceLength(std::string_view s)
{
    // Compares the UTF-8 bytes of each space separator directly; 0 ends the trimming loop.
    if (s.empty())
        return 0;
    const auto c0 = static_cast<unsigned char>(s[0]);
    if (c0 == ' ' || c0 == '\t')
        return 1;
    if (c0 == 0xC2 && s.size() >= 2 && static_cast<unsigned char>(s[1]) == 0xA0)
        return 2; // U+00A0
    if (c0 == 0xE1 && s.size() >= 3 && static_cast<unsigned char>(s[1]) == 0x9A
        && static_cast<unsigned char>(s[2]) == 0x80)
        return 3; // U+1680
    if (c0 == 0xE2 && s.size() >= 3) {
        const auto c1 = static_cast<unsigned char>(s[1]);
        const auto c2 = static_cast<unsigned char>(s[2]);
        if (c1 == 0x80 && (c2 <= 0x8A || c2 == 0xAF))
            return 3; // U+2000..U+200A, U+202F
        if (c1 == 0x81 && c2 == 0x9F)
            return 3; // U+205F
    }
    if (c0 == 0xE3 && s.size() >= 3 && static_cast<unsigned char>(s[1]) == 0x80
        && static_cast<unsigned char>(s[2]) == 0x80)
        return 3; // U+3000
    return 0;
}

// A multibyte space at the end is found by trying the last 2 and then the last 3 bytes as one
// whole space; any other ASCII last byte ends the search at once.
std::size_t trailingSpaceLength(std::string_view s)
{
    if (s.empty())
        return 0;
    const auto last = static_cast<unsigned char>(s.back());
    if (last == ' ' || last == '\t')
        return 1;
    if (last < 0x80)
        return 0;
    for (std::size_t len = 2; len <= 3 && len <= s.size(); ++len) {
        if (leadingSpaceLength(s.substr(s.size() - len)) == len)
            return len;
    }
    return 0;
}

} // namespace

// Strips repeatedly from both ends: ' 7.5\t' gives '7.5', and text made only of spaces gives an
// empty view.
std::string_view trimSpacesAndTabs(std::string_view s)
{
    while (std::size_t n = leadingSpaceLength(s))
        s.remove_prefix(n);
    while (std::size_t n = trailingSpaceLength(s))
        s.remove_suffix(n);
    return s;
}

// Accepts only an optional sign and ASCII digits, reading the magnitude unsigned so the most
// negative value fits: '-9223372036854775808' gives INT64_MIN, '9223372036854775808' gives
// nullopt, '+12' gives 12, and '', '-' and '1.0' give nullopt.
std::optional<std::int64_t> parseWholeNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const char *p = text.data();
    const char *end = p + text.size();
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p == end)
        return std::nullopt;
    for (const char *q = p; q < end; ++q) {
        if (*q < '0' || *q > '9')
            return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto r = std::from_chars(p, end, magnitude);
    if (r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    if (negative) {
        if (magnitude > std::uint64_t(INT64_MAX) + 1)
            return std::nullopt;
        return magnitude == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN : -std::int64_t(magnitude);
    }
    if (magnitude > std::uint64_t(INT64_MAX))
        return std::nullopt;
    return std::int64_t(magnitude);
}

// from_chars rejects a leading '+', so it is skipped, and for '-' the parse starts one byte back
// to include it. '+-1' fails, trailing bytes such as a space fail because the whole text must be
// read, and 'inf' and 'nan' are accepted.
std::optional<double> parseDouble(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const char *p = text.data();
    const char *end = p + text.size();
    bool negative = false;
    if (*p == '+') {
        ++p;
        if (p < end && *p == '-')
            return std::nullopt;
    } else if (*p == '-') {
        negative = true;
        ++p;
        if (p < end && *p == '+')
            return std::nullopt;
    }
    if (p == end)
        return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(negative ? p - 1 : p, end, value);
    if (r.ptr != end)
        return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: strtod gives +-inf or 0.
        value = std::strtod(std::string(text).c_str(), nullptr);
    } else if (r.ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// Shortest round-trip text with '.0' added when it reads as an integer: 8 gives 8.0, 7.25 gives
// 7.25 and 1e21 gives 1e+21 unchanged; infinities and NaN get no suffix.
QString doubleToText(double value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string_view s(buf, std::size_t(r.ptr - buf));
    QString text = QString::fromLatin1(s.data(), qsizetype(s.size()));
    if (std::isfinite(value) && s.find_first_of(".e") == std::string_view::npos)
        text += QLatin1String(".0");
    return text;
}

void appendQuoted(std::string &out, std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const char *escape = nullptr;
        char unicode[7];
        switch (c) {
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        case '\b':
            escape = "\\b";
            break;
        case '\f':
            escape = "\\f";
            break;
        default:
            if (c < 0x20) {
                unicode[0] = '\\';
                unicode[1] = 'u';
                unicode[2] = '0';
                unicode[3] = '0';
                unicode[4] = hex[c >> 4];
                unicode[5] = hex[c & 15];
                unicode[6] = 0;
                escape = unicode;
            }
        }
        if (escape) {
            out.append(s.data() + run, i - run);
            out += escape;
            run = i + 1;
        }
    }
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

} // namespace XtreamJsonText

// Picks 1 to 4 stretches: no more than the core count capped at 4, and no more than one per whole
// megabyte. With 8 cores, 3.5 MB gives 3 and 500 KB gives 1; a core count reported as 0 still
// gives 1.
int XtreamListDetail::parallelStretches(qsizetype bytes)
{
    const int cores = int(std::thread::hardware_concurrency());
    const qsizetype bySize = bytes / (qsizetype(1) << 20); // at least 1 MB each
    return int(qBound(qsizetype(1), qMin(qsizetype(qMin(cores, 4)), bySize), qsizetype(4)));
}

// Runs work(1) to work(n - 1) on new threads and work(0) on the calling thread, then joins all, so
// every index has finished on return; an n of 0 or less runs nothing.
void XtreamListDetail::runParallel(int n, const std::function<void(int)> &work)
{
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(qMax(n - 1, 0)));
    for (int i = 1; i < n; ++i)
        threads.emplace_back(work, i);
    if (n > 0)
        work(0);
    for (auto &t : threads)
        t.join();
}

// Returns the input unchanged unless it parses completely, has an object or array at the root,
// sanitizes with only finite numbers and can be written back; otherwise returns the rewritten JSON
// in compact form, without white space.
QByteArray sanitizeJSONData(const QByteArray &data)
{
    XtreamJsonDocument doc;
    if (!doc.parse(data))
        return data;
    const auto rootType = doc.root().type();
    if (rootType != XtreamJsonType::Object && rootType != XtreamJsonType::Array)
        return data;
    if (!doc.sanitize())
        return data;
    const auto json = doc.root().toCompactJson();
    if (!json)
        return data;
    return QByteArray(json->data(), qsizetype(json->size()));
}
