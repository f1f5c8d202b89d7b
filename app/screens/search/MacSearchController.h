#pragma once

#include "MacSearchQuery.h"
#include "MacSearchResult.h"
#include "MacSearchScope.h"

#include "app/shell/NavigationManager.h"
#include "app/shell/ScreenPlaces.h"
#include "shared/viewmodels/BackgroundRunner.h"
#include "shared/viewmodels/RecordListModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class Analytics;

// The search screen's state: the typed text, the scope, the result on show
// and the search under way.
//
// Typing searches after a pause of 0.26 s without a further change; a new
// scope or the screen's appearance searches at once. Every search supersedes
// the one before it (a generation number, checked on the main thread before
// anything is applied), so a slow older search never replaces a newer
// result. The query runs off the main thread with the index addresses, the
// trimmed text and the scope read when the search is scheduled. Each applied
// search of a non-empty text sends "search_used".
class MacSearchController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(bool turkish READ turkish WRITE setTurkish NOTIFY turkishChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString selectedScope READ selectedScope WRITE selectScope NOTIFY selectedScopeChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    // The trimmed text is empty: suggestions, popular films, featured series.
    Q_PROPERTY(bool discovery READ discovery NOTIFY queryChanged)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY turkishChanged)
    Q_PROPERTY(QAbstractListModel *movies READ movies CONSTANT)
    Q_PROPERTY(QAbstractListModel *series READ series CONSTANT)
    Q_PROPERTY(QAbstractListModel *channels READ channels CONSTANT)
    Q_PROPERTY(qint64 movieCount READ movieCount NOTIFY resultChanged)
    Q_PROPERTY(qint64 seriesCount READ seriesCount NOTIFY resultChanged)
    Q_PROPERTY(qint64 channelCount READ channelCount NOTIFY resultChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY resultChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY contentChanged)
    Q_PROPERTY(bool showsNoResults READ showsNoResults NOTIFY contentChanged)
    Q_PROPERTY(bool showsMovies READ showsMovies NOTIFY contentChanged)
    Q_PROPERTY(bool showsSeries READ showsSeries NOTIFY contentChanged)
    Q_PROPERTY(bool showsChannels READ showsChannels NOTIFY contentChanged)

public:
    struct Dependencies
    {
        // The active playlist's index addresses, read when a search is scheduled.
        std::function<MacSearchQuery::IndexPaths()> indexPaths;
        BackgroundRunner runner;
        Analytics *analytics = nullptr;
        int pauseMs = 260;
        // Where the text and scope are kept while a film or series page
        // covers the screen; none keeps nothing.
        ScreenPlaces *places = nullptr;
    };

    static constexpr const char *placeKey = "search";

    // The shared state store, Qt's thread pool and the shared analytics.
    explicit MacSearchController(QObject *parent = nullptr);
    MacSearchController(Dependencies dependencies, QObject *parent = nullptr);
    ~MacSearchController() override;

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    bool turkish() const { return m_turkish; }
    void setTurkish(bool turkish);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString selectedScope() const { return MacSearchScopes::rawValue(m_scope); }
    void selectScope(const QString &raw);
    MacSearchScope scope() const { return m_scope; }
    bool isSearching() const { return m_isSearching; }
    bool discovery() const { return MacSearchQuery::trimmed(m_query).isEmpty(); }
    QStringList suggestions() const;

    QAbstractListModel *movies() { return &m_movies; }
    QAbstractListModel *series() { return &m_series; }
    QAbstractListModel *channels() { return &m_channels; }
    const MacSearchResult &result() const { return m_result; }
    qint64 movieCount() const { return m_result.movieCount; }
    qint64 seriesCount() const { return m_result.seriesCount; }
    qint64 channelCount() const { return m_result.channelCount; }
    qint64 total() const { return m_result.total(); }

    // "12 results" / "12 sonuç".
    QString countText() const;
    bool showsNoResults() const;
    bool showsMovies() const;
    bool showsSeries() const;
    bool showsChannels() const;

    // The number a scope's chip shows: the total for "all".
    Q_INVOKABLE qint64 countFor(const QString &scope) const;
    Q_INVOKABLE QString scopeTitle(const QString &scope) const;
    Q_INVOKABLE QStringList scopes() const;

    // The width of the content column for the width the screen is offered:
    // the offered width less 36 (under 760) or 60, at most 1040.
    Q_INVOKABLE static qreal columnWidth(qreal offeredWidth);
    Q_INVOKABLE static qreal sidePadding(qreal offeredWidth);

    // The screen appears (an immediate search, of the text and scope kept
    // when a film or series page was opened from it) or goes (the search
    // under way is dropped).
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // Empties the text and returns to the scope "all".
    Q_INVOKABLE void clearQuery();
    Q_INVOKABLE void chooseSuggestion(const QString &term);

    // The records of a card, for the cards and for opening.
    Q_INVOKABLE QVariant movieAt(int row) const;
    Q_INVOKABLE QVariant seriesAt(int row) const;
    Q_INVOKABLE QVariant channelAt(int row) const;
    Q_INVOKABLE void openMovie(int row);
    Q_INVOKABLE void openSeries(int row);
    Q_INVOKABLE void openChannel(int row);

signals:
    void navigationChanged();
    void turkishChanged();
    void queryChanged();
    void selectedScopeChanged();
    void isSearchingChanged();
    void resultChanged();
    void contentChanged();

private:
    void keepPlace();
    void scheduleSearch(bool immediate);
    void runSearch(quint64 generation, QString text, MacSearchScope scope, MacSearchQuery::IndexPaths paths);
    void applySearchResult(const QString &trimmedText, MacSearchResult result);
    void setSearching(bool searching);

    Dependencies m_deps;
    QPointer<NavigationManager> m_navigation;
    bool m_turkish = false;
    QString m_query;
    MacSearchScope m_scope = MacSearchScope::all;
    MacSearchResult m_result;
    bool m_isSearching = false;
    quint64 m_generation = 0;
    QTimer m_pause;
    std::function<void()> m_pending; // the search that waits for the pause
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    RecordListModel<Movie> m_movies;
    RecordListModel<Series> m_series;
    RecordListModel<Channel> m_channels;
};
