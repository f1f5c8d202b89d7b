#include "shared/providers/XMLTVDocumentParser.h"

#include "shared/providers/XMLTVError.h"
#include "shared/providers/XMLTVSegmentParser.h"

#include <QMutexLocker>
#include <QThreadPool>

#include <cstring>
#include <ctime>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct XMLTVDocumentParser::Piece
{
    QByteArray prefix; // empty for the first piece
    QByteArray content;
    bool last = false;
    bool overlong = false; // a stretch given up without a place to cut
    XMLTVSegmentParser::Result result;
    std::exception_ptr error;
    bool done = false;
};

namespace {

// Position of `needle` in data[from, size), or -1.
qsizetype findBytes(const char *data, qsizetype size, qsizetype from, const char *needle, qsizetype length)
{
    if (from < 0)
        from = 0;
    const QByteArrayView haystack(data + from, size - from);
    const qsizetype at = haystack.indexOf(QByteArrayView(needle, length));
    return at < 0 ? -1 : from + at;
}

// Position of the first '"', '\'' or '>' in data[from, size), or size: the
// bytes that matter inside a tag (attribute values may hold a '>').
qsizetype findTagByte(const char *data, qsizetype from, qsizetype size)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i close = _mm_set1_epi8('>');
    while (i + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i hit = _mm_or_si128(
            _mm_cmpeq_epi8(v, close), _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, apostrophe)));
        if (const int mask = _mm_movemask_epi8(hit))
            return i + __builtin_ctz(unsigned(mask));
        i += 16;
    }
#endif
    while (i < size && data[i] != '"' && data[i] != '\'' && data[i] != '>')
        ++i;
    return i;
}

// Whether a declared encoding keeps "<", ">", quotes and ASCII letters as
// single bytes of their own (so the document can be cut by its bytes).
bool asciiCompatible(QByteArray encoding)
{
    encoding = encoding.trimmed().toLower();
    static const char *const prefixes[] = { "utf-8", "utf8", "us-ascii", "ascii", "iso-8859", "iso8859",
        "latin", "windows-125", "cp125", "koi8" };
    for (const char *prefix : prefixes) {
        if (encoding.startsWith(prefix))
            return true;
    }
    return false;
}

// The element name of a start tag ("<tv a='b'>" gives "tv").
QByteArrayView rootName(QByteArrayView tag)
{
    QByteArrayView name = tag.sliced(1);
    qsizetype end = 0;
    while (end < name.size() && name[end] != '>' && name[end] != '/' && name[end] != ' ' && name[end] != '\t'
        && name[end] != '\r' && name[end] != '\n')
        ++end;
    return name.first(end);
}

} // namespace

XMLTVDocumentParser::XMLTVDocumentParser(Options options)
    : m_options(options)
{
    // Local times are written in the zone the system has now.
    tzset();
    if (m_options.gzip)
        m_inflater = std::make_unique<XMLTVGzipInflater>(m_options.maxInflatedBytes);
    if (!m_options.pool)
        switchToSingle();
    else
        m_buffer.reserve(std::min<qsizetype>(m_options.pieceBytes, 64 * 1024 * 1024) + 256 * 1024);
}

XMLTVDocumentParser::~XMLTVDocumentParser()
{
    waitForAll();
}

XMLTVEPGData::Programmes XMLTVDocumentParser::parse(QByteArrayView document, Options options)
{
    XMLTVDocumentParser parser(options);
    parser.feed(document);
    return parser.finish();
}

void XMLTVDocumentParser::feed(QByteArrayView bytes)
{
    if (m_inflater)
        m_inflater->feed(bytes, [this](QByteArrayView inflated) { consume(inflated); });
    else
        consume(bytes);
}

void XMLTVDocumentParser::consume(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_mode == Mode::single) {
        m_single->addData(bytes);
        return;
    }
    // Scanned a slice at a time, so that a cut never has to carry a long
    // unscanned tail over into the next piece.
    constexpr qsizetype slice = 256 * 1024;
    for (qsizetype at = 0; at < bytes.size(); at += slice) {
        const QByteArrayView part = bytes.sliced(at, std::min(slice, bytes.size() - at));
        if (m_mode == Mode::single) {
            m_single->addData(bytes.sliced(at));
            return;
        }
        throwIfFailed();
        m_buffer.append(part.data(), part.size());
        scan();
        if (m_mode == Mode::pieces && m_buffer.size() > m_options.maxStretchBytes)
            stretchTooLong();
    }
    throwIfFailed();
}

