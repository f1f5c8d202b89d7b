/*
 * Decodes UTF-8 into code points and turns them into sorted, distinct trigram keys; the forms that
 * return a vector wrap the in-place ones, which reuse the caller's buffers.
 */
#include "shared/persistence/IndexTrigrams.h"

#include <algorithm>

std::vector<char32_t> IndexTrigrams::codePoints(QByteArrayView utf8)
{
    std::vector<char32_t> points;
    codePoints(utf8, points);
    return points;
}

void IndexTrigrams::codePoints(QByteArrayView utf8, std::vector<char32_t> &points)
{
    points.clear();
    // A text never has more code points than bytes, so this one reservation is always enough.
    points.reserve(utf8.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype size = utf8.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        int extra = 0;
        char32_t point = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            point = lead & 0x07;
        } else if (lead >= 0xE0) {
            // Leads 0xF8 to 0xFF end up here with no extra bytes and stand for themselves.
            extra = lead < 0xF0 ? 2 : 0;
            point = extra ? lead & 0x0F : lead;
        } else if (lead >= 0xC0) {
            extra = 1;
            point = lead & 0x1F;
        }
        // A sequence cut off by the end, such as a three-byte lead in a text of two bytes, keeps
        // only its lead byte.
        if (i + extra >= size) {
            extra = 0;
            point = lead;
        }
        for (int k = 1; k <= extra; ++k) {
            // A bad continuation byte drops the sequence: only the lead is used, and the next byte
            // is read again as a lead.
            if ((bytes[i + k] & 0xC0) != 0x80) {
                extra = 0;
                point = lead;
                break;
            }
            point = (point << 6) | (bytes[i + k] & 0x3F);
        }
        // The mask keeps each point within 21 bits, so the three fields of a key never overlap.
        points.push_back(point & 0x1FFFFF);
        i += 1 + extra;
    }
}

std::vector<quint64> IndexTrigrams::of(QByteArrayView utf8)
{
    std::vector<quint64> keys;
    std::vector<char32_t> points;
    appendTo(keys, utf8, points);
    return keys;
}

void IndexTrigrams::appendTo(std::vector<quint64> &keys, QByteArrayView utf8, std::vector<char32_t> &points)
{
    codePoints(utf8, points);
    if (points.size() < 3)
        return;
    const auto first = qsizetype(keys.size());
    for (size_t i = 0; i + 2 < points.size(); ++i)
        keys.push_back(key(points[i], points[i + 1], points[i + 2]));
    // Only the keys appended for this text are sorted and made distinct; for example "aaaa" gives
    // one key, not two.
    std::sort(keys.begin() + first, keys.end());
    keys.erase(std::unique(keys.begin() + first, keys.end()), keys.end());
}
