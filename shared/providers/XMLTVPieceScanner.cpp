/*
 * Quickly scans a piece of a guide's UTF-8 bytes in the simple forms of XML it knows, reporting
 * element starts and ends, programme attributes and text to a Handler; anything else makes scan
 * return false so the full reader can take the piece. plainUtf8 vets every byte first, which lets
 * appendUtf8 decode without checks. scan then walks the bytes through the scan* methods, which
 * share the cursor m_at over m_data and m_size and the stack of open names m_open, and call
 * reference for each '&'. A piece holds content inside the root element, whose start tag is not in
 * it. Events already sent stay sent when a later byte fails.
 */
#include "shared/providers/XMLTVPieceScanner.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// A bit for each of the sixteen bytes at `p` that equals `c`.
inline unsigned bytesEqual(__m128i v, char c)
{
    // _mm_cmpeq_epi8 sets each matching byte to 0xFF, and _mm_movemask_epi8 gathers the top bit of
    // every byte, so bit k is set when byte k equals c.
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}

inline __m128i load16(const char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
#endif

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool isNameStart(char c)
{
    // Only ASCII letters and '_' start a name, and ':' is not a name character, so names with
    // non-ASCII bytes or a prefix make the tag fail.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool allowedCharacter(quint32 c)
{
    // This is the Char production of XML 1.0: tab, line feed, carriage return and the ranges
    // without surrogates, U+FFFE and U+FFFF. reference uses it to refuse, for example, "&#0;" or
    // "&#xD800;".
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendCodePoint(QString &out, quint32 c)
{
    // Code points above U+FFFF take a surrogate pair; for example, U+1F600 becomes D83D DE00.
    if (c >= 0x10000) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

} // namespace

XMLTVPieceScanner::XMLTVPieceScanner(QByteArrayView rootName, Handler &handler)
    : m_rootName(rootName.toByteArray())
    , m_handler(handler)
{
    m_open.reserve(16);
}

// Accepts only well-formed UTF-8 with no control character besides tab, line feed and carriage
// return, and no DEL, C1 control, U+FFFE or U+FFFF. appendUtf8 depends on this check having
// passed, since it decodes without bounds or range checks.
bool XMLTVPieceScanner::plainUtf8(QByteArrayView bytes)
{
    const auto *d = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (i + 16 <= n) {
            // Sixteen bytes at a time: ASCII up to the first byte that
            // starts a sequence, with no control character but tab, line
            // feed and carriage return, and no DEL.
            const __m128i v = load16(reinterpret_cast<const char *>(d + i));
            const unsigned high = unsigned(_mm_movemask_epi8(v));
            const unsigned controls = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20))))
                & ~(bytesEqual(v, '\t') | bytesEqual(v, '\n') | bytesEqual(v, '\r'));
            // _mm_cmplt_epi8 compares signed, so every byte of 0x80 or more also counts as below
            // 0x20; masking with ~high removes those, leaving real controls and DEL.
            const unsigned bad = (controls | bytesEqual(v, 0x7F)) & ~high;
            // ascii keeps the bits before the first byte of 0x80 or more. With that byte at index
            // 5, ascii is 0b11111, so only bytes 0 to 4 are judged here and the rest falls to the
            // scalar path.
            const unsigned ascii = high ? (1u << __builtin_ctz(high)) - 1 : 0xFFFFu;
            if (bad & ascii)
                return false;
            if (!high) {
                i += 16;
                continue;
            }
            // The word check below then sees this high byte and fails, so the byte-by-byte code
            // decodes the sequence.
            i += __builtin_ctz(high);
        }
#endif
        if (i + 8 <= n) {
            quint64 w;
            std::memcpy(&w, d + i, 8);
            // Every byte within 0x20..0x7E: no byte below 0x20, none above 0x7E.
            const quint64 below = (w - 0x2020202020202020ULL) & ~w;
            const quint64 above = (w + 0x0101010101010101ULL) | w;
            if (((below | above) & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = d[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            if (c == 0x7F)
                return false;
            ++i;
            continue;
        }
        // The ranges follow the well-formed UTF-8 table: after E0 the second byte starts at A0 (no
        // overlong forms), after ED it ends at 9F (no surrogates), after F0 it starts at 90 and
        // after F4 it ends at 8F (nothing above U+10FFFF). C0, C1, F5 to FF and lone continuation
        // bytes fall to the else and fail. For example, ED A0 80 is refused at its second byte.
        qsizetype length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the piece refuses the whole piece.
        if (i + length > n)
            return false;
        for (qsizetype k = 1; k < length; ++k) {
            const unsigned char next = d[i + k];
            if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF))
                return false;
        }
        // U+FFFE and U+FFFF are no characters.
        if (c == 0xEF && d[i + 1] == 0xBF && (d[i + 2] == 0xBE || d[i + 2] == 0xBF))
            return false;
        // C1 controls (U+0080..U+009F) are left to the full reader.
        if (c == 0xC2 && d[i + 1] < 0xA0)
            return false;
        i += length;
    }
    return true;
}

