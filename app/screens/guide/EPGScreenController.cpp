/*
 * Drives the guide screen for QML: it owns the view model and the programme loader, passes them to
 * the grid and the category chips, and turns their signals into its own change signals. appear
 * loads the first page and picks a category, from the navigation hand-over if one is waiting, else
 * from the stored preference; a category choice, a new search text and retry all end in reload,
 * which asks the view model for that category and search. The selected day lives in the grid;
 * stepDay moves it and makes the loader reload the rows on screen. A tapped hour becomes the
 * selection behind the detail texts.
 */
#include "EPGScreenController.h"

#include "EPGDaySchedule.h"

#include "app/services/DateFormatting.h"
#include "shared/platform/Preferences.h"
#include "shared/services/Analytics.h"
#include "shared/services/AnalyticsEvent.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/CountText.h"

#include <QTimer>

#include <algorithm>

EPGScreenController::EPGScreenController(EPGViewModel *viewModel, EPGProgrammeLoader *loader,
    Preferences &preferences, Analytics &analytics, Clock clock, QObject *parent)
    : QObject(parent)
    , m_viewModel(viewModel)
    , m_loader(loader)
    , m_preferences(preferences)
    , m_analytics(analytics)
    , m_clock(std::move(clock))
    , m_grid(*viewModel, *loader, m_clock)
    , m_chips(*viewModel)
{
    // Taking ownership means the objects the default constructor makes with new are deleted with
    // the controller.
    m_viewModel->setParent(this);
    m_loader->setParent(this);
    // The chips get the starting flag here; setTurkish only forwards later changes, since it
    // returns early when the flag is unchanged.
    m_chips.setTurkish(m_turkish);

    const auto content = [this] { emit contentChanged(); };
    connect(m_viewModel, &EPGViewModel::isLoadingChanged, this, content);
    connect(m_viewModel, &EPGViewModel::errorMessageChanged, this, content);
    connect(m_viewModel, &EPGViewModel::channelsChanged, this, content);
    connect(m_viewModel, &EPGViewModel::channelsChanged, this, &EPGScreenController::statsChanged);
    connect(m_viewModel, &EPGViewModel::channelsAppended, this, &EPGScreenController::statsChanged);
    connect(m_viewModel, &EPGViewModel::totalChannelCountChanged, this, &EPGScreenController::statsChanged);
    connect(m_viewModel, &EPGViewModel::categoriesChanged, this, &EPGScreenController::statsChanged);
}

EPGScreenController::EPGScreenController(QObject *parent)
    : EPGScreenController(
        new EPGViewModel, new EPGProgrammeLoader, Preferences::shared(), Analytics::shared(),
        [] { return QDateTime::currentDateTime(); }, parent)
{
    // Read after delegation, so setTurkish fires its signals only when the current language
    // differs from the starting flag.
    LocalizationManager &localization = LocalizationManager::shared();
    setTurkish(localization.currentLanguage() == AppLanguage::turkish);
    connect(&localization, &LocalizationManager::currentLanguageChanged, this,
        [this, &localization] { setTurkish(localization.currentLanguage() == AppLanguage::turkish); });
}

void EPGScreenController::setNavigation(NavigationManager *navigation)
{
    if (m_navigation == navigation)
        return;
    // Drops every connection from the old manager to this object, so its hand-over changes no
    // longer reach onHandOverChanged.
    if (m_navigation)
        disconnect(m_navigation, nullptr, this, nullptr);
    m_navigation = navigation;
    if (m_navigation) {
        connect(m_navigation, &NavigationManager::selectedEPGCategoryChanged, this,
            &EPGScreenController::onHandOverChanged);
    }
    emit navigationChanged();
}

void EPGScreenController::setTurkish(bool turkish)
{
    if (m_turkish == turkish)
        return;
    m_turkish = turkish;
    m_chips.setTurkish(turkish);
    emit turkishChanged();
    // These texts are all built in the chosen language, so each of them has to be read again.
    emit dayChanged();
    emit statsChanged();
    emit contentChanged();
    emit selectionChanged();
}

void EPGScreenController::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
    emit contentChanged();
    // Every change of the text reloads the channels at once with the new search.
    reload();
}

QString EPGScreenController::dayTitle() const
{
    return EPGDaySchedule::dayTitle(selectedDate(), m_clock(), m_turkish);
}

QString EPGScreenController::statsText() const
{
    // The channel count and the day title, upper-cased, joined by a middle dot.
    return CountText::counted(m_viewModel->totalChannelCount(), LocalizedKey::channelCountSuffix, language())
        + QStringLiteral(" · ") + dayTitle().toUpper();
}

