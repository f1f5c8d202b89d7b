/*
 * Drives the online subtitle sheet from the player's film or episode record. open() resets the
 * state and starts runStartup, which settles the language, the TMDB id and the year and then
 * starts runSearch; download() starts runDownload for a row. Each coroutine is started without
 * being awaited, so it guards itself with a QPointer and with the session or search generation it
 * was started under, and leaves everything alone after an await once these have moved on. Every
 * change to what the results area shows is announced through stateChanged, fired by the small
 * setters or, after a finished search, once by hand.
 */
#include "OnlineSubtitleSearchController.h"

#include "shared/model/Movie.h"
#include "shared/model/ZumliError.h"
#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/ErrorText.h"

#include <QPointer>
#include <QRegularExpression>
#include <QVariantMap>

namespace {

// The failure text of a service call, in the interface language.
QString describe(const std::exception &error)
{
    return ErrorText::describe(
        error, LocalizationManager::shared().currentLanguage(), ErrorText::Context::openSubtitles);
}

// Null or invalid variants, and values that do not convert to a number such as a non-numeric
// string, give no id.
std::optional<qint64> optionalId(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

const QList<OnlineSubtitleSearchController::Language> &OnlineSubtitleSearchController::pickerLanguages()
{
    static const QList<Language> languages {
        { QStringLiteral("tr"), QStringLiteral("Türkçe") },
        { QStringLiteral("en"), QStringLiteral("English") },
        { QStringLiteral("de"), QStringLiteral("Deutsch") },
        { QStringLiteral("fr"), QStringLiteral("Français") },
        { QStringLiteral("es"), QStringLiteral("Español") },
        { QStringLiteral("ar"), QStringLiteral("العربية") },
        { QStringLiteral("ru"), QStringLiteral("Русский") },
    };
    return languages;
}

std::optional<int> OnlineSubtitleSearchController::extractYear(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // The word boundaries keep a longer number from matching: "Released 2014-05-12" gives 2014,
    // while "12019" gives none.
    static const QRegularExpression year(QStringLiteral("\\b(19|20)\\d{2}\\b"));
    const QRegularExpressionMatch match = year.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0).toInt();
}

QString OnlineSubtitleSearchController::subtitleLabel(
    const OpenSubtitles::SubtitleEntry &entry, const QString &languageCode)
{
    QString name;
    // A chip language gives its own label, so "de" gives "Deutsch · OpenSubtitles"; a code outside
    // the chips falls back to the entry's own language, upper-cased, else to the code,
    // upper-cased.
    for (const Language &language : pickerLanguages()) {
        if (language.code == languageCode) {
            name = language.label;
            break;
        }
    }
    if (name.isEmpty())
        name = entry.attributes.language ? entry.attributes.language->toUpper() : languageCode.toUpper();
    return name + QStringLiteral(" · OpenSubtitles");
}

OnlineSubtitleSearchController::OnlineSubtitleSearchController(QObject *parent)
    : OnlineSubtitleSearchController(OnlineSubtitleServices::shared(), parent)
{ }

OnlineSubtitleSearchController::OnlineSubtitleSearchController(
    OnlineSubtitleServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

OnlineSubtitleSearchController::~OnlineSubtitleSearchController() = default;

QString OnlineSubtitleSearchController::state() const
{
    // Loading wins over an error, and an error wins over rows.
    if (m_isLoading)
        return QStringLiteral("loading");
    if (m_errorMessage)
        return QStringLiteral("error");
    if (m_results.rowCount() > 0)
        return QStringLiteral("list");
    return QStringLiteral("empty");
}

QVariantList OnlineSubtitleSearchController::languages() const
{
    QVariantList list;
    for (const Language &language : pickerLanguages())
        list.append(QVariantMap {
            { QStringLiteral("code"), language.code }, { QStringLiteral("label"), language.label } });
    return list;
}

void OnlineSubtitleSearchController::open(const OnlineSubtitleQuery &query)
{
    m_query = query;
    // Moving both counters makes any start-up, search or download still running from the previous
    // opening leave the sheet alone.
    ++m_session;
    ++m_searchGeneration;
    m_resolvedTmdbId.reset();
    m_resolvedYear.reset();
    // These fields are reset directly, without their setters, so the one stateChanged below covers
    // all of them.
    m_results.setEntries({});
    m_isLoading = false;
    m_errorMessage.reset();
    // Every opening starts on Turkish; runStartup may then switch to the stored preference.
    setSelectedLanguage(QStringLiteral("tr"));
    setDownloading(std::nullopt);
    emit stateChanged();
    if (!m_open) {
        m_open = true;
        emit isOpenChanged();
    }
    // The task is not awaited: it runs now until its first suspension and finishes on its own.
    QCoro::Task<> task = runStartup(m_session);
    Q_UNUSED(task);
}

void OnlineSubtitleSearchController::openForMovie(const QVariant &movie, const QVariant &rememberedTmdbId)
{
    if (!movie.canConvert<Movie>())
        return;
    const Movie film = movie.value<Movie>();
    OnlineSubtitleQuery query;
    query.title = film.name;
    query.releaseDate = film.releaseDate;
    // The film record's own TMDB id comes before the remembered one.
    query.movieTmdbId = film.tmdbId ? film.tmdbId : optionalId(rememberedTmdbId);
    open(query);
}

void OnlineSubtitleSearchController::openForEpisode(
    const QString &seriesName, const QVariant &seriesTmdbId, int seasonNumber, int episodeNumber)
{
    OnlineSubtitleQuery query;
    query.title = seriesName;
    query.seriesTmdbId = optionalId(seriesTmdbId);
    query.seasonNumber = seasonNumber;
    query.episodeNumber = episodeNumber;
    open(query);
}

void OnlineSubtitleSearchController::selectLanguage(const QString &code)
{
    if (!m_open || code == m_selectedLanguageCode)
        return;
    setSelectedLanguage(code);
    startSearch();
}

void OnlineSubtitleSearchController::download(int row)
{
    if (!m_open || row < 0 || row >= m_results.entries().size())
        return;
    // The entry is copied, because the model's rows may be replaced while the download runs.
    const OpenSubtitles::SubtitleEntry entry = m_results.entries().at(row);
    if (!entry.firstFileId()) {
        setError(m_services.text(LocalizedKey::subtitleDownloadFailed));
        return;
    }
    // downloadingEntryId names this row while its file is fetched.
    setDownloading(entry.id);
    QCoro::Task<> task = runDownload(m_session, entry);
    Q_UNUSED(task);
}

void OnlineSubtitleSearchController::close()
{
    if (!m_open)
        return;
    m_open = false;
    // Moving the counters stops running work from touching the closed sheet. Loading and
    // downloading are cleared here because no finishing task will clear them.
    ++m_session;
    ++m_searchGeneration;
    setLoading(false);
    setDownloading(std::nullopt);
    emit isOpenChanged();
}

QCoro::Task<> OnlineSubtitleSearchController::runStartup(quint64 session)
{
    QPointer<OnlineSubtitleSearchController> self(this);
    // True only while the controller lives and no newer open() or close() has come; it is checked
    // after the await.
    const auto current = [&] { return self && m_session == session; };

    const std::optional<QString> preferred = m_services.preferredLanguage();
    bool adopted = false;
    // Only a stored code that matches a chip is taken. adopted records whether that changed the
    // selection, so a stored "tr" leaves it false.
    for (const Language &language : pickerLanguages()) {
        if (preferred && *preferred == language.code) {
            adopted = language.code != m_selectedLanguageCode;
            setSelectedLanguage(language.code);
        }
    }

    if (!m_services.isConfigured()) {
        setError(m_services.text(LocalizedKey::openSubtitlesNotConfigured));
        // A language taken from the settings searches as a chip does; the
        // service then answers with its own not-configured failure.
        if (adopted)
            startSearch();
        co_return;
    }

    m_resolvedYear = extractYear(m_query.releaseDate);
    const bool episode = m_query.seasonNumber.has_value();
    // An episode looks up the series id and a film its own; a known id skips the TMDB search.
    const std::optional<qint64> known = episode ? m_query.seriesTmdbId : m_query.movieTmdbId;
    if (known) {
        m_resolvedTmdbId = known;
    } else {
        setLoading(true);
        QList<TMDBSearchResult> matches;
        try {
            if (episode) {
                matches = co_await m_services.searchSeries(m_query.title);
            } else {
                // The year goes to the movie search only; a series is searched by its title alone.
                const std::optional<QString> year = m_resolvedYear
                    ? std::optional<QString>(QString::number(*m_resolvedYear))
                    : std::nullopt;
                matches = co_await m_services.searchMovies(m_query.title, year);
            }
        } catch (const std::exception &) {
            // No id: the search falls back to the title.
            matches.clear();
        }
        if (!current())
            co_return;
        // The first match is taken. With no matches, or after a failed search, the id stays unset
        // and runSearch falls back to the title query.
        if (!matches.isEmpty())
            m_resolvedTmdbId = matches.first().id;
        setLoading(false);
    }
    startSearch();
}

void OnlineSubtitleSearchController::startSearch()
{
    QCoro::Task<> task = runSearch(++m_searchGeneration);
    Q_UNUSED(task);
}

QCoro::Task<> OnlineSubtitleSearchController::runSearch(quint64 generation)
{
    QPointer<OnlineSubtitleSearchController> self(this);
    // Loading and a cleared error show at once, before the await; only the newest search turns
    // loading off again below.
    setLoading(true);
    setError(std::nullopt);

    // Each search asks for the one selected language.
    const QStringList languages { m_selectedLanguageCode };
    OnlineSubtitleServices::Entries entries;
    std::optional<QString> failure;
    try {
        if (m_resolvedTmdbId) {
            entries = co_await m_services.searchByTMDBId(
                *m_resolvedTmdbId, languages, m_query.seasonNumber, m_query.episodeNumber);
        } else {
            entries = co_await m_services.searchByQuery(
                m_query.title, languages, m_resolvedYear, m_query.seasonNumber, m_query.episodeNumber);
        }
    } catch (const std::exception &error) {
        failure = describe(error);
    }
    // A newer search, or the sheet's closing, has taken over: this one is
    // abandoned and neither shows nor reports anything.
    if (!self || !m_open || generation != m_searchGeneration)
        co_return;
    // A failure shows no rows but its message. The event counts as found only for a successful,
    // non-empty answer.
    m_results.setEntries(failure ? OnlineSubtitleServices::Entries() : entries);
    m_errorMessage = failure;
    m_services.reportSearch(!failure && !entries.isEmpty());
    // Set directly, so that the stateChanged below announces rows, message and loading together.
    m_isLoading = false;
    emit stateChanged();
}

QCoro::Task<> OnlineSubtitleSearchController::runDownload(quint64 session, OpenSubtitles::SubtitleEntry entry)
{
    QPointer<OnlineSubtitleSearchController> self(this);
    QUrl file;
    std::optional<QString> failure;
    try {
        // The entry's first file is fetched as WebVTT; download() has already checked that it is
        // present.
        file = co_await m_services.download(*entry.firstFileId(), QStringLiteral("vtt"));
    } catch (const std::exception &error) {
        failure = describe(error);
    }
    // After Cancel nothing lands: no file reaches a player that is gone.
    if (!self || !m_open || session != m_session)
        co_return;
    if (failure) {
        setError(failure);
        // The downloading mark is cleared only while it still names this entry.
        if (m_downloadingEntryId == entry.id)
            setDownloading(std::nullopt);
        co_return;
    }
    const QString label = subtitleLabel(entry, m_selectedLanguageCode);
    emit subtitleDownloaded(file, label);
    // A receiver of subtitleDownloaded may delete the controller, hence the second check.
    if (self)
        close();
}

void OnlineSubtitleSearchController::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit stateChanged();
}

void OnlineSubtitleSearchController::setError(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit stateChanged();
}

void OnlineSubtitleSearchController::setDownloading(std::optional<QString> entryId)
{
    if (m_downloadingEntryId == entryId)
        return;
    m_downloadingEntryId = std::move(entryId);
    emit downloadingEntryIdChanged();
}

void OnlineSubtitleSearchController::setSelectedLanguage(const QString &code)
{
    if (m_selectedLanguageCode == code)
        return;
    m_selectedLanguageCode = code;
    emit selectedLanguageCodeChanged();
}