// Only the three names the handler tells apart get their own tag; every other name is Tag::other.
XMLTVPieceScanner::Tag XMLTVPieceScanner::tagOf(QByteArrayView name)
{
    if (name == "programme")
        return Tag::programme;
    if (name == "title")
        return Tag::title;
    if (name == "desc")
        return Tag::desc;
    return Tag::other;
}

// Decodes without validation, so it must only see bytes plainUtf8 accepted, never a sequence split
// at data or size. Callers end their runs only at ASCII bytes or the piece end, which keeps this
// true.
void XMLTVPieceScanner::appendUtf8(QString &out, const char *data, qsizetype size)
{
    // The bytes are well-formed UTF-8 (checked first); line ends are
    // normalised as XML reads them: "\r\n" and a lone "\r" become "\n".
    const auto *d = reinterpret_cast<const unsigned char *>(data);
    const qsizetype start = out.size();
    out.resize(start + size); // at most one UTF-16 unit per byte
    char16_t *o = reinterpret_cast<char16_t *>(out.data()) + start;
    qsizetype i = 0;
    while (i < size) {
#if defined(__SSE2__)
        if (i + 16 <= size) {
            // Plain ASCII (no carriage return) is widened sixteen bytes at a
            // time, up to the first byte that is not.
            const __m128i v = load16(data + i);
            const unsigned special = unsigned(_mm_movemask_epi8(v)) | bytesEqual(v, '\r');
            // plain counts the leading bytes that come before the first byte of 0x80 or more or
            // the first carriage return; special = 0b1000 gives plain = 3.
            const int plain = special ? __builtin_ctz(special) : 16;
            const __m128i zero = _mm_setzero_si128();
            // All sixteen bytes are widened and stored even when plain is smaller. The units past
            // plain are overwritten by the following steps, and the room exists because o never
            // runs ahead of the input index, which leaves at least size - i units.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8), _mm_unpackhi_epi8(v, zero));
            o += plain;
            i += plain;
            if (plain == 16)
                continue;
        }
#endif
        const unsigned char c = d[i];
        if (c < 0x80) {
            // A carriage return becomes a line feed and swallows a following line feed, so CR LF
            // and a lone CR both give one LF.
            if (c == '\r') {
                *o++ = u'\n';
                if (i + 1 < size && d[i + 1] == '\n')
                    ++i;
            } else {
                *o++ = char16_t(c);
            }
            ++i;
        } else if (c < 0xE0) {
            *o++ = char16_t(((c & 0x1F) << 6) | (d[i + 1] & 0x3F));
            i += 2;
        } else if (c < 0xF0) {
            *o++ = char16_t(((c & 0x0F) << 12) | ((d[i + 1] & 0x3F) << 6) | (d[i + 2] & 0x3F));
            i += 3;
        } else {
            // The four-byte form is always U+10000 or more, so it is stored as a surrogate pair.
            const quint32 cp = (quint32(c & 0x07) << 18) | (quint32(d[i + 1] & 0x3F) << 12)
                | (quint32(d[i + 2] & 0x3F) << 6) | quint32(d[i + 3] & 0x3F);
            *o++ = QChar::highSurrogate(cp);
            *o++ = QChar::lowSurrogate(cp);
            i += 4;
        }
    }
    // Drops the units reserved but not written; for example, three bytes that made one unit leave
    // two spare.
    out.truncate(o - reinterpret_cast<const char16_t *>(out.constData()));
}

