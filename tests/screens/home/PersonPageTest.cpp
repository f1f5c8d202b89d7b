/*
 * Tests the person page. FilmographyMatcher sorts a person's credits newest first and matches them
 * against a playlist's movie and series index databases. PersonDetailController loads the person's
 * detail, runs that match as a job, and fills its lists, facts and navigation. PersonText holds
 * the formatting rules. FilmographyFixture writes small indexes into the test folder before each
 * test. PersonPageTest builds a controller whose detail request, index paths and language are read
 * from fields the test can change. Match jobs go through a ManualRunner, so a test decides when
 * they run, and in which order, with drain or runAt.
 */
#include "app/screens/home/FilmographyMatcher.h"
#include "app/screens/home/PersonDetailController.h"
#include "app/screens/home/PersonText.h"
#include "app/shell/NavigationManager.h"
#include "shared/metadata/TMDBService.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <stdexcept>

namespace {

// Builds a credit the way the two kinds carry their fields: tv credits use name and firstAirDate,
// all others use title and releaseDate. The id comes from the title's hash, so equal titles share
// an id.
TMDBPersonCredit credit(const char *mediaType, const QString &title, const std::optional<QString> &date,
    const std::optional<QString> &character = std::nullopt)
{
    TMDBPersonCredit c;
    c.id = qHash(title) % 100000;
    // A null mediaType leaves the type unset, and the credit then takes the title branch below.
    if (mediaType)
        c.mediaType = QString::fromLatin1(mediaType);
    // The comparison is exact, so a type such as "Movie" is treated like any other non-tv type.
    if (c.mediaType == u"tv") {
        c.name = title;
        c.firstAirDate = date;
    } else {
        c.title = title;
        c.releaseDate = date;
    }
    c.character = character;
    return c;
}

// id, num and stream id all equal n, and the cover URL is built from n. This lets the page test
// expect the cover of film 4 for Ronin.
Movie film(int n, const QString &name, const QString &released)
{
    Movie m;
    m.id = QString::number(n);
    m.num = n;
    m.name = name;
    m.streamType = QStringLiteral("movie");
    m.streamId = n;
    m.releaseDate = released;
    m.cover = QStringLiteral("http://img.example/%1.jpg").arg(n);
    return m;
}

Series show(int n, const QString &name, const QString &released)
{
    Series s;
    s.id = QString::number(n);
    s.num = n;
    s.name = name;
    s.streamId = n;
    s.releaseDate = released;
    return s;
}

// Index databases of a small playlist in the test's own folder.
class FilmographyFixture : public ::testing::Test
{
protected:
    // The folder must exist before the index stores write their files into it. Two films named
    // Heat differ only in release year, so a match has to use the year to tell them apart.
    FilmographyFixture()
    {
        QDir().mkpath(dirs.data());
        MovieIndexStore(movieIndex)
            .replaceAll({
                film(1, QStringLiteral("Heat"), QStringLiteral("1986-01-01")),
                film(2, QStringLiteral("Heat"), QStringLiteral("1995-12-15")),
                film(3, QStringLiteral("Collateral"), QStringLiteral("2004-08-06")),
                film(4, QStringLiteral("Ronin"), QStringLiteral("1998-09-25")),
            });
        SeriesIndexStore(seriesIndex)
            .replaceAll({
                show(10, QStringLiteral("Dark"), QStringLiteral("2017-12-01")),
                show(11, QStringLiteral("Miami Vice"), QStringLiteral("1984-09-16")),
            });
    }

