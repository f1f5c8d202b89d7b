#pragma once

#include "LiveTVCategoryRows.h"
#include "LiveTVChannelRows.h"

#include "app/shell/NavigationManager.h"
#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"
#include "shared/viewmodels/ChannelListViewModel.h"
#include "shared/viewmodels/LibraryContext.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class NotificationCenter;
class Preferences;
class StorageService;

// The live TV screen: which category and channel are selected, the
// programme on air and those that follow for the selected channel, the
// category memory in the preferences, the channel handed over by other
// screens, the quick switch to the previous or next listed channel, the
// add-to-list sheet and the reaction to a playlist refresh. The view shows
// what it publishes and reports the user's actions.
//
// Reactions follow the end of the action that caused them: when an action
// (or a reaction) has changed the selected category, the category change
// runs; when it has changed the selected channel id, the programme load
// runs; repeated until neither changed. So each reaction sees the state that
// the whole action left, never a half-made one.
//
// A programme load belongs to a generation: a new selection, the screen
// going and a playlist refresh make older loads stale, and a stale load
// writes nothing. Main thread only.
class LiveTVScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(ChannelListViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(LiveTVCategoryRows *categoryRows READ categoryRows CONSTANT)
    Q_PROPERTY(LiveTVChannelRows *channelRows READ channelRows CONSTANT)
    // The selected category id; empty for all channels.
    Q_PROPERTY(QString selectedCategory READ selectedCategoryText NOTIFY stateChanged)
    Q_PROPERTY(QString selectedChannelId READ selectedChannelIdText NOTIFY stateChanged)
    // The channel the detail column shows and plays (a Channel), null for none.
    Q_PROPERTY(QVariant selectedChannel READ selectedChannelValue NOTIFY stateChanged)
    Q_PROPERTY(bool hasSelectedChannel READ hasSelectedChannel NOTIFY stateChanged)
    Q_PROPERTY(QString selectedChannelName READ selectedChannelName NOTIFY stateChanged)
    // The channel column's title: the selected category's name; empty when
    // the view is to write its all-channels text.
    Q_PROPERTY(QString columnTitle READ columnTitle NOTIFY stateChanged)
    // The programme on air: "title", "description", "startTime",
    // "endTime" (clock texts), "progress" (0 to 1), "percent"; empty for
    // none.
    Q_PROPERTY(QVariantMap currentProgramme READ currentProgramme NOTIFY stateChanged)
    // The first five programmes after it: "id", "title", "description",
    // "startTime", "minutes".
    Q_PROPERTY(QVariantList upcomingProgrammes READ upcomingProgrammes NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingEPG READ isLoadingEPG NOTIFY stateChanged)
    // What the guide section under the player shows: "loading" (the load
    // runs), "none" (no programme on air), "failed" (the guide could not be
    // loaded from any source) or "now".
    Q_PROPERTY(QString guideSection READ guideSection NOTIFY stateChanged)
    // The state card over the columns: "loading", "error", "empty" or "".
    Q_PROPERTY(QString overlay READ overlay NOTIFY overlayChanged)
    // What the detail column shows: "channel" (the selected channel's
    // player and guide), "noChannel" (its own card) or "" while the state
    // card over the columns speaks, so that one card shows, never two.
    Q_PROPERTY(QString detailContent READ detailContent NOTIFY detailContentChanged)
    Q_PROPERTY(bool isPagePresented READ isPagePresented NOTIFY stateChanged)
    // The channel whose add-to-list sheet is shown (null for none).
    Q_PROPERTY(QVariant listSheetChannel READ listSheetChannelValue NOTIFY stateChanged)
    Q_PROPERTY(QString listSheetChannelId READ listSheetChannelId NOTIFY stateChanged)
    Q_PROPERTY(QString listSheetChannelName READ listSheetChannelName NOTIFY stateChanged)

public:
    // The programmes of a channel; never fails (an empty list for none).
    using ProgrammeSource = std::function<QCoro::Task<QList<EPGItem>>(Channel)>;

    struct Services
    {
        StorageService *storage = nullptr;
        Preferences *preferences = nullptr;
        NotificationCenter *notifications = nullptr;
        ProgrammeSource programmes;
        // The present time in seconds since 1970.
        std::function<double()> now;
    };

    static inline const QString lastCategoryKey = QStringLiteral("lastSelectedCategory");
    static inline const QString pendingCategoryKey = QStringLiteral("pendingSelectedCategory");
    // How many following programmes the detail column lists.
    static constexpr int upcomingLimit = 5;

    // Over the shared store, preferences, notification centre and programme
    // resolver, with a new paged channel view model.
    explicit LiveTVScreenController(QObject *parent = nullptr);
    LiveTVScreenController(LibraryContext context, Services services, QObject *parent = nullptr);
    ~LiveTVScreenController() override;

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    ChannelListViewModel *viewModel() { return m_viewModel.get(); }
    LiveTVCategoryRows *categoryRows() { return &m_categoryRows; }
    LiveTVChannelRows *channelRows() { return m_channelRows.get(); }

    const std::optional<QString> &selectedCategory() const { return m_selectedCategory; }
    const std::optional<QString> &selectedChannelId() const { return m_selectedChannelId; }
    const std::optional<Channel> &externallySelectedChannel() const { return m_external; }
    std::optional<Channel> selectedChannel() const;
    const QList<EPGItem> &epgItems() const { return m_epgItems; }
    std::optional<EPGItem> currentEPG() const;
    QList<EPGItem> nextEPGItems() const;
    bool isLoadingEPG() const { return m_isLoadingEPG; }
    bool isShown() const { return m_shown; }
    const std::optional<Channel> &channelForListSheet() const { return m_listSheetChannel; }
    // The row's second line for `channel`; none where the live text shows.
    std::optional<QString> nowTitle(const Channel &channel) const;

    QString selectedCategoryText() const { return m_selectedCategory.value_or(QString()); }
    QString selectedChannelIdText() const { return m_selectedChannelId.value_or(QString()); }
    QVariant selectedChannelValue() const;
    bool hasSelectedChannel() const { return selectedChannel().has_value(); }
    QString selectedChannelName() const;
    QString columnTitle() const;
    QVariantMap currentProgramme() const;
    QVariantList upcomingProgrammes() const;
    QString overlay() const;
    QString detailContent() const;
    QString guideSection() const;
    bool isPagePresented() const { return m_isPagePresented; }
    QVariant listSheetChannelValue() const;
    QString listSheetChannelId() const { return m_listSheetChannel ? m_listSheetChannel->id : QString(); }
    QString listSheetChannelName() const { return m_listSheetChannel ? m_listSheetChannel->name : QString(); }

    // The screen came on screen / went. A screen kept while hidden comes
    // on screen again with its category, channel and list as it left them.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // A rail row: an empty id selects all channels.
    Q_INVOKABLE void selectCategory(const QString &categoryId);
    // A channel row.
    Q_INVOKABLE void selectChannel(const QString &channelId);
    // The player's previous and next buttons: the neighbour in the listed
    // channels, clamped to the list.
    Q_INVOKABLE void previousChannel() { switchChannel(-1); }
    Q_INVOKABLE void nextChannel() { switchChannel(+1); }
    void switchChannel(int offset);
    // A row came on screen. Rows are reported while the view lays itself
    // out, so the rows seen are checked for a next page once control is back
    // in the event loop: a page appended during the layout (a read over
    // before it is awaited) would make the view drop its rows and walk every
    // row between its old and new place.
    Q_INVOKABLE void rowShown(const QString &channelId);
    // The rail's guide buttons.
    Q_INVOKABLE void openGuide();
    // The player's add-to-list button (the selected channel).
    Q_INVOKABLE void addToList();
    Q_INVOKABLE void closeListSheet();
    // The error card's retry button.
    Q_INVOKABLE void retry();
    // Reads the clock again for the programme on air.
    Q_INVOKABLE void refreshNow() { emit stateChanged(); }

signals:
    void navigationChanged();
    void stateChanged();
    void overlayChanged();
    void detailContentChanged();

private:
    class Action;
    friend class Action;

    void setCategory(const std::optional<QString> &categoryId);
    void setChannelId(const std::optional<QString> &channelId);
    void finishAction();
    void restoreCategory();
    void handOff(const std::optional<Channel> &channel);
    void followVisibleList();
    void categoryChanged();
    void programmeLoad();
    QCoro::Task<> loadProgrammes(Channel channel, quint64 generation);
    void playlistRefresh();
    void applyQuery();
    void updateCategoryRows();
    void publish();
    void readPagesForShownRows();

    Services m_services;
    std::unique_ptr<ChannelListViewModel> m_viewModel;
    LiveTVCategoryRows m_categoryRows;
    std::unique_ptr<LiveTVChannelRows> m_channelRows;
    QPointer<NavigationManager> m_navigation;
    QMetaObject::Connection m_handOffConnection;

    std::optional<QString> m_selectedCategory;
    std::optional<QString> m_selectedChannelId;
    QList<EPGItem> m_epgItems;
    bool m_isLoadingEPG = false;
    bool m_guideUnavailable = false; // the last load found every source failing
    quint64 m_epgGeneration = 0;
    bool m_isPagePresented = false;
    std::optional<Channel> m_listSheetChannel;
    std::optional<Channel> m_external;
    bool m_shown = false;
    // Rows come on screen since the last check for a next page.
    QStringList m_shownRows;

    // The values the reactions last ran for.
    std::optional<QString> m_reactedCategory;
    std::optional<QString> m_reactedChannelId;
    int m_actionDepth = 0;
};