// Each call stands alone: the cursor, the open-element stack and the root flag are reset, so no
// element may stay open from one piece to the next.
bool XMLTVPieceScanner::scan(QByteArrayView content, bool last)
{
    // The byte check runs on the whole piece first, because appendUtf8 relies on it.
    if (m_rootName.isEmpty() || !plainUtf8(content))
        return false;
    m_data = content.data();
    m_size = content.size();
    m_at = 0;
    m_open.clear();
    m_rootClosed = false;
    while (m_at < m_size) {
        if (m_data[m_at] != '<') {
            if (!scanText())
                return false;
            continue;
        }
        if (m_rootClosed)
            return false; // markup after the root: the full reader judges it
        // A '<' that is the piece's last byte cannot be classified, so the piece is refused.
        if (m_at + 1 >= m_size)
            return false;
        const char next = m_data[m_at + 1];
        bool ok = false;
        if (next == '/')
            ok = scanEndTag();
        else if (next == '!') {
            // Among the "<!" forms only comments and CDATA sections are handled. A DOCTYPE, and a
            // "<?" processing instruction (whose '?' is no name start), leave ok false.
            if (m_size - m_at >= 4 && std::memcmp(m_data + m_at, "<!--", 4) == 0)
                ok = scanComment();
            else if (m_size - m_at >= 9 && std::memcmp(m_data + m_at, "<![CDATA[", 9) == 0)
                ok = scanCdata();
        } else if (isNameStart(next)) {
            ok = scanStartTag();
        }
        if (!ok)
            return false;
    }
    // The last piece counts only if the root's end tag was met. Any other piece must end with
    // every element it opened closed and the root still open, so a piece that stops inside a
    // programme element is refused.
    if (last)
        return m_rootClosed;
    return !m_rootClosed && m_open.empty();
}

// The name and attributes are parsed before any event is sent, so the handler hears of a tag only
// once it is complete up to '>' or '/>'.
bool XMLTVPieceScanner::scanStartTag()
{
    qsizetype i = m_at + 1;
    const qsizetype nameStart = i;
    while (i < m_size && isNameChar(m_data[i]))
        ++i;
    // A name running to the end of the piece means the tag is cut off.
    if (i >= m_size)
        return false;
    const QByteArrayView name(m_data + nameStart, i - nameStart);
    const Tag tag = tagOf(name);
    const bool programme = tag == Tag::programme;
    bool hasChannel = false;
    bool hasStart = false;
    bool hasStop = false;
    // Holds the names already seen in this tag so that duplicates are refused; a seventeenth
    // attribute refuses the tag.
    QByteArrayView attributes[16];
    int attributeCount = 0;
    bool empty = false;
    for (;;) {
        const qsizetype blanksFrom = i;
        while (i < m_size && isBlank(m_data[i]))
            ++i;
        if (i >= m_size)
            return false;
        const char c = m_data[i];
        if (c == '>') {
            ++i;
            break;
        }
        if (c == '/') {
            if (i + 1 >= m_size || m_data[i + 1] != '>')
                return false;
            i += 2;
            empty = true;
            break;
        }
        // i == blanksFrom means no blank came after the name or the last value, as in <a
        // b='1'c='2'>.
        if (i == blanksFrom || !isNameStart(c))
            return false; // attributes are set apart by blanks
        const qsizetype attributeStart = i;
        while (i < m_size && isNameChar(m_data[i]))
            ++i;
        const QByteArrayView attribute(m_data + attributeStart, i - attributeStart);
        if (attributeCount == 16)
            return false;
        for (int k = 0; k < attributeCount; ++k) {
            if (attributes[k] == attribute)
                return false;
        }
        attributes[attributeCount++] = attribute;
        while (i < m_size && isBlank(m_data[i]))
            ++i;
        if (i >= m_size || m_data[i] != '=')
            return false;
        ++i;
        while (i < m_size && isBlank(m_data[i]))
            ++i;
        if (i >= m_size || (m_data[i] != '"' && m_data[i] != '\''))
            return false;
        const char quote = m_data[i++];
        QString *value = nullptr;
        // Only a programme's channel, start and stop values are decoded, into member strings
        // reused from tag to tag; truncate(0) empties them but keeps their memory. Other values
        // are checked but not kept.
        if (programme) {
            if (attribute == "channel") {
                value = &m_channel;
                hasChannel = true;
            } else if (attribute == "start") {
                value = &m_start;
                hasStart = true;
            } else if (attribute == "stop") {
                value = &m_stop;
                hasStop = true;
            }
            if (value)
                value->truncate(0);
        }
        qsizetype run = i;
        for (;;) {
#if defined(__SSE2__)
            // Past the bytes that need no look: all but the quote, '<', '&'
            // and, in a value that is kept, tab, line feed and carriage return.
            while (i + 16 <= m_size) {
                const __m128i bytes = load16(m_data + i);
                // hit marks the bytes the byte-by-byte step must judge; with none, all sixteen are
                // skipped.
                unsigned hit = bytesEqual(bytes, quote) | bytesEqual(bytes, '<') | bytesEqual(bytes, '&');
                if (value)
                    hit |= bytesEqual(bytes, '\t') | bytesEqual(bytes, '\n') | bytesEqual(bytes, '\r');
                if (hit) {
                    i += __builtin_ctz(hit);
                    break;
                }
                i += 16;
            }
#endif
            // A value running to the end of the piece means the tag is cut off.
            if (i >= m_size)
                return false;
            const char v = m_data[i];
            if (v == quote)
                break;
            // '<' may not appear in an attribute value.
            if (v == '<')
                return false;
            // The run so far is flushed before the reference is decoded. reference moves m_at past
            // the ';', and scanning resumes there with a new run.
            if (v == '&') {
                if (value)
                    appendUtf8(*value, m_data + run, i - run);
                m_at = i;
                if (!reference(value))
                    return false;
                i = m_at;
                run = i;
                continue;
            }
            // Blanks inside a value are normalised: left to the full reader.
            if (value && (v == '\t' || v == '\n' || v == '\r'))
                return false;
            ++i;
        }
        if (value)
            appendUtf8(*value, m_data + run, i - run);
        ++i; // the closing quote
    }
    // m_open holds views into this piece's bytes, which last only for this scan call.
    m_at = i;
    m_open.push_back(name);
    // Each attribute pointer is null when the tag lacks that attribute; otherwise it points at a
    // reused member, which the next programme tag overwrites.
    if (programme) {
        m_handler.elementStarted(tag, hasChannel ? &m_channel : nullptr, hasStart ? &m_start : nullptr,
            hasStop ? &m_stop : nullptr);
    } else {
        m_handler.elementStarted(tag, nullptr, nullptr, nullptr);
    }
    // An empty-element tag such as <desc/> gives a start and an end event at once and leaves
    // nothing open.
    if (empty) {
        m_open.pop_back();
        m_handler.elementEnded(tag);
    }
    return true;
}