    TestDirectories dirs;
    QString movieIndex = dirs.data() + QStringLiteral("/movie_index.sqlite");
    QString seriesIndex = dirs.data() + QStringLiteral("/series_index.sqlite");
};

TEST(FilmographyOrderTest, NewestFirstWithUndatedLastAndTiesInOrder)
{
    // Sorting goes by year only. A and D both fall in 1999 and keep their input order. B has no
    // date, and E's "20" holds no year, so both go last, B first because it came first.
    const QList<TMDBPersonCredit> sorted = FilmographyMatcher::newestFirst({
        credit("movie", QStringLiteral("A"), QStringLiteral("1999-01-01")),
        credit("movie", QStringLiteral("B"), std::nullopt),
        credit("tv", QStringLiteral("C"), QStringLiteral("2005-03-03")),
        credit("movie", QStringLiteral("D"), QStringLiteral("1999-12-31")),
        credit("movie", QStringLiteral("E"), QStringLiteral("20")),
    });
    QStringList titles;
    for (const TMDBPersonCredit &c : sorted)
        titles.append(c.displayTitle());
    EXPECT_EQ(titles, QStringList({ "C", "A", "D", "B", "E" }));
}

TEST_F(FilmographyFixture, MatchesEachKindInItsOwnIndexKeepingTheNewestCredit)
{
    // Trace: both Ronin credits hit film 4 and the dated one is kept. Heat with 1995 picks film 2,
    // not film 1. A movie credit named Dark finds no film, and a tv credit named Ronin finds no
    // series. The "Movie" and null-typed credits are skipped, and the untitled one matches
    // nothing. What remains is films 4 and 2, newest first, and series 10.
    const FilmographyMatcher::Result result = FilmographyMatcher::match(
        {
            credit("movie", QStringLiteral("Ronin"), std::nullopt, QStringLiteral("Extra")),
            credit("movie", QStringLiteral("Ronin"), QStringLiteral("1998-09-25"), QStringLiteral("Sam")),
            credit("movie", QStringLiteral("Heat"), QStringLiteral("1995-12-15"), QStringLiteral("Neil")),
            credit(
                "movie", QStringLiteral("Dark"), QStringLiteral("2017-01-01")), // a series name: not a film
            credit("tv", QStringLiteral("Dark"), QStringLiteral("2017-12-01")),
            credit("tv", QStringLiteral("Ronin"), QStringLiteral("1998-01-01")), // a film name: not a series
            credit("Movie", QStringLiteral("Collateral"),
                QStringLiteral("2004-08-06")), // exact media types only
            credit(nullptr, QStringLiteral("Collateral"), QStringLiteral("2004-08-06")),
            credit("movie", QString(), QStringLiteral("2000-01-01")),
        },
        movieIndex, seriesIndex);

    ASSERT_EQ(result.movies.size(), 2);
    EXPECT_EQ(result.movies.at(0).movie.id, QStringLiteral("4"));
    EXPECT_EQ(result.movies.at(0).credit.character, QStringLiteral("Sam"))
        << "the dated credit wins over the undated one";
    EXPECT_EQ(result.movies.at(1).movie.id, QStringLiteral("2")) << "the year picks the 1995 film";
    EXPECT_EQ(result.movies.at(1).credit.character, QStringLiteral("Neil"));
    ASSERT_EQ(result.series.size(), 1);
    EXPECT_EQ(result.series.at(0).series.streamId, 10);
}

TEST_F(FilmographyFixture, MissingOrBrokenIndexesCostOnlyTheirCredits)
{
    const QList<TMDBPersonCredit> cast { credit(
                                             "movie", QStringLiteral("Ronin"), QStringLiteral("1998-09-25")),
        credit("tv", QStringLiteral("Miami Vice"), QStringLiteral("1984-09-16")) };

    // Each index is looked up on its own, so a missing path empties only that kind's list.
    const auto withoutFilms = FilmographyMatcher::match(cast, std::nullopt, seriesIndex);
    EXPECT_TRUE(withoutFilms.movies.isEmpty());
    EXPECT_EQ(withoutFilms.series.size(), 1);

    // A film index that cannot be opened: its lookups fail, the series still match.
    const auto broken = FilmographyMatcher::match(
        cast, dirs.data() + QStringLiteral("/missing/dir/movie_index.sqlite"), seriesIndex);
    EXPECT_TRUE(broken.movies.isEmpty());
    EXPECT_EQ(broken.series.size(), 1);

    const auto neither = FilmographyMatcher::match(cast, std::nullopt, std::nullopt);
    EXPECT_TRUE(neither.movies.isEmpty() && neither.series.isEmpty());
}

// ---- the page ----

QCoro::Task<TMDBPersonDetail> answer(std::optional<TMDBPersonDetail> detail)
{
    // Detail request for the page: an empty detail makes it throw, as a failed request would;
    // otherwise it completes with the detail.
    if (!detail)
        throw std::runtime_error("offline");
    co_return *detail;
}

class PersonPageTest : public FilmographyFixture
{
protected:
    std::unique_ptr<PersonDetailController> makePage()
    {
        // The three lambdas read detail, indexes and language through this at call time. Changing
        // those fields after makePage therefore affects later requests and runs, which the
        // late-run test relies on.
        auto page = std::make_unique<PersonDetailController>([this](qint64) { return answer(detail); },
            [this] { return indexes; }, images, jobs.runner(), [this] { return language; });
        // The same id as person(), so the detail answers for the page's own person.
        page->setPersonId(287);
        page->setInitialName(QStringLiteral("Robert De Niro"));
        page->setInitialProfilePath(QStringLiteral("/face.jpg"));
        page->setNavigation(&navigation);
        return page;
    }

