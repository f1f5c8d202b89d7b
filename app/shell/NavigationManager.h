#pragma once

#include "NavigationItem.h"
#include "shared/model/Channel.h"
#include "shared/model/Episode.h"
#include "shared/model/Movie.h"
#include "shared/model/Season.h"
#include "shared/model/Series.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the main window shows: a section inside the app shell
// (`selectedItem`) or, above it, a film or episode player, a person page or
// a film or series detail page. One per main navigation view; main thread
// only. Every write announces itself, also one that keeps the value.
//
// Views read and write the pages as QVariants holding the records (null for
// none) and the section as its raw value.
//
// A person remembered for the way back from a film or series page belongs
// to the page opened from the person page: any other write to that page
// (another film, the bottom bar closing it, a channel opened in live TV)
// forgets the person, so a later close never reopens an old person page.
class NavigationManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedItem READ selectedItemRaw WRITE setSelectedItemRaw NOTIFY selectedItemChanged)
    Q_PROPERTY(QVariant presentedChannel READ presentedChannelValue WRITE setPresentedChannelValue NOTIFY
            presentedChannelChanged)
    Q_PROPERTY(QVariant presentedMovie READ presentedMovieValue WRITE setPresentedMovieValue NOTIFY
            presentedMovieChanged)
    Q_PROPERTY(QVariant presentedSeries READ presentedSeriesValue WRITE setPresentedSeriesValue NOTIFY
            presentedSeriesChanged)
    Q_PROPERTY(
        QVariant playingMovie READ playingMovieValue WRITE setPlayingMovieValue NOTIFY playingMovieChanged)
    Q_PROPERTY(
        QVariant liveTVSelectedChannel READ liveTVSelectedChannelValue NOTIFY liveTVSelectedChannelChanged)
    Q_PROPERTY(QVariant selectedEPGCategory READ selectedEPGCategoryValue WRITE setSelectedEPGCategoryValue
            NOTIFY selectedEPGCategoryChanged)
    Q_PROPERTY(QVariant playingEpisode READ playingEpisodeValue NOTIFY playingEpisodeChanged)
    Q_PROPERTY(QVariant presentedPerson READ presentedPersonValue NOTIFY presentedPersonChanged)

public:
    struct PresentedPerson
    {
        qint64 id = 0;
        QString name;
        std::optional<QString> profilePath;
        friend bool operator==(const PresentedPerson &a, const PresentedPerson &b) { return a.id == b.id; }
    };

    struct PlayingEpisode
    {
        Episode episode;
        Season season;
        Series series;
    };

    explicit NavigationManager(QObject *parent = nullptr);

    NavigationItem selectedItem() const { return m_selectedItem; }
    void setSelectedItem(NavigationItem item);
    const std::optional<Channel> &presentedChannel() const { return m_presentedChannel; }
    void setPresentedChannel(const std::optional<Channel> &channel);
    const std::optional<Movie> &presentedMovie() const { return m_presentedMovie; }
    void setPresentedMovie(const std::optional<Movie> &movie);
    const std::optional<Series> &presentedSeries() const { return m_presentedSeries; }
    void setPresentedSeries(const std::optional<Series> &series);
    const std::optional<Movie> &playingMovie() const { return m_playingMovie; }
    void setPlayingMovie(const std::optional<Movie> &movie);
    const std::optional<Channel> &liveTVSelectedChannel() const { return m_liveTVSelectedChannel; }
    void setLiveTVSelectedChannel(const std::optional<Channel> &channel);
    const std::optional<QString> &selectedEPGCategory() const { return m_selectedEPGCategory; }
    void setSelectedEPGCategory(const std::optional<QString> &categoryId);
    const std::optional<PlayingEpisode> &playingEpisode() const { return m_playingEpisode; }
    void setPlayingEpisode(const std::optional<PlayingEpisode> &episode);
    const std::optional<PresentedPerson> &presentedPerson() const { return m_presentedPerson; }
    void setPresentedPerson(const std::optional<PresentedPerson> &person);
    const std::optional<PresentedPerson> &personToRestoreOnMovieDismiss() const { return m_personForMovie; }
    const std::optional<PresentedPerson> &personToRestoreOnSeriesDismiss() const { return m_personForSeries; }

    // Closes every page and shows live TV with `channel` to be selected.
    void openChannelInLiveTV(const Channel &channel);
    // Replaces the person page with the film's page, remembering the person.
    void openMovieFromPerson(const Movie &movie);
    void openSeriesFromPerson(const Series &series);
    // Closes the film page and shows the person it was opened from again.
    Q_INVOKABLE void dismissMovie();
    Q_INVOKABLE void dismissSeries();

    // ---- for views ----
    Q_INVOKABLE void openChannelInLiveTV(const QVariant &channel);
    Q_INVOKABLE void openMovieFromPerson(const QVariant &movie);
    Q_INVOKABLE void openSeriesFromPerson(const QVariant &series);
    Q_INVOKABLE void presentPerson(qint64 id, const QString &name, const QString &profilePath = QString());
    Q_INVOKABLE void closePerson() { setPresentedPerson(std::nullopt); }
    Q_INVOKABLE void playEpisode(const QVariant &episode, const QVariant &season, const QVariant &series);
    Q_INVOKABLE void closeEpisodePlayer() { setPlayingEpisode(std::nullopt); }

    QString selectedItemRaw() const { return toRaw(m_selectedItem); }
    // Ignores (and reports) a text that is not a raw value.
    void setSelectedItemRaw(const QString &raw);
    QVariant presentedChannelValue() const;
    void setPresentedChannelValue(const QVariant &value);
    QVariant presentedMovieValue() const;
    void setPresentedMovieValue(const QVariant &value);
    QVariant presentedSeriesValue() const;
    void setPresentedSeriesValue(const QVariant &value);
    QVariant playingMovieValue() const;
    void setPlayingMovieValue(const QVariant &value);
    QVariant liveTVSelectedChannelValue() const;
    QVariant selectedEPGCategoryValue() const;
    void setSelectedEPGCategoryValue(const QVariant &value);
    QVariant playingEpisodeValue() const;
    QVariant presentedPersonValue() const;

signals:
    void selectedItemChanged();
    void presentedChannelChanged();
    void presentedMovieChanged();
    void presentedSeriesChanged();
    void playingMovieChanged();
    void liveTVSelectedChannelChanged();
    void selectedEPGCategoryChanged();
    void playingEpisodeChanged();
    void presentedPersonChanged();
    void personToRestoreOnMovieDismissChanged();
    void personToRestoreOnSeriesDismissChanged();

private:
    void writePresentedMovie(const std::optional<Movie> &movie);
    void writePresentedSeries(const std::optional<Series> &series);
    void setPersonForMovie(const std::optional<PresentedPerson> &person);
    void setPersonForSeries(const std::optional<PresentedPerson> &person);

    NavigationItem m_selectedItem = NavigationItem::home;
    std::optional<Channel> m_presentedChannel;
    std::optional<Movie> m_presentedMovie;
    std::optional<Series> m_presentedSeries;
    std::optional<Movie> m_playingMovie;
    std::optional<Channel> m_liveTVSelectedChannel;
    std::optional<QString> m_selectedEPGCategory;
    std::optional<PlayingEpisode> m_playingEpisode;
    std::optional<PresentedPerson> m_presentedPerson;
    std::optional<PresentedPerson> m_personForMovie;
    std::optional<PresentedPerson> m_personForSeries;
};

Q_DECLARE_METATYPE(NavigationManager::PresentedPerson)
Q_DECLARE_METATYPE(NavigationManager::PlayingEpisode)
