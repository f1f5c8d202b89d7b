#include "shared/providers/XMLTVSegmentParser.h"

#include "shared/providers/XMLTVError.h"

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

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

qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

int daysInMonth(int year, int month)
{
    static constexpr int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))
        return 29;
    return lengths[month - 1];
}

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
    m_reader.setNamespaceProcessing(false);
    // About the programmes of one piece of a document.
    m_pending.reserve(4096);
    m_pendingChannel.reserve(4096);
}

std::optional<qint64> XMLTVSegmentParser::parseXmltvTime(QStringView text)
{
    // yyyyMMddHHmmss, then blanks and +hhmm or +hh:mm, nothing else. Without
    // an offset the time is UTC.
    if (text.size() < 14)
        return std::nullopt;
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
    return wallClock - sign * (offsetHours * 3600 + offsetMinutes * 60);
}

QString XMLTVSegmentParser::localDateTimeText(qint64 secondsSince1970)
{
    const time_t instant = time_t(secondsSince1970);
    struct tm parts;
    if (!localtime_r(&instant, &parts))
        return QString();
    QString text;
    text.reserve(19);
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
    for (qsizetype at = 0; at < bytes.size() && !m_ended; at += slice) {
        const QByteArrayView part = bytes.sliced(at, std::min(slice, bytes.size() - at));
        if (!m_utf8.add(part))
            throw XMLTVError::parseFailed(XMLTVUtf8Check::message());
        m_reader.addData(part.toByteArray());
        process();
    }
}

void XMLTVSegmentParser::finishDocument()
{
    process();
    if (!m_ended)
        fail();
    if (!m_utf8.finish())
        throw XMLTVError::parseFailed(XMLTVUtf8Check::message());
}

void XMLTVSegmentParser::finishInsideRoot()
{
    process();
    // Only the root may be open, and the reader must be waiting for more.
    if (m_ended || m_depth != 1)
        fail();
}

void XMLTVSegmentParser::finishOverlong(qsizetype limitBytes)
{
    process();
    if (m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        fail();
    throw XMLTVError::parseFailed(
        u"An element is longer than the limit of %1 bytes."_s.arg(QString::number(limitBytes)));
}

XMLTVSegmentParser::Result XMLTVSegmentParser::takeResult()
{
    m_channelIndex.clear();
    m_lastChannel = -1;
    flushPending();
    return std::exchange(m_result, Result());
}

void XMLTVSegmentParser::fail()
{
    QString message = m_reader.errorString();
    if (message.isEmpty())
        message = m_ended ? u"unknown"_s : u"Premature end of document."_s;
    throw XMLTVError::parseFailed(message);
}

void XMLTVSegmentParser::process()
{
    while (!m_ended) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++m_depth;
            const QStringView name = m_reader.name();
            if (name == u"programme") {
                startProgramme();
            } else if (m_inProgramme) {
                if (name == u"title") {
                    if (!m_titleTaken) {
                        m_inTitle = true;
                        m_title.truncate(0);
                    }
                } else if (name == u"desc") {
                    if (!m_descTaken) {
                        m_inDesc = true;
                        m_desc.truncate(0);
                    }
                }
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (m_inTitle)
                m_title.append(m_reader.text());
            else if (m_inDesc)
                m_desc.append(m_reader.text());
            break;
        case QXmlStreamReader::EndElement: {
            --m_depth;
            const QStringView name = m_reader.name();
            if (name == u"title") {
                if (m_inTitle) {
                    m_inTitle = false;
                    m_titleTaken = !QStringView(m_title).trimmed().isEmpty();
                }
            } else if (name == u"desc") {
                if (m_inDesc) {
                    m_inDesc = false;
                    m_descTaken = !QStringView(m_desc).trimmed().isEmpty();
                }
            } else if (name == u"programme") {
                if (m_inProgramme)
                    finishProgramme();
                m_inProgramme = m_inTitle = m_inDesc = false;
                m_channel.reset();
                m_start.reset();
                m_stop.reset();
                m_attributes = QXmlStreamAttributes();
            }
            break;
        }
        case QXmlStreamReader::EndDocument:
            m_ended = true;
            return;
        case QXmlStreamReader::Invalid:
            if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                return; // waiting for more text
            fail();
        default:
            break;
        }
    }
}

