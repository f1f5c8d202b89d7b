#pragma once

#include "shared/providers/XMLTVEPGData.h"
#include "shared/providers/XMLTVGzipInflater.h"
#include "shared/providers/XMLTVSegmentParser.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

class QThreadPool;

// Parses one XMLTV document as its bytes arrive, optionally inflating it
// first (gzip), into the programmes of every channel id (XMLTVSegmentParser
// gives the rules for each programme).
//
// With a thread pool the document is cut, while it streams in, into pieces
// of about `pieceBytes` between two children of the root element; each piece
// is read by its own QXmlStreamReader on the pool, behind a copy of the
// document's prolog and root start tag, and the results are joined in
// document order. The outcome is the same as reading the document with one
// reader: the same entries in the same order, and a malformed document fails
// with the message of its first error. Documents that cannot be cut safely
// (an internal DTD subset, an encoding that is not ASCII-compatible, a very
// long prolog) are read with one reader as they arrive. At most a few pieces
// wait or run at a time: feed() blocks while the pool is behind, so memory
// stays bounded whatever the document's size.
//
// Errors: XMLTVError::parseFailed for XML that is not well-formed (or not
// in its encoding), XMLTVError::tooManyProgrammes past `maxProgrammes`,
// XMLTVDecompressionError for gzip data that does not inflate or inflates
// past the limit. Each is thrown as soon as it is known, from feed() (a
// piece that failed on the pool is reported by the next feed()) or from
// finish().
//
// One thread feeds a parser; finish() is called once.
class XMLTVDocumentParser
{
public:
    struct Options
    {
        bool gzip = false;
        qint64 maxInflatedBytes = XMLTVGzipInflater::defaultLimitBytes;
        double nowSeconds = 0; // seconds since 1970; decides `nowPlaying`
        QThreadPool *pool = nullptr; // none: one reader on the feeding thread
        qsizetype pieceBytes = 1024 * 1024;
        // Programmes that ended at or before this instant (seconds since
        // 1970) are not kept.
        double endedBeforeDropped = -std::numeric_limits<double>::infinity();
        // Past this many programmes the document fails with
        // XMLTVError::tooManyProgrammes.
        qint64 maxProgrammes = defaultMaxProgrammes;
        // The longest stretch the cutter holds while it looks for a place to
        // cut (text between two children of the root is cut anywhere safe;
        // blanks after the root are dropped). A longer one fails the
        // document with the reader's error, or one that names the limit.
        qsizetype maxStretchBytes = 64 * 1024 * 1024;
    };

    // A 7-day guide of 3,000 channels holds about 500,000 programmes.
    static constexpr qint64 defaultMaxProgrammes = 2000000;

    explicit XMLTVDocumentParser(Options options);
    // Waits for the pieces still being read.
    ~XMLTVDocumentParser();
    XMLTVDocumentParser(const XMLTVDocumentParser &) = delete;
    XMLTVDocumentParser &operator=(const XMLTVDocumentParser &) = delete;

    void feed(QByteArrayView bytes);
    // The document's programmes, compact (what a guide keeps).
    XMLTVProgrammeTable finishTable();
    // The same as entries (equal texts share one buffer); for small
    // documents. Either finish is called once.
    XMLTVEPGData::Programmes finish();

    // The bytes the cutter holds now, not yet handed to a reader.
    qsizetype bufferedBytes() const { return m_buffer.size(); }

    // A whole document at once.
    static XMLTVEPGData::Programmes parse(QByteArrayView document, Options options);

    // The most bytes of prolog and root start tag that are copied in front
    // of each piece.
    static constexpr qsizetype maxPrefixBytes = 64 * 1024;

private:
    enum class Mode { undecided, pieces, single };
    enum class Lex { text, markup, bang, comment, cdata, instruction, declaration, startTag, endTag };
    struct Piece;
    using Channels = QHash<QString, QList<XMLTVProgrammeTable::Entry>>;

    Channels finishEntries();

    void consume(QByteArrayView bytes);
    void throwIfFailed();
    void stretchTooLong();
    void scan();
    void rootStarted(qsizetype tagStart, qsizetype tagEnd, bool empty);
    void switchToSingle();
    void cutAfter(qsizetype end);
    void cutAt(qsizetype end);
    void dispatch(QByteArray content, bool last, bool overlong = false);
    QByteArray takeSpareBuffer();
    void waitForRoom();
    void waitForAll();
    XMLTVSegmentParser::Limits limits();
    bool splittablePrologue(qsizetype prologEnd, QByteArrayView rootTag) const;
    bool utf8Prologue(qsizetype prologEnd) const;

    Options m_options;
    std::unique_ptr<XMLTVGzipInflater> m_inflater;
    Mode m_mode = Mode::undecided;
    std::unique_ptr<XMLTVSegmentParser> m_single;

    // Cutting: the bytes of the piece being gathered and the scanner's state.
    QByteArray m_buffer;
    qsizetype m_scan = 0;
    qsizetype m_tokenStart = 0;
    Lex m_lex = Lex::text;
    char m_quote = 0;
    int m_depth = 0;
    bool m_rootSeen = false;
    bool m_rootClosed = false;
    QByteArray m_prefix;
    QByteArray m_quickRoot; // the root's name when the pieces may be scanned quickly

    // Pieces handed to the pool, in document order.
    QMutex m_mutex;
    QWaitCondition m_changed;
    std::vector<std::shared_ptr<Piece>> m_pieces;
    std::vector<QByteArray> m_spareBuffers; // of pieces read, for the next ones
    int m_running = 0;
    bool m_failed = false; // a piece failed: later bytes are not read
    std::atomic<qint64> m_programmeCount { 0 };
    XMLTVTextPool m_texts; // the texts the programmes of the document repeat
    bool m_finished = false;
};
