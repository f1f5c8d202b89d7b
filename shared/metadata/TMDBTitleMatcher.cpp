/*
 * Cleans catalogue titles into search queries and picks one TMDB search result by title and year.
 * findBestMatch drives the flow: it takes the year from the argument or from extractYear, searches
 * each cleanTitlePart piece of a " - " title and then the cleanTitle form, and hands each result
 * list to bestMatch, which uses normalizeForComparison for exact titles and wordSet overlap for
 * similarity. All patterns live in one Expressions instance that is built on first use and only
 * read afterwards.
 */
#include "TMDBTitleMatcher.h"

#include "TMDBText.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstdlib>

namespace TMDBTitleMatcher {

namespace {

const QString kSeparator = QStringLiteral(" - ");

QRegularExpression compiled(QString pattern, bool caseInsensitive)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive) {
        options |= QRegularExpression::CaseInsensitiveOption;
        // Unicode case folding does not pair the Turkish dotless ı with I, so
        // a mark written in capitals ("ALTYAZILI") would not match; let ı
        // stand for both.
        pattern.replace(QChar(0x0131), QStringLiteral("[\u0131I]"));
    }
    QRegularExpression re(pattern, options);
    re.optimize(); // compile now, so matching is a read-only use from any thread
    return re;
}

struct Expressions
{
    QRegularExpression squareGroup = compiled(QStringLiteral("\\[.*?\\]"), false);
    QRegularExpression roundGroup = compiled(QStringLiteral("\\(.*?\\)"), false);
    // Needs a bracket or blank on both sides of the digits, so "Film 2010 HD" yields a year but a
    // bare trailing "Film 2010" does not; \d with Unicode properties also takes non-ASCII digits,
    // which decimalInteger later rejects.
    QRegularExpression year = compiled(QStringLiteral("[\\(\\[\\s](\\d{4})[\\)\\]\\s]"), false);
    // Each pattern is anchored at the end and applied once, in table order, so a tag comes off
    // only when the tags after it went earlier: "Film HD TR" loses " TR" but keeps " HD".
    QList<QRegularExpression> partSuffixes;
    QList<QRegularExpression> titleSuffixes;

    Expressions()
    {
        static const char *const part[] = {
            "\\s*-\\s*\\d{4}\\s*$",
            "\\s+HD\\s*$",
            "\\s+4K\\s*$",
            "\\s+UHD\\s*$",
            "\\s+BluRay\\s*$",
            "\\s+WEB-DL\\s*$",
            "\\s+HDTV\\s*$",
            "\\s+CAM\\s*$",
            "\\s+TS\\s*$",
            "\\s+DVDRip\\s*$",
            "\\s+BRRip\\s*$",
            "\\s+HDRip\\s*$",
            "\\s+WEBRip\\s*$",
            "\\s+Türkçe\\s*Dublaj\\s*$",
            "\\s+Altyazılı\\s*$",
            "\\s+TR\\s+SUB\\s*$",
            "\\s+TR\\s*$",
            "\\s+ENG\\s*$",
            "\\s+DUAL\\s*$",
            "\\s+x264\\s*$",
            "\\s+x265\\s*$",
            "\\s+HEVC\\s*$",
            "\\s+10bit\\s*$",
            "\\s+HDR\\s*$",
        };
        for (const char *p : part)
            partSuffixes.append(compiled(QString::fromUtf8(p), true));
        // The whole-title cleaning uses the quality and language tags only:
        // entries 2-7 and 16-18 of the piece table.
        for (int index : { 2, 3, 4, 5, 6, 7, 16, 17, 18 })
            titleSuffixes.append(partSuffixes.at(index - 1));
    }
};

const Expressions &expressions()
{
    static const Expressions e;
    return e;
}

