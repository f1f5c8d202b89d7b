/*
 * Turns each version text into a list of numbers and compares the lists position by position,
 * treating a missing number as 0. For example, "1.10" against "1.9" meets 10 against 9 at the
 * second place and returns 1.
 */
#include "VersionComparer.h"

#include <QList>

#include <algorithm>

namespace {

// A piece converts when it is an optional sign followed by decimal digits
// only, within the range of a 64-bit whole number.
QList<qint64> numbersOf(const QString &version)
{
    QList<qint64> numbers;
    const auto pieces = QStringView(version).split(u'.', Qt::SkipEmptyParts);
    for (QStringView piece : pieces) {
        QStringView digits = piece;
        if (digits.startsWith(u'+') || digits.startsWith(u'-'))
            digits = digits.mid(1);
        if (digits.isEmpty()
            || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        bool ok = false;
        // A leading plus sign is removed before the conversion, while a minus sign stays, so the
        // value comes out negative.
        const qint64 value = piece.startsWith(u'+') ? digits.toLongLong(&ok) : piece.toLongLong(&ok);
        // A piece outside the 64-bit range fails conversion and is dropped, which moves later
        // pieces one place left.
        if (ok)
            numbers.append(value);
    }
    return numbers;
}

} // namespace

int VersionComparer::compare(const QString &a, const QString &b)
{
    const QList<qint64> left = numbersOf(a);
    const QList<qint64> right = numbersOf(b);
    // "1.2" against "1.2.0" compares 0 with 0 at the third place and returns 0.
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 x = i < left.size() ? left[i] : 0;
        const qint64 y = i < right.size() ? right[i] : 0;
        if (x < y)
            return -1;
        if (x > y)
            return 1;
    }
    return 0;
}
