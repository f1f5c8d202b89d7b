#pragma once

#include "HistoryFilter.h"
#include "HistoryRowsModel.h"

#include "app/shell/NavigationManager.h"
#include "shared/services/AppLanguage.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class StorageService;

// The watch history hub: the active playlist's history as the state store
// keeps it (newest first), grouped by kind, a filter per kind, the counters,
// which sections show, and the open, remove and clear actions. The lists
// are read again whenever the store publishes a change of the history or of
// the active playlist. Until the store holds the history in memory it is
// read on the thread pool (`loading`); the screen only takes the result.
//
// Clearing empties the whole history and every resume position of the
// playlist, so it only happens after the user confirmed it: `requestClear`
// asks, `confirmClear` clears, `cancelClear` keeps everything.
class WatchHistoryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(bool turkish READ turkish WRITE setTurkish NOTIFY turkishChanged)
    Q_PROPERTY(QString selectedFilter READ selectedFilter WRITE selectFilter NOTIFY selectedFilterChanged)
    Q_PROPERTY(HistoryRowsModel *channels READ channels CONSTANT)
    Q_PROPERTY(HistoryRowsModel *movies READ movies CONSTANT)
    Q_PROPERTY(HistoryRowsModel *series READ series CONSTANT)
    Q_PROPERTY(int channelCount READ channelCount NOTIFY contentChanged)
    Q_PROPERTY(int movieCount READ movieCount NOTIFY contentChanged)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY contentChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY contentChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY contentChanged)
    // The sidebar's rows, one per filter: "raw", "caption", "symbol" and
    // "count"; made again whenever a count or the language changes.
    Q_PROPERTY(QVariantList filterRows READ filterRows NOTIFY contentChanged)
    // The counter cards' captions by kind ("movies", "series", "channels").
    Q_PROPERTY(QVariantMap statCaptions READ statCaptions NOTIFY turkishChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY contentChanged)
    // A stored history over what the store keeps was kept aside: told once.
    Q_PROPERTY(bool showsOverLimitNotice READ showsOverLimitNotice NOTIFY overLimitNoticeChanged)
    Q_PROPERTY(bool showsNoMatch READ showsNoMatch NOTIFY contentChanged)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY contentChanged)
    Q_PROPERTY(bool showsChannels READ showsChannels NOTIFY contentChanged)
    Q_PROPERTY(bool showsMovies READ showsMovies NOTIFY contentChanged)
    Q_PROPERTY(bool showsSeries READ showsSeries NOTIFY contentChanged)
    Q_PROPERTY(bool showsClearButton READ showsClearButton NOTIFY contentChanged)
    Q_PROPERTY(bool clearPending READ clearPending NOTIFY clearPendingChanged)
    Q_PROPERTY(QString clearQuestionTitle READ clearQuestionTitle NOTIFY turkishChanged)
    Q_PROPERTY(QString clearQuestionMessage READ clearQuestionMessage NOTIFY turkishChanged)
    Q_PROPERTY(QString clearConfirmTitle READ clearConfirmTitle NOTIFY turkishChanged)
    Q_PROPERTY(QString clearCancelTitle READ clearCancelTitle NOTIFY turkishChanged)