    static TMDBPersonDetail person(std::optional<QList<TMDBPersonCredit>> cast)
    {
        // A nullopt cast leaves combinedCredits unset, which is different from an empty cast list;
        // the empty-state test covers both.
        TMDBPersonDetail d;
        d.id = 287;
        d.name = QStringLiteral("Robert De Niro");
        d.birthday = QStringLiteral("1943-08-17");
        d.placeOfBirth = QStringLiteral("New York");
        d.knownForDepartment = QStringLiteral("Acting");
        if (cast)
            d.combinedCredits = TMDBPersonCredits { cast, std::nullopt };
        return d;
    }

    // Pictures only: the page never asks this service for data.
    static TMDBServiceOptions picturesOnly()
    {
        TMDBServiceOptions options;
        // The image origin becomes the prefix of every portrait and poster URL the page builds.
        options.endpoints = TMDBEndpoints::withOrigins(
            QStringLiteral("http://api.invalid"), QStringLiteral("http://img.invalid"));
        return options;
    }

    std::optional<TMDBPersonDetail> detail;
    // The movie and series index paths handed to the page on each run; either one may be nullopt.
    std::pair<std::optional<QString>, std::optional<QString>> indexes { movieIndex, seriesIndex };
    TMDBService images { picturesOnly() };
    // Match jobs wait here until drain runs them all or runAt runs one by its position in the
    // queue.
    ManualRunner jobs;
    NavigationManager navigation;
    AppLanguage language = AppLanguage::english;
};

TEST_F(PersonPageTest, FailedRequestOrNoCreditsEndsInTheEmptyState)
{
    struct Case
    {
        const char *name;
        std::optional<TMDBPersonDetail> detail;
    };
    const QList<Case> cases {
        { "request failed", std::nullopt },
        { "no credits", person(std::nullopt) },
        { "empty cast", person(QList<TMDBPersonCredit> {}) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        detail = c.detail;
        auto page = makePage();
        // Before load is called, the filmography state already reads loading.
        EXPECT_EQ(page->filmography(), QStringLiteral("loading"));
        page->load();
        jobs.drain();
        EXPECT_FALSE(page->isLoading());
        // Each failure path ends with loading false and the empty state, and the library fact
        // reads 0 titles.
        EXPECT_EQ(page->filmography(), QStringLiteral("empty")) << "never a placeholder for good";
        EXPECT_EQ(page->facts().last().toMap().value("value").toString(), QStringLiteral("0 titles"));
    }
    // Before any detail: the presented name and picture, a bare chip.
    detail.reset();
    auto page = makePage();
    // There is no drain here, so the page still shows only what setInitialName and
    // setInitialProfilePath gave it. The initials come from the first letters of the first two
    // words, the chip has no department, and there is a single fact.
    page->load();
    EXPECT_EQ(page->displayName(), QStringLiteral("Robert De Niro"));
    EXPECT_EQ(page->initials(), QStringLiteral("RD"));
    EXPECT_EQ(page->departmentChip(), QStringLiteral("TMDB"));
    EXPECT_EQ(page->portraitUrl(), QUrl(QStringLiteral("http://img.invalid/t/p/h632/face.jpg")));
    EXPECT_EQ(page->facts().size(), 1);
    EXPECT_EQ(page->tmdbPageAddress(), QStringLiteral("https://www.themoviedb.org/person/287"));
}

TEST_F(PersonPageTest, NoIndexesEndEmptyWithoutARun)
{
    detail = person(
        QList<TMDBPersonCredit> { credit("movie", QStringLiteral("Heat"), QStringLiteral("1995-12-15")) });
    indexes = {};
    auto page = makePage();
    page->load();
    // pumpEvents lets the detail request finish. With both paths empty, the page settles on the
    // empty state without queueing a job.
    pumpEvents(5);
    EXPECT_EQ(jobs.pending(), 0u);
    EXPECT_EQ(page->filmography(), QStringLiteral("empty"));
}

TEST_F(PersonPageTest, MatchesShowAsTitlesWithFactsAndArtwork)
{
    TMDBPersonCredit withPoster
        = credit("movie", QStringLiteral("Heat"), QStringLiteral("1995-12-15"), QStringLiteral("Neil"));
    withPoster.posterPath = QStringLiteral("/heat.jpg");
    detail = person(QList<TMDBPersonCredit> { withPoster,
        credit("movie", QStringLiteral("Ronin"), QStringLiteral("1998-09-25")),
        credit("tv", QStringLiteral("Miami Vice"), QStringLiteral("1984-09-16"), QString()) });
    auto page = makePage();
    page->load();
    // The detail request completes first; only then is exactly one match job queued, and the
    // filmography stays loading until that job runs.
    pumpEvents(5);
    EXPECT_EQ(page->filmography(), QStringLiteral("loading")) << "while the run waits";
    ASSERT_EQ(jobs.pending(), 1u);
    jobs.drain();

    EXPECT_EQ(page->filmography(), QStringLiteral("titles"));
    PersonCreditListModel *films = page->movies();
    ASSERT_EQ(films->rowCount(), 2);
    // Ronin (1998) sorts ahead of Heat (1995).
    EXPECT_EQ(films->rows().at(0).title, QStringLiteral("Ronin")) << "newest first";
    EXPECT_EQ(films->rows().at(0).roleLine, QString()) << "no character, no role line";
    // With no poster on the credit, artwork falls back to the cover of the matched index record.
    EXPECT_EQ(films->rows().at(0).artworkUrl, QUrl(QStringLiteral("http://img.example/4.jpg")))
        << "the record's cover";
    // The role line joins a localised prefix and the character name.
    EXPECT_EQ(films->rows().at(1).roleLine, QStringLiteral("as · Neil"));
    EXPECT_EQ(films->rows().at(1).year, QStringLiteral("1995"));
    // A credit poster takes precedence over the record's cover and is built from the image origin
    // in the w342 size.
    EXPECT_EQ(films->rows().at(1).artworkUrl, QUrl(QStringLiteral("http://img.invalid/t/p/w342/heat.jpg")));
    ASSERT_EQ(page->series()->rowCount(), 1);
    EXPECT_TRUE(page->series()->rows().at(0).artworkUrl.isEmpty()) << "no poster, cover or icon";

    const QVariantList facts = page->facts();
    QStringList labels;
    for (const QVariant &fact : facts)
        labels.append(fact.toMap().value("label").toString());
    EXPECT_EQ(labels, QStringList({ "BORN", "BIRTHPLACE", "CREDITS", "IN LIBRARY" }));
    // CREDITS counts every cast entry, three here. IN LIBRARY counts the matched titles: two films
    // plus one series, also three, and it is the accented fact.
    EXPECT_EQ(facts.at(2).toMap().value("value").toString(), QStringLiteral("3"));
    EXPECT_EQ(facts.last().toMap().value("value").toString(), QStringLiteral("3 titles"));
    EXPECT_TRUE(facts.last().toMap().value("accent").toBool());
    EXPECT_EQ(page->departmentChip(), QStringLiteral("TMDB · ACTING"));
}

TEST_F(PersonPageTest, AnOlderRunArrivingLateIsDropped)
{
    detail = person(
        QList<TMDBPersonCredit> { credit("movie", QStringLiteral("Ronin"), QStringLiteral("1998-09-25")) });
    auto page = makePage();
    page->load();
    pumpEvents(5);
    ASSERT_EQ(jobs.pending(), 1u);
    // A second run over a playlist without films.
    indexes = { std::nullopt, seriesIndex };
    page->startMatching();
    ASSERT_EQ(jobs.pending(), 2u);

    // Only the result of the latest started run is applied. The older run finishing afterwards
    // changes neither the state nor the film list.
    jobs.runAt(1); // the newer run ends first
    EXPECT_EQ(page->filmography(), QStringLiteral("empty"));
    jobs.runAt(0); // the older one, late
    EXPECT_EQ(page->filmography(), QStringLiteral("empty")) << "the late result is not applied";
    EXPECT_EQ(page->movies()->rowCount(), 0);
}

TEST_F(PersonPageTest, PersonThenFilmThenBack)
{
    detail = person(
        QList<TMDBPersonCredit> { credit("movie", QStringLiteral("Ronin"), QStringLiteral("1998-09-25")),
            credit("tv", QStringLiteral("Dark"), QStringLiteral("2017-12-01")) });
    // The person is presented first, so dismissing a film or series can return to it.
    navigation.presentPerson(287, QStringLiteral("Robert De Niro"), QStringLiteral("/face.jpg"));
    auto page = makePage();
    page->load();
    jobs.drain();

    // Opening a film from the page replaces the presented person; dismissing the film brings the
    // person back. Series behave the same way. Indices are rows of the matched lists: row 0 is
    // Ronin, and series row 0 is Dark, stream 10.
    page->openMovie(0);
    EXPECT_FALSE(navigation.presentedPerson().has_value());
    ASSERT_TRUE(navigation.presentedMovie().has_value());
    EXPECT_EQ(navigation.presentedMovie()->name, QStringLiteral("Ronin"));
    navigation.dismissMovie();
    ASSERT_TRUE(navigation.presentedPerson().has_value());
    EXPECT_EQ(navigation.presentedPerson()->id, 287);

    page->openSeries(0);
    ASSERT_TRUE(navigation.presentedSeries().has_value());
    EXPECT_EQ(navigation.presentedSeries()->streamId, 10);
    navigation.dismissSeries();
    EXPECT_EQ(navigation.presentedPerson()->id, 287);

    // An index past the end of the list presents nothing.
    page->openMovie(5); // no such row
    EXPECT_FALSE(navigation.presentedMovie().has_value());
}

TEST(PersonTextTest, RulesOfThePage)
{
    // Initials are the uppercased first letters of the first two words; repeated spaces are
    // skipped, and a blank or empty name gives ?.
    EXPECT_EQ(PersonText::initials(QStringLiteral("robert  de niro")), QStringLiteral("RD"));
    EXPECT_EQ(PersonText::initials(QStringLiteral("Cher")), QStringLiteral("C"));
    EXPECT_EQ(PersonText::initials(QStringLiteral("   ")), QStringLiteral("?"));
    EXPECT_EQ(PersonText::initials(QString()), QStringLiteral("?"));

    // A biography folds only past 280 characters, and a base letter with its combining mark counts
    // as one.
    EXPECT_FALSE(PersonText::biographyFolds(QString(280, u'a')));
    EXPECT_TRUE(PersonText::biographyFolds(QString(281, u'a')));
    EXPECT_FALSE(PersonText::biographyFolds(QString(280, u'a') + QStringLiteral("\u0301")))
        << "a combining mark is no character";

    // Without a department the chip is just the prefix. An empty character gives an empty role
    // line in any language.
    EXPECT_EQ(PersonText::departmentChip(std::nullopt, AppLanguage::english), QStringLiteral("TMDB"));
    EXPECT_EQ(
        PersonText::roleLine(QStringLiteral("Neil"), AppLanguage::turkish), QStringLiteral("rol · Neil"));
    EXPECT_EQ(PersonText::roleLine(QString(), AppLanguage::english), QString());

    TMDBPersonDetail d;
    // A birthday that does not parse as yyyy-MM-dd is shown as stored. The empty birthplace drops
    // that fact, which leaves three.
    d.birthday = QStringLiteral("17.08.1943"); // not yyyy-MM-dd: shown as stored
    d.placeOfBirth = QString();
    d.combinedCredits = TMDBPersonCredits { QList<TMDBPersonCredit> { TMDBPersonCredit {} }, std::nullopt };
    const QList<PersonText::Fact> facts = PersonText::facts(d, 1, AppLanguage::turkish);
    ASSERT_EQ(facts.size(), 3);
    EXPECT_EQ(
        facts.at(0), (PersonText::Fact { QStringLiteral("DOĞUM"), QStringLiteral("17.08.1943"), false }));
    EXPECT_EQ(facts.at(1), (PersonText::Fact { QStringLiteral("YAPIM"), QStringLiteral("1"), false }));
    EXPECT_EQ(
        facts.at(2), (PersonText::Fact { QStringLiteral("KÜTÜPHANENDE"), QStringLiteral("1 içerik"), true }));
    // With no detail at all, the library fact is still present, with a singular unit for a count
    // of one.
    EXPECT_EQ(
        PersonText::facts(std::nullopt, 1, AppLanguage::english).last().value, QStringLiteral("1 title"));
    d.placeOfBirth = QStringLiteral("İzmir");
    EXPECT_EQ(PersonText::facts(d, 0, AppLanguage::turkish).at(1).label, QStringLiteral("DOĞUM YERI"))
        << "plain capital I, also in Turkish";
}

} // namespace