QString collapseBlanks(QString text)
{
    // One replace pass over pairs does not overlap, so four blanks become two and need another
    // round to reach one.
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

QString removeEvery(QString text, const QRegularExpression &re)
{
    return text.remove(re);
}

// Removes the first match again and again until there is none.
QString removeRepeatedly(QString text, const QRegularExpression &re)
{
    // Matches anew after each removal; when a match has zero length, the check is what ends the
    // loop.
    for (;;) {
        const QRegularExpressionMatch m = re.match(text);
        if (!m.hasMatch() || m.capturedLength() == 0)
            return text;
        text.remove(m.capturedStart(), m.capturedLength());
    }
}

// Letters, marks and numbers build words; anything else, such as blanks, hyphens or apostrophes,
// ends one, so "spider-man" gives "spider" and "man".
bool isWordCodePoint(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> yearNumber(const std::optional<QString> &year)
{
    if (!year)
        return std::nullopt;
    return TMDBText::decimalInteger(*year);
}

bool withinOneYear(qint64 a, qint64 b)
{
    return (a > b ? a - b : b - a) <= 1;
}

} // namespace

std::optional<QString> extractYear(const QString &title)
{
    const QRegularExpressionMatch m
        = expressions().year.match(title.normalized(QString::NormalizationForm_C));
    if (!m.hasMatch())
        return std::nullopt;
    // The range check drops groups such as "(1850)" or "[3000]"; "Film (2010)" gives "2010",
    // rendered again from the number.
    const auto number = TMDBText::decimalInteger(m.captured(1));
    if (!number || *number < 1900 || *number > 2099)
        return std::nullopt;
    return QString::number(*number);
}

QString cleanTitlePart(const QString &input)
{
    const Expressions &e = expressions();
    QString text = input.normalized(QString::NormalizationForm_C);
    // Groups go before the suffixes, so "Film (2010) HD" becomes "Film  HD" and then "Film"; the
    // year-suffix entry turns "Film - 2010" into "Film".
    text = removeEvery(text, e.squareGroup);
    text = removeEvery(text, e.roundGroup);
    for (const QRegularExpression &re : e.partSuffixes)
        text = removeEvery(text, re);
    // A piece that still holds " - " keeps only its first part unless that part is empty, as in "
    // - Part Two", which stays whole and is then trimmed.
    if (text.contains(kSeparator)) {
        const QString first = text.section(kSeparator, 0, 0);
        if (!first.isEmpty())
            text = first;
    }
    return collapseBlanks(text.trimmed());
}

QString cleanTitle(const QString &input)
{
    const Expressions &e = expressions();
    QString text = input.normalized(QString::NormalizationForm_C);
    text = removeEvery(text, e.squareGroup);
    text = removeEvery(text, e.roundGroup);
    // The separator becomes a blank before the suffixes run: "Example - Part Two HD" gives
    // "Example Part Two"; year, source and codec tags stay.
    text.replace(kSeparator, QStringLiteral(" "));
    for (const QRegularExpression &re : e.titleSuffixes)
        text = removeEvery(text, re);
    return collapseBlanks(text.trimmed());
}

QString normalizeForComparison(const QString &input)
{
    const Expressions &e = expressions();
    QString text = input.toLower();
    text = removeRepeatedly(text, e.squareGroup);
    text = removeRepeatedly(text, e.roundGroup);
    text = text.trimmed().normalized(QString::NormalizationForm_C);
    // The language-independent lower case turns Turkish "İ" into "i" with a
    // combining dot and "I" into "i", while "ı" stays: fold the three to "i"
    // so "İSTANBUL HATIRASI", "İstanbul Hatırası" and "istanbul hatirasi"
    // compare equal.
    text.replace(QStringLiteral("i\u0307"), QStringLiteral("i"));
    text.replace(QChar(0x0131), QLatin1Char('i'));
    return text;
}

QSet<QString> wordSet(const QString &text)
{
    const QString form = normalizeForComparison(text);
    QSet<QString> words;
    QString word;
    // Walks code points, joining a valid surrogate pair so a character outside the basic plane is
    // classified as one; a lone surrogate is classified on its own. Repeated words collapse in the
    // set.
    for (qsizetype i = 0; i < form.size();) {
        char32_t c = form.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < form.size() && form.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(form.at(i), form.at(i + 1));
            width = 2;
        }
        if (isWordCodePoint(c)) {
            word += form.mid(i, width);
        } else if (!word.isEmpty()) {
            words.insert(word);
            word.clear();
        }
        i += width;
    }
    if (!word.isEmpty())
        words.insert(word);
    return words;
}

std::optional<qint64> resultYear(const TMDBSearchResult &result)
{
    // A present release date wins even when it is empty or short, and then the first air date is
    // not tried; "2010-05-17" gives 2010, "201" gives none.
    const QString date = result.releaseDate ? *result.releaseDate
        : result.firstAirDate               ? *result.firstAirDate
                                            : QString();
    const auto head = TMDBText::leadingCharacters(date, 4);
    if (!head)
        return std::nullopt;
    return TMDBText::decimalInteger(*head);
}

