#pragma once

#include "FilmographyMatcher.h"
#include "PersonCreditListModel.h"
#include "shared/metadata/TMDBPersonDetail.h"
#include "shared/services/AppLanguage.h"
#include "shared/viewmodels/BackgroundRunner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

#include "app/shell/NavigationManager.h"
class TMDBService;

// The person page: the person's TMDB details (shown with the presented
// name and picture until they arrive), the facts card, the biography and
// the films and series of the active playlist the person acts in.
//
// `load` (on every appearance) requests the person, then matches the
// acting credits against the playlist's index databases off the main
// thread; only the newest run's result is applied. Without details (a
// failed request) or without credits the filmography ends empty, so the
// empty state shows. `filmography` is "loading", "titles" or "empty".
// Opening a title hands it to the navigation, which returns to this person
// when the title's page closes. Main thread; work that ends after the page
// has gone writes nothing.
class PersonDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 personId READ personId WRITE setPersonId NOTIFY presentationChanged)
    Q_PROPERTY(QString initialName READ initialName WRITE setInitialName NOTIFY presentationChanged)
    Q_PROPERTY(QString initialProfilePath READ initialProfilePath WRITE setInitialProfilePath NOTIFY
            presentationChanged)
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY detailChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY detailChanged)
    Q_PROPERTY(QUrl portraitUrl READ portraitUrl NOTIFY detailChanged)
    Q_PROPERTY(QString departmentChip READ departmentChip NOTIFY detailChanged)
    Q_PROPERTY(QString biography READ biography NOTIFY detailChanged)
    Q_PROPERTY(bool hasBiography READ hasBiography NOTIFY detailChanged)
    Q_PROPERTY(bool biographyFolds READ biographyFolds NOTIFY detailChanged)
    // [{ label, value, accent }]
    Q_PROPERTY(QVariantList facts READ facts NOTIFY factsChanged)
    Q_PROPERTY(QString filmography READ filmography NOTIFY filmographyChanged)
    Q_PROPERTY(PersonCreditListModel *movies READ movies CONSTANT)
    Q_PROPERTY(PersonCreditListModel *series READ series CONSTANT)
    Q_PROPERTY(QString tmdbPageAddress READ tmdbPageAddress NOTIFY presentationChanged)

public:
    using PersonFetch = std::function<QCoro::Task<TMDBPersonDetail>(qint64 personId)>;
    // The addresses of the active playlist's film and series index databases.
    using IndexLocator = std::function<std::pair<std::optional<QString>, std::optional<QString>>()>;
    using LanguageSource = std::function<AppLanguage()>;

    // Over the shared TMDB client, state store, thread pool and language.
    explicit PersonDetailController(QObject *parent = nullptr);
    PersonDetailController(PersonFetch fetch, IndexLocator indexes, TMDBService &images,
        BackgroundRunner runner, LanguageSource language, QObject *parent = nullptr);
    ~PersonDetailController() override;

    qint64 personId() const { return m_personId; }
    void setPersonId(qint64 id);
    QString initialName() const { return m_initialName; }
    void setInitialName(const QString &name);
    QString initialProfilePath() const { return m_initialProfilePath.value_or(QString()); }
    void setInitialProfilePath(const QString &path);
    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);

    bool isLoading() const { return m_isLoading; }
    const std::optional<TMDBPersonDetail> &personDetail() const { return m_detail; }
    QString displayName() const;
    QString initials() const;
    QUrl portraitUrl() const;
    QString departmentChip() const;
    QString biography() const;
    bool hasBiography() const;
    bool biographyFolds() const;
    QVariantList facts() const;
    QString filmography() const;
    PersonCreditListModel *movies() const { return m_movies; }
    PersonCreditListModel *series() const { return m_series; }
    const FilmographyMatcher::Result &matches() const { return m_matches; }
    bool isMatching() const { return m_isMatching; }
    bool matchingHasRun() const { return m_matchingHasRun; }
    QString tmdbPageAddress() const;

    // Requests the person, then matches the filmography.
    Q_INVOKABLE void load();
    // Starts a matching run over the loaded credits (or ends the
    // filmography empty when there is nothing to match).
    void startMatching();
    Q_INVOKABLE void openMovie(int row);
    Q_INVOKABLE void openSeries(int row);

signals:
    void presentationChanged();
    void navigationChanged();
    void isLoadingChanged();
    void detailChanged();
    void factsChanged();
    void filmographyChanged();

private:
    QCoro::Task<> runLoad(qint64 personId);
    QCoro::Task<> runMatching(QList<TMDBPersonCredit> cast, std::optional<QString> movieIndex,
        std::optional<QString> seriesIndex, quint64 generation);
    void applyMatches(FilmographyMatcher::Result result);
    QUrl artworkFor(const TMDBPersonCredit &credit, const std::optional<QString> &cover,
        const std::optional<QString> &streamIcon) const;

    PersonFetch m_fetch;
    IndexLocator m_indexes;
    TMDBService &m_images;
    BackgroundRunner m_runner;
    LanguageSource m_language;
    PersonCreditListModel *m_movies;
    PersonCreditListModel *m_series;
    QPointer<NavigationManager> m_navigation;

    qint64 m_personId = 0;
    QString m_initialName;
    std::optional<QString> m_initialProfilePath;
    bool m_isLoading = true;
    std::optional<TMDBPersonDetail> m_detail;
    quint64 m_loadGeneration = 0;
    quint64 m_matchGeneration = 0;
    bool m_isMatching = false;
    bool m_matchingHasRun = false;
    FilmographyMatcher::Result m_matches;
};
