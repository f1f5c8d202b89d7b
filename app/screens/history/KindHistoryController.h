#pragma once

#include "HistoryKindTexts.h"
#include "HistoryRowsModel.h"

#include "app/shell/NavigationManager.h"
#include "shared/viewmodels/LibraryContext.h"
#include "shared/viewmodels/LibraryViewModelBase.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class StorageService;

// The history screen of one kind (live channels, films or series): the
// active playlist's entries of that kind, newest first, narrowed by a title
// search; the header, section and empty-panel texts; and open, remove and
// the way to the kind's library.
//
// Opening an entry needs its catalogue record. The screen looks the listed
// entries up in the kind's index off the main thread (on appearance, when
// the history changes and when the search changes) and falls back to the
// records its library view model has loaded. Lookups overlap while the user
// types; each carries a generation and only the newest one is applied, so an
// older lookup that finishes last cannot leave a listed entry unopenable.
class KindHistoryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the channel, film and series history controllers")
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(bool turkish READ turkish WRITE setTurkish NOTIFY turkishChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(HistoryRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(int kindCount READ kindCount NOTIFY contentChanged)
    Q_PROPERTY(int listedCount READ listedCount NOTIFY contentChanged)
    Q_PROPERTY(QString eyebrowText READ eyebrowText NOTIFY contentChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY contentChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY contentChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY contentChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY contentChanged)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString librarySymbol READ librarySymbol CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY turkishChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY turkishChanged)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY turkishChanged)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY turkishChanged)
    Q_PROPERTY(QString libraryButton READ libraryButton NOTIFY turkishChanged)

public:
    struct Dependencies
    {
        // The state store, where lookups and the library view model run.
        LibraryContext context;
        // The moment the entries' ages are told from.
        std::function<QDateTime()> now;
    };

    ~KindHistoryController() override;

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    bool turkish() const { return m_turkish; }
    void setTurkish(bool turkish);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    HistoryRowsModel *rows() { return &m_rows; }
    // Entries of the kind (the search aside) and entries listed.
    int kindCount() const { return int(m_kindItems.size()); }
    int listedCount() const { return m_rows.count(); }
    // "7 CHANNEL HISTORY" / "7 KANAL GEÇMİŞİ".
    QString eyebrowText() const;
    // "· 3".
    QString countText() const;
    // Not while the history is being read.
    bool showsEmptyState() const { return !m_loading && listedCount() == 0; }
    // The no-history pair without a search text, else the no-match pair.
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString symbol() const { return texts().symbol; }
    QString librarySymbol() const { return texts().librarySymbol; }
    QString title() const { return texts().title; }
    QString subtitle() const { return texts().subtitle; }
    QString searchPlaceholder() const { return texts().searchPlaceholder; }
    QString sectionTitle() const { return texts().sectionTitle; }
    QString libraryButton() const { return texts().libraryButton; }

    // The side padding for the screen's width: 18 under 680, else 30.
    Q_INVOKABLE static qreal sidePadding(qreal screenWidth);

    // The screen came on screen: loads the library view model and looks up
    // the listed entries.
    Q_INVOKABLE void appear();
    // Opens the record behind a listed entry. While the index lookup or the
    // library's load still runs, an entry not found yet is opened as soon
    // as its record arrives (the newest click only); nothing happens when
    // the reads end without it.
    Q_INVOKABLE void open(int row);
    // Removes a listed entry (and its resume position) at once.
    Q_INVOKABLE void remove(int row);
    // The empty panel's button: the kind's library section.
    Q_INVOKABLE void goToLibrary();

    // Reads the history from the store again and looks the entries up.
    Q_INVOKABLE void reload();

    WatchHistoryItem::ItemType kind() const { return m_kind; }
    // The entries listed now.
    const QList<WatchHistoryItem> &listed() const { return m_rows.items(); }
    // The generation of the newest lookup started.
    quint64 lookupGeneration() const { return m_lookupGeneration; }

signals:
    void navigationChanged();
    void turkishChanged();
    void searchTextChanged();
    void contentChanged();

protected:
    KindHistoryController(WatchHistoryItem::ItemType kind, Dependencies dependencies, QObject *parent);

    StorageService &storage() const { return *m_deps.context.storage; }
    const BackgroundRunner &runner() const { return m_deps.context.runner; }
    const LibraryContext &context() const { return m_deps.context; }
    bool isCurrentLookup(quint64 generation) const { return generation == m_lookupGeneration; }

    // Starts the library view model's load.
    virtual void loadLibrary() = 0;
    // Looks the listed entries up in the index as lookup `generation`;
    // applies the result only while `isCurrentLookup(generation)` and then
    // calls `lookupApplied`. False when no lookup was started.
    virtual bool startLookup(quint64 generation) = 0;
    // The newest lookup's records are in place.
    void lookupApplied();
    // Follows the library view model's loads, whose records can open an
    // entry too.
    void followLibrary(LibraryViewModelBase *library);
    // Opens the record behind `entry`; false when none is found.
    virtual bool openEntry(const WatchHistoryItem &entry, NavigationManager &navigation) = 0;
    virtual NavigationItem libraryItem() const = 0;

private:
    HistoryKindTexts texts() const { return HistoryKindTexts::of(m_kind, m_turkish); }
    void refilter();
    void lookUp();
    // Whether the lookup or the library may still bring records.
    bool isReadingRecords() const;
    // Opens the entry clicked while the records were read, once it can.
    void openPendingEntry();

    WatchHistoryItem::ItemType m_kind;
    Dependencies m_deps;
    QPointer<NavigationManager> m_navigation;
    bool m_turkish = false;
    bool m_loading = false;
    QString m_searchText;
    QList<WatchHistoryItem> m_kindItems;
    HistoryRowsModel m_rows;
    quint64 m_lookupGeneration = 0;
    bool m_lookupRunning = false;
    QPointer<LibraryViewModelBase> m_library;
    std::optional<WatchHistoryItem> m_pendingOpen;
};
