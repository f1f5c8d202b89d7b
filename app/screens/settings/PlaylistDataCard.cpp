/*
 * Backs the settings card that shows the cached catalogue's counts and age and starts a manual
 * update. The cache summary is read from the store only when loadCacheInfo runs. An update goes
 * through the refresher and shows its progress and outcome in the toast. On success it posts a
 * notification so the other screens reload. Texts, the language test and the current time come
 * from injected callables.
 */
#include "PlaylistDataCard.h"

#include "PlaylistRefresher.h"
#include "RelativeDateText.h"
#include "SettingsToast.h"

#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/services/CountText.h"

#include <QPointer>

PlaylistDataCard::PlaylistDataCard(StorageService &storage, PlaylistRefresher &refresher,
    NotificationCenter &notifications, SettingsToast &toast, TextLookup text, LanguageTest turkish,
    Clock clock, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_refresher(refresher)
    , m_notifications(notifications)
    , m_toast(toast)
    , m_text(std::move(text))
    , m_turkish(std::move(turkish))
    , m_clock(std::move(clock))
{ }

QString PlaylistDataCard::countsLine(
    qint64 channels, qint64 movies, qint64 series, const TextLookup &text, AppLanguage language)
{
    // Each part is the grouped number, a space and a word chosen for that count and language. The
    // three parts are joined with ", " in the order channels, movies, series.
    const auto counted = [&](qint64 count, LocalizedKey word) {
        return CountText::grouped(count, language) + u' ' + text(CountText::wordKey(count, word, language));
    };
    return counted(channels, LocalizedKey::channelCount) + QStringLiteral(", ")
        + counted(movies, LocalizedKey::movieCount) + QStringLiteral(", ")
        + counted(series, LocalizedKey::seriesCount);
}

QString PlaylistDataCard::countsText() const
{
    if (!m_cacheInfo)
        return m_text(LocalizedKey::noCacheYet);
    // Only two languages are told apart; anything that is not Turkish is formatted as English.
    return countsLine(m_cacheInfo->channels, m_cacheInfo->movies, m_cacheInfo->series, m_text,
        m_turkish() ? AppLanguage::turkish : AppLanguage::english);
}

QString PlaylistDataCard::lastUpdateText() const
{
    // The dereferences below rely on hasLastUpdate having confirmed both the cache info and its
    // date.
    if (!hasLastUpdate())
        return QString();
    return m_text(LocalizedKey::lastUpdate) + QStringLiteral(": ")
        + RelativeDateText::text(*m_cacheInfo->lastUpdate, m_clock(), m_turkish());
}

void PlaylistDataCard::loadCacheInfo()
{
    m_cacheInfo = m_storage.cacheSummary();
    emit cacheInfoChanged();
}

void PlaylistDataCard::updatePlaylistData()
{
    // A second press while a refresh is running is ignored.
    if (m_isRefreshing)
        return;
    const std::optional<Playlist> playlist = m_storage.getCurrentPlaylist();
    // Without a current playlist, the failure toast shows at once and the busy flag is never set.
    if (!playlist) {
        m_toast.showFailure(failureText());
        return;
    }
    // The flag is set before the refresher is called, so a refresher that reports back immediately
    // still finds it set and clears it.
    setRefreshing(true);
    m_toast.show(m_text(LocalizedKey::listUpdating));
    // The QPointer stops a late callback from reaching a card that has been destroyed.
    m_refresher.refresh(*playlist, [self = QPointer<PlaylistDataCard>(this)](bool stored) {
        if (self)
            self->finishUpdate(stored);
    });
}

void PlaylistDataCard::finishUpdate(bool stored)
{
    setRefreshing(false);
    // The summary is reloaded on failure too, so the card shows whatever the store now holds.
    loadCacheInfo();
    if (!stored) {
        m_toast.showFailure(failureText());
        return;
    }
    // The screens load the new catalogue.
    m_notifications.post(NotificationNames::refreshPlaylistData);
    m_toast.show(m_text(LocalizedKey::listUpdated));
}

QString PlaylistDataCard::failureText() const
{
    return m_text(LocalizedKey::listUpdateFailedKept);
}

void PlaylistDataCard::setRefreshing(bool refreshing)
{
    // The signal is emitted only on a real change.
    if (refreshing == m_isRefreshing)
        return;
    m_isRefreshing = refreshing;
    emit isRefreshingChanged();
}
