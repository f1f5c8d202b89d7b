/*
 * Parses XMLTV segments into per-channel lists of compact programme entries. Bytes reach
 * QXmlStreamReader through addData() after a UTF-8 check, and process() turns its events into
 * calls to startElement(), characters() and endElement(). readPiece() instead feeds those same
 * handlers from XMLTVPieceScanner, and returns false so the caller can fall back to the full
 * reader. The handlers track the open programme with its first non-blank title and description. At
 * the programme's end, finishProgramme() interns its texts into the text pool, applies the
 * programme bound and the ended-before cutoff, and appends an Entry to its channel's list. Parsed
 * times and titles are memoised per thread, keyed on the pool's serial.
 */
#include "shared/providers/XMLTVSegmentParser.h"

#include "shared/providers/XMLTVError.h"
#include "shared/providers/XMLTVPieceScanner.h"

#include <algorithm>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Reads `count` decimal digits starting at `from`; the caller keeps the range inside `text`. A
// non-digit clears *ok and yields 0, and *ok is never set back to true, so one failure spread over
// several calls still shows.
int digitsValue(QStringView text, qsizetype from, qsizetype count, bool *ok)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Counts days since the Unix epoch for a proleptic Gregorian date. Years are shifted to start in
// March so the leap day falls last, and 400-year eras are 146097 days each. Year 1970, month 1,
// day 1 gives y 1969, era 4, yoe 369, doy 306 and doe 135080; that is 584388 + 135080 - 719468 =
// 0.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

// `month` must lie in 1..12 (the caller checks this first); February follows the Gregorian
// leap-year rule.
int daysInMonth(int year, int month)
{
    static constexpr int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))
        return 29;
    return lengths[month - 1];
}

// Negative values are written as 0. Zeros pad to `width`, so 7 at width 2 gives "07", but wider
// values are not cut: 12345 at width 4 stays "12345".
void appendDigits(QString &out, long value, int width)
{
    char buffer[24];
    int n = 0;
    unsigned long v = value < 0 ? 0 : (unsigned long)value;
    do {
        buffer[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int i = n; i < width; ++i)
        out.append(u'0');
    while (n > 0)
        out.append(QLatin1Char(buffer[--n]));
}

} // namespace

XMLTVSegmentParser::XMLTVSegmentParser(double nowSeconds)
    : XMLTVSegmentParser(nowSeconds, Limits())
{ }

XMLTVSegmentParser::XMLTVSegmentParser(double nowSeconds, Limits limits)
    : m_now(nowSeconds)
    , m_limits(limits)
{
    // With namespace processing off, qualifiedName() is the attribute name as written. A parser
    // given no text pool owns one, so m_limits.texts is never null when memo() and
    // finishProgramme() use it.
    m_reader.setNamespaceProcessing(false);
    if (!m_limits.texts) {
        m_ownTexts = std::make_unique<XMLTVTextPool>();
        m_limits.texts = m_ownTexts.get();
    }
}