void XMLTVDocumentParser::throwIfFailed()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_failed)
            return;
    }
    // The result is an error already: the first failure in document order,
    // once the pieces before it are done.
    waitForAll();
    for (const auto &piece : m_pieces) {
        if (piece->error)
            std::rethrow_exception(piece->error);
    }
}

void XMLTVDocumentParser::stretchTooLong()
{
    const qsizetype n = m_buffer.size();
    if (m_lex == Lex::text && m_depth == 1 && !m_rootClosed) {
        // Text between two children of the root: cut anywhere but inside an
        // entity reference or a "]]>" that the reader must see whole.
        qsizetype end = n;
        const qsizetype amp = m_buffer.lastIndexOf('&');
        if (amp >= 0 && m_buffer.indexOf(';', amp) < 0)
            end = amp;
        while (end > 0 && m_buffer[end - 1] == ']')
            --end;
        if (end > 0) {
            cutAt(end);
            return;
        }
    }
    if (m_lex == Lex::text && m_rootClosed) {
        // Blanks after the root mean nothing: kept as one.
        qsizetype end = n;
        while (end > m_tokenStart
            && (m_buffer[end - 1] == ' ' || m_buffer[end - 1] == '\n' || m_buffer[end - 1] == '\r'
                || m_buffer[end - 1] == '\t'))
            --end;
        if (n - end > 1) {
            m_buffer.truncate(end + 1);
            m_scan = m_buffer.size();
            if (m_buffer.size() <= m_options.maxStretchBytes)
                return;
        }
    }
    // Nowhere to cut: the reader of the stretch says what is wrong with it,
    // or the document fails for its length; the rest is not read.
    dispatch(std::exchange(m_buffer, QByteArray()), true, true);
    waitForAll();
    throwIfFailed();
}

XMLTVSegmentParser::Limits XMLTVDocumentParser::limits()
{
    XMLTVSegmentParser::Limits limits;
    limits.endedBeforeDropped = m_options.endedBeforeDropped;
    limits.programmeCount = &m_programmeCount;
    limits.maxProgrammes = m_options.maxProgrammes;
    limits.texts = &m_texts;
    return limits;
}

void XMLTVDocumentParser::switchToSingle()
{
    m_mode = Mode::single;
    m_single = std::make_unique<XMLTVSegmentParser>(m_options.nowSeconds, limits());
    if (!m_buffer.isEmpty()) {
        const QByteArray gathered = std::exchange(m_buffer, QByteArray());
        m_single->addData(gathered);
    }
    m_buffer = QByteArray();
}

