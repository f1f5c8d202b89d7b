/*
 * Loads a person's detail through the injected fetch coroutine, then runs the filmography matching
 * on the background runner and fills the film and series list models from its result. Two
 * generation counters let a newer load or matching supersede an older one still awaiting, and a
 * `QPointer` drops the result if the controller is gone. Until the detail arrives, the presented
 * name and profile path stand in; `filmography` stays "loading" until the first matching result is
 * applied.
 */
#include "PersonDetailController.h"

#include "PersonText.h"
#include "app/shell/NavigationManager.h"
#include "shared/metadata/TMDBService.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/LocalizationManager.h"

#include <QVariantMap>

PersonDetailController::PersonDetailController(QObject *parent)
    : PersonDetailController([](qint64 id) { return TMDBService::shared().fetchPersonDetail(id); },
        [] {
            StorageService &store = StorageService::shared();
            return std::make_pair(store.movieIndexURL(), store.seriesIndexURL());
        },
        TMDBService::shared(), BackgroundRunner(),
        [] { return LocalizationManager::shared().currentLanguage(); }, parent)
{
    // Texts, facts and role lines are worded in the current language, so all are rebuilt on a
    // change.
    connect(&LocalizationManager::shared(), &LocalizationManager::currentLanguageChanged, this, [this] {
        emit detailChanged();
        emit factsChanged();
        applyMatches(m_matches);
    });
}

