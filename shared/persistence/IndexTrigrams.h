#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

// Trigrams of folded index names: three consecutive code points of a UTF-8
// text packed into one 63-bit key. A text contains a term of three or more
// code points only if it holds every trigram of the term, so the rows that
// hold all of them are the candidates of a substring search.
class IndexTrigrams final
{
public:
    // The code points of UTF-8 text (as the index writes it: well formed;
    // a stray byte stands for itself).
    static std::vector<char32_t> codePoints(QByteArrayView utf8);
    // The same, into `points` (replacing what it held).
    static void codePoints(QByteArrayView utf8, std::vector<char32_t> &points);
    // The distinct trigram keys of the text, in ascending order; none for a
    // text of fewer than three code points.
    static std::vector<quint64> of(QByteArrayView utf8);
    // The keys `of` gives, appended to `keys`; `points` is scratch space
    // (for many texts in a row without an allocation for each).
    static void appendTo(std::vector<quint64> &keys, QByteArrayView utf8, std::vector<char32_t> &points);

    static quint64 key(char32_t a, char32_t b, char32_t c)
    {
        return (quint64(a) << 42) | (quint64(b) << 21) | quint64(c);
    }
};