void XMLTVDocumentParser::scan()
{
    // A small scanner that follows the markup just far enough to know the
    // element depth: text, tags (with quoted attribute values), comments,
    // CDATA sections, processing instructions and declarations.
    while (m_mode != Mode::single) {
        const char *d = m_buffer.constData();
        const qsizetype n = m_buffer.size();
        if (m_scan >= n)
            return;
        switch (m_lex) {
        case Lex::text: {
            const void *lt = std::memchr(d + m_scan, '<', size_t(n - m_scan));
            if (!lt) {
                m_scan = n;
                if (!m_rootSeen && n > maxPrefixBytes)
                    switchToSingle();
                return;
            }
            m_tokenStart = static_cast<const char *>(lt) - d;
            m_scan = m_tokenStart + 1;
            m_lex = Lex::markup;
            break;
        }
        case Lex::markup: {
            const char c = d[m_scan];
            if (c == '/') {
                m_lex = Lex::endTag;
                ++m_scan;
            } else if (c == '?') {
                m_lex = Lex::instruction;
                ++m_scan;
            } else if (c == '!') {
                m_lex = Lex::bang;
                ++m_scan;
            } else {
                m_lex = Lex::startTag;
                m_quote = 0;
            }
            break;
        }
        case Lex::bang: {
            // "<!--", "<![CDATA[" or a declaration ("<!DOCTYPE").
            const qsizetype available = n - m_tokenStart;
            const char third = available > 2 ? d[m_tokenStart + 2] : 0;
            if (available < 3 || (third == '-' && available < 4) || (third == '[' && available < 9)) {
                m_scan = n; // wait for more
                return;
            }
            if (third == '-' && d[m_tokenStart + 3] == '-') {
                m_lex = Lex::comment;
                m_scan = m_tokenStart + 4;
            } else if (third == '[' && std::memcmp(d + m_tokenStart, "<![CDATA[", 9) == 0) {
                m_lex = Lex::cdata;
                m_scan = m_tokenStart + 9;
            } else {
                m_lex = Lex::declaration;
                m_scan = m_tokenStart + 2;
                m_quote = 0;
            }
            break;
        }
        case Lex::comment:
        case Lex::cdata:
        case Lex::instruction: {
            const char *terminator = m_lex == Lex::comment ? "-->" : m_lex == Lex::cdata ? "]]>" : "?>";
            const qsizetype length = qsizetype(std::strlen(terminator));
            const qsizetype bodyStart = m_tokenStart
                + (m_lex == Lex::comment      ? 4
                        : m_lex == Lex::cdata ? 9
                                              : 2);
            const qsizetype at
                = findBytes(d, n, std::max(bodyStart, m_scan - (length - 1)), terminator, length);
            if (at < 0) {
                m_scan = n;
                if (!m_rootSeen && n > maxPrefixBytes)
                    switchToSingle();
                return;
            }
            m_scan = at + length;
            m_lex = Lex::text;
            break;
        }
        case Lex::declaration: {
            for (; m_scan < n; ++m_scan) {
                const char c = d[m_scan];
                if (m_quote) {
                    if (c == m_quote)
                        m_quote = 0;
                } else if (c == '"' || c == '\'') {
                    m_quote = c;
                } else if (c == '[') {
                    // An internal subset may declare entities whose text holds
                    // markup: such documents are read in one piece.
                    switchToSingle();
                    return;
                } else if (c == '>') {
                    break;
                }
            }
            if (m_scan >= n) {
                if (!m_rootSeen && n > maxPrefixBytes)
                    switchToSingle();
                return;
            }
            ++m_scan;
            m_lex = Lex::text;
            break;
        }
        case Lex::startTag: {
            for (;;) {
                if (m_quote) {
                    const void *end = std::memchr(d + m_scan, m_quote, size_t(n - m_scan));
                    if (!end) {
                        m_scan = n;
                        break;
                    }
                    m_scan = static_cast<const char *>(end) - d + 1;
                    m_quote = 0;
                    continue;
                }
                m_scan = findTagByte(d, m_scan, n);
                if (m_scan >= n || d[m_scan] == '>')
                    break;
                m_quote = d[m_scan++];
            }
            if (m_scan >= n) {
                if (!m_rootSeen && n > maxPrefixBytes)
                    switchToSingle();
                return;
            }
            const bool empty = d[m_scan - 1] == '/';
            ++m_scan;
            m_lex = Lex::text;
            if (m_depth == 0) {
                if (m_rootSeen) {
                    // A second top-level element: not well-formed, which the
                    // reader of the last piece reports.
                    m_rootClosed = true;
                    break;
                }
                rootStarted(m_tokenStart, m_scan, empty);
                if (m_mode == Mode::single)
                    return;
                if (empty)
                    m_rootClosed = true;
                else
                    m_depth = 1;
                break;
            }
            if (!empty)
                ++m_depth;
            else if (m_depth == 1)
                cutAfter(m_scan);
            break;
        }
        case Lex::endTag: {
            const void *gt = std::memchr(d + m_scan, '>', size_t(n - m_scan));
            if (!gt) {
                m_scan = n;
                return;
            }
            m_scan = static_cast<const char *>(gt) - d + 1;
            m_lex = Lex::text;
            if (m_depth > 0)
                --m_depth;
            if (m_depth == 0)
                m_rootClosed = true;
            else if (m_depth == 1)
                cutAfter(m_scan);
            break;
        }
        }
    }
}

bool XMLTVDocumentParser::splittablePrologue(qsizetype prologEnd, QByteArrayView rootTag) const
{
    if (prologEnd + rootTag.size() > maxPrefixBytes)
        return false;
    const QByteArrayView prolog(m_buffer.constData(), prologEnd);
    QByteArrayView rest = prolog;
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    // A document in UTF-16 or UTF-32 (a byte-order mark or zero bytes).
    if (prolog.startsWith("\xFE\xFF") || prolog.startsWith("\xFF\xFE") || prolog.contains('\0')
        || rootTag.contains('\0'))
        return false;
    if (rest.startsWith("<?xml")) {
        const qsizetype end = rest.indexOf("?>");
        const QByteArrayView declaration = end < 0 ? rest : rest.first(end);
        const qsizetype at = declaration.indexOf("encoding");
        if (at >= 0) {
            QByteArrayView value = declaration.sliced(at + 8);
            const qsizetype open = value.indexOf('=');
            if (open < 0)
                return false;
            value = value.sliced(open + 1).trimmed();
            if (value.isEmpty() || (value[0] != '"' && value[0] != '\''))
                return false;
            const qsizetype close = value.sliced(1).indexOf(value[0]);
            if (close < 0 || !asciiCompatible(value.sliced(1, close).toByteArray()))
                return false;
        }
    }
    // A root that is itself one of the elements read would be read again
    // in front of every piece.
    const QByteArrayView name = rootName(rootTag);
    return name != "programme" && name != "title" && name != "desc";
}

