/*
 * Holds the navigation state. Each setter assigns and emits without comparing. Variant adapters
 * let views read and write the records, and composite moves are built from the setters. The public
 * film and series setters forget the remembered person. openMovieFromPerson, openSeriesFromPerson
 * and the dismiss methods use the private writers instead, so the person survives the way to the
 * page and is restored on the way back.
 */
#include "NavigationManager.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcNavigation, "zumli.shell.navigation")

template<typename T> QVariant toVariant(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// None for null or undefined; a value of another type is reported and
// read as none.
template<typename T> std::optional<T> fromVariant(const QVariant &value, const char *field)
{
    // An invalid variant (undefined) or a null one reads as none.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // The exact metatype is required, not just convertibility. A QString written to presentedMovie
    // is reported and read as none, which clears the film.
    if (value.canConvert<T>() && value.metaType() == QMetaType::fromType<T>())
        return value.value<T>();
    qCWarning(lcNavigation) << "ignored a value of type" << value.typeName() << "written to" << field;
    return std::nullopt;
}

} // namespace

NavigationManager::NavigationManager(QObject *parent)
    : QObject(parent)
{ }

void NavigationManager::setSelectedItem(NavigationItem item)
{
    m_selectedItem = item;
    emit selectedItemChanged();
}

void NavigationManager::setPresentedChannel(const std::optional<Channel> &channel)
{
    m_presentedChannel = channel;
    emit presentedChannelChanged();
}

void NavigationManager::setPresentedMovie(const std::optional<Movie> &movie)
{
    // The write comes first, then the person remembered for the old page is forgotten, only if one
    // was set.
    writePresentedMovie(movie);
    // The film page a remembered person belonged to is gone.
    if (m_personForMovie)
        setPersonForMovie(std::nullopt);
}

void NavigationManager::setPresentedSeries(const std::optional<Series> &series)
{
    writePresentedSeries(series);
    if (m_personForSeries)
        setPersonForSeries(std::nullopt);
}

void NavigationManager::setPlayingMovie(const std::optional<Movie> &movie)
{
    m_playingMovie = movie;
    emit playingMovieChanged();
}

void NavigationManager::setLiveTVSelectedChannel(const std::optional<Channel> &channel)
{
    m_liveTVSelectedChannel = channel;
    emit liveTVSelectedChannelChanged();
}

void NavigationManager::setSelectedEPGCategory(const std::optional<QString> &categoryId)
{
    m_selectedEPGCategory = categoryId;
    emit selectedEPGCategoryChanged();
}

void NavigationManager::setPlayingEpisode(const std::optional<PlayingEpisode> &episode)
{
    m_playingEpisode = episode;
    emit playingEpisodeChanged();
}

void NavigationManager::setPresentedPerson(const std::optional<PresentedPerson> &person)
{
    m_presentedPerson = person;
    emit presentedPersonChanged();
}

void NavigationManager::openChannelInLiveTV(const Channel &channel)
{
    // Every page is cleared through the public setters, which also forgets remembered persons. The
    // channel and the section come last.
    setPresentedChannel(std::nullopt);
    setPresentedMovie(std::nullopt);
    setPresentedSeries(std::nullopt);
    setPlayingMovie(std::nullopt);
    setPlayingEpisode(std::nullopt);
    setPresentedPerson(std::nullopt);
    setLiveTVSelectedChannel(channel);
    setSelectedItem(NavigationItem::liveTV);
}

void NavigationManager::openMovieFromPerson(const Movie &movie)
{
    // The person is saved before being cleared. The private writer keeps setPresentedMovie from
    // forgetting the person just saved.
    setPersonForMovie(m_presentedPerson);
    setPresentedPerson(std::nullopt);
    writePresentedMovie(movie);
}

void NavigationManager::openSeriesFromPerson(const Series &series)
{
    setPersonForSeries(m_presentedPerson);
    setPresentedPerson(std::nullopt);
    writePresentedSeries(series);
}

void NavigationManager::dismissMovie()
{
    // The private writer leaves m_personForMovie intact for the check below; with none remembered,
    // closing stops here.
    writePresentedMovie(std::nullopt);
    if (!m_personForMovie)
        return;
    // The person page is restored before the remembered copy is cleared.
    setPresentedPerson(m_personForMovie);
    setPersonForMovie(std::nullopt);
}

void NavigationManager::dismissSeries()
{
    writePresentedSeries(std::nullopt);
    if (!m_personForSeries)
        return;
    setPresentedPerson(m_personForSeries);
    setPersonForSeries(std::nullopt);
}