std::optional<qint64> XMLTVSegmentParser::parseXmltvTime(QStringView text)
{
    // yyyyMMddHHmmss, then blanks and +hhmm or +hh:mm, nothing else. Without
    // an offset the time is UTC.
    if (text.size() < 14)
        return std::nullopt;
    // Each field sits at a fixed position; any non-digit among the first 14 characters leaves ok
    // false and rejects the text.
    bool ok = true;
    const int year = digitsValue(text, 0, 4, &ok);
    const int month = digitsValue(text, 4, 2, &ok);
    const int day = digitsValue(text, 6, 2, &ok);
    const int hour = digitsValue(text, 8, 2, &ok);
    const int minute = digitsValue(text, 10, 2, &ok);
    const int second = digitsValue(text, 12, 2, &ok);
    if (!ok || year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;
    qsizetype i = 14;
    // Only spaces are skipped before the offset; a tab or other trailing text makes the time
    // invalid.
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qint64 wallClock
        = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60 + second;
    if (i == text.size())
        return wallClock;
    if (text[i] != u'+' && text[i] != u'-')
        return std::nullopt;
    const int sign = text[i] == u'-' ? -1 : 1;
    ++i;
    const QStringView offset = text.mid(i);
    int offsetHours = 0;
    int offsetMinutes = 0;
    if (offset.size() == 4) {
        offsetHours = digitsValue(offset, 0, 2, &ok);
        offsetMinutes = digitsValue(offset, 2, 2, &ok);
    } else if (offset.size() == 5 && offset[2] == u':') {
        offsetHours = digitsValue(offset, 0, 2, &ok);
        offsetMinutes = digitsValue(offset, 3, 2, &ok);
    } else {
        return std::nullopt;
    }
    if (!ok || offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    // The offset is taken back off the wall clock: "+0200" gives an instant 7200 seconds earlier,
    // and "-0130" one 5400 seconds later.
    return wallClock - sign * (offsetHours * 3600 + offsetMinutes * 60);
}

QString XMLTVSegmentParser::localDateTimeText(qint64 secondsSince1970)
{
    const time_t instant = time_t(secondsSince1970);
    struct tm parts;
    // The text uses the process's local time zone; an instant localtime_r cannot convert gives an
    // empty string.
    if (!localtime_r(&instant, &parts))
        return QString();
    QString text;
    text.reserve(19);
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    appendDigits(text, long(parts.tm_year) + 1900, 4);
    text.append(u'-');
    appendDigits(text, parts.tm_mon + 1, 2);
    text.append(u'-');
    appendDigits(text, parts.tm_mday, 2);
    text.append(u' ');
    appendDigits(text, parts.tm_hour, 2);
    text.append(u':');
    appendDigits(text, parts.tm_min, 2);
    text.append(u':');
    appendDigits(text, parts.tm_sec, 2);
    return text;
}

void XMLTVSegmentParser::addData(QByteArrayView bytes)
{
    // The reader decodes what it is given in one go into a buffer of twice
    // the size: small slices keep that buffer small and reused instead of a
    // fresh large allocation for every piece.
    constexpr qsizetype slice = 16 * 1024;
    // Slicing stops once the document has ended, so bytes after the root's end are not fed to the
    // reader.
    for (qsizetype at = 0; at < bytes.size() && !m_ended; at += slice) {
        const QByteArrayView part = bytes.sliced(at, std::min(slice, bytes.size() - at));
        // Malformed UTF-8 throws before the reader sees the slice.
        if (!m_utf8.add(part))
            throw XMLTVError::parseFailed(XMLTVUtf8Check::message(), XMLTVError::ParseFault::malformed);
        m_reader.addData(part.toByteArray());
        process();
    }
}

void XMLTVSegmentParser::finishDocument()
{
    // Succeeds only once the reader has reached EndDocument; otherwise fail() throws with the
    // reader's error, or with a premature end when there is none.
    process();
    if (!m_ended)
        fail();
    if (!m_utf8.finish())
        throw XMLTVError::parseFailed(XMLTVUtf8Check::message(), XMLTVError::ParseFault::malformed);
}

void XMLTVSegmentParser::finishInsideRoot()
{
    // Used when a segment must stop between two children of the root.
    process();
    // Only the root may be open, and the reader must be waiting for more.
    if (m_ended || m_depth != 1)
        fail();
}

void XMLTVSegmentParser::finishOverlong(qsizetype limitBytes)
{
    // Always throws: a real syntax error in what was read is reported first; when the reader is
    // only waiting for more, the length limit is reported instead.
    process();
    if (m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        fail();
    throw XMLTVError::parseFailed(
        u"An element is longer than the limit of %1 bytes."_s.arg(QString::number(limitBytes)),
        XMLTVError::ParseFault::malformed);
}

XMLTVSegmentParser::Result XMLTVSegmentParser::takeResult()
{
    // m_channelIndex holds views of the channel ids in m_result, which is handed over here, so the
    // index and the last-channel shortcut must go with it.
    m_channelIndex.clear();
    m_lastChannel = -1;
    return std::exchange(m_result, Result());
}

void XMLTVSegmentParser::fail()
{
    using Fault = XMLTVError::ParseFault;
    const QString message = m_reader.errorString();
    if (message.isEmpty()) {
        if (m_ended)
            throw XMLTVError::parseFailed(u"unknown"_s, Fault::unknown);
        throw XMLTVError::parseFailed(u"Premature end of document."_s, Fault::incomplete);
    }
    const bool early = m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    throw XMLTVError::parseFailed(message, early ? Fault::incomplete : Fault::malformed);
}

void XMLTVSegmentParser::process()
{
    // Pulls events until the document ends or the reader needs more bytes.
    while (!m_ended) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const Tag tag = tagOf(m_reader.name());
            if (tag == Tag::programme) {
                // The attributes are kept in a member because m_channel, m_start and m_stop view
                // their values until the programme ends.
                m_attributes = m_reader.attributes();
                std::optional<QStringView> channel;
                std::optional<QStringView> start;
                std::optional<QStringView> stop;
                for (const QXmlStreamAttribute &attribute : std::as_const(m_attributes)) {
                    const QStringView attributeName = attribute.qualifiedName();
                    if (attributeName == u"channel")
                        channel = attribute.value();
                    else if (attributeName == u"start")
                        start = attribute.value();
                    else if (attributeName == u"stop")
                        stop = attribute.value();
                }
                startElement(tag, channel, start, stop);
            } else {
                startElement(tag, std::nullopt, std::nullopt, std::nullopt);
            }
            break;
        }
        case QXmlStreamReader::Characters:
            characters(m_reader.text());
            break;
        case QXmlStreamReader::EndElement:
            endElement(tagOf(m_reader.name()));
            break;
        case QXmlStreamReader::EndDocument:
            m_ended = true;
            return;
        case QXmlStreamReader::Invalid:
            if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                return; // waiting for more text
            // fail() always throws, so this case never falls through.
            fail();
        default:
            break;
        }
    }
}