void XMLTVDocumentParser::rootStarted(qsizetype tagStart, qsizetype tagEnd, bool empty)
{
    m_rootSeen = true;
    const QByteArrayView rootTag(m_buffer.constData() + tagStart, tagEnd - tagStart);
    if (empty || !splittablePrologue(tagStart, rootTag)) {
        switchToSingle();
        return;
    }
    m_mode = Mode::pieces;
    m_prefix = m_buffer.left(tagEnd);
    if (utf8Prologue(tagStart))
        m_quickRoot = rootName(rootTag).toByteArray();
}

bool XMLTVDocumentParser::utf8Prologue(qsizetype prologEnd) const
{
    QByteArrayView rest(m_buffer.constData(), prologEnd);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    if (!rest.startsWith("<?xml"))
        return true;
    const qsizetype end = rest.indexOf("?>");
    const QByteArrayView declaration = end < 0 ? rest : rest.first(end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return true;
    QByteArrayView value = declaration.sliced(at + 8).trimmed();
    if (!value.startsWith('='))
        return false;
    value = value.sliced(1).trimmed();
    if (value.isEmpty() || (value[0] != '"' && value[0] != '\''))
        return false;
    const qsizetype close = value.sliced(1).indexOf(value[0]);
    if (close < 0)
        return false;
    const QByteArray name = value.sliced(1, close).toByteArray().toLower();
    return name == "utf-8" || name == "utf8";
}

void XMLTVDocumentParser::cutAfter(qsizetype end)
{
    if (m_rootClosed || end < m_options.pieceBytes)
        return;
    cutAt(end);
}

void XMLTVDocumentParser::cutAt(qsizetype end)
{
    QByteArray piece = std::exchange(m_buffer, takeSpareBuffer());
    m_buffer.append(piece.constData() + end, piece.size() - end);
    piece.truncate(end);
    m_scan -= end;
    m_tokenStart = 0;
    dispatch(std::move(piece), false);
}

void XMLTVDocumentParser::dispatch(QByteArray content, bool last, bool overlong)
{
    waitForRoom();
    auto piece = std::make_shared<Piece>();
    {
        QMutexLocker lock(&m_mutex);
        if (!m_pieces.empty())
            piece->prefix = m_prefix;
        piece->content = std::move(content);
        piece->last = last;
        piece->overlong = overlong;
        m_pieces.push_back(piece);
        ++m_running;
    }
    const double now = m_options.nowSeconds;
    const XMLTVSegmentParser::Limits pieceLimits = limits();
    const qsizetype stretchLimit = m_options.maxStretchBytes;
    // Pieces after the first of a UTF-8 document go to the quick scanner
    // first (the first one carries the prolog, which the full reader checks).
    const QByteArray quickRoot = piece->prefix.isEmpty() || overlong ? QByteArray() : m_quickRoot;
    m_options.pool->start([this, piece, now, pieceLimits, stretchLimit, quickRoot] {
        XMLTVSegmentParser::Result result;
        std::exception_ptr error;
        try {
            bool read = false;
            if (!quickRoot.isEmpty()) {
                XMLTVSegmentParser quick(now, pieceLimits);
                if (quick.readPiece(quickRoot, piece->content, piece->last)) {
                    result = quick.takeResult();
                    read = true;
                }
            }
            if (!read) {
                XMLTVSegmentParser parser(now, pieceLimits);
                if (!piece->prefix.isEmpty())
                    parser.addData(piece->prefix);
                parser.addData(piece->content);
                piece->content = QByteArray();
                if (piece->overlong)
                    parser.finishOverlong(stretchLimit);
                if (piece->last)
                    parser.finishDocument();
                else
                    parser.finishInsideRoot();
                result = parser.takeResult();
            }
        } catch (...) {
            error = std::current_exception();
        }
        QMutexLocker lock(&m_mutex);
        // The piece's bytes are done with: their memory (its pages already
        // in place) takes the next piece.
        if (piece->content.capacity() >= m_options.pieceBytes && piece->content.isDetached()
            && m_spareBuffers.size() < 4) {
            piece->content.truncate(0);
            m_spareBuffers.push_back(std::move(piece->content));
        }
        piece->content = QByteArray();
        piece->result = std::move(result);
        piece->error = error;
        piece->done = true;
        if (error)
            m_failed = true;
        --m_running;
        m_changed.wakeAll();
    });
}

QByteArray XMLTVDocumentParser::takeSpareBuffer()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_spareBuffers.empty()) {
            QByteArray spare = std::move(m_spareBuffers.back());
            m_spareBuffers.pop_back();
            return spare;
        }
    }
    QByteArray fresh;
    fresh.reserve(std::min<qsizetype>(m_options.pieceBytes, 64 * 1024 * 1024) + 256 * 1024);
    return fresh;
}