// Blanks are accepted between the name and '>'. With nothing open, the tag must close the root,
// whose start tag lies before the piece; otherwise it must match the innermost open name, so
// </title> while desc is open fails.
bool XMLTVPieceScanner::scanEndTag()
{
    qsizetype i = m_at + 2;
    const qsizetype nameStart = i;
    if (i >= m_size || !isNameStart(m_data[i]))
        return false;
    while (i < m_size && isNameChar(m_data[i]))
        ++i;
    const QByteArrayView name(m_data + nameStart, i - nameStart);
    while (i < m_size && isBlank(m_data[i]))
        ++i;
    if (i >= m_size || m_data[i] != '>')
        return false;
    m_at = i + 1;
    if (m_open.empty()) {
        if (name != QByteArrayView(m_rootName))
            return false;
        m_rootClosed = true;
        return true;
    }
    if (m_open.back() != name)
        return false;
    m_open.pop_back();
    m_handler.elementEnded(tagOf(name));
    return true;
}

bool XMLTVPieceScanner::scanText()
{
    // wantsText is asked once for the whole run; when it returns false, the text is still checked
    // but not decoded.
    const bool wanted = m_handler.wantsText();
    if (wanted)
        m_text.truncate(0);
    qsizetype run = m_at;
    qsizetype i = m_at;
    for (;;) {
#if defined(__SSE2__)
        // Past the bytes that need no look: all but '<', '&' and ']'
        // (inside the root; after it every byte is looked at).
        while (!m_rootClosed && i + 16 <= m_size) {
            const __m128i v = load16(m_data + i);
            const unsigned hit = bytesEqual(v, '<') | bytesEqual(v, '&') | bytesEqual(v, ']');
            if (hit) {
                i += __builtin_ctz(hit);
                break;
            }
            i += 16;
        }
#endif
        if (i >= m_size)
            break;
        const char c = m_data[i];
        if (c == '<')
            break;
        // After the root's end tag only blanks may follow: a trailing line feed passes, but any
        // other character refuses the piece.
        if (m_rootClosed && !isBlank(c))
            return false;
        if (c == '&') {
            if (wanted)
                appendUtf8(m_text, m_data + run, i - run);
            m_at = i;
            if (!reference(wanted ? &m_text : nullptr))
                return false;
            i = m_at;
            run = i;
            continue;
        }
        // A "]]" at the very end of the piece, with no room left for '>', is let through.
        if (c == ']' && m_size - i >= 3 && m_data[i + 1] == ']' && m_data[i + 2] == '>')
            return false; // "]]>" is not allowed in text
        ++i;
    }
    // Text split by references is collected into one string, so "a &amp; b" reaches the handler as
    // a single call carrying "a & b".
    if (wanted) {
        appendUtf8(m_text, m_data + run, i - run);
        if (!m_text.isEmpty())
            m_handler.characters(m_text);
    }
    m_at = i;
    return true;
}