XMLTVSegmentParser::Tag XMLTVSegmentParser::tagOf(QStringView name)
{
    if (name == u"programme")
        return Tag::programme;
    if (name == u"title")
        return Tag::title;
    if (name == u"desc")
        return Tag::desc;
    return Tag::other;
}

void XMLTVSegmentParser::startElement(Tag tag, std::optional<QStringView> channel,
    std::optional<QStringView> start, std::optional<QStringView> stop)
{
    // m_depth counts every open element, the root included.
    ++m_depth;
    if (tag == Tag::programme) {
        m_inProgramme = true;
        m_inTitle = m_inDesc = false;
        m_titleTaken = m_descTaken = false;
        m_title.truncate(0);
        m_desc.truncate(0);
        m_channel = channel;
        m_start = start;
        m_stop = stop;
    } else if (m_inProgramme) {
        if (tag == Tag::title) {
            if (!m_titleTaken) {
                m_inTitle = true;
                m_title.truncate(0);
            }
        } else if (tag == Tag::desc) {
            if (!m_descTaken) {
                m_inDesc = true;
                m_desc.truncate(0);
            }
        }
    }
}

void XMLTVSegmentParser::characters(QStringView text)
{
    if (m_inTitle)
        m_title.append(text);
    else if (m_inDesc)
        m_desc.append(text);
}

void XMLTVSegmentParser::endElement(Tag tag)
{
    --m_depth;
    if (tag == Tag::title) {
        if (m_inTitle) {
            m_inTitle = false;
            // A title of only blanks is not taken, so a later title element in the same programme
            // can still supply one.
            m_titleTaken = !QStringView(m_title).trimmed().isEmpty();
        }
    } else if (tag == Tag::desc) {
        if (m_inDesc) {
            m_inDesc = false;
            m_descTaken = !QStringView(m_desc).trimmed().isEmpty();
        }
    } else if (tag == Tag::programme) {
        // Attribute views are cleared before m_attributes is released, so none outlives the values
        // it points at.
        if (m_inProgramme)
            finishProgramme();
        m_inProgramme = m_inTitle = m_inDesc = false;
        m_channel.reset();
        m_start.reset();
        m_stop.reset();
        m_attributes = QXmlStreamAttributes();
    }
}

