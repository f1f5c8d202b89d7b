/*
 * Saves a guide as a JSON file and reads it back. Writing walks the channels and their programmes
 * through a Writer, which escapes and UTF-8-encodes text itself. About once per megabyte it hands
 * its buffer to a sink: appending to a QByteArray in encode, or writing to a QSaveFile in write.
 * Reading runs a strict hand-written Reader over the bytes, mapped from the file when possible,
 * and decodes straight into programme lists while sharing repeated titles, times and channel ids.
 * updatedAt is stored as seconds since 2001-01-01 UTC, and anything malformed, incomplete or
 * followed by extra data reads as no result.
 */
#include "shared/providers/XMLTVDiskCache.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Seconds from 1970-01-01 to 2001-01-01 (UTC), the epoch of "updatedAt".
constexpr double referenceDateOffset = 978307200.0;

// ---------------------------------------------------------------------------
// Writing

class Writer
{
public:
    using Sink = std::function<bool(const QByteArray &)>;

    // Reserves the flush threshold plus 64 KiB, so the buffer has room past 1 MiB for the entry
    // that crosses it before maybeFlush empties it.
    explicit Writer(Sink sink)
        : m_sink(std::move(sink))
    {
        m_buffer.reserve(flushBytes + 64 * 1024);
    }

    void raw(const char *text) { m_buffer.append(text); }
    void raw(char c) { m_buffer.append(c); }

    void string(QStringView text)
    {
        m_buffer.append('"');
        const char16_t *p = text.utf16();
        const char16_t *end = p + text.size();
        while (p < end) {
            const char32_t c = *p++;
            if (c < 0x80) {
                switch (c) {
                case '"':
                    m_buffer.append("\\\"");
                    break;
                case '\\':
                    m_buffer.append("\\\\");
                    break;
                case '\n':
                    m_buffer.append("\\n");
                    break;
                case '\r':
                    m_buffer.append("\\r");
                    break;
                case '\t':
                    m_buffer.append("\\t");
                    break;
                default:
                    if (c < 0x20) {
                        static const char hex[] = "0123456789abcdef";
                        const char escaped[] = { '\\', 'u', '0', '0', hex[c >> 4], hex[c & 15] };
                        m_buffer.append(escaped, 6);
                    } else {
                        m_buffer.append(char(c));
                    }
                }
            } else if (c < 0x800) {
                // Two-byte form: U+00E9 (é) becomes C3 A9.
                m_buffer.append(char(0xC0 | (c >> 6)));
                m_buffer.append(char(0x80 | (c & 0x3F)));
            } else if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
                const char32_t full = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
                m_buffer.append(char(0xF0 | (full >> 18)));
                m_buffer.append(char(0x80 | ((full >> 12) & 0x3F)));
                m_buffer.append(char(0x80 | ((full >> 6) & 0x3F)));
                m_buffer.append(char(0x80 | (full & 0x3F)));
            } else {
                // A lone surrogate has no UTF-8 form: the replacement character.
                const char32_t v = (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
                m_buffer.append(char(0xE0 | (v >> 12)));
                m_buffer.append(char(0x80 | ((v >> 6) & 0x3F)));
                m_buffer.append(char(0x80 | (v & 0x3F)));
            }
        }
        m_buffer.append('"');
    }

    // JSON has no literal for infinity or NaN, so these are written as 0. std::to_chars gives the
    // shortest text that reads back as the same double, which may use an exponent; the Reader
    // accepts that form.
    void number(double value)
    {
        if (!std::isfinite(value))
            value = 0;
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value);
        m_buffer.append(text, result.ptr - text);
    }

    void boolean(bool value) { m_buffer.append(value ? "true" : "false"); }

    // Below 1 MiB the buffer simply keeps growing, and the result reports whether any earlier
    // flush failed.
    bool maybeFlush()
    {
        if (m_buffer.size() < flushBytes)
            return m_ok;
        return flush();
    }

    // Once the sink fails, m_ok stays false, later buffers are dropped instead of passed on, and
    // every further call returns false; the buffer is emptied either way.
    bool flush()
    {
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_sink(m_buffer);
        m_buffer.resize(0);
        return m_ok;
    }

