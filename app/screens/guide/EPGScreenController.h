#pragma once

#include "EPGCategoryChipModel.h"
#include "EPGGridModel.h"
#include "EPGProgrammeLoader.h"

#include "app/shell/NavigationManager.h"
#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"
#include "shared/services/AppLanguage.h"
#include "shared/viewmodels/EPGViewModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Analytics;
class Preferences;

// The programme guide screen: the chosen category (remembered across
// launches, or handed over by the live TV screen), the search, the day shown,
// the content state, the programme in the detail panel and the hand-over of
// a channel to live TV. The rows come from EPGViewModel, each row's
// programmes from EPGProgrammeLoader.
class EPGScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(EPGViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(EPGGridModel *grid READ grid CONSTANT)
    Q_PROPERTY(EPGCategoryChipModel *chips READ chips CONSTANT)
    Q_PROPERTY(bool turkish READ turkish WRITE setTurkish NOTIFY turkishChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategoryText NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString dayTitle READ dayTitle NOTIFY dayChanged)
    Q_PROPERTY(QString statsText READ statsText NOTIFY statsChanged)
    Q_PROPERTY(QString categoryCountText READ categoryCountText NOTIFY statsChanged)
    Q_PROPERTY(bool showNowMarker READ showNowMarker NOTIFY dayChanged)
    Q_PROPERTY(double nowOffset READ nowOffset NOTIFY dayChanged)
    Q_PROPERTY(double nowMarkerHeight READ nowMarkerHeight NOTIFY statsChanged)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY contentChanged)
    Q_PROPERTY(QString stateIcon READ stateIcon NOTIFY contentChanged)
    Q_PROPERTY(QString stateTitle READ stateTitle NOTIFY contentChanged)
    Q_PROPERTY(QString stateMessage READ stateMessage NOTIFY contentChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString detailHeadline READ detailHeadline NOTIFY selectionChanged)
    Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString detailDescription READ detailDescription NOTIFY selectionChanged)
    Q_PROPERTY(QStringList hourLabels READ hourLabels CONSTANT)
    Q_PROPERTY(double channelColumnWidth READ channelColumnWidthValue CONSTANT)
    Q_PROPERTY(double hourWidth READ hourWidthValue CONSTANT)
    Q_PROPERTY(double rowHeight READ rowHeightValue CONSTANT)

public:
    enum class ContentState { Loading, Error, Empty, Grid };
    Q_ENUM(ContentState)

    using Clock = std::function<QDateTime()>;

    static constexpr double channelColumnWidth = 220;
    static constexpr double hourWidth = 176;
    static constexpr double rowHeight = 68;
    // The key under which the last chosen category id is kept.
    static constexpr const char *lastCategoryKey = "lastSelectedEPGCategory";
    // How long a category handed over by live TV stays handed over.
    static constexpr int handOverClearMs = 100;

    // Takes `viewModel` and `loader` as its children.
    EPGScreenController(EPGViewModel *viewModel, EPGProgrammeLoader *loader, Preferences &preferences,
        Analytics &analytics, Clock clock, QObject *parent = nullptr);
    // Over the shared services, the system clock and the interface language.
    explicit EPGScreenController(QObject *parent = nullptr);

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    EPGViewModel *viewModel() const { return m_viewModel; }
    EPGGridModel *grid() { return &m_grid; }
    EPGCategoryChipModel *chips() { return &m_chips; }
    bool turkish() const { return m_turkish; }
    void setTurkish(bool turkish);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    const std::optional<QString> &selectedCategory() const { return m_selectedCategory; }
    QString selectedCategoryText() const { return m_selectedCategory.value_or(QString()); }
    const QDateTime &selectedDate() const { return m_grid.selectedDate(); }

    QString dayTitle() const;
    QString statsText() const;
    QString categoryCountText() const;
    bool showNowMarker() const;
    double nowOffset() const;
    // Where the timeline opens, `timelineWidth` wide: on today half an hour
    // before the clock time, so the programme on air and the now marker are
    // in sight; on another day at 00:00. Never past the day's end.
    Q_INVOKABLE double openingScrollX(double timelineWidth) const;
    double nowMarkerHeight() const;
    ContentState contentState() const;
    QString stateIcon() const;
    QString stateTitle() const;
    QString stateMessage() const;

    bool hasSelection() const { return m_selection.has_value(); }
    const std::optional<Channel> &selectedChannel() const { return m_selectionChannel; }
    QString detailHeadline() const;
    QString detailTitle() const;
    QString detailDescription() const;
    static QStringList hourLabels();
    double channelColumnWidthValue() const { return channelColumnWidth; }
    double hourWidthValue() const { return hourWidth; }
    double rowHeightValue() const { return rowHeight; }

    // The screen came on screen: usage event, first loads, the category
    // (handed over, else remembered).
    Q_INVOKABLE void appear();
    // A chip: none (empty id) for all channels.
    Q_INVOKABLE void selectCategory(const QString &categoryId);
    Q_INVOKABLE void stepDay(int days);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void selectProgram(const QString &channelId, int hour);
    Q_INVOKABLE void openSelectedChannel();
    Q_INVOKABLE void openChannel(const QString &channelId);
    // A row's delegate came on screen (or was reused for it) / went off it.
    Q_INVOKABLE void rowShown(const QString &channelId);
    Q_INVOKABLE void rowHidden(const QString &channelId);

signals:
    void navigationChanged();
    void turkishChanged();
    void searchTextChanged();
    void selectedCategoryChanged();
    void dayChanged();
    void statsChanged();
    void contentChanged();
    void selectionChanged();

private:
    AppLanguage language() const { return m_turkish ? AppLanguage::turkish : AppLanguage::english; }
    void setSelectedCategory(const std::optional<QString> &categoryId);
    void reload();
    void clearSelection();
    void onHandOverChanged();

    EPGViewModel *m_viewModel;
    EPGProgrammeLoader *m_loader;
    Preferences &m_preferences;
    Analytics &m_analytics;
    Clock m_clock;
    EPGGridModel m_grid;
    EPGCategoryChipModel m_chips;
    QPointer<NavigationManager> m_navigation;
    bool m_turkish = true;
    bool m_appeared = false;
    QString m_searchText;
    std::optional<QString> m_selectedCategory;
    std::optional<EPGItem> m_selection;
    std::optional<Channel> m_selectionChannel;
};
