/*
 * Inflates gzip data in pieces through one zlib stream kept in gzip-only mode. feed steps a small
 * phase machine: the first member goes straight to zlib, and once a member ends, the next two
 * bytes decide whether another member follows or the rest is ignored. inflateSome runs inflate
 * into one reused 256 KiB buffer, checks the running total against the limit and passes each
 * filled part to the sink. Call feed as often as data arrives, then finish once.
 */
#include "shared/providers/XMLTVGzipInflater.h"

#include "shared/providers/XMLTVDecompressionError.h"

#include <zlib.h>

#include <cstring>

struct XMLTVGzipInflater::Stream
{
    z_stream z;
    bool initialised = false;

    Stream()
    {
        // Zeroing leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
        std::memset(&z, 0, sizeof z);
        // 16 + 15: gzip wrapper only, largest window.
        if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
            throw XMLTVDecompressionError::corrupt(QStringLiteral("zlib başlatılamadı"));
        initialised = true;
    }
    ~Stream()
    {
        if (initialised)
            inflateEnd(&z);
    }
};

XMLTVGzipInflater::XMLTVGzipInflater(qint64 limitBytes)
    : m_stream(std::make_unique<Stream>())
    , m_limit(limitBytes)
{
    m_output.resize(outputChunkBytes);
}

XMLTVGzipInflater::~XMLTVGzipInflater() = default;

namespace {

QString zlibDetail(const z_stream &z, int code)
{
    if (z.msg)
        return QString::fromLatin1(z.msg);
    switch (code) {
    case Z_DATA_ERROR:
        return QStringLiteral("bozuk veri");
    case Z_MEM_ERROR:
        return QStringLiteral("bellek yetersiz");
    default:
        return QStringLiteral("zlib hatası %1").arg(code);
    }
}

} // namespace

void XMLTVGzipInflater::feed(QByteArrayView input, const Sink &sink)
{
    z_stream &z = m_stream->z;
    const char *data = input.data();
    qsizetype remaining = input.size();

    while (remaining > 0) {
        switch (m_phase) {
        case Phase::ignoringRest:
            return;
        // zlib checks the first member's header itself and reports a bad one as an error, so no
        // magic test is made here.
        case Phase::beforeFirstMember:
            m_phase = Phase::inMember;
            break;
        case Phase::betweenMembers: {
            // Another member begins with 1f 8b; anything else ends the file.
            // The two bytes may arrive in different pieces.
            const qsizetype take = std::min<qsizetype>(2 - m_pendingMagic.size(), remaining);
            m_pendingMagic.append(data, take);
            data += take;
            remaining -= take;
            if (m_pendingMagic.size() < 2)
                return;
            const QByteArray magic = std::exchange(m_pendingMagic, QByteArray());
            if (quint8(magic[0]) != 0x1f || quint8(magic[1]) != 0x8b) {
                m_phase = Phase::ignoringRest;
                return;
            }
            if (inflateReset(&z) != Z_OK)
                throw XMLTVDecompressionError::corrupt(zlibDetail(z, Z_STREAM_ERROR));
            m_phase = Phase::inMember;
            // The two bytes held back are fed to the reset stream first, so zlib reads the new
            // header from its beginning.
            inflateSome(magic.constData(), magic.size(), sink);
            continue;
        }
        case Phase::inMember:
            break;
        }
        // When a member ends inside this input, fewer bytes are consumed; the loop then meets
        // betweenMembers with the remainder.
        const qsizetype consumed = inflateSome(data, remaining, sink);
        data += consumed;
        remaining -= consumed;
    }
}

qsizetype XMLTVGzipInflater::inflateSome(const char *data, qsizetype size, const Sink &sink)
{
    z_stream &z = m_stream->z;
    // avail_in is an unsigned int, so at most 2^30 bytes are offered at once; the loop in feed
    // offers the rest.
    const uInt offered = uInt(std::min<qsizetype>(size, qsizetype(1) << 30));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    z.avail_in = offered;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef *>(m_output.data());
        z.avail_out = uInt(m_output.size());
        const int code = ::inflate(&z, Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR)
            throw XMLTVDecompressionError::corrupt(zlibDetail(z, code));
        const qsizetype produced = m_output.size() - qsizetype(z.avail_out);
        if (produced > 0) {
            // Written as a subtraction so the sum cannot overflow, and checked before the sink so
            // it never receives bytes past the limit: with limit 1000, total 900 and 200 produced,
            // 200 > 100 throws.
            if (produced > m_limit - m_total)
                throw XMLTVDecompressionError::tooLarge(m_limit);
            m_total += produced;
            sink(QByteArrayView(m_output.constData(), produced));
        }
        if (code == Z_STREAM_END) {
            m_phase = Phase::betweenMembers;
            break;
        }
        // Output space left over means the input is used up.
        if (z.avail_out != 0)
            break;
    }
    return qsizetype(offered - z.avail_in);
}

void XMLTVGzipInflater::finish()
{
    // Empty input also counts as truncated. A single byte after a member, still held as a possible
    // magic, does not.
    if (m_phase == Phase::beforeFirstMember || m_phase == Phase::inMember)
        throw XMLTVDecompressionError::truncated();
}

QByteArray XMLTVGzipInflater::inflate(QByteArrayView input, qint64 limitBytes)
{
    XMLTVGzipInflater inflater(limitBytes);
    QByteArray result;
    inflater.feed(input, [&](QByteArrayView piece) { result.append(piece); });
    inflater.finish();
    return result;
}
