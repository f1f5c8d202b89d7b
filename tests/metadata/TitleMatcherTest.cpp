/*
 * Tests the TMDBTitleMatcher helpers, from year extraction and title cleaning through comparison
 * forms, word sets and similarity scores, to the choice among search results and the order of
 * searches. Table-driven tests pass each input through a free function, compare it with the
 * expected output and name the failing case in the message. RecordingSearch takes the place of the
 * search function given to findBestMatch: it records each query and year and answers from a map
 * keyed by answerKey. The tests can therefore check both the chosen id and the exact sequence of
 * searches. guarded turns a thrown search failure into a flag.
 */
#include "shared/metadata/TMDBTitleMatcher.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace TMDBTitleMatcher;

// Lets gtest print QString values as quoted text in failure messages; nothing here calls it
// directly, which is why it carries [[maybe_unused]].
[[maybe_unused]] static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Builds a search result with only an id, a title and, optionally, a release date. A null date
// leaves releaseDate untouched, but an empty, non-null QString("") is stored, and the "empty
// release date" case relies on that.
TMDBSearchResult film(qint64 id, const QString &title, const QString &date = {})
{
    TMDBSearchResult r;
    r.id = id;
    r.title = title;
    if (!date.isNull())
        r.releaseDate = date;
    return r;
}

// One recorded call to the search function; the defaulted equality lets whole lists of calls be
// compared with EXPECT_EQ, and the operator<< below prints them when they differ.
struct Search
{
    QString query;
    std::optional<QString> year;
    bool operator==(const Search &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Search &s)
{
    // A missing year prints as nil, the same word answerKey uses.
    return os << "(" << s.query.toStdString() << ", " << (s.year ? s.year->toStdString() : "nil") << ")";
}

QString answerKey(const QString &query, const std::optional<QString> &year)
{
    // Builds the key for answers: ("Example", nullopt) gives "Example|nil" and ("Example", "")
    // gives "Example|", so an empty year and no year are distinct keys.
    return query + QLatin1Char('|') + year.value_or(QStringLiteral("nil"));
}

// A search that records its calls and answers from a table of queries and
// years ("query|year", "query|nil").
struct RecordingSearch
{
    // A key with no entry answers with an empty list, since QMap::value returns a
    // default-constructed value.
    QMap<QString, QList<TMDBSearchResult>> answers;
    QList<Search> calls;
    // One-based number of the call that throws; -1 never equals a call count, so by default no
    // call fails.
    int failOnCall = -1;

    SearchFunction function()
    {
        // The lambda captures this, so the RecordingSearch must outlive every search it hands out;
        // each test keeps it on the stack around waitFor.
        return [this](QString query, std::optional<QString> year) -> QCoro::Task<QList<TMDBSearchResult>> {
            // The call is recorded before the failure check, so a failing call still counts: with
            // failOnCall 2, the second call is appended and then throws.
            calls.append({ query, year });
            if (calls.size() == failOnCall)
                throw std::runtime_error("search failed");
            co_return answers.value(answerKey(query, year));
        };
    }
};

// Awaits the matcher and turns a std::runtime_error into an empty result with *threw set, so a
// test can see that a search failure left findBestMatch without the exception reaching waitFor.
// Other exception types pass through.
QCoro::Task<std::optional<qint64>> guarded(QCoro::Task<std::optional<qint64>> task, bool *threw)
{
    try {
        co_return co_await std::move(task);
    } catch (const std::runtime_error &) {
        *threw = true;
        co_return std::nullopt;
    }
}

} // namespace