PersonDetailController::PersonDetailController(PersonFetch fetch, IndexLocator indexes, TMDBService &images,
    BackgroundRunner runner, LanguageSource language, QObject *parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
    , m_indexes(std::move(indexes))
    , m_images(images)
    , m_runner(std::move(runner))
    , m_language(std::move(language))
    , m_movies(new PersonCreditListModel(this))
    , m_series(new PersonCreditListModel(this))
{ }

PersonDetailController::~PersonDetailController() = default;

void PersonDetailController::setPersonId(qint64 id)
{
    if (id == m_personId)
        return;
    m_personId = id;
    emit presentationChanged();
}

void PersonDetailController::setInitialName(const QString &name)
{
    if (name == m_initialName)
        return;
    m_initialName = name;
    emit presentationChanged();
    emit detailChanged();
}

void PersonDetailController::setInitialProfilePath(const QString &path)
{
    // An empty path is stored as none.
    const std::optional<QString> value = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    if (value == m_initialProfilePath)
        return;
    m_initialProfilePath = value;
    emit presentationChanged();
    emit detailChanged();
}

void PersonDetailController::setNavigation(NavigationManager *navigation)
{
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

QString PersonDetailController::displayName() const
{
    // After a failed request `m_detail` is empty, so the presented name stays.
    return m_detail ? m_detail->name : m_initialName;
}

QString PersonDetailController::initials() const
{
    return PersonText::initials(displayName());
}

QUrl PersonDetailController::portraitUrl() const
{
    // The detail's profile path is used only when it has one.
    const std::optional<QString> path
        = m_detail && m_detail->profilePath ? m_detail->profilePath : m_initialProfilePath;
    return m_images.profileURL(path, TMDBService::ProfileSize::large).value_or(QUrl());
}

QString PersonDetailController::departmentChip() const
{
    return PersonText::departmentChip(m_detail ? m_detail->knownForDepartment : std::nullopt, m_language());
}

QString PersonDetailController::biography() const
{
    return m_detail ? m_detail->biography.value_or(QString()) : QString();
}

bool PersonDetailController::hasBiography() const
{
    return !biography().isEmpty();
}

bool PersonDetailController::biographyFolds() const
{
    return PersonText::biographyFolds(biography());
}

QVariantList PersonDetailController::facts() const
{
    QVariantList rows;
    // The number of matched titles of both kinds, passed into the facts.
    const qsizetype library = m_matches.movies.size() + m_matches.series.size();
    for (const PersonText::Fact &fact : PersonText::facts(m_detail, library, m_language())) {
        rows.append(QVariantMap {
            { QStringLiteral("label"), fact.label },
            { QStringLiteral("value"), fact.value },
            { QStringLiteral("accent"), fact.accent },
        });
    }
    return rows;
}

QString PersonDetailController::filmography() const
{
    // "loading" also before any matching has run, so the page never shows "empty" ahead of the
    // first result.
    if (m_isLoading || m_isMatching || !m_matchingHasRun)
        return QStringLiteral("loading");
    if (m_matches.movies.isEmpty() && m_matches.series.isEmpty())
        return QStringLiteral("empty");
    return QStringLiteral("titles");
}

QString PersonDetailController::tmdbPageAddress() const
{
    return PersonText::tmdbPageAddress(m_personId);
}

void PersonDetailController::load()
{
    // Repeat calls start another load; the flag and signals change only once.
    if (!m_isLoading) {
        m_isLoading = true;
        emit isLoadingChanged();
        emit filmographyChanged();
    }
    QCoro::Task<> task = runLoad(m_personId);
    Q_UNUSED(task);
}

QCoro::Task<> PersonDetailController::runLoad(qint64 personId)
{
    QPointer<PersonDetailController> self(this);
    // A later load raises the counter, so this one discards its result.
    const quint64 generation = ++m_loadGeneration;
    std::optional<TMDBPersonDetail> detail;
    try {
        QCoro::Task<TMDBPersonDetail> request = m_fetch(personId);
        // Any exception leaves the detail empty rather than stopping the page.
        detail = co_await request;
    } catch (...) {
        // A failed request shows the page with what was presented.
        detail.reset();
    }
    // `self` is checked first, because reading the counter of a destroyed controller is invalid.
    if (!self || generation != m_loadGeneration)
        co_return;
    m_detail = std::move(detail);
    m_isLoading = false;
    emit detailChanged();
    emit factsChanged();
    emit isLoadingChanged();
    emit filmographyChanged();
    startMatching();
}

void PersonDetailController::startMatching()
{
    // Matching runs after every applied load, even a failed one.
    const std::optional<QList<TMDBPersonCredit>> cast
        = m_detail && m_detail->combinedCredits ? m_detail->combinedCredits->cast : std::nullopt;
    // The index locations are asked for only when there is a cast.
    const auto [movieIndex, seriesIndex]
        = cast ? m_indexes() : std::pair<std::optional<QString>, std::optional<QString>>();
    if (!cast || cast->isEmpty() || (!movieIndex && !seriesIndex)) {
        // Nothing to look up: the filmography is known to be empty.
        ++m_matchGeneration;
        m_isMatching = false;
        applyMatches({});
        return;
    }
    m_isMatching = true;
    emit filmographyChanged();
    QCoro::Task<> run = runMatching(*cast, movieIndex, seriesIndex, ++m_matchGeneration);
    Q_UNUSED(run);
}

QCoro::Task<> PersonDetailController::runMatching(QList<TMDBPersonCredit> cast,
    std::optional<QString> movieIndex, std::optional<QString> seriesIndex, quint64 generation)
{
    QPointer<PersonDetailController> self(this);
    FilmographyMatcher::Result result;
    try {
        QCoro::Task<FilmographyMatcher::Result> matching = m_runner.run(
            BackgroundRunner::Priority::userInitiated, [cast = std::move(cast), movieIndex, seriesIndex] {
                return FilmographyMatcher::match(cast, movieIndex, seriesIndex);
            });
        result = co_await matching;
    } catch (...) {
        // A failed matching counts as no titles found.
        result = {};
    }
    if (!self || generation != m_matchGeneration)
        co_return;
    m_isMatching = false;
    applyMatches(std::move(result));
}

void PersonDetailController::applyMatches(FilmographyMatcher::Result result)
{
    // The result arrives by value, so the language handler's call with `m_matches` hands in a copy
    // before this move.
    m_matches = std::move(result);
    m_matchingHasRun = true;
    const AppLanguage language = m_language();
    QList<PersonCreditListModel::Row> movieRows;
    for (const FilmographyMatcher::MovieMatch &match : m_matches.movies) {
        movieRows.append({ match.movie.name, match.credit.year().value_or(QString()),
            PersonText::roleLine(match.credit.character, language),
            artworkFor(match.credit, match.movie.cover, match.movie.streamIcon) });
    }
    QList<PersonCreditListModel::Row> seriesRows;
    for (const FilmographyMatcher::SeriesMatch &match : m_matches.series) {
        seriesRows.append({ match.series.name, match.credit.year().value_or(QString()),
            PersonText::roleLine(match.credit.character, language),
            artworkFor(match.credit, match.series.cover, match.series.streamIcon) });
    }
    m_movies->setRows(movieRows);
    m_series->setRows(seriesRows);
    emit factsChanged();
    emit filmographyChanged();
}

QUrl PersonDetailController::artworkFor(const TMDBPersonCredit &credit, const std::optional<QString> &cover,
    const std::optional<QString> &streamIcon) const
{
    // The TMDB poster comes first; otherwise the catalogue cover, and only without a cover the
    // stream icon, so an empty cover gives no artwork even when an icon exists.
    if (const std::optional<QUrl> poster
        = m_images.posterURL(credit.posterPath, TMDBService::PosterSize::medium))
        return *poster;
    const std::optional<QString> own = cover ? cover : streamIcon;
    if (!own || own->isEmpty())
        return QUrl();
    // Strict parsing: text that is not a valid URL gives no artwork.
    const QUrl url(*own, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

void PersonDetailController::openMovie(int row)
{
    // Rows index `m_matches` directly, in the order `applyMatches` built the model rows.
    if (m_navigation && row >= 0 && row < m_matches.movies.size())
        m_navigation->openMovieFromPerson(m_matches.movies.at(row).movie);
}

void PersonDetailController::openSeries(int row)
{
    if (m_navigation && row >= 0 && row < m_matches.series.size())
        m_navigation->openSeriesFromPerson(m_matches.series.at(row).series);
}