private:
    static constexpr qsizetype flushBytes = 1024 * 1024;
    Sink m_sink;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Writes {"updatedAt":n,"programsByChannelId":{"<channel>":[{…},…],…}}. The description and the
// two flags appear only when set, which the Reader treats as unset. Returns false at the first
// failed flush; the final flush covers the tail.
bool writeRecord(Writer &w, const XMLTVEPGData &data)
{
    w.raw("{\"updatedAt\":");
    // Converts to seconds since 2001-01-01 UTC: 2001-01-01T00:00:00Z is 978307200000 ms, which
    // becomes 978307200 - 978307200 = 0, and one day later gives 86400.
    w.number(double(data.updatedAt().toMSecsSinceEpoch()) / 1000.0 - referenceDateOffset);
    w.raw(",\"programsByChannelId\":{");
    bool firstChannel = true;
    // One channel's entries at a time: the guide is held packed.
    for (const QString &channel : data.channelIds()) {
        if (!firstChannel)
            w.raw(',');
        firstChannel = false;
        w.string(channel);
        w.raw(":[");
        bool firstItem = true;
        for (const EPGItem &item : data.programmes(channel)) {
            if (!firstItem)
                w.raw(',');
            firstItem = false;
            w.raw("{\"id\":");
            w.string(item.id);
            w.raw(",\"title\":");
            w.string(item.title);
            w.raw(",\"start\":");
            w.string(item.start);
            w.raw(",\"end\":");
            w.string(item.end);
            if (item.description) {
                w.raw(",\"description\":");
                w.string(*item.description);
            }
            w.raw(",\"epgId\":");
            w.string(item.epgId);
            w.raw(",\"channelId\":");
            w.string(item.channelId);
            w.raw(",\"startTimestamp\":");
            w.number(item.startTimestamp);
            w.raw(",\"endTimestamp\":");
            w.number(item.endTimestamp);
            if (item.hasArchive) {
                w.raw(",\"hasArchive\":");
                w.boolean(*item.hasArchive);
            }
            if (item.nowPlaying) {
                w.raw(",\"nowPlaying\":");
                w.boolean(*item.nowPlaying);
            }
            w.raw('}');
            // The sink is checked after each programme, so a failed file write stops the walk
            // early instead of formatting the rest of the guide.
            if (!w.maybeFlush())
                return false;
        }
        w.raw(']');
    }
    w.raw("}}");
    return w.flush();
}

// ---------------------------------------------------------------------------
// Reading: a strict JSON reader over the file's bytes, decoding straight
// into the record (no document tree).

class Reader
{
public:
    // Reads [begin, end) without owning it, so the bytes must stay valid while the reader runs.
    // The title and time pools last as long as the Reader.
    Reader(const char *begin, const char *end)
        : m_p(begin)
        , m_end(end)
    { }

    // Expects one top-level object. Unknown keys are skipped, and a repeated key overwrites the
    // earlier value. Only whitespace may follow the closing brace.
    std::optional<XMLTVEPGData> record()
    {
        std::optional<double> updatedAt;
        std::optional<XMLTVProgrammeTable> programmes;
        const bool ok = object([&](const std::string &key) {
            if (key == "updatedAt") {
                double value = 0;
                if (!number(value))
                    return false;
                updatedAt = value;
                return true;
            }
            if (key == "programsByChannelId") {
                XMLTVProgrammeTable read;
                if (!channels(read))
                    return false;
                programmes = std::move(read);
                return true;
            }
            return skipValue(0);
        });
        whitespace();
        if (!ok || m_p != m_end || !updatedAt || !programmes)
            return std::nullopt;
        // Reverses the writer's conversion, rounded to whole milliseconds: 86400 gives (86400 +
        // 978307200) * 1000 = 978393600000.
        const double msecs = std::round((*updatedAt + referenceDateOffset) * 1000.0);
        // Rejects NaN, infinities (which number stores for literals out of range) and millisecond
        // counts beyond 8e15 in magnitude.
        if (!std::isfinite(msecs) || std::fabs(msecs) > 8.0e15)
            return std::nullopt;
        return XMLTVEPGData(std::move(*programmes), QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC));
    }