bool hasExactTitle(const TMDBSearchResult &result, const QString &key)
{
    // An empty key matches nothing, so a query that normalizes to empty, such as "[HD]", never has
    // exact results.
    if (key.isEmpty())
        return false;
    const QString composedKey = key.normalized(QString::NormalizationForm_C);
    for (const auto *field : { &result.title, &result.originalTitle, &result.name, &result.originalName }) {
        if (*field && normalizeForComparison(**field) == composedKey)
            return true;
    }
    return false;
}

double titleSimilarity(const QString &query, const TMDBSearchResult &result)
{
    const QSet<QString> queryWords = wordSet(query);
    if (queryWords.isEmpty())
        return 0.0;
    double best = 0.0;
    for (const auto *field : { &result.title, &result.originalTitle, &result.name, &result.originalName }) {
        if (!*field)
            continue;
        const QSet<QString> words = wordSet(**field);
        if (words.isEmpty())
            continue;
        // Intersection over union: "the matrix" against "The Matrix Reloaded" gives 2 common of 3
        // words, 0.67; the best of the four fields is kept.
        const double common = double(QSet<QString>(queryWords).intersect(words).size());
        const double either = double(QSet<QString>(queryWords).unite(words).size());
        best = std::max(best, common / either);
    }
    return best;
}

std::optional<TMDBSearchResult> bestMatch(
    const QList<TMDBSearchResult> &results, const std::optional<QString> &year, const QString &query)
{
    if (results.isEmpty())
        return std::nullopt;
    const QString key = normalizeForComparison(query);
    QList<TMDBSearchResult> exact;
    for (const TMDBSearchResult &r : results) {
        if (hasExactTitle(r, key))
            exact.append(r);
    }
    // A year that is not a whole decimal number reads as none, and the year passes are skipped.
    const std::optional<qint64> y = yearNumber(year);

    if (!exact.isEmpty()) {
        if (y) {
            for (const TMDBSearchResult &r : exact) {
                if (resultYear(r) == y)
                    return r;
            }
            for (const TMDBSearchResult &r : exact) {
                const auto ry = resultYear(r);
                if (ry && withinOneYear(*ry, *y))
                    return r;
            }
        }
        return exact.first();
    }

    constexpr double threshold = 0.5;
    if (y) {
        // Only the first result of the exact year is tested; when it is not similar enough, the
        // loop stops instead of trying later ones.
        for (const TMDBSearchResult &r : results) {
            if (resultYear(r) == y) {
                if (titleSimilarity(query, r) >= threshold)
                    return r;
                break;
            }
        }
        // This pass also accepts the exact year, so its first candidate can be the result the
        // previous pass just rejected.
        for (const TMDBSearchResult &r : results) {
            const auto ry = resultYear(r);
            if (ry && withinOneYear(*ry, *y)) {
                if (titleSimilarity(query, r) >= threshold)
                    return r;
                break;
            }
        }
    }
    if (titleSimilarity(query, results.first()) >= threshold)
        return results.first();
    return std::nullopt;
}

QCoro::Task<std::optional<qint64>> findBestMatch(
    QString title, std::optional<QString> year, SearchFunction search)
{
    // A given year wins over one found in the title; the same year goes to every search and every
    // bestMatch.
    const std::optional<QString> y = year ? year : extractYear(title);

    if (title.contains(kSeparator)) {
        const QStringList pieces = title.split(kSeparator);
        for (const QString &piece : pieces) {
            const QString part = cleanTitlePart(piece);
            if (part.isEmpty())
                continue;
            const QList<TMDBSearchResult> results = co_await search(part, y);
            // Each piece is its own query: "Example - Part Two" searches "Example" and then "Part
            // Two", stopping at the first match.
            if (const auto match = bestMatch(results, y, part))
                co_return match->id;
        }
    }

    const QString query = cleanTitle(title);
    QList<TMDBSearchResult> results = co_await search(query, y);
    // Retried without the year only when the year-filtered search found nothing; a non-empty list
    // without a good match is not retried.
    if (results.isEmpty() && y) {
        const std::optional<QString> noYear;
        results = co_await search(query, noYear);
    }
    if (const auto match = bestMatch(results, y, query))
        co_return match->id;
    co_return std::nullopt;
}

} // namespace TMDBTitleMatcher