// Decodes the reference that starts at m_at into out, or only checks it when out is null, and
// leaves m_at after the ';'. The ';' must come within the twelve bytes after the '&'. Only the
// five predefined names and numeric references are known; any other name refuses the piece.
bool XMLTVPieceScanner::reference(QString *out)
{
    qsizetype i = m_at + 1;
    const qsizetype end = std::min(m_size, i + 12);
    qsizetype semicolon = -1;
    for (qsizetype k = i; k < end; ++k) {
        if (m_data[k] == ';') {
            semicolon = k;
            break;
        }
    }
    if (semicolon < 0)
        return false;
    const QByteArrayView body(m_data + i, semicolon - i);
    m_at = semicolon + 1;
    char16_t single = 0;
    if (body == "amp")
        single = u'&';
    else if (body == "lt")
        single = u'<';
    else if (body == "gt")
        single = u'>';
    else if (body == "quot")
        single = u'"';
    else if (body == "apos")
        single = u'\'';
    if (single) {
        if (out)
            out->append(QChar(single));
        return true;
    }
    if (body.size() < 2 || body[0] != '#')
        return false;
    quint32 value = 0;
    // Only a lower-case 'x' marks hex, so "&#X41;" fails because 'X' is no digit.
    const bool hex = body[1] == 'x';
    const QByteArrayView digits = body.sliced(hex ? 2 : 1);
    // "&#x;" leaves no digits and fails; at most eight digits are read.
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    for (const char d : digits) {
        quint32 digit = 0;
        if (d >= '0' && d <= '9')
            digit = quint32(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
            digit = quint32(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
            digit = quint32(d - 'A' + 10);
        else
            return false;
        value = value * (hex ? 16 : 10) + digit;
        // Checking after each digit keeps value at most 0x10FFFF before the next step, so value *
        // 16 + 15 cannot overflow 32 bits. "&#233;" steps through 2, 23 and 233, the letter é.
        if (value > 0x10FFFF)
            return false;
    }
    if (!allowedCharacter(value))
        return false;
    if (out)
        appendCodePoint(*out, value);
    return true;
}

// "<!-- a -- b -->" stops at the first "--", finds a blank instead of '>' and fails. Comment
// bodies are never reported to the handler.
bool XMLTVPieceScanner::scanComment()
{
    // "<!--" ... "-->", with no "--" inside.
    const qsizetype bodyStart = m_at + 4;
    const QByteArrayView rest(m_data + bodyStart, m_size - bodyStart);
    const qsizetype dashes = rest.indexOf("--");
    if (dashes < 0 || bodyStart + dashes + 2 >= m_size || m_data[bodyStart + dashes + 2] != '>')
        return false;
    m_at = bodyStart + dashes + 3;
    return true;
}

// The body is passed as it stands, apart from line ends, in its own characters call, so an
// element's text may reach the handler in several calls. An empty section sends nothing, and a
// section is accepted even when the handler wants no text.
bool XMLTVPieceScanner::scanCdata()
{
    const qsizetype bodyStart = m_at + 9;
    const QByteArrayView rest(m_data + bodyStart, m_size - bodyStart);
    const qsizetype end = rest.indexOf("]]>");
    if (end < 0)
        return false;
    if (m_handler.wantsText() && end > 0) {
        m_text.truncate(0);
        appendUtf8(m_text, m_data + bodyStart, end);
        m_handler.characters(m_text);
    }
    m_at = bodyStart + end + 3;
    return true;
}