private:
    // Bounds the recursion of skipValue over nested unknown values.
    static constexpr int maxDepth = 256;

    void whitespace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool take(char c)
    {
        whitespace();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    bool peek(char c)
    {
        whitespace();
        return m_p < m_end && *m_p == c;
    }

    // An object; `member` reads each value after its key and colon.
    template<typename Member> bool object(Member &&member)
    {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        std::string key;
        do {
            whitespace();
            if (!rawString(key) || !take(':') || !member(key))
                return false;
        } while (take(','));
        return take('}');
    }

    // Same shape as object: "[]" is accepted, while "[1,]" fails because the element reader meets
    // ']'.
    template<typename Element> bool array(Element &&element)
    {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        do {
            if (!element())
                return false;
        } while (take(','));
        return take(']');
    }

    bool isNull()
    {
        whitespace();
        if (m_end - m_p >= 4 && std::memcmp(m_p, "null", 4) == 0) {
            m_p += 4;
            return true;
        }
        return false;
    }

    // A string as UTF-8 bytes with its escapes decoded.
    bool rawString(std::string &out)
    {
        out.clear();
        if (m_p >= m_end || *m_p != '"')
            return false;
        ++m_p;
        for (;;) {
            const char *start = m_p;
            while (m_p < m_end && *m_p != '"' && *m_p != '\\' && quint8(*m_p) >= 0x20)
                ++m_p;
            out.append(start, size_t(m_p - start));
            if (m_p >= m_end || quint8(*m_p) < 0x20)
                return false;
            if (*m_p == '"') {
                ++m_p;
                return true;
            }
            ++m_p; // backslash
            if (m_p >= m_end)
                return false;
            const char e = *m_p++;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out.push_back(e);
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                char32_t code = 0;
                if (!hex4(code))
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    char32_t low = 0;
                    if (m_end - m_p >= 6 && m_p[0] == '\\' && m_p[1] == 'u') {
                        m_p += 2;
                        if (!hex4(low))
                            return false;
                        if (low >= 0xDC00 && low <= 0xDFFF)
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        else {
                            appendUtf8(out, 0xFFFD);
                            code = low;
                        }
                    } else {
                        code = 0xFFFD;
                    }
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    code = 0xFFFD;
                }
                appendUtf8(out, code);
                break;
            }
            default:
                return false;
            }
        }
    }

    // Accepts exactly four hex digits in either case and fails when fewer than four bytes remain.
    bool hex4(char32_t &value)
    {
        if (m_end - m_p < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_p++;
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= char32_t(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    static void appendUtf8(std::string &out, char32_t c)
    {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }

    // The fast path leaves m_p untouched when it meets an escape or a non-ASCII byte, so rawString
    // then rereads the string from its opening quote. Latin-1 decoding is exact here, because
    // every byte taken is below 0x80.
    bool string(QString &out)
    {
        whitespace();
        // Plain ASCII without escapes, the usual case, is read directly.
        if (m_p < m_end && *m_p == '"') {
            const char *start = m_p + 1;
            const char *q = start;
            while (q < m_end && *q != '"' && *q != '\\' && quint8(*q) >= 0x20 && quint8(*q) < 0x80)
                ++q;
            if (q < m_end && *q == '"') {
                out = QString::fromLatin1(start, q - start);
                m_p = q + 1;
                return true;
            }
        }
        if (!rawString(m_scratch))
            return false;
        // QString::fromUtf8 turns invalid byte sequences into replacement characters instead of
        // failing.
        out = QString::fromUtf8(m_scratch.data(), qsizetype(m_scratch.size()));
        return true;
    }

    // A text shared with equal texts read before (titles and times repeat
    // across hundreds of thousands of programmes).
    bool sharedString(QString &out, QSet<QString> &pool)
    {
        if (!string(out))
            return false;
        const auto it = pool.constFind(out);
        if (it != pool.constEnd())
            out = *it;
        else
            pool.insert(out);
        return true;
    }

    // Checks the JSON number grammar before converting. A leading '+' or a missing fraction or
    // exponent digit fails. "01" stops after the 0, leaving '1' for the next take to reject.
    // "-0.5e3" reads as -500.
    bool number(double &value)
    {
        whitespace();
        const char *start = m_p;
        const char *q = m_p;
        if (q < m_end && *q == '-')
            ++q;
        if (q >= m_end)
            return false;
        if (*q == '0') {
            ++q;
        } else if (*q >= '1' && *q <= '9') {
            while (q < m_end && *q >= '0' && *q <= '9')
                ++q;
        } else {
            return false;
        }
        if (q < m_end && *q == '.') {
            ++q;
            if (q >= m_end || *q < '0' || *q > '9')
                return false;
            while (q < m_end && *q >= '0' && *q <= '9')
                ++q;
        }
        if (q < m_end && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q < m_end && (*q == '+' || *q == '-'))
                ++q;
            if (q >= m_end || *q < '0' || *q > '9')
                return false;
            while (q < m_end && *q >= '0' && *q <= '9')
                ++q;
        }
        const auto result = std::from_chars(start, q, value);
        if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
            return false;
        // An out-of-range literal is stored as an infinity with the literal's sign; record rejects
        // such an updatedAt.
        if (result.ec == std::errc::result_out_of_range)
            value = (*start == '-') ? -HUGE_VAL : HUGE_VAL;
        m_p = q;
        return true;
    }

    bool boolean(bool &value)
    {
        whitespace();
        if (m_end - m_p >= 4 && std::memcmp(m_p, "true", 4) == 0) {
            m_p += 4;
            value = true;
            return true;
        }
        if (m_end - m_p >= 5 && std::memcmp(m_p, "false", 5) == 0) {
            m_p += 5;
            value = false;
            return true;
        }
        return false;
    }

    // Chooses by the first character; anything that is not a brace, bracket, quote, t, f or n must
    // parse as a number, or the skip fails.
    bool skipValue(int depth)
    {
        if (depth > maxDepth)
            return false;
        whitespace();
        if (m_p >= m_end)
            return false;
        switch (*m_p) {
        case '{':
            return object([&](const std::string &) { return skipValue(depth + 1); });
        case '[':
            return array([&] { return skipValue(depth + 1); });
        case '"':
            return rawString(m_scratch);
        case 't':
        case 'f': {
            bool ignored = false;
            return boolean(ignored);
        }
        case 'n':
            return isNull();
        default: {
            double ignored = 0;
            return number(ignored);
        }
        }
    }

    // Each key is a channel id whose value is an array of programmes; "[]" gives that channel an
    // empty list.
    bool channels(XMLTVProgrammeTable &out)
    {
        return object([&](const std::string &key) {
            // The id is converted once and handed to every programme, so equal epgId and channelId
            // texts can share it.
            const QString channel = QString::fromUtf8(key.data(), qsizetype(key.size()));
            QList<EPGItem> list;
            if (!array([&] {
                    EPGItem item;
                    if (!programme(item, channel))
                        return false;
                    list.append(std::move(item));
                    return true;
                }))
                return false;
            out.insert(channel, std::move(list));
            return true;
        });
    }

    // Each required key sets one bit, and all eight together make 255; a programme without "end"
    // reaches only 247 and fails. A repeated key overwrites the earlier value.
    bool programme(EPGItem &item, const QString &channel)
    {
        // Required: the six texts and the two numbers; optional (absent or
        // null): the description and the two flags.
        unsigned seen = 0;
        enum : unsigned {
            Id = 1,
            Title = 2,
            Start = 4,
            End = 8,
            EpgId = 16,
            ChannelId = 32,
            StartTs = 64,
            EndTs = 128
        };
        const bool ok = object([&](const std::string &key) {
            if (key == "id") {
                seen |= Id;
                return string(item.id);
            }
            if (key == "title") {
                seen |= Title;
                return sharedString(item.title, m_titles);
            }
            if (key == "start") {
                seen |= Start;
                return sharedString(item.start, m_times);
            }
            if (key == "end") {
                seen |= End;
                return sharedString(item.end, m_times);
            }
            if (key == "description") {
                if (isNull()) {
                    item.description.reset();
                    return true;
                }
                QString text;
                if (!string(text))
                    return false;
                item.description = std::move(text);
                return true;
            }
            if (key == "epgId" || key == "channelId") {
                QString text;
                if (!string(text))
                    return false;
                // An id equal to the channel key takes the channel's string, so the two share one
                // buffer.
                if (text == channel)
                    text = channel;
                (key == "epgId" ? item.epgId : item.channelId) = std::move(text);
                seen |= key == "epgId" ? EpgId : ChannelId;
                return true;
            }
            if (key == "startTimestamp") {
                seen |= StartTs;
                return number(item.startTimestamp);
            }
            if (key == "endTimestamp") {
                seen |= EndTs;
                return number(item.endTimestamp);
            }
            if (key == "hasArchive" || key == "nowPlaying") {
                std::optional<bool> &field = key == "hasArchive" ? item.hasArchive : item.nowPlaying;
                if (isNull()) {
                    field.reset();
                    return true;
                }
                bool value = false;
                if (!boolean(value))
                    return false;
                field = value;
                return true;
            }
            // Unknown keys are skipped; depth 1 counts the programme object when bounding nesting.
            return skipValue(1);
        });
        return ok && seen == 255;
    }

    const char *m_p;
    const char *m_end;
    std::string m_scratch;
    QSet<QString> m_titles;
    QSet<QString> m_times;
};

} // namespace

