#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small, fast JSON reader for the provider's answers.
//
// Catalogue answers reach tens of megabytes, so the reader does not build a
// QJsonDocument: it parses the bytes once into a flat "tape" of nodes in
// document order. Strings without escapes point into the source bytes;
// strings with escapes, and texts made by the clean-up step, live in a side
// buffer of the document. A container node records the index one past its
// subtree, so skipping a value is O(1).
//
// The provider clean-up (numeric texts under known keys become numbers,
// structured values under known text keys become compact JSON text) runs
// on the tape in place: see sanitize().

enum class XtreamJsonType : std::uint8_t { Null, False, True, Number, String, Array, Object };

class XtreamJsonDocument;

// A cheap handle to one value of a document. A default-constructed value
// stands for "no such member" (absent key).
class XtreamJsonValue
{
public:
    XtreamJsonValue() = default;
    XtreamJsonValue(const XtreamJsonDocument *doc, std::uint32_t index)
        : m_doc(doc)
        , m_index(index)
    { }

    bool isPresent() const { return m_doc != nullptr; }
    XtreamJsonType type() const;
    bool isNull() const { return isPresent() && type() == XtreamJsonType::Null; }
    bool isAbsentOrNull() const { return !isPresent() || type() == XtreamJsonType::Null; }
    bool isString() const { return isPresent() && type() == XtreamJsonType::String; }
    bool isNumber() const { return isPresent() && type() == XtreamJsonType::Number; }
    bool isBool() const;
    bool isObject() const { return isPresent() && type() == XtreamJsonType::Object; }
    bool isArray() const { return isPresent() && type() == XtreamJsonType::Array; }

    // Strings: the UTF-8 bytes (escapes already decoded) and the text.
    std::string_view utf8() const;
    QString toString() const;

    // Numbers. A number written without fraction or exponent that fits in
    // 64 signed bits is an integer; every number also reads as a double.
    bool isInteger() const;
    std::int64_t toInt64() const;
    double toDouble() const;
    bool toBool() const;

    // Containers.
    std::uint32_t size() const;
    XtreamJsonValue member(std::string_view key) const; // last member with that key

    class MemberIterator;
    class ElementIterator;
    struct Members;
    struct Elements;
    Members members() const;
    Elements elements() const;

    std::uint32_t index() const { return m_index; }
    const XtreamJsonDocument *document() const { return m_doc; }

    // Compact JSON text of this value (no white space). Fails (nullopt) on
    // a non-finite number, like the platform writer.
    std::optional<std::string> toCompactJson() const;

private:
    const XtreamJsonDocument *m_doc = nullptr;
    std::uint32_t m_index = 0;
};

class XtreamJsonDocument
{
public:
    struct Node
    {
        XtreamJsonType type = XtreamJsonType::Null;
        std::uint8_t flags = 0;
        std::uint32_t end = 0; // index one past the subtree
        std::uint32_t length = 0; // string bytes, or container children (object: members)
        union {
            std::int64_t integer;
            double number;
            std::uint64_t offset; // string offset into the source or the side buffer
        };
        Node()
            : integer(0)
        { }
    };
    enum : std::uint8_t { External = 1, Integer = 2 };

    XtreamJsonDocument() = default;

    // Parses exactly one JSON value (surrounding white space allowed; a UTF-8
    // byte order mark is skipped). The source bytes must outlive the
    // document: the document keeps a view of them, so a temporary byte array
    // is refused at compile time.
    bool parse(QByteArrayView source);
    bool parse(QByteArray &&) = delete;
    bool parse(std::string &&) = delete;

    // Parses one value starting at `pos` within `source` and leaves `pos`
    // after it. Used to read a large list one element at a time.
    bool parseValueAt(QByteArrayView source, std::size_t &pos);
    bool parseValueAt(QByteArray &&, std::size_t &) = delete;

    void clear();
    bool isValid() const { return !m_nodes.empty(); }
    XtreamJsonValue root() const { return isValid() ? XtreamJsonValue(this, 0) : XtreamJsonValue(); }

    // The provider clean-up, in place, on the whole document. Returns false
    // when a rewritten number is not finite: the platform writer then rejects
    // the document and the caller must fall back to the unchanged bytes.
    bool sanitize();

    const Node &node(std::uint32_t i) const { return m_nodes[i]; }
    std::string_view stringBytes(const Node &n) const;

private:
    friend class XtreamJsonParser;
    bool sanitizeValue(std::uint32_t i);
    void rewriteNumericText(Node &n, bool &finite);
    void rewriteAsText(std::uint32_t i);

    QByteArrayView m_source;
    std::vector<Node> m_nodes;
    std::string m_extra;
};

class XtreamJsonValue::MemberIterator
{
public:
    MemberIterator(const XtreamJsonDocument *doc, std::uint32_t i)
        : m_doc(doc)
        , m_i(i)
    { }
    std::pair<std::string_view, XtreamJsonValue> operator*() const
    {
        return { m_doc->stringBytes(m_doc->node(m_i)), XtreamJsonValue(m_doc, m_i + 1) };
    }
    MemberIterator &operator++()
    {
        m_i = m_doc->node(m_i + 1).end;
        return *this;
    }
    bool operator!=(const MemberIterator &o) const { return m_i != o.m_i; }

private:
    const XtreamJsonDocument *m_doc;
    std::uint32_t m_i;
};