bool XMLTVSegmentParser::readPiece(QByteArrayView rootName, QByteArrayView content, bool last)
{
    // The scanner reports to this parser as the full reader would; the
    // programmes it keeps are counted against the document's bound only
    // once the whole piece has read, so that a piece read again by the
    // full reader is not counted twice.
    struct Events : XMLTVPieceScanner::Handler
    {
        XMLTVSegmentParser &parser;
        explicit Events(XMLTVSegmentParser &p)
            : parser(p)
        { }
        static std::optional<QStringView> view(const QString *text)
        {
            return text ? std::optional<QStringView>(QStringView(*text)) : std::nullopt;
        }
        void elementStarted(XMLTVPieceScanner::Tag tag, const QString *channel, const QString *start,
            const QString *stop) override
        {
            parser.startElement(tag, view(channel), view(start), view(stop));
        }
        void elementEnded(XMLTVPieceScanner::Tag tag) override { parser.endElement(tag); }
        bool wantsText() const override { return parser.m_inTitle || parser.m_inDesc; }
        void characters(QStringView text) override { parser.characters(text); }
    };
    Q_ASSERT(m_kept == 0 && m_result.empty());
    // While scanning, programmes are checked against the shared count plus this piece's m_kept but
    // not added to it; if scan() fails, the shared counter is left as it was.
    m_countLater = m_limits.programmeCount != nullptr;
    m_depth = 1;
    Events events(*this);
    XMLTVPieceScanner scanner(rootName, events);
    if (!scanner.scan(content, last))
        return false;
    m_countLater = false;
    m_ended = last;
    // A last piece has closed the root; any other piece ends with only the root open.
    m_depth = last ? 0 : 1;
    if (m_limits.programmeCount && m_kept > 0) {
        // fetch_add returns the count before the addition, so this piece's m_kept is added back to
        // give the new total.
        const qint64 total = m_limits.programmeCount->fetch_add(m_kept) + m_kept;
        if (total > m_limits.maxProgrammes)
            throw XMLTVError::tooManyProgrammes(m_limits.maxProgrammes);
    }
    return true;
}

XMLTVSegmentParser::Memo &XMLTVSegmentParser::memo()
{
    // Bounded, so a thread keeps little once a guide of ever new times or
    // titles is read.
    constexpr qsizetype bound = 64 * 1024;
    // The memo is per thread and shared by every parser on it. Its indexes belong to one text
    // pool, so a new serial empties it, as does passing 64K entries in either map.
    thread_local Memo kept;
    const quint64 serial = m_limits.texts->serial();
    if (kept.serial != serial || kept.times.size() > bound || kept.titles.size() > bound) {
        kept.times.clear();
        kept.titles.clear();
        kept.serial = serial;
    }
    return kept;
}

XMLTVSegmentParser::TimeFacts XMLTVSegmentParser::timeFor(QStringView raw)
{
    QHash<QStringView, TimeText> &times = memo().times;
    auto it = times.constFind(raw);
    if (it != times.constEnd())
        return it.value().facts;
    // Display text is the local "yyyy-MM-dd HH:mm:ss" form for a parsed time, or the raw text when
    // parsing fails; both go into the pool.
    TimeText time;
    time.raw = raw.toString();
    time.facts.instant = parseXmltvTime(raw);
    const QString text = time.facts.instant ? localDateTimeText(*time.facts.instant) : time.raw;
    time.facts.raw = m_limits.texts->indexOf(time.raw);
    time.facts.text = m_limits.texts->indexOf(text);
    // What the entry's initialiser reads back from the text (0 when the
    // text is not "yyyy-MM-dd HH:mm:ss").
    time.facts.timestamp = EPGItem::wallClockTimestamp(text);
    // The key views the raw copy held in the stored value itself.
    const QStringView key(time.raw);
    return times.insert(key, std::move(time)).value().facts;
}