// Hashes the key's UTF-8 with SHA-256 into 64 lowercase hex characters plus ".json", so every key
// maps to a name of fixed length and safe characters.
QString XMLTVDiskCache::fileName(const QString &key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex())
        + QStringLiteral(".json");
}

// The sink never fails, so writeRecord's result needs no check here.
QByteArray XMLTVDiskCache::encode(const XMLTVEPGData &data)
{
    QByteArray out;
    Writer writer([&](const QByteArray &bytes) {
        out.append(bytes);
        return true;
    });
    writeRecord(writer, data);
    return out;
}

// QSaveFile writes beside the target and replaces it only on commit; cancelWriting after a failed
// write leaves any existing file as it was.
bool XMLTVDiskCache::write(const QString &path, const XMLTVEPGData &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    Writer writer([&](const QByteArray &bytes) { return file.write(bytes) == bytes.size(); });
    if (!writeRecord(writer, data)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<XMLTVEPGData> XMLTVDiskCache::decode(QByteArrayView json)
{
    Reader reader(json.data(), json.data() + json.size());
    return reader.record();
}

// A file that is missing, unreadable or empty yields no result. Every text is decoded into
// QStrings of its own, so the mapping can be released before the record is returned.
std::optional<XMLTVEPGData> XMLTVDiskCache::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size <= 0)
        return std::nullopt;
    // Mapped rather than read: the pages are the file's own and cost no
    // copy however large the guide.
    if (uchar *mapped = file.map(0, size)) {
        auto result = decode(QByteArrayView(reinterpret_cast<const char *>(mapped), size));
        file.unmap(mapped);
        return result;
    }
    // Used when mapping is not possible; a read shorter than the reported size counts as a
    // failure.
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size)
        return std::nullopt;
    return decode(bytes);
}
