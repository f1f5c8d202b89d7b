#pragma once

#include "shared/model/M3UError.h"
#include "shared/providers/M3UPlaylistData.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

// Parses a playlist from its bytes as they arrive, never holding the whole
// text: feed() takes each piece of the body (pieces may split lines and
// UTF-8 sequences anywhere), finish() ends the stream.
//
// Lines end at LF, VT, FF, CR, CR LF, U+0085, U+2028 and U+2029; empty lines
// are not counted. Each line, trimmed of blanks, is: the header "#EXTM3U"
// (first line only; its guide address is kept), an "#EXTINF:" line (it
// replaces any pending one), another "#" line or a blank line (skipped; a
// pending "#EXTINF:" stays pending), or an address, which makes an entry
// with the pending "#EXTINF:" line (without one it is ignored). A byte-order
// mark at the very start of the body is dropped.
//
// Entries are numbered on the feeding thread and handed in runs to a
// private thread pool, which reads, classifies and builds them in parallel;
// finish() joins the runs in playlist order and builds the series and the
// categories. The feeding thread only splits lines.
//
// Not thread-safe: feed and finish from one thread at a time.
class M3UStreamParser
{
public:
    struct Outcome
    {
        M3UPlaylistData data;
        bool sawContent = false; // a line with something besides blanks
        bool sawM3UMarker = false; // a "#EXTM3U" or "#EXTINF:" line
        bool sawEncodingProblem
            = false; // NUL bytes, a UTF-16/32 byte-order mark, or a first line that is not UTF-8

        // The failure of a playlist without any entry (none when it has
        // entries): bytes that are no UTF-8 text give invalidEncoding,
        // text without any M3U line notM3UFormat, anything else
        // noChannelsFound.
        std::optional<M3UError> failure() const;
    };
    using Completion = std::function<void(Outcome)>;

    M3UStreamParser();
    ~M3UStreamParser();
    M3UStreamParser(const M3UStreamParser &) = delete;
    M3UStreamParser &operator=(const M3UStreamParser &) = delete;

    void feed(QByteArrayView bytes);

    // Ends the stream. `done` is called once, on the calling thread when
    // everything is ready at once, else on a pool thread.
    void finish(Completion done);
    // Ends the stream and waits for the outcome (never call it on the pool).
    Outcome finishAndWait();

    // The pool that builds the records (at least two threads).
    static QThreadPool &pool();

private:
    struct Job;
    struct Batch;

    void feedBody(const char *data, qsizetype size);
    qsizetype scanLines(const char *data, qsizetype size, qsizetype from, bool final, qsizetype &resume);
    void onLine(const char *data, qsizetype size);
    void addEntry(QByteArrayView address);
    void dispatchBatch();

    std::shared_ptr<Job> m_job;
    std::shared_ptr<Batch> m_batch;

    std::string m_head; // the first bytes, until the byte-order mark is judged
    bool m_headDone = false;
    std::string m_carry; // an unfinished line
    qsizetype m_carryScanned = 0; // bytes of m_carry known to hold no line break
    std::string m_pending; // the pending "#EXTINF:" line
    bool m_hasPending = false;
    qint64 m_lineIndex = 0;
    qint64 m_nextNumber = 1;
    std::optional<QString> m_epgURL;
    bool m_sawContent = false;
    bool m_sawMarker = false;
    bool m_sawEncodingProblem = false;
    bool m_sawNul = false; // every byte passes feedBody before it is read as a line
    bool m_firstContentChecked = false;
    bool m_finished = false;
};
