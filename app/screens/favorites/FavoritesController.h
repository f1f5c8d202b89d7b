#pragma once

#include "FavoriteRowsModel.h"
#include "FavoriteTab.h"

#include "app/shell/NavigationManager.h"
#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class StorageService;

// The favourites screen: the active playlist's favourite films, series and
// channels as the state store keeps them (stored order, nothing filtered),
// a tab per kind, the counters, which sections show, and the open, remove
// and "See all" actions. The lists are read again whenever the store
// publishes a change of favourites or of the active playlist, so a heart
// changed anywhere shows at once. Until the store holds them in memory they
// are read on the thread pool (`loading`); the screen only takes the result.
class FavoritesController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(bool turkish READ turkish WRITE setTurkish NOTIFY turkishChanged)
    Q_PROPERTY(QString selectedTab READ selectedTab WRITE selectTab NOTIFY selectedTabChanged)
    Q_PROPERTY(FavoriteRowsModel *movies READ movies CONSTANT)
    Q_PROPERTY(FavoriteRowsModel *series READ series CONSTANT)
    Q_PROPERTY(FavoriteRowsModel *channels READ channels CONSTANT)
    Q_PROPERTY(int movieCount READ movieCount NOTIFY contentChanged)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY contentChanged)
    Q_PROPERTY(int channelCount READ channelCount NOTIFY contentChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY contentChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY contentChanged)
    // Stored favourites over what a list holds were kept aside: told once.
    Q_PROPERTY(bool showsOverLimitNotice READ showsOverLimitNotice NOTIFY overLimitNoticeChanged)
    Q_PROPERTY(bool showsMovies READ showsMovies NOTIFY contentChanged)
    Q_PROPERTY(bool showsSeries READ showsSeries NOTIFY contentChanged)
    Q_PROPERTY(bool showsChannels READ showsChannels NOTIFY contentChanged)
    Q_PROPERTY(bool showsTabEmpty READ showsTabEmpty NOTIFY contentChanged)
    Q_PROPERTY(QString tabEmptyText READ tabEmptyText NOTIFY contentChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY contentChanged)
    // The sidebar's rows, one per tab: "raw", "caption", "symbol" and
    // "count"; made again whenever a count or the language changes.
    Q_PROPERTY(QVariantList tabRows READ tabRows NOTIFY contentChanged)
    // The counter cards' captions by kind ("movies", "series", "channels").
    Q_PROPERTY(QVariantMap statCaptions READ statCaptions NOTIFY turkishChanged)

public:
    // Over the shared state store.
    explicit FavoritesController(QObject *parent = nullptr);
    explicit FavoritesController(StorageService &storage, QObject *parent = nullptr);

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    bool turkish() const { return m_turkish; }
    void setTurkish(bool turkish);
    QString selectedTab() const { return FavoriteTabs::rawValue(m_tab); }
    void selectTab(const QString &raw);

    FavoriteRowsModel *movies() { return &m_movieRows; }
    FavoriteRowsModel *series() { return &m_seriesRows; }
    FavoriteRowsModel *channels() { return &m_channelRows; }
    int movieCount() const { return int(m_movies.size()); }
    int seriesCount() const { return int(m_series.size()); }
    int channelCount() const { return int(m_channels.size()); }
    int totalCount() const { return movieCount() + seriesCount() + channelCount(); }

    bool loading() const { return m_loading; }
    bool showsEmptyState() const { return !m_loading && totalCount() == 0; }
    bool showsOverLimitNotice() const;
    Q_INVOKABLE void dismissOverLimitNotice();
    bool showsMovies() const;
    bool showsSeries() const;
    bool showsChannels() const;
    bool showsTabEmpty() const;
    // "No Movies favorites" / "Filmler favorisi yok".
    QString tabEmptyText() const;
    // "12 FAVORITES" / "12 FAVORİ".
    QString badgeText() const;
    QVariantList tabRows() const;
    QVariantMap statCaptions() const;

    Q_INVOKABLE QStringList tabs() const;
    Q_INVOKABLE QString tabTitle(const QString &raw) const;
    // The title as the sidebar row writes it, in capitals by the rules of
    // the interface language ("Diziler" -> "DİZİLER" in Turkish).
    Q_INVOKABLE QString tabCaption(const QString &raw) const;
    // The caption of a counter card ("movies", "series" or "channels"), in
    // capitals by the same rules: "FİLM", "DİZİ", "KANAL" / "MOVIES", ...
    Q_INVOKABLE QString statCaption(const QString &kind) const;
    Q_INVOKABLE QString tabSymbol(const QString &raw) const;
    Q_INVOKABLE int countFor(const QString &raw) const;

    // The sidebar's width for the screen's width W: 0.24 W within 250..300.
    Q_INVOKABLE static qreal sidebarWidth(qreal screenWidth);
    // The content column's width (W less the sidebar and its divider, at
    // least 0) and its side padding (18 under 680, else 30).
    Q_INVOKABLE static qreal contentWidth(qreal screenWidth);
    Q_INVOKABLE static qreal contentPadding(qreal contentWidth);

    Q_INVOKABLE void openMovie(int row);
    Q_INVOKABLE void openSeries(int row);
    Q_INVOKABLE void openChannel(int row);
    Q_INVOKABLE void removeMovie(int row);
    Q_INVOKABLE void removeSeries(int row);
    Q_INVOKABLE void removeChannel(int row);
    // "See all" of a section: the library of that kind.
    Q_INVOKABLE void seeAll(const QString &kind);

    // Reads the three lists from the store again.
    Q_INVOKABLE void reload();

signals:
    void navigationChanged();
    void turkishChanged();
    void selectedTabChanged();
    void contentChanged();
    void overLimitNoticeChanged();

private:
    bool showsKind(FavoriteTab kind) const;
    void rebuildRows();

    StorageService &m_storage;
    QPointer<NavigationManager> m_navigation;
    bool m_turkish = false;
    FavoriteTab m_tab = FavoriteTab::all;
    bool m_loading = false;
    QList<Movie> m_movies;
    QList<Series> m_series;
    QList<Channel> m_channels;
    FavoriteRowsModel m_movieRows;
    FavoriteRowsModel m_seriesRows;
    FavoriteRowsModel m_channelRows;
};