void XMLTVSegmentParser::startProgramme()
{
    m_inProgramme = true;
    m_inTitle = m_inDesc = false;
    m_titleTaken = m_descTaken = false;
    m_title.truncate(0);
    m_desc.truncate(0);
    m_attributes = m_reader.attributes();
    m_channel.reset();
    m_start.reset();
    m_stop.reset();
    for (const QXmlStreamAttribute &attribute : std::as_const(m_attributes)) {
        const QStringView name = attribute.qualifiedName();
        if (name == u"channel")
            m_channel = attribute.value();
        else if (name == u"start")
            m_start = attribute.value();
        else if (name == u"stop")
            m_stop = attribute.value();
    }
}

const XMLTVSegmentParser::TimeText &XMLTVSegmentParser::timeFor(QStringView raw)
{
    auto it = m_times.constFind(raw);
    if (it != m_times.constEnd())
        return it.value();
    TimeText time;
    time.raw = raw.toString();
    time.instant = parseXmltvTime(raw);
    time.text = time.instant ? localDateTimeText(*time.instant) : time.raw;
    if (m_limits.texts && !time.text.isEmpty())
        time.text = m_limits.texts->intern(time.text);
    // What the entry's initialiser reads back from the text (0 when the
    // text is not "yyyy-MM-dd HH:mm:ss").
    time.timestamp = EPGItem::wallClockTimestamp(time.text);
    const QStringView key(time.raw);
    return m_times.insert(key, std::move(time)).value();
}

qsizetype XMLTVSegmentParser::channelIndexFor(QStringView channel)
{
    if (m_lastChannel >= 0 && QStringView(m_result[size_t(m_lastChannel)].channelId) == channel)
        return m_lastChannel;
    auto it = m_channelIndex.constFind(channel);
    if (it != m_channelIndex.constEnd()) {
        m_lastChannel = it.value();
        return m_lastChannel;
    }
    m_result.push_back(ChannelProgrammes { channel.toString(), {} });
    m_lastChannel = qsizetype(m_result.size()) - 1;
    m_channelIndex.insert(QStringView(m_result.back().channelId), m_lastChannel);
    return m_lastChannel;
}

QString XMLTVSegmentParser::internedTitle(QStringView title)
{
    if (m_limits.texts)
        return m_limits.texts->intern(title);
    auto it = m_titles.constFind(title);
    if (it != m_titles.constEnd())
        return it.value();
    QString owned = title.toString();
    m_titles.insert(QStringView(owned), owned);
    return owned;
}

void XMLTVSegmentParser::finishProgramme()
{
    if (!m_channel || !m_start || !m_stop)
        return;
    const QStringView title = QStringView(m_title).trimmed();
    if (!m_titleTaken || title.isEmpty())
        return;
    const QStringView description = QStringView(m_desc).trimmed();

    // Copies: the second look-up may move the first entry.
    const TimeText start = timeFor(*m_start);
    const TimeText stop = timeFor(*m_stop);
    if (stop.instant && double(*stop.instant) <= m_limits.endedBeforeDropped)
        return;
    const qint64 kept = m_limits.programmeCount ? m_limits.programmeCount->fetch_add(1) + 1 : ++m_kept;
    if (kept > m_limits.maxProgrammes)
        throw XMLTVError::tooManyProgrammes(m_limits.maxProgrammes);
    const qsizetype index = channelIndexFor(*m_channel);
    ChannelProgrammes &channel = m_result[size_t(index)];

    EPGItem item;
    item.id.reserve(channel.channelId.size() + 1 + m_start->size());
    item.id.append(channel.channelId).append(u'-').append(*m_start);
    item.title = internedTitle(title);
    item.start = start.text;
    item.end = stop.text;
    if (m_descTaken && !description.isEmpty())
        item.description = m_limits.texts ? m_limits.texts->intern(description) : description.toString();
    item.epgId = channel.channelId;
    item.channelId = channel.channelId;
    item.startTimestamp = start.timestamp;
    item.endTimestamp = stop.timestamp;
    item.nowPlaying
        = start.instant && stop.instant && double(*start.instant) <= m_now && m_now < double(*stop.instant);
    m_pending.push_back(std::move(item));
    m_pendingChannel.push_back(index);
    if (m_pending.size() >= 16384)
        flushPending();
}

void XMLTVSegmentParser::flushPending()
{
    if (m_pending.empty())
        return;
    std::vector<qsizetype> counts(m_result.size(), 0);
    for (const qsizetype index : m_pendingChannel)
        ++counts[size_t(index)];
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] > 0) {
            QList<EPGItem> &list = m_result[i].programmes;
            list.reserve(list.size() + counts[i]);
        }
    }
    for (size_t i = 0; i < m_pending.size(); ++i)
        m_result[size_t(m_pendingChannel[i])].programmes.append(std::move(m_pending[i]));
    m_pending.clear();
    m_pendingChannel.clear();
}
