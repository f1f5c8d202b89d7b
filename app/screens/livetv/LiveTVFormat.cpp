/*
 * Stateless formatting for the live TV screen: icon choice by keyword, initials, zero-padded
 * numbers, grouped counts, player size, programme progress and clock times. upper and count are
 * const members that delegate to the shared caption and count services.
 */
#include "LiveTVFormat.h"

#include "shared/services/CaptionCase.h"
#include "shared/services/CountText.h"
#include "shared/services/AppLanguage.h"

#include <QDateTime>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The first character of `word` as a reader sees it: a letter outside the
// basic plane takes two UTF-16 units, an accented letter or a flag more.
QString firstCharacter(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    // A negative end means no boundary was found, and the word is returned whole.
    return end < 0 ? word : word.left(end);
}

struct IconRule
{
    const char *keyword;
    const char *symbol;
};

constexpr std::array iconRules {
    IconRule { "spor", "sportscourt.fill" },
    IconRule { "haber", "newspaper.fill" },
    IconRule { "film", "film.fill" },
    IconRule { "sinema", "film.fill" },
    IconRule { "çocuk", "figure.child" },
    IconRule { "müzik", "music.note" },
    IconRule { "belgesel", "globe.europe.africa.fill" },
    IconRule { "ulusal", "flag.fill" },
};

} // namespace

QString LiveTVFormat::categoryIconName(const QString &categoryName)
{
    // Plain Unicode lower-casing (a capital dotted İ becomes i with a
    // combining dot, which matches none of the keywords).
    const QString lowered = categoryName.toLower();
    // The first rule in array order wins. Example: "Belgesel Film" contains both keywords, and
    // "film" comes first, so it gets film.fill.
    for (const IconRule &rule : iconRules) {
        if (lowered.contains(QString::fromUtf8(rule.keyword)))
            return QString::fromLatin1(rule.symbol);
    }
    return QStringLiteral("folder.fill");
}

QString LiveTVFormat::initials(const QString &name)
{
    QString stripped = name;
    // Every "HD" is removed, even inside a word. Example: "HDTV Spor" becomes "TV Spor", giving
    // "TS".
    stripped.remove(QStringLiteral("HD"), Qt::CaseSensitive);
    const QStringList words = stripped.split(u' ', Qt::SkipEmptyParts);
    QString result;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, words.size()); ++i)
        result += firstCharacter(words.at(i));
    // Example: a name that is only "HD" leaves no words, so the result is "HD".
    if (result.isEmpty())
        result = name.left(3);
    // The C locale upper-cases without Turkish rules, so i becomes I, not İ.
    return QLocale::c().toUpper(result);
}

QString LiveTVFormat::channelNumber(qint64 number)
{
    // Negative numbers show as 000. Example: 7 gives "007", while 1234 keeps all four digits.
    return QStringLiteral("%1").arg(std::max<qint64>(number, 0), 3, 10, QLatin1Char('0'));
}

QString LiveTVFormat::groupedCount(qint64 count, const QLocale &locale)
{
    QLocale grouping = locale;
    // The group separator is forced on even when the given locale omits it.
    grouping.setNumberOptions(grouping.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouping.toString(count);
}

QSizeF LiveTVFormat::playerSize(double columnWidth)
{
    // Example: a column of 1000 gives width 960 and height 345.6, raised to 420. A column of 1700
    // gives 1660 and 597.6, capped at 560.
    double width = columnWidth - 40;
    if (width <= 360)
        width = 360;
    double height = width * 0.36;
    if (height <= 420)
        height = 420;
    else if (height > 560)
        height = 560;
    return QSizeF(width, height);
}

double LiveTVFormat::progressFraction(double start, double end, double now)
{
    double span = end - start;
    // A span of one second or less counts as 1, which avoids dividing by zero. Example: start 100,
    // end 100, now 100.5 gives 0.5.
    if (span <= 1)
        span = 1;
    const double fraction = (now - start) / span;
    return std::clamp(fraction, 0.0, 1.0);
}

int LiveTVFormat::progressPercent(double fraction)
{
    // Truncates, so 0.999 gives 99.
    return int(std::trunc(fraction * 100));
}

qint64 LiveTVFormat::durationMinutes(double start, double end)
{
    // A negative span gives 0, and 119 seconds give 1.
    return qint64(std::trunc(std::max(0.0, end - start) / 60));
}

QString LiveTVFormat::clockTime(double timestamp, const QLocale &locale)
{
    // The timestamp is in seconds since 1970 and is shown in the system's local time zone.
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(timestamp * 1000)));
    const QTime time = instant.toLocalTime().time();
    // Without a language setting the system locale is "C", whose short
    // format carries the seconds: hours and minutes, as every locale writes.
    if (locale.language() == QLocale::C)
        return time.toString(QStringLiteral("HH:mm"));
    return locale.toString(time, QLocale::ShortFormat);
}

QString LiveTVFormat::upper(const QString &text) const
{
    return CaptionCase::upper(text);
}

QString LiveTVFormat::count(qint64 value, const QString &language) const
{
    // An unrecognised language string falls back to English.
    return CountText::grouped(value, fromRaw<AppLanguage>(language).value_or(AppLanguage::english));
}