QString EPGScreenController::categoryCountText() const
{
    return CountText::counted(m_viewModel->categories().size() + 1, LocalizedKey::categoryCountSuffix, language());
}

bool EPGScreenController::showNowMarker() const
{
    // Compared as local dates, so the marker shows only while the selected day is the clock's day.
    return selectedDate().toLocalTime().date() == m_clock().toLocalTime().date();
}

double EPGScreenController::nowOffset() const
{
    return EPGDaySchedule::nowOffset(m_clock(), hourWidth);
}

double EPGScreenController::openingScrollX(double timelineWidth) const
{
    // Any other day opens at its first hour.
    if (!showNowMarker())
        return 0;
    // With hourWidth 176 and a timeline 1000 wide, the day is 4224 wide and the scroll can reach
    // 3224; if nowOffset is 2552, the view opens at 2552 - 88 = 2464, half an hour before now.
    const double lastScroll = std::max(0.0, 24 * hourWidth - std::max(0.0, timelineWidth));
    return std::clamp(nowOffset() - hourWidth / 2, 0.0, lastScroll);
}

// At least one row high, so an empty grid still gets a marker over the header and one row.
double EPGScreenController::nowMarkerHeight() const
{
    // The rows plus the hour header (42) and its gap (6).
    return rowHeight * std::max(m_viewModel->channelRowCount(), 1) + 48;
}

EPGScreenController::ContentState EPGScreenController::contentState() const
{
    // The state screens stand in for the grid only while no channels are listed; once some are,
    // loading and errors leave the grid showing.
    const bool empty = m_viewModel->channels().isEmpty();
    if (m_viewModel->isLoading() && empty)
        return ContentState::Loading;
    if (m_viewModel->hasError() && empty)
        return ContentState::Error;
    if (empty)
        return ContentState::Empty;
    return ContentState::Grid;
}

QString EPGScreenController::stateIcon() const
{
    return contentState() == ContentState::Error ? QStringLiteral("exclamationmark.triangle")
                                                 : QStringLiteral("calendar.badge.clock");
}

QString EPGScreenController::stateTitle() const
{
    const AppLanguage language = m_turkish ? AppLanguage::turkish : AppLanguage::english;
    switch (contentState()) {
    case ContentState::Loading:
        return LocalizationManager::text(LocalizedKey::epgLoading, language);
    case ContentState::Error:
        return LocalizationManager::text(LocalizedKey::error, language);
    case ContentState::Empty:
        return LocalizationManager::text(LocalizedKey::epgNotFound, language);
    case ContentState::Grid:
        break;
    }
    return {};
}

QString EPGScreenController::stateMessage() const
{
    const AppLanguage language = m_turkish ? AppLanguage::turkish : AppLanguage::english;
    switch (contentState()) {
    case ContentState::Loading:
        return LocalizationManager::text(LocalizedKey::preparingGuide, language);
    case ContentState::Error:
        // The error screen shows the view model's own error text rather than a fixed one.
        return m_viewModel->errorText();
    case ContentState::Empty:
        // An empty list reads as no search results only while a search text is set.
        return LocalizationManager::text(
            m_searchText.isEmpty() ? LocalizedKey::noCategoryChannels : LocalizedKey::noSearchResults,
            language);
    case ContentState::Grid:
        break;
    }
    return {};
}

QString EPGScreenController::detailHeadline() const
{
    if (!m_selection)
        return {};
    // m_selectionChannel is set and reset together with m_selection, so it is present here.
    return m_selectionChannel->name + QStringLiteral(" · ")
        + formattedString(m_selection->startDate(), QStringLiteral("HH:mm"));
}

QString EPGScreenController::detailTitle() const
{
    return m_selection ? m_selection->title : QString();
}

QString EPGScreenController::detailDescription() const
{
    if (!m_selection)
        return {};
    // An empty description counts as none and falls back to the localized placeholder.
    if (m_selection->description && !m_selection->description->isEmpty())
        return *m_selection->description;
    return LocalizationManager::text(LocalizedKey::noProgramDescription, language());
}

QStringList EPGScreenController::hourLabels()
{
    QStringList labels;
    for (int hour = 0; hour < EPGDaySchedule::hoursPerDay; ++hour)
        labels.append(QString::asprintf("%02d:00", hour));
    return labels;
}

