#pragma once

#include "shared/persistence/StorageService.h"
#include "shared/services/AppLanguage.h"
#include "shared/services/LocalizedKey.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class NotificationCenter;
class PlaylistRefresher;
class SettingsToast;

// The storage section's playlist-data card: the active playlist's cached
// counts and last update, and the update button. An update downloads the
// catalogue again while the old one stays in place; only when new data was
// stored does it say so and tell the screens ("RefreshPlaylistData"); a
// failed download keeps the old data and says that instead.
class PlaylistDataCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings controller")
    Q_PROPERTY(bool hasCache READ hasCache NOTIFY cacheInfoChanged)
    Q_PROPERTY(QString countsText READ countsText NOTIFY cacheInfoChanged)
    Q_PROPERTY(bool hasLastUpdate READ hasLastUpdate NOTIFY cacheInfoChanged)
    Q_PROPERTY(QString lastUpdateText READ lastUpdateText NOTIFY cacheInfoChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)

public:
    using TextLookup = std::function<QString(LocalizedKey)>;
    using LanguageTest = std::function<bool()>; // true while the interface is Turkish
    using Clock = std::function<QDateTime()>;

    PlaylistDataCard(StorageService &storage, PlaylistRefresher &refresher, NotificationCenter &notifications,
        SettingsToast &toast, TextLookup text, LanguageTest turkish, Clock clock, QObject *parent = nullptr);

    const std::optional<StorageService::CacheSummary> &cacheInfo() const { return m_cacheInfo; }
    bool hasCache() const { return m_cacheInfo.has_value(); }
    // "<channels> kanal, <movies> film, <series> dizi" in the interface language.
    QString countsText() const;
    bool hasLastUpdate() const { return m_cacheInfo && m_cacheInfo->lastUpdate.has_value(); }
    // "Son güncelleme: 3 sa. önce" / "Last update: 3 hr. ago".
    QString lastUpdateText() const;
    bool isRefreshing() const { return m_isRefreshing; }

    Q_INVOKABLE void loadCacheInfo();
    Q_INVOKABLE void updatePlaylistData();

    // "<a> <channels>, <b> <movies>, <c> <series>" with the three count words.
    static QString countsLine(
        qint64 channels, qint64 movies, qint64 series, const TextLookup &text, AppLanguage language);

signals:
    void cacheInfoChanged();
    void isRefreshingChanged();

private:
    void finishUpdate(bool stored);
    // Said when no new data came in.
    QString failureText() const;
    void setRefreshing(bool refreshing);

    StorageService &m_storage;
    PlaylistRefresher &m_refresher;
    NotificationCenter &m_notifications;
    SettingsToast &m_toast;
    TextLookup m_text;
    LanguageTest m_turkish;
    Clock m_clock;
    std::optional<StorageService::CacheSummary> m_cacheInfo;
    bool m_isRefreshing = false;
};