void XMLTVDocumentParser::waitForRoom()
{
    // Pieces running or waiting for a thread, each holding its bytes.
    const int limit = std::max(2, m_options.pool->maxThreadCount() + 1);
    QMutexLocker lock(&m_mutex);
    while (m_running >= limit)
        m_changed.wait(&m_mutex);
}

void XMLTVDocumentParser::waitForAll()
{
    QMutexLocker lock(&m_mutex);
    while (m_running > 0)
        m_changed.wait(&m_mutex);
}

XMLTVDocumentParser::Channels XMLTVDocumentParser::finishEntries()
{
    Q_ASSERT(!m_finished);
    m_finished = true;
    if (m_inflater)
        m_inflater->finish();

    std::vector<XMLTVSegmentParser::Result> results;
    if (m_mode == Mode::undecided)
        switchToSingle(); // no root element: the reader says what is wrong
    if (m_mode == Mode::single) {
        m_single->finishDocument();
        results.push_back(m_single->takeResult());
    } else {
        bool failed = false;
        {
            QMutexLocker lock(&m_mutex);
            failed = m_failed;
        }
        if (!failed)
            dispatch(std::exchange(m_buffer, QByteArray()), true);
        waitForAll();

        // The first failure in document order is the document's error.
        for (const auto &piece : m_pieces) {
            if (piece->error)
                std::rethrow_exception(piece->error);
        }
        results.reserve(m_pieces.size());
        for (const auto &piece : m_pieces)
            results.push_back(std::move(piece->result));
        m_pieces.clear();
    }

    // A channel read in one piece keeps that piece's list; one read in
    // several gets a list of its exact size.
    QHash<QString, qsizetype> totals;
    for (const auto &result : results) {
        for (const auto &channel : result)
            totals[channel.channelId] += channel.programmes.size();
    }
    Channels channels;
    channels.reserve(totals.size());
    for (auto &result : results) {
        for (auto &channel : result) {
            QList<XMLTVProgrammeTable::Entry> &list = channels[channel.channelId];
            if (list.isEmpty() && channel.programmes.size() == totals.value(channel.channelId)) {
                list = std::move(channel.programmes); // all in this piece: taken as it is
                continue;
            }
            if (list.capacity() == 0)
                list.reserve(totals.value(channel.channelId));
            list.append(channel.programmes);
            channel.programmes = {};
        }
        result = {};
    }
    return channels;
}

XMLTVProgrammeTable XMLTVDocumentParser::finishTable()
{
    Channels channels = finishEntries();
    // The texts stay where the pool wrote them: no copy of them all at the end.
    XMLTVTextPool::Blocks texts = m_texts.takeBlocks();
    return XMLTVProgrammeTable(std::move(texts.blocks), std::move(texts.texts), std::move(channels));
}

XMLTVEPGData::Programmes XMLTVDocumentParser::finish()
{
    const Channels channels = finishEntries();
    // Equal texts share one buffer: the pool's.
    const QList<QString> texts = m_texts.takeTexts();
    XMLTVEPGData::Programmes programmes;
    programmes.reserve(channels.size());
    for (auto it = channels.constBegin(); it != channels.constEnd(); ++it) {
        QList<EPGItem> &items = programmes[it.key()];
        items.reserve(it.value().size());
        for (const XMLTVProgrammeTable::Entry &entry : it.value()) {
            items.append(
                XMLTVProgrammeTable::itemOf(it.key(), entry, [&](quint32 index) { return texts.at(index); }));
        }
    }
    return programmes;
}