void EPGScreenController::appear()
{
    // Set first, so that hand-overs arriving after this point go through onHandOverChanged.
    m_appeared = true;
    m_analytics.track(AnalyticsEvent::epgOpened());
    m_viewModel->loadInitial();

    const std::optional<QString> handedOver
        = m_navigation ? m_navigation->selectedEPGCategory() : std::nullopt;
    // A non-empty hand-over wins over the stored category, and setSelectedCategory then stores it
    // in its place.
    if (handedOver && !handedOver->isEmpty()) {
        setSelectedCategory(handedOver);
        reload();
        // The hand-over is cleared also when the screen has gone meanwhile.
        QPointer<NavigationManager> navigation = m_navigation;
        // The timer hangs on the navigation manager, not on this controller, so it outlives the
        // screen and is dropped only with the manager.
        QTimer::singleShot(handOverClearMs, navigation, [navigation] {
            if (navigation)
                navigation->setSelectedEPGCategory(std::nullopt);
        });
        return;
    }
    const QVariant stored = m_preferences.value(QString::fromLatin1(lastCategoryKey));
    // A missing or null preference means no category, the whole list.
    setSelectedCategory(
        stored.isValid() && !stored.isNull() ? std::optional<QString>(stored.toString()) : std::nullopt);
    reload();
}

void EPGScreenController::selectCategory(const QString &categoryId)
{
    setSelectedCategory(categoryId.isEmpty() ? std::nullopt : std::optional<QString>(categoryId));
    // A programme picked under the old category is cleared before the list changes.
    clearSelection();
    reload();
}

void EPGScreenController::stepDay(int days)
{
    const QDateTime stepped = EPGDaySchedule::stepDay(selectedDate(), days);
    // When the step lands on the same date, nothing is reloaded or signalled.
    if (stepped == selectedDate())
        return;
    m_grid.setSelectedDate(stepped);
    clearSelection();
    // Only the rows on screen load the new day here.
    m_loader->reloadShownRows();
    emit dayChanged();
    emit statsChanged();
}

void EPGScreenController::retry()
{
    m_viewModel->loadInitial();
    reload();
}

void EPGScreenController::selectProgram(const QString &channelId, int hour)
{
    // Both lookups must succeed; a tap on an hour without a programme keeps the previous
    // selection.
    const std::optional<Channel> channel = m_grid.channel(channelId);
    const std::optional<EPGItem> item = m_grid.programAt(channelId, hour);
    if (!channel || !item)
        return;
    m_selectionChannel = channel;
    m_selection = item;
    emit selectionChanged();
}

void EPGScreenController::openSelectedChannel()
{
    if (m_navigation && m_selectionChannel && m_selection)
        m_navigation->openChannelInLiveTV(*m_selectionChannel);
}

void EPGScreenController::openChannel(const QString &channelId)
{
    if (const std::optional<Channel> channel = m_grid.channel(channelId); channel && m_navigation)
        m_navigation->openChannelInLiveTV(*channel);
}

void EPGScreenController::rowShown(const QString &channelId)
{
    m_grid.rowShown(channelId);
    // Each row coming into view also lets the view model decide whether to fetch more channels.
    m_viewModel->loadMoreIfNeeded(channelId);
}

void EPGScreenController::rowHidden(const QString &channelId)
{
    m_grid.rowHidden(channelId);
}

void EPGScreenController::setSelectedCategory(const std::optional<QString> &categoryId)
{
    // Equal values return early, so the preference is written only on a real change.
    if (m_selectedCategory == categoryId)
        return;
    m_selectedCategory = categoryId;
    if (categoryId)
        m_preferences.setValue(QString::fromLatin1(lastCategoryKey), *categoryId);
    else
        m_preferences.remove(QString::fromLatin1(lastCategoryKey));
    m_chips.setSelectedCategory(categoryId);
    emit selectedCategoryChanged();
}

void EPGScreenController::reload()
{
    m_viewModel->reload(m_selectedCategory, m_searchText);
}

void EPGScreenController::clearSelection()
{
    if (!m_selection)
        return;
    m_selection.reset();
    m_selectionChannel.reset();
    emit selectionChanged();
}

void EPGScreenController::onHandOverChanged()
{
    // A hand-over before appear is picked up by appear itself; an empty one, as when the timer
    // clears it, or one equal to the current category is ignored.
    if (!m_appeared || !m_navigation)
        return;
    const std::optional<QString> handedOver = m_navigation->selectedEPGCategory();
    if (!handedOver || handedOver->isEmpty() || handedOver == m_selectedCategory)
        return;
    setSelectedCategory(handedOver);
    reload();
}