// A year is taken when parentheses, brackets, a dash or tabs set it apart, and only from 1900 to
// 2099 inclusive. A bare trailing year after a space is not taken, "Example [1080] (2010)" yields
// none, and five digits are refused.
TEST(TitleMatcher, ExtractYear)
{
    const struct
    {
        const char *title;
        std::optional<QString> year;
    } cases[] = {
        { "Example (2010) [HD]", QStringLiteral("2010") },
        { "Example - 2019 HD", QStringLiteral("2019") },
        { "Example 2010", std::nullopt },
        { "Example [1080] (2010)", std::nullopt },
        { "(1899)", std::nullopt },
        { "(2100)", std::nullopt },
        { "(1900)", QStringLiteral("1900") },
        { "(2099)", QStringLiteral("2099") },
        { "Example [2012]", QStringLiteral("2012") },
        { "Örnek Film (1999) Türkçe Dublaj", QStringLiteral("1999") },
        { "Example\t2001\tCut", QStringLiteral("2001") },
        { "Example (20101)", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(extractYear(QString::fromUtf8(c.title)), c.year) << c.title;
}

// cleanTitlePart keeps only the first dash-separated piece, while cleanTitle joins the pieces, so
// "Example - Part Two HD" gives "Example" against "Example Part Two". The part cleaner also strips
// more trailing marks: "Example x264 HD" gives "Example" against "Example x264", and the dubbing
// mark is dropped by one but kept by the other. Runs of spaces collapse to one in both.
TEST(TitleMatcher, CleanTitlePartAndCleanTitle)
{
    const struct
    {
        const char *input;
        const char *part; // cleanTitlePart
        const char *whole; // cleanTitle
    } cases[] = {
        { "Example HD x264", "Example HD", "Example HD x264" },
        { "Example x264 HD", "Example", "Example x264" },
        { "Example Movie 4K HDR", "Example Movie 4K", "Example Movie 4K HDR" },
        { "Örnek Film Türkçe Dublaj", "Örnek Film", "Örnek Film Türkçe Dublaj" },
        { "Örnek Film Altyazılı", "Örnek Film", "Örnek Film Altyazılı" },
        { "Örnek Film-2019", "Örnek Film", "Örnek Film-2019" },
        { "Örnek Film-2019 1080p", "Örnek Film-2019 1080p", "Örnek Film-2019 1080p" },
        { "Example  Movie   TR", "Example Movie", "Example Movie" }, { "(2010) [HD]", "", "" },
        { "Example - Part Two HD", "Example", "Example Part Two" },
        { "Example [Multi] (2010) HD", "Example", "Example" }, { "Example TR SUB", "Example", "Example" },
        { "Example ENG", "Example", "Example" }, { "Example hd", "Example", "Example" },
        { "Cats", "Cats", "Cats" },
        // Capital Turkish marks: Ü and Ç fold by Unicode rules, the dotless ı
        // of the subtitled mark pairs with I.
        { "ÖRNEK FİLM TÜRKÇE DUBLAJ", "ÖRNEK FİLM", "ÖRNEK FİLM TÜRKÇE DUBLAJ" },
        { "ÖRNEK FİLM ALTYAZILI", "ÖRNEK FİLM", "ÖRNEK FİLM ALTYAZILI" },
        // Decomposed letters are composed first.
        { "Örnek Film Tu\u0308rkc\u0327e Dublaj", "Örnek Film", "Örnek Film Türkçe Dublaj" },
        { " - Example", "- Example", "Example" }, // an empty first piece is not taken
    };
    // Each input is checked by both functions, with the raw input as the failure message.
    for (const auto &c : cases) {
        EXPECT_EQ(cleanTitlePart(QString::fromUtf8(c.input)), QString::fromUtf8(c.part)) << c.input;
        EXPECT_EQ(cleanTitle(QString::fromUtf8(c.input)), QString::fromUtf8(c.whole)) << c.input;
    }
}

TEST(TitleMatcher, ComparisonFormWordsAndSimilarity)
{
    // Bracketed groups are dropped and the text is lowercased and trimmed, but inner spacing is
    // kept: one space after "Example", one between the removed groups and two before "Cut" leave
    // four spaces.
    EXPECT_EQ(normalizeForComparison(QStringLiteral("  Example (2010) [HD]  Cut ")),
        QStringLiteral("example    cut"));
    // Each bracketed group, before or after the title, is removed, leaving only "title".
    EXPECT_EQ(normalizeForComparison(QStringLiteral("[a] [b] Title (x) (y)")), QStringLiteral("title"));
    EXPECT_EQ(normalizeForComparison(QStringLiteral("Line\n")), QStringLiteral("line"));
    // Composed and decomposed forms are one text.
    EXPECT_EQ(normalizeForComparison(QString::fromUtf8("Cafe\u0301")),
        normalizeForComparison(QString::fromUtf8("Café")));
    // Dotted and dotless i in any case compare equal.
    EXPECT_EQ(normalizeForComparison(QString::fromUtf8("İSTANBUL HATIRASI")),
        normalizeForComparison(QString::fromUtf8("İstanbul Hatırası")));
    // The dotless ı folds to a plain i, so the comparison form loses the Turkish distinction.
    EXPECT_EQ(
        normalizeForComparison(QString::fromUtf8("İstanbul Hatırası")), QStringLiteral("istanbul hatirasi"));

    // Words are split at hyphens, colons, apostrophes and spaces, lowercased and kept once each;
    // the next case shows ı folded to i while ç, ğ and ü stay.
    EXPECT_EQ(wordSet(QStringLiteral("Example-Man: The Return")),
        (QSet<QString> { QStringLiteral("example"), QStringLiteral("man"), QStringLiteral("the"),
            QStringLiteral("return") }));
    EXPECT_EQ(wordSet(QString::fromUtf8("Çağrı'nın Günlüğü 2")),
        (QSet<QString> { QString::fromUtf8("çağri"), QString::fromUtf8("nin"), QString::fromUtf8("günlüğü"),
            QStringLiteral("2") }));
    EXPECT_EQ(wordSet(QStringLiteral("Echo echo ECHO")), QSet<QString> { QStringLiteral("echo") });
    // Dashes and bracketed text leave no words at all.
    EXPECT_TRUE(wordSet(QStringLiteral(" -- (x) ")).isEmpty());

    // The query shares two words, example and story, with the four distinct words of the title,
    // giving 0.5.
    EXPECT_DOUBLE_EQ(
        titleSimilarity(QStringLiteral("Example Story"), film(1, QStringLiteral("Example Story Part Two"))),
        0.5);
    // The score is the best over the result's title fields: the title "Other" shares nothing and
    // the original title shares two of its three words, giving 2/3; the null name adds nothing.
    TMDBSearchResult several = film(1, QStringLiteral("Other"));
    several.originalTitle = QStringLiteral("Example Story Returns");
    several.name = QString();
    EXPECT_DOUBLE_EQ(titleSimilarity(QStringLiteral("Example Story"), several), 2.0 / 3.0);
    // A query made only of bracketed text has no words, so it scores 0 against any result.
    EXPECT_DOUBLE_EQ(titleSimilarity(QStringLiteral("(only brackets)"), several), 0.0);
    EXPECT_DOUBLE_EQ(
        titleSimilarity(QString::fromUtf8("AŞK-I MEMNU"), film(1, QString::fromUtf8("Aşk-ı Memnu"))), 1.0);
}

// An exact match on a normalized title field wins over any year. Among exact titles, one from the
// same year beats one within a year, and otherwise the first is taken. With no exact title, the
// first result from the year, then the first within a year, is kept only if it scores at least
// 0.5; after that only the first result is tried. For 2010 with "Unrelated" (2003) and "Example
// Story Part Two" (2012), nothing is within a year and "Unrelated" scores 0, so nothing is chosen.
TEST(TitleMatcher, BestMatchChoices)
{
    // Only the name fields are set; the lowercase query equals originalName after normalizing,
    // which makes it an exact match.
    TMDBSearchResult byOriginalName;
    byOriginalName.id = 7;
    byOriginalName.name = QString::fromUtf8("Muhteşem Yüzyıl");
    byOriginalName.originalName = QStringLiteral("Magnificent Century");

    // QString("") is empty but not null, so film stores it; the 2010 first air date then does not
    // count as id 8's year, and the first exact title, id 1, is chosen.
    TMDBSearchResult emptyReleaseDate = film(8, QStringLiteral("Example"), QString(""));
    emptyReleaseDate.firstAirDate = QStringLiteral("2010-01-01");

    const struct
    {
        const char *name;
        QList<TMDBSearchResult> results;
        std::optional<QString> year;
        QString query;
        std::optional<qint64> chosen;
    } cases[] = {
        { "no results", {}, QStringLiteral("2010"), QStringLiteral("Example"), std::nullopt },
        { "exact title wins over the year",
            { film(1, QStringLiteral("Example"), QStringLiteral("1995-01-01")),
                film(2, QStringLiteral("Example Story"), QStringLiteral("2010-01-01")) },
            QStringLiteral("2010"), QStringLiteral("Example"), 1 },
        { "exact titles: within one year",
            { film(1, QStringLiteral("Example"), QStringLiteral("2012-01-01")),
                film(2, QStringLiteral("Example"), QStringLiteral("2011-01-01")) },
            QStringLiteral("2010"), QStringLiteral("Example"), 2 },
        { "exact titles: same year before the window",
            { film(1, QStringLiteral("Example"), QStringLiteral("2011-01-01")),
                film(2, QStringLiteral("Example"), QStringLiteral("2010-01-01")) },
            QStringLiteral("2010"), QStringLiteral("Example"), 2 },
        { "exact titles: none near the year gives the first",
            { film(1, QStringLiteral("Example"), QStringLiteral("2012-01-01")),
                film(2, QStringLiteral("Example"), QStringLiteral("2011-01-01")) },
            QStringLiteral("2015"), QStringLiteral("Example"), 1 },
        { "year rules look at the first candidate only",
            { film(1, QStringLiteral("Another Tale"), QStringLiteral("2010-05-05")),
                film(2, QStringLiteral("Example Story Returns"), QStringLiteral("2010-01-01")) },
            QStringLiteral("2010"), QStringLiteral("Example Story"), std::nullopt },
        { "year rule with enough similarity",
            { film(1, QStringLiteral("Unrelated"), QStringLiteral("2001-01-01")),
                film(2, QStringLiteral("Example Story Part Two"), QStringLiteral("2010-01-01")) },
            QStringLiteral("2010"), QStringLiteral("Example Story"), 2 },
        { "window rule after a failed same-year rule",
            { film(1, QStringLiteral("Unrelated"), QStringLiteral("2003-01-01")),
                film(2, QStringLiteral("Example Story Part Two"), QStringLiteral("2011-01-01")) },
            QStringLiteral("2010"), QStringLiteral("Example Story"), 2 },
        { "two years away is outside the window",
            { film(1, QStringLiteral("Unrelated"), QStringLiteral("2003-01-01")),
                film(2, QStringLiteral("Example Story Part Two"), QStringLiteral("2012-01-01")) },
            QStringLiteral("2010"), QStringLiteral("Example Story"), std::nullopt },
        { "an exact title later in the list wins over a similar first result",
            { film(1, QStringLiteral("Example Story Part Two")), film(2, QStringLiteral("Example Story")) },
            std::nullopt, QStringLiteral("Example Story"), 2 },
        { "first result at exactly one half", { film(1, QStringLiteral("Example Story Part Two")) },
            std::nullopt, QStringLiteral("Example Story"), 1 },
        { "first result below one half", { film(1, QStringLiteral("Example Story Part Two Three")) },
            std::nullopt, QStringLiteral("Example Story"), std::nullopt },
        { "original name counts as exact", { film(1, QStringLiteral("Something")), byOriginalName },
            std::nullopt, QStringLiteral("magnificent century"), 7 },
        { "empty release date has no year",
            { film(1, QStringLiteral("Example"), QStringLiteral("2003-01-01")), emptyReleaseDate },
            QStringLiteral("2010"), QStringLiteral("Example"), 1 },
        { "a year that is no number plays no part",
            { film(1, QStringLiteral("Example"), QStringLiteral("2003-01-01")),
                film(2, QStringLiteral("Example"), QStringLiteral("2010-05-01")) },
            QStringLiteral("2010-05-01"), QStringLiteral("Example"), 1 },
        { "empty year plays no part",
            { film(1, QStringLiteral("Example"), QStringLiteral("2003-01-01")),
                film(2, QStringLiteral("Example"), QStringLiteral("2010-05-01")) },
            QString(""), QStringLiteral("Example"), 1 },
        { "Turkish capitals against the mixed-case title",
            { film(1, QString::fromUtf8("Bir Başka")),
                film(2, QString::fromUtf8("İstanbul Hatırası"), QStringLiteral("2010-01-01")) },
            QStringLiteral("2010"), QString::fromUtf8("İSTANBUL HATIRASI"), 2 },
        { "empty query never matches exactly", { film(1, QString()), film(2, QStringLiteral("X")) },
            std::nullopt, QString(), std::nullopt },
    };
    for (const auto &c : cases) {
        // The chosen result is compared by id, with the case name labelling failures.
        const auto m = bestMatch(c.results, c.year, c.query);
        EXPECT_EQ(m ? std::optional<qint64>(m->id) : std::nullopt, c.chosen) << c.name;
    }
}

// When a title has dash-separated pieces, each cleaned piece is searched first and then the whole
// cleaned title. A year, taken from the title when none is given, goes with every search, and only
// then is the whole title searched once more without it.
TEST(TitleMatcher, SearchOrder)
{
    {
        SCOPED_TRACE("pieces, then the whole title; no repeat without a year");
        RecordingSearch search;
        // With no year, "Example - Part Two HD" yields the pieces "Example" and "Part Two" and the
        // whole "Example Part Two"; nothing answers, so all three are tried, with no repeat.
        EXPECT_EQ(QCoro::waitFor(findBestMatch(
                      QStringLiteral("Example - Part Two HD"), std::nullopt, search.function())),
            std::nullopt);
        EXPECT_EQ(search.calls,
            (QList<Search> { { QStringLiteral("Example"), std::nullopt },
                { QStringLiteral("Part Two"), std::nullopt },
                { QStringLiteral("Example Part Two"), std::nullopt } }));
    }
    {
        SCOPED_TRACE("the first piece whose results match ends the search");
        RecordingSearch search;
        // Only the second piece has an answer, and its exact title ends the search after two
        // calls, before the whole title is tried.
        search.answers[QStringLiteral("Part Two|nil")] = { film(42, QStringLiteral("Part Two")) };
        EXPECT_EQ(QCoro::waitFor(findBestMatch(
                      QStringLiteral("Example - Part Two HD"), std::nullopt, search.function())),
            42);
        EXPECT_EQ(search.calls.size(), 2);
    }
    {
        SCOPED_TRACE("a year from the title filters every search; the whole title is repeated without it");
        RecordingSearch search;
        // Only the yearless repeat of the whole title has an answer, so all four calls happen:
        // both pieces and the whole title with 2007, then the whole title without it.
        search.answers[QString::fromUtf8("Kurtlar Vadisi Pusu Türkçe Dublaj|nil")]
            = { film(5, QString::fromUtf8("Kurtlar Vadisi: Pusu"), QStringLiteral("2007-01-19")) };
        EXPECT_EQ(
            QCoro::waitFor(findBestMatch(QString::fromUtf8("Kurtlar Vadisi - Pusu (2007) Türkçe Dublaj"),
                std::nullopt, search.function())),
            5);
        const std::optional<QString> y = QStringLiteral("2007");
        EXPECT_EQ(search.calls,
            (QList<Search> { { QString::fromUtf8("Kurtlar Vadisi"), y }, { QStringLiteral("Pusu"), y },
                { QString::fromUtf8("Kurtlar Vadisi Pusu Türkçe Dublaj"), y },
                { QString::fromUtf8("Kurtlar Vadisi Pusu Türkçe Dublaj"), std::nullopt } }));
    }
    {
        SCOPED_TRACE("a title that cleans to nothing is still searched");
        RecordingSearch search;
        EXPECT_EQ(
            QCoro::waitFor(findBestMatch(QStringLiteral("(2010) [HD]"), std::nullopt, search.function())),
            std::nullopt);
        // The title cleans to an empty QString, which is searched with the extracted 2010 and then
        // without a year.
        EXPECT_EQ(search.calls,
            (QList<Search> { { QString(), QStringLiteral("2010") }, { QString(), std::nullopt } }));
    }
    {
        SCOPED_TRACE("a given empty year is not replaced by the title's year");
        RecordingSearch search;
        // The key "Example|" matches only a call with an empty year; the single call shows the
        // title's 2010 was not used, and the 1990 date does not stop the exact title from being
        // chosen.
        search.answers[QStringLiteral("Example|")]
            = { film(3, QStringLiteral("Example"), QStringLiteral("1990-01-01")) };
        EXPECT_EQ(
            QCoro::waitFor(findBestMatch(QStringLiteral("Example (2010)"), QString(""), search.function())),
            3);
        EXPECT_EQ(search.calls, (QList<Search> { { QStringLiteral("Example"), QString("") } }));
    }
}

TEST(TitleMatcher, GivenYearsAndErrors)
{
    {
        RecordingSearch search;
        // The filtered search finds nothing; the repeat without a year does.
        search.answers[QStringLiteral("Missing|nil")] = {};
        EXPECT_EQ(
            QCoro::waitFor(findBestMatch(QStringLiteral("Missing (2010)"), QString(""), search.function())),
            std::nullopt);
        // The given empty year goes with the first search, and then the whole title is repeated
        // without a year, as happens with an extracted year.
        EXPECT_EQ(search.calls,
            (QList<Search> {
                { QStringLiteral("Missing"), QString("") }, { QStringLiteral("Missing"), std::nullopt } }));
    }
    {
        RecordingSearch search;
        // With the full date as the year, id 3 wins as the first exact title even though id 4 is
        // from 2010, because the date takes no part in the year rules.
        search.answers[QStringLiteral("Example|2010-05-01")]
            = { film(3, QStringLiteral("Example"), QStringLiteral("1990-01-01")),
                  film(4, QStringLiteral("Example"), QStringLiteral("2010-01-01")) };
        // A full date is passed on as the filter and ignored in the choice.
        EXPECT_EQ(QCoro::waitFor(findBestMatch(
                      QStringLiteral("Example"), QStringLiteral("2010-05-01"), search.function())),
            3);
        EXPECT_EQ(
            search.calls, (QList<Search> { { QStringLiteral("Example"), QStringLiteral("2010-05-01") } }));
    }
    {
        RecordingSearch search;
        // "A - B - C" searches A first, which answers empty, then B, which throws; the exception
        // leaves findBestMatch, and neither C nor the whole title is searched.
        search.failOnCall = 2;
        bool threw = false;
        // waitFor runs the task to completion; guarded keeps the exception from reaching it.
        QCoro::waitFor(
            guarded(findBestMatch(QStringLiteral("A - B - C"), std::nullopt, search.function()), &threw));
        EXPECT_TRUE(threw);
        EXPECT_EQ(search.calls.size(), 2); // nothing is tried after the failure
    }
}