class XtreamJsonValue::ElementIterator
{
public:
    ElementIterator(const XtreamJsonDocument *doc, std::uint32_t i)
        : m_doc(doc)
        , m_i(i)
    { }
    XtreamJsonValue operator*() const { return XtreamJsonValue(m_doc, m_i); }
    ElementIterator &operator++()
    {
        m_i = m_doc->node(m_i).end;
        return *this;
    }
    bool operator!=(const ElementIterator &o) const { return m_i != o.m_i; }

private:
    const XtreamJsonDocument *m_doc;
    std::uint32_t m_i;
};

struct XtreamJsonValue::Members
{
    MemberIterator b, e;
    MemberIterator begin() const { return b; }
    MemberIterator end() const { return e; }
};

struct XtreamJsonValue::Elements
{
    ElementIterator b, e;
    ElementIterator begin() const { return b; }
    ElementIterator end() const { return e; }
};

// Reads a JSON list one element at a time without holding the whole tree.
// The reader keeps a view of the source bytes, which must outlive it: a
// temporary byte array is refused at compile time.
class XtreamJsonListReader
{
public:
    explicit XtreamJsonListReader(QByteArrayView source);
    explicit XtreamJsonListReader(QByteArray &&) = delete;
    explicit XtreamJsonListReader(std::string &&) = delete;

    // A reader of one stretch of the list: from the element that starts at
    // byte `elementStart` (0: from the list's start) up to `stopAt`, where
    // the next stretch's first element starts (-1: to the end of the list).
    XtreamJsonListReader(QByteArrayView source, qsizetype elementStart, qsizetype stopAt);
    XtreamJsonListReader(QByteArray &&, qsizetype, qsizetype) = delete;

    // False when the bytes do not start (after white space) with "[".
    bool isList() const { return m_isList; }
    // After the last element: true when the stretch ended exactly at
    // `stopAt` (or, without one, at a well-formed end of the list).
    bool landed() const { return m_done && !m_failed && (m_stopAt < 0 || m_landed); }

    // The start of an element after `from`: a "{" that follows "}" and ","
    // (white space allowed between) and begins with `head` (the first
    // element's opening, e.g. {"num"). Only a candidate: a nested object may
    // look the same; a stretch that ends exactly there proves it. -1 when
    // none.
    static qsizetype findElementStart(QByteArrayView source, qsizetype from, QByteArrayView head);
    // Counts the elements of a stretch (as the stretch reader would read
    // them) by skipping over them without building anything: brackets are
    // matched and texts skipped, but numbers and words are not checked.
    // `landed` as landed() of a reader of the same stretch.
    static qsizetype countElements(
        QByteArrayView source, qsizetype elementStart, qsizetype stopAt, bool &landed);

    // The opening of the list's first element up to the end of its first key
    // ({"num"), or empty when the list does not start with an object.
    static QByteArrayView firstElementHead(QByteArrayView source);

    // Parses the next element into `element`. Returns false at the end of the
    // list or on a syntax error (see failed()).
    bool next(XtreamJsonDocument &element);
    // True when the list is malformed (also when trailing bytes follow it).
    bool failed() const { return m_failed; }
    // Bytes of the element read last.
    qsizetype lastElementSize() const { return m_lastSize; }
    // Bytes read so far.
    qsizetype position() const { return qsizetype(m_pos); }

private:
    QByteArrayView m_source;
    std::size_t m_pos = 0;
    bool m_isList = false;
    bool m_failed = false;
    bool m_done = false;
    bool m_first = true;
    bool m_landed = false;
    bool m_atElement = false;
    qsizetype m_lastSize = 0;
    qsizetype m_stopAt = -1;
};

namespace XtreamJsonText {

// Spaces (every Unicode space separator, no-break space included) and tabs
// removed from both ends; line breaks stay.
std::string_view trimSpacesAndTabs(std::string_view utf8);

// An optional "+" or "-" then one or more ASCII digits, nothing else, within
// 64 signed bits.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

// C-locale text to double; the whole text must be consumed ("inf" and "nan"
// read as the special values).
std::optional<double> parseDouble(std::string_view text);

// The shortest decimal text that reads back to the same double, whole values
// keeping a fractional part (8 -> "8.0", 7.25 -> "7.25").
QString doubleToText(double value);

// Appends `value` as a JSON string literal (with quotes) to `out`.
void appendQuoted(std::string &out, std::string_view utf8);

} // namespace XtreamJsonText

// The member names the provider clean-up rewrites, at any depth, matched
// exactly: numeric texts under `numericFieldKeys` become numbers (or null);
// objects and lists under `textFieldKeys` become their compact JSON text
// (numbers and Booleans there become null).
inline constexpr std::string_view numericFieldKeys[] = {
    "rating",
    "rating_5based",
    "rating5based",
    "tmdb",
    "tmdb_id",
    "tv_archive",
    "tv_archive_duration",
    "parent_id",
    "duration_secs",
    "bitrate",
    "episode_num",
    "season",
    "num",
    "stream_id",
    "series_id",
    "category_id_int",
    "auth",
    "active_cons",
};
inline constexpr std::string_view textFieldKeys[] = { "audio", "video", "audio_channels", "video_quality" };

// The provider clean-up of a parsed value, in place (the whole document).
// False when a rewritten number is not finite (see XtreamJsonDocument).
inline bool sanitizeJSONValue(XtreamJsonDocument &document)
{
    return document.sanitize();
}

// The provider clean-up on raw bytes: parse, sanitise, write back compact
// JSON. Any failure (not JSON, top level not an object or a list, a
// non-finite number) returns the input unchanged.
QByteArray sanitizeJSONData(const QByteArray &data);
