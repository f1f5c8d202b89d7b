#pragma once

#include "shared/providers/XMLTVPieceScanner.h"
#include "shared/providers/XMLTVProgrammeTable.h"
#include "shared/providers/XMLTVTextPool.h"
#include "shared/providers/XMLTVUtf8Check.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// Turns the "programme" elements of XMLTV text into guide entries (compact
// XMLTVProgrammeTable entries whose texts are numbered in a text pool), reading
// the text with QXmlStreamReader as it is fed, piece by piece. One parser
// reads one document, or one stretch of a document that the document parser
// has cut between two children of the root element.
//
// Per programme: the "channel", "start" and "stop" attributes must be
// present (empty counts as present); the title is the text (character data
// and CDATA) of the programme's first "title" child that is not blank, the
// description that of its first non-blank "desc" child; later "title" and
// "desc" children are ignored. A programme without a title is skipped.
// Times "yyyyMMddHHmmss +hhmm" (or without an offset: UTC) become
// "yyyy-MM-dd HH:mm:ss" in the current time zone; a time that does not read
// stays as written.
//
// Not thread-safe; one parser is used by one thread at a time.
class XMLTVSegmentParser
{
public:
    struct ChannelProgrammes
    {
        QString channelId;
        QList<XMLTVProgrammeTable::Entry> programmes;
    };
    // Channels in the order they first appear, each with its programmes in
    // document order.
    using Result = std::vector<ChannelProgrammes>;

    // What a guide may hold; the same limits serve all the parsers of one
    // document.
    struct Limits
    {
        // Programmes whose end (read from "stop") is at or before this
        // instant, in seconds since 1970, are not kept.
        double endedBeforeDropped = -std::numeric_limits<double>::infinity();
        // Programmes kept so far by every parser of the document; past
        // `maxProgrammes` the parser throws XMLTVError::tooManyProgrammes.
        // None: counted by this parser alone.
        std::atomic<qint64> *programmeCount = nullptr;
        qint64 maxProgrammes = std::numeric_limits<qint64>::max();
        // Where the titles, descriptions and times of every parser of the
        // document are pooled and numbered; the entries refer to them by
        // their numbers. None: a pool of this parser's own (texts()).
        XMLTVTextPool *texts = nullptr;
    };

    // `nowSeconds` (since 1970) decides `nowPlaying`.
    explicit XMLTVSegmentParser(double nowSeconds);
    XMLTVSegmentParser(double nowSeconds, Limits limits);

    // Parses what it can of the text so far. Throws XMLTVError::parseFailed
    // when the text is not well-formed XML.
    void addData(QByteArrayView bytes);
    // The text is complete: the document must have ended.
    void finishDocument();
    // The text stops between two children of the root element (the rest of
    // the document is read by other parsers).
    void finishInsideRoot();
    // The text stops inside a stretch that was given up as too long: the
    // reader's own error when the text so far is not well-formed, else
    // XMLTVError::parseFailed saying the stretch passed `limitBytes`.
    [[noreturn]] void finishOverlong(qsizetype limitBytes);

    // Reads a stretch of a UTF-8 document between two children of the root
    // element named `rootName` (`last`: up to the document's end) with the
    // quick scanner, as addData() and finishInsideRoot() or finishDocument()
    // would read it behind the document's prolog. False when the scanner
    // cannot vouch for the text: the parser is then spent, and the text is
    // read again by a fresh parser with addData().
    bool readPiece(QByteArrayView rootName, QByteArrayView content, bool last);

    Result takeResult();
    // The pool the entries' texts are numbered in.
    XMLTVTextPool &texts() { return *m_limits.texts; }

    // "yyyyMMddHHmmss +hhmm" (also "+hh:mm", or no blank before the offset;
    // no offset at all is UTC) as seconds since 1970; none when the text
    // does not read so.
    static std::optional<qint64> parseXmltvTime(QStringView text);
    // An instant as "yyyy-MM-dd HH:mm:ss" in the current time zone.
    static QString localDateTimeText(qint64 secondsSince1970);

private:
    struct TimeFacts
    {
        quint32 raw = 0; // the attribute as written (its number in the pool)
        quint32 text = 0; // the number of what the entry carries
        double timestamp = 0; // the entry's timestamp of that text
        std::optional<qint64> instant; // when the attribute read
    };
    struct TimeText
    {
        QString raw; // the attribute as written (owns the key of the times)
        TimeFacts facts;
    };
    // What a thread has learnt of one document's pool: the numbers of the
    // times and titles met so far. A document is read in many pieces, a
    // piece at a time per thread, and its pieces repeat the same times and
    // titles: each thread keeps them from piece to piece instead of asking
    // the shared pool (under its locks) and the time zone again for every
    // piece. Tied to the pool's serial, so numbers of another document (or
    // of this pool before its texts were taken) are never used.
    struct Memo
    {
        quint64 serial = 0;
        QHash<QStringView, TimeText> times; // keys view TimeText::raw
        QHash<QString, quint32> titles;
    };
    // This thread's memo, emptied first when it was made for another pool
    // (or grew past its bound).
    Memo &memo();

    using Tag = XMLTVPieceScanner::Tag;

    void process();
    [[noreturn]] void fail();
    static Tag tagOf(QStringView name);
    void startElement(Tag tag, std::optional<QStringView> channel, std::optional<QStringView> start,
        std::optional<QStringView> stop);
    void characters(QStringView text);
    void endElement(Tag tag);
    void finishProgramme();
    TimeFacts timeFor(QStringView raw);
    qsizetype channelIndexFor(QStringView channel);
    quint32 titleNumber(QStringView title);

    QXmlStreamReader m_reader;
    XMLTVUtf8Check m_utf8;
    double m_now;
    Limits m_limits;
    qint64 m_kept = 0;
    bool m_countLater = false; // kept programmes join the shared count at the end
    bool m_ended = false;
    int m_depth = 0;

    // The open programme.
    bool m_inProgramme = false;
    bool m_inTitle = false;
    bool m_inDesc = false;
    bool m_titleTaken = false;
    bool m_descTaken = false;
    QXmlStreamAttributes m_attributes; // owns the views below
    std::optional<QStringView> m_channel;
    std::optional<QStringView> m_start;
    std::optional<QStringView> m_stop;
    QString m_title;
    QString m_desc;

    // The end of the programme kept last: a channel's next programme
    // mostly starts where it ended, and is then given the same facts.
    QString m_lastStopRaw;
    TimeFacts m_lastStop;
    quint64 m_lastStopSerial = 0; // of the pool that numbered it

    std::unique_ptr<XMLTVTextPool> m_ownTexts; // when the limits name no pool
    Result m_result;
    QHash<QStringView, qsizetype> m_channelIndex; // keys view m_result[i].channelId
    qsizetype m_lastChannel = -1;
};
