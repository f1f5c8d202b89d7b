/*
 * Validates UTF-8 piece by piece. add() buffers the first bytes until decide() can tell from a
 * byte-order mark, zero bytes or the XML declaration whether the text is UTF-8; after that,
 * check() runs wellFormedPrefix() over each piece. A sequence cut off by the end of a piece is
 * kept in m_carry and completed from the next piece, and finish() fails if one is still open at
 * the end. A failed state stays failed, and a text judged to be in another encoding is never
 * checked.
 */
#include "shared/providers/XMLTVUtf8Check.h"

#include <QString>

#include <cstring>

namespace {

// The most bytes read before the encoding is judged.
constexpr qsizetype headBytes = 1024;

// Continuation bytes have the form 10xxxxxx.
bool isContinuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}

} // namespace

const QString &XMLTVUtf8Check::message()
{
    // Built on the first call and returned by reference ever after.
    static const QString text = QStringLiteral("Encountered incorrectly encoded content.");
    return text;
}

qsizetype XMLTVUtf8Check::wellFormedPrefix(QByteArrayView bytes, qsizetype *incomplete)
{
    *incomplete = 0;
    const auto *d = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, d + i, 8);
            // The mask keeps each byte's high bit; a zero result means eight ASCII bytes, which
            // are skipped at once. memcpy reads the word without an alignment requirement.
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = d[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence and the range of its second byte
        // (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF).
        qsizetype length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2. After
        // E0 the second byte must be A0..BF (lower values would encode below U+0800), and after ED
        // it must be 80..9F, which keeps out U+D800..DFFF.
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
            // Continuation bytes, C0, C1 and F5..FF never lead a sequence.
            return i;
        }
        for (qsizetype k = 1; k < length; ++k) {
            if (i + k >= n) {
                *incomplete = n - i; // valid so far, cut by the end
                return i;
            }
            const unsigned char next = d[i + k];
            // Only the second byte has the narrowed range; the later bytes are plain
            // continuations.
            if (k == 1 ? (next < low || next > high) : !isContinuation(next))
                return i;
        }
        i += length;
    }
    return i;
}

bool XMLTVUtf8Check::add(QByteArrayView bytes)
{
    // While the state is undecided, pieces accumulate in m_head. Once the state is decided, the
    // whole buffered head is checked as one piece, so no byte read before the decision escapes the
    // check. When checking is off, add() returns true without looking at the bytes.
    if (m_state == State::undecided) {
        m_head.append(bytes.data(), bytes.size());
        decide(false);
        if (m_state == State::undecided)
            return true;
        // exchange empties m_head, so its bytes are neither kept nor checked twice.
        const QByteArray head = std::exchange(m_head, QByteArray());
        return m_state != State::checking || check(head);
    }
    if (m_state == State::checking)
        return check(bytes);
    return m_state != State::failed;
}

bool XMLTVUtf8Check::finish()
{
    // A text shorter than four bytes, or one whose declaration never closed, is decided here with
    // final set, and its head is then checked.
    if (m_state == State::undecided) {
        decide(true);
        const QByteArray head = std::exchange(m_head, QByteArray());
        if (m_state == State::checking && !check(head))
            return false;
    }
    // Bytes left in m_carry mean the text ended inside a sequence.
    if (m_state == State::checking && !m_carry.isEmpty())
        m_state = State::failed;
    return m_state != State::failed;
}

void XMLTVUtf8Check::decide(bool final)
{
    const QByteArrayView head = m_head;
    // Returns with the state still undecided while more bytes could change the verdict: fewer than
    // four bytes, or a declaration whose ?> has not arrived within headBytes. With final set, it
    // decides on what it has.
    if (head.size() < 4 && !final)
        return;
    const QByteArrayView start = head.first(std::min<qsizetype>(4, head.size()));
    // UTF-16 or UTF-32: a byte-order mark or zero bytes among the first four.
    if (start.startsWith("\xFE\xFF") || start.startsWith("\xFF\xFE") || start.contains('\0')) {
        m_state = State::off;
        return;
    }
    QByteArrayView text = head;
    // A UTF-8 byte-order mark is skipped before looking for the declaration.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    if (!text.startsWith("<?xml")) {
        m_state = State::checking; // no declaration: UTF-8
        return;
    }
    const qsizetype end = text.indexOf("?>");
    if (end < 0 && head.size() < headBytes && !final)
        return; // the declaration is still arriving
    // With no ?> found (after headBytes, or at the end), the whole head is searched for the
    // encoding.
    const QByteArrayView declaration = end < 0 ? text : text.first(end);
    const qsizetype at = declaration.indexOf("encoding");
    // Every return below that does not set another state leaves checking on: no encoding named, or
    // one written in a form this parse does not take apart.
    m_state = State::checking;
    if (at < 0)
        return;
    // at + 8 skips the word "encoding". For encoding = "UTF-8", the value after '=' and the quote
    // is UTF-8", and close finds the closing quote at 5.
    QByteArrayView value = declaration.sliced(at + 8).trimmed();
    if (!value.startsWith('='))
        return;
    value = value.sliced(1).trimmed();
    if (value.isEmpty() || (value[0] != '"' && value[0] != '\''))
        return;
    const qsizetype close = value.sliced(1).indexOf(value[0]);
    if (close < 0)
        return;
    // Lower-cased, so "UTF-8" and "Utf8" match as well.
    const QByteArray name = value.sliced(1, close).toByteArray().toLower();
    if (name != "utf-8" && name != "utf8")
        m_state = State::off; // the reader decodes other encodings itself
}

bool XMLTVUtf8Check::check(QByteArrayView bytes)
{
    // First completes the sequence carried over from the last piece, taking only the bytes it
    // still needs, then validates the rest of the piece; a new cut sequence at the end is carried
    // forward. With E2 carried and a piece 82 AC 41, take is 2, the joined E2 82 AC is complete,
    // the carry clears, and 41 is checked on its own.
    QByteArrayView rest = bytes;
    if (!m_carry.isEmpty()) {
        // The sequence the last piece began (its lead byte is valid).
        const auto lead = static_cast<unsigned char>(m_carry[0]);
        // The lead was accepted by wellFormedPrefix, so it is in C2..F4, and these thresholds give
        // its length.
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const qsizetype take = std::min(length - m_carry.size(), rest.size());
        const QByteArray joined = m_carry + rest.first(take).toByteArray();
        qsizetype incomplete = 0;
        const qsizetype good = wellFormedPrefix(joined, &incomplete);
        if (good == joined.size()) {
            m_carry.clear();
        } else if (good == 0 && incomplete == joined.size()) {
            m_carry = joined; // still unfinished
        } else {
            m_state = State::failed;
            return false;
        }
        rest = rest.sliced(take);
    }
    qsizetype incomplete = 0;
    const qsizetype good = wellFormedPrefix(rest, &incomplete);
    // Anything other than well-formed bytes, optionally followed by one open sequence at the end,
    // fails.
    if (good + incomplete != rest.size()) {
        m_state = State::failed;
        return false;
    }
    if (incomplete > 0)
        m_carry = rest.sliced(good).toByteArray();
    return true;
}