void NavigationManager::openChannelInLiveTV(const QVariant &channel)
{
    if (const auto value = fromVariant<Channel>(channel, "openChannelInLiveTV"))
        openChannelInLiveTV(*value);
}

void NavigationManager::openMovieFromPerson(const QVariant &movie)
{
    if (const auto value = fromVariant<Movie>(movie, "openMovieFromPerson"))
        openMovieFromPerson(*value);
}

void NavigationManager::openSeriesFromPerson(const QVariant &series)
{
    if (const auto value = fromVariant<Series>(series, "openSeriesFromPerson"))
        openSeriesFromPerson(*value);
}

void NavigationManager::presentPerson(qint64 id, const QString &name, const QString &profilePath)
{
    // An empty profile path is stored as none.
    setPresentedPerson(PresentedPerson {
        id, name, profilePath.isEmpty() ? std::nullopt : std::optional<QString>(profilePath) });
}

void NavigationManager::playEpisode(const QVariant &episode, const QVariant &season, const QVariant &series)
{
    const auto e = fromVariant<Episode>(episode, "playingEpisode.episode");
    const auto s = fromVariant<Season>(season, "playingEpisode.season");
    const auto show = fromVariant<Series>(series, "playingEpisode.series");
    // All three are required; a partial call keeps the episode already playing.
    if (!e || !s || !show) {
        qCWarning(lcNavigation) << "an episode is played with its season and series; nothing changed";
        return;
    }
    setPlayingEpisode(PlayingEpisode { *e, *s, *show });
}

void NavigationManager::setSelectedItemRaw(const QString &raw)
{
    const auto item = fromRaw<NavigationItem>(raw);
    if (!item) {
        // Unknown text is logged with the current selection, and no signal is sent.
        qCWarning(lcNavigation) << "no navigation item" << raw << "; the selection stays"
                                << toRaw(m_selectedItem);
        return;
    }
    setSelectedItem(*item);
}

QVariant NavigationManager::presentedChannelValue() const
{
    return toVariant(m_presentedChannel);
}

void NavigationManager::setPresentedChannelValue(const QVariant &value)
{
    // A wrong type clears the channel, since fromVariant reads it as none.
    setPresentedChannel(fromVariant<Channel>(value, "presentedChannel"));
}

QVariant NavigationManager::presentedMovieValue() const
{
    return toVariant(m_presentedMovie);
}

void NavigationManager::setPresentedMovieValue(const QVariant &value)
{
    setPresentedMovie(fromVariant<Movie>(value, "presentedMovie"));
}

QVariant NavigationManager::presentedSeriesValue() const
{
    return toVariant(m_presentedSeries);
}

void NavigationManager::setPresentedSeriesValue(const QVariant &value)
{
    setPresentedSeries(fromVariant<Series>(value, "presentedSeries"));
}

QVariant NavigationManager::playingMovieValue() const
{
    return toVariant(m_playingMovie);
}

void NavigationManager::setPlayingMovieValue(const QVariant &value)
{
    setPlayingMovie(fromVariant<Movie>(value, "playingMovie"));
}

QVariant NavigationManager::liveTVSelectedChannelValue() const
{
    return toVariant(m_liveTVSelectedChannel);
}

QVariant NavigationManager::selectedEPGCategoryValue() const
{
    return m_selectedEPGCategory ? QVariant(*m_selectedEPGCategory) : QVariant();
}

void NavigationManager::setSelectedEPGCategoryValue(const QVariant &value)
{
    // There is no type check here: any valid non-null value is converted with toString, so 7
    // becomes "7".
    setSelectedEPGCategory(
        value.isNull() || !value.isValid() ? std::nullopt : std::optional<QString>(value.toString()));
}

QVariant NavigationManager::playingEpisodeValue() const
{
    return toVariant(m_playingEpisode);
}

QVariant NavigationManager::presentedPersonValue() const
{
    return toVariant(m_presentedPerson);
}

// The private writers never touch the remembered persons.
void NavigationManager::writePresentedMovie(const std::optional<Movie> &movie)
{
    m_presentedMovie = movie;
    emit presentedMovieChanged();
}

void NavigationManager::writePresentedSeries(const std::optional<Series> &series)
{
    m_presentedSeries = series;
    emit presentedSeriesChanged();
}

void NavigationManager::setPersonForMovie(const std::optional<PresentedPerson> &person)
{
    m_personForMovie = person;
    emit personToRestoreOnMovieDismissChanged();
}

void NavigationManager::setPersonForSeries(const std::optional<PresentedPerson> &person)
{
    m_personForSeries = person;
    emit personToRestoreOnSeriesDismissChanged();
}
