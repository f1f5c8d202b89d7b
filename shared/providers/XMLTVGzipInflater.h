#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>

// Inflates a gzip file (RFC 1952) piece by piece, as its bytes arrive.
// Members written one after another (as `cat a.gz b.gz` gives) are inflated
// in turn; bytes after the last member that do not begin another member are
// ignored, as gzip itself does.
//
// The inflated size is bounded: once the output would pass `limitBytes` the
// inflater throws XMLTVDecompressionError::tooLarge, so a small file that
// inflates to gigabytes (a "gzip bomb") fails early instead of exhausting
// memory. Damaged data throws corrupt; data that ends inside a member
// throws truncated from finish().
class XMLTVGzipInflater
{
public:
    // Receives each inflated piece (at most `outputChunkBytes` at a time).
    using Sink = std::function<void(QByteArrayView)>;

    // 1 GiB: about eight times the largest guides seen in practice.
    static constexpr qint64 defaultLimitBytes = qint64(1) << 30;
    static constexpr qsizetype outputChunkBytes = 256 * 1024;

    explicit XMLTVGzipInflater(qint64 limitBytes = defaultLimitBytes);
    ~XMLTVGzipInflater();
    XMLTVGzipInflater(const XMLTVGzipInflater &) = delete;
    XMLTVGzipInflater &operator=(const XMLTVGzipInflater &) = delete;

    // Inflates `input` and hands the output to `sink`.
    void feed(QByteArrayView input, const Sink &sink);
    // Checks that the data ended at the end of a member.
    void finish();

    qint64 inflatedBytes() const { return m_total; }

    // Inflates a whole file at once (tests, small documents).
    static QByteArray inflate(QByteArrayView input, qint64 limitBytes = defaultLimitBytes);

private:
    // Inflates from `data` until the member ends or the input is used up;
    // returns the bytes consumed.
    qsizetype inflateSome(const char *data, qsizetype size, const Sink &sink);

    struct Stream;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_output;
    qint64 m_limit;
    qint64 m_total = 0;
    enum class Phase { beforeFirstMember, inMember, betweenMembers, ignoringRest };
    Phase m_phase = Phase::beforeFirstMember;
    QByteArray m_pendingMagic; // the first bytes of a possible next member
};