public:
    struct Dependencies
    {
        StorageService *storage = nullptr;
        // The moment the entries' ages are told from.
        std::function<QDateTime()> now;
    };

    // Over the shared state store and the system clock.
    explicit WatchHistoryController(QObject *parent = nullptr);
    explicit WatchHistoryController(Dependencies dependencies, QObject *parent = nullptr);

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    bool turkish() const { return m_turkish; }
    void setTurkish(bool turkish);
    QString selectedFilter() const { return HistoryFilters::rawValue(m_filter); }
    void selectFilter(const QString &raw);

    HistoryRowsModel *channels() { return &m_channelRows; }
    HistoryRowsModel *movies() { return &m_movieRows; }
    HistoryRowsModel *series() { return &m_seriesRows; }
    int channelCount() const { return m_channelRows.count(); }
    int movieCount() const { return m_movieRows.count(); }
    int seriesCount() const { return m_seriesRows.count(); }
    int totalCount() const { return channelCount() + movieCount() + seriesCount(); }

    // "12 RECORDS" / "12 KAYIT".
    QString badgeText() const;
    QVariantList filterRows() const;
    QVariantMap statCaptions() const;
    bool loading() const { return m_loading; }
    // No history at all.
    bool showsEmptyState() const { return !m_loading && totalCount() == 0; }
    bool showsOverLimitNotice() const;
    Q_INVOKABLE void dismissOverLimitNotice();
    // History exists, but none of the filter's kind.
    bool showsNoMatch() const;
    // "No Live TV history" / "Canlı TV geçmişi yok".
    QString noMatchText() const;
    bool showsChannels() const { return showsKind(HistoryFilter::channels); }
    bool showsMovies() const { return showsKind(HistoryFilter::movies); }
    bool showsSeries() const { return showsKind(HistoryFilter::series); }
    bool showsClearButton() const { return totalCount() > 0; }
    bool clearPending() const { return m_clearPending; }

    Q_INVOKABLE QStringList filters() const;
    Q_INVOKABLE QString filterTitle(const QString &raw) const;
    // The title as the sidebar row writes it, in capitals by the rules of
    // the interface language ("Diziler" -> "DİZİLER" in Turkish).
    Q_INVOKABLE QString filterCaption(const QString &raw) const;
    // The caption of a counter card ("channels", "movies" or "series"), in
    // capitals by the same rules: "CANLI TV", "FİLM", "DİZİ" / "LIVE TV", ...
    Q_INVOKABLE QString statCaption(const QString &kind) const;
    Q_INVOKABLE QString filterSymbol(const QString &raw) const;
    // How many entries the filter selects, whatever filter is selected.
    Q_INVOKABLE int countFor(const QString &raw) const;

    // The sidebar's width for the screen's width W: 0.24 W within 250..300.
    Q_INVOKABLE static qreal sidebarWidth(qreal screenWidth);
    // The content column's width (W less the sidebar and its divider, at
    // least 0) and its side padding (18 under 680, else 30).
    Q_INVOKABLE static qreal contentWidth(qreal screenWidth);
    Q_INVOKABLE static qreal contentPadding(qreal contentWidth);

    // A tile of a section ("channels", "movies", "series") was opened: the
    // history screen of its kind.
    Q_INVOKABLE void open(const QString &section, int row);
    // Removes that entry (and its resume position) at once.
    Q_INVOKABLE void remove(const QString &section, int row);

    // The clear button: asks for confirmation (only while there is history).
    Q_INVOKABLE void requestClear();
    // The confirmation: empties the history and the playlist's resume
    // positions. Does nothing unless a confirmation was asked for.
    Q_INVOKABLE void confirmClear();
    Q_INVOKABLE void cancelClear();
    // The confirmation's texts.
    QString clearQuestionTitle() const;
    QString clearQuestionMessage() const;
    QString clearConfirmTitle() const;
    QString clearCancelTitle() const;

    // Reads the history from the store again.
    Q_INVOKABLE void reload();

signals:
    void navigationChanged();
    void turkishChanged();
    void selectedFilterChanged();
    void contentChanged();
    void clearPendingChanged();
    void overLimitNoticeChanged();

private:
    AppLanguage language() const { return m_turkish ? AppLanguage::turkish : AppLanguage::english; }
    bool showsKind(HistoryFilter kind) const;
    const HistoryRowsModel *rowsOf(const QString &section) const;
    void setClearPending(bool pending);

    Dependencies m_deps;
    QPointer<NavigationManager> m_navigation;
    bool m_turkish = false;
    HistoryFilter m_filter = HistoryFilter::all;
    bool m_clearPending = false;
    bool m_loading = false;
    HistoryRowsModel m_channelRows;
    HistoryRowsModel m_movieRows;
    HistoryRowsModel m_seriesRows;
};