qsizetype XMLTVSegmentParser::channelIndexFor(QStringView channel)
{
    // Consecutive programmes usually share a channel, so the last one is checked before hashing.
    if (m_lastChannel >= 0 && QStringView(m_result[size_t(m_lastChannel)].channelId) == channel)
        return m_lastChannel;
    auto it = m_channelIndex.constFind(channel);
    if (it != m_channelIndex.constEnd()) {
        m_lastChannel = it.value();
        return m_lastChannel;
    }
    // A guide lists a channel's programmes together, and channels hold
    // about as many as the one before: its list is made that large at once
    // rather than grown (and copied) step by step.
    const qsizetype guess = m_lastChannel >= 0 ? m_result[size_t(m_lastChannel)].programmes.size() : 0;
    m_result.push_back(ChannelProgrammes { channel.toString(), {} });
    // A previous channel of 200 programmes reserves 250 for the new one.
    if (guess > 0)
        m_result.back().programmes.reserve(guess + guess / 4);
    m_lastChannel = qsizetype(m_result.size()) - 1;
    // The key views the channel id stored in m_result, which is why takeResult() clears this
    // index.
    m_channelIndex.insert(QStringView(m_result.back().channelId), m_lastChannel);
    return m_lastChannel;
}

quint32 XMLTVSegmentParser::titleNumber(QStringView title)
{
    // Looked up without a copy of the text.
    const QString borrowed = QString::fromRawData(title.data(), title.size());
    QHash<QString, quint32> &titles = memo().titles;
    const auto found = titles.constFind(borrowed);
    if (found != titles.cend())
        return found.value();
    const quint32 number = m_limits.texts->indexOf(title);
    titles.insert(title.toString(), number);
    return number;
}

void XMLTVSegmentParser::finishProgramme()
{
    // A programme lacking a channel, start or stop, or a non-blank title, is dropped without being
    // counted.
    if (!m_channel || !m_start || !m_stop)
        return;
    const QStringView title = QStringView(m_title).trimmed();
    if (!m_titleTaken || title.isEmpty())
        return;
    const QStringView description = QStringView(m_desc).trimmed();

    const quint64 serial = m_limits.texts->serial();
    // A programme often starts at the previous stop; reusing those facts skips a lookup, and the
    // serial check keeps pool indexes from another pool out.
    const bool startsAtLastStop = m_lastStopSerial == serial && *m_start == QStringView(m_lastStopRaw);
    const TimeFacts start = startsAtLastStop ? m_lastStop : timeFor(*m_start);
    const TimeFacts stop = timeFor(*m_stop);
    // The stop is copied because m_stop views attributes released at the programme's end; resizing
    // the same string reuses its buffer.
    m_lastStopRaw.resize(m_stop->size());
    std::copy_n(m_stop->utf16(), m_stop->size(), reinterpret_cast<char16_t *>(m_lastStopRaw.data()));
    m_lastStop = stop;
    m_lastStopSerial = serial;
    // Only a stop that parsed can drop a programme; it is recorded above first, so the next start
    // still matches it.
    if (stop.instant && double(*stop.instant) <= m_limits.endedBeforeDropped)
        return;
    qint64 kept = 0;
    if (m_countLater)
        kept = m_limits.programmeCount->load(std::memory_order_relaxed) + ++m_kept;
    else
        kept = m_limits.programmeCount ? m_limits.programmeCount->fetch_add(1) + 1 : ++m_kept;
    if (kept > m_limits.maxProgrammes)
        throw XMLTVError::tooManyProgrammes(m_limits.maxProgrammes);
    const qsizetype index = channelIndexFor(*m_channel);

    // The entry's id is its channel id, "-" and the start as written; its
    // guide and channel ids are the channel id.
    using Table = XMLTVProgrammeTable;
    Table::Entry entry;
    entry.startTimestamp = start.timestamp;
    entry.endTimestamp = stop.timestamp;
    // With IdAfterChannel the raw start becomes the id's tail, giving "channel-start" when
    // rebuilt.
    entry.id = start.raw;
    entry.title = titleNumber(title);
    entry.start = start.text;
    entry.end = stop.text;
    entry.flags
        = Table::IdAfterChannel | Table::EpgIdIsChannel | Table::ChannelIdIsChannel | Table::NowPlayingSet;
    // Now-playing is always set: with now 1000, start 900 and stop 1100 it is true, and with an
    // unparsed time it stays false.
    if (start.instant && stop.instant && double(*start.instant) <= m_now && m_now < double(*stop.instant))
        entry.flags |= Table::NowPlayingTrue;
    if (m_descTaken && !description.isEmpty()) {
        entry.flags |= Table::HasDescription;
        entry.description = m_limits.texts->indexOf(description);
    }
    m_result[size_t(index)].programmes.append(entry);
}
