#pragma once

#include "shared/model/AccountInfo.h"
#include "shared/model/Playlist.h"
#include "shared/persistence/WatchHistoryItem.h"
#include "shared/services/AppLanguage.h"
#include "shared/viewmodels/HomeLoadingStage.h"
#include "shared/viewmodels/LibraryContext.h"
#include "shared/viewmodels/LibraryTarget.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

// The home dashboard: for the active playlist the numbers of channels, films
// and series, the provider's account status (Xtream Codes), the recent
// watch history, and the course of a load as a stage, a progress from 0 to
// 1 and a text in the interface language.
//
// A load takes the counts from a valid cache, or downloads the catalogue in
// stages (channels, films, series, account), saves every kind that arrived
// whole (the store rebuilds the indexes in the background) and shows a
// summary of the counts for 1.2 s. `refresh` downloads again but replaces
// nothing until the new catalogue has arrived: a kind that fails keeps its
// files, indexes and count, and the failure is published in `errorMessage`.
// A load belongs to the playlist it started for; when another playlist is
// active by the time its downloads arrive it saves and publishes nothing.
// A newer load overtakes an older one, whose results are then dropped.
//
// For QML: `isLoading`, `loadingStage` (raw Turkish text), `loadingMessage`,
// `loadingProgress`, `channelCount`, `movieCount`, `seriesCount`,
// `errorMessage`/`hasError`, `hasAccountInfo`, `playlistName`;
// `loadData()` and `refresh()`.
class HomeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(qint64 channelCount READ channelCount NOTIFY countsChanged)
    Q_PROPERTY(qint64 movieCount READ movieCount NOTIFY countsChanged)
    Q_PROPERTY(qint64 seriesCount READ seriesCount NOTIFY countsChanged)
    Q_PROPERTY(double loadingProgress READ loadingProgress NOTIFY loadingProgressChanged)
    Q_PROPERTY(QString loadingStage READ loadingStageRaw NOTIFY loadingStageChanged)
    Q_PROPERTY(QString loadingMessage READ loadingMessage NOTIFY loadingMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasAccountInfo READ hasAccountInfo NOTIFY accountInfoChanged)
    Q_PROPERTY(QString playlistName READ playlistName NOTIFY playlistChanged)

public:
    using Sleeper = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
    using LanguageSource = std::function<AppLanguage()>;

    static constexpr std::chrono::milliseconds connectPause { 200 };
    static constexpr std::chrono::milliseconds summaryPause { 1200 };
    static constexpr std::chrono::milliseconds accountPause { 300 };

    explicit HomeViewModel(QObject *parent = nullptr);
    // Empty sleeper: a Qt timer; empty language: the localisation manager's.
    HomeViewModel(
        LibraryContext context, Sleeper sleeper, LanguageSource language, QObject *parent = nullptr);

    const QList<WatchHistoryItem> &recentItems() const { return m_recentItems; }
    bool isLoading() const { return m_isLoading; }
    qint64 channelCount() const { return m_channelCount; }
    qint64 movieCount() const { return m_movieCount; }
    qint64 seriesCount() const { return m_seriesCount; }
    const std::optional<AccountInfo> &accountInfo() const { return m_accountInfo; }
    bool hasAccountInfo() const { return m_accountInfo.has_value(); }
    const std::optional<Playlist> &playlist() const { return m_playlist; }
    QString playlistName() const { return m_playlist ? m_playlist->name : QString(); }
    double loadingProgress() const { return m_loadingProgress; }
    HomeLoadingStage loadingStage() const { return m_loadingStage; }
    QString loadingStageRaw() const { return toRaw(m_loadingStage); }
    const std::optional<QString> &loadingMessageOverride() const { return m_loadingMessageOverride; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }
    // The override when present, else the stage's text in the current language.
    QString loadingMessage() const;

    // "1.250 channels, 8.431 movies, 612 series found" (English) or
    // "1.250 kanal, 8.431 film, 612 dizi bulundu" (Turkish): "." groups digits.
    static QString summaryText(qint64 channels, qint64 movies, qint64 series, AppLanguage language);
    // "Sınıflandırılıyor (123 öğe)..."
    static QString classifyingText(qint64 entries, AppLanguage language);
    static QString m3uDownloadText(AppLanguage language);

    Q_INVOKABLE void loadData();
    Q_INVOKABLE void refresh();

signals:
    void isLoadingChanged();
    void countsChanged();
    void loadingProgressChanged();
    void loadingStageChanged();
    void loadingMessageChanged();
    void errorMessageChanged();
    void accountInfoChanged();
    void playlistChanged();
    void recentItemsChanged();

private:
    // Starts a load; none when there is no active playlist (then it ends).
    std::optional<LibraryTarget> beginLoad();
    void loadPlaylistContent(const LibraryTarget &target, bool forceDownload);
    void loadAccountInfo();
    QCoro::Task<> runAccountInfo(quint64 generation);
    QCoro::Task<> downloadM3UPlaylist(QUrl url, LibraryTarget target, quint64 generation);
    QCoro::Task<> loadXtreamContent(LibraryTarget target, quint64 generation);
    QCoro::Task<> finishWithSummary(quint64 generation);
    bool isCurrent(const QPointer<QObject> &self, quint64 generation) const;
    // Ends the load without a summary.
    void endLoad();
    // Whether the cache holds film and series files beside the channels.
    bool hasWholeM3UCatalogue() const;
    // The counts the cache metadata holds (zeros without metadata).
    std::array<qint64, 3> cachedCounts() const;

    void setLoading(bool value);
    void setCounts(qint64 channels, qint64 movies, qint64 series);
    void setProgress(double value);
    void setStage(HomeLoadingStage stage);
    void setOverride(std::optional<QString> text);
    void setError(std::optional<QString> text);
    void setAccountInfo(std::optional<AccountInfo> info);

    LibraryContext m_context;
    Sleeper m_sleeper;
    LanguageSource m_language;
    quint64 m_generation = 0;

    QList<WatchHistoryItem> m_recentItems;
    // The history is being read off the main thread; taken when installed.
    bool m_recentPending = false;
    bool m_isLoading = false;
    qint64 m_channelCount = 0;
    qint64 m_movieCount = 0;
    qint64 m_seriesCount = 0;
    std::optional<AccountInfo> m_accountInfo;
    std::optional<Playlist> m_playlist;
    double m_loadingProgress = 0;
    HomeLoadingStage m_loadingStage = HomeLoadingStage::idle;
    std::optional<QString> m_loadingMessageOverride;
    std::optional<QString> m_errorMessage;
};
