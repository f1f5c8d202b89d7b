#pragma once

#include "OnlineSubtitleServices.h"
#include "SubtitleResultsModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What a player knows of the title it plays, for the subtitle search.
struct OnlineSubtitleQuery
{
    QString title;
    std::optional<QString> releaseDate;
    std::optional<qint64> movieTmdbId;
    std::optional<qint64> seriesTmdbId;
    // Present exactly when searching for an episode.
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
};

// The online subtitle sheet: on open() it takes the stored subtitle
// language, works out a TMDB id (given, else the first TMDB search match)
// and a year, and searches the subtitle service in the chosen language; a
// chip searches again in another language; a row downloads its first file
// as WebVTT, hands file and label over through `subtitleDownloaded` and asks
// to be closed.
//
// Every search has a generation: only the newest one shows its rows, its
// message and its end of loading, and sends the "subtitle_search" event.
// close() ends the sheet's work: nothing that finishes afterwards changes
// the sheet, reports a search, or hands a file over.
//
// Main thread only.
class OnlineSubtitleSearchController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "loading", "error", "list" or "empty": what the results area shows.
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString selectedLanguageCode READ selectedLanguageCode NOTIFY selectedLanguageCodeChanged)
    Q_PROPERTY(QString downloadingEntryId READ downloadingEntryId NOTIFY downloadingEntryIdChanged)
    // The language chips: {code, label}, in order.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    Q_PROPERTY(SubtitleResultsModel *results READ results CONSTANT)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)

public:
    struct Language
    {
        QString code;
        QString label;
    };
    // The seven search languages, in chip order.
    static const QList<Language> &pickerLanguages();
    // The first year 19xx or 20xx standing as a word of its own.
    static std::optional<int> extractYear(const std::optional<QString> &text);
    // The label of a downloaded entry while `languageCode` is selected.
    static QString subtitleLabel(const OpenSubtitles::SubtitleEntry &entry, const QString &languageCode);

    // Over the program's shared services.
    explicit OnlineSubtitleSearchController(QObject *parent = nullptr);
    explicit OnlineSubtitleSearchController(OnlineSubtitleServices services, QObject *parent = nullptr);
    ~OnlineSubtitleSearchController() override;

    QString state() const;
    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    QString selectedLanguageCode() const { return m_selectedLanguageCode; }
    QString downloadingEntryId() const { return m_downloadingEntryId.value_or(QString()); }
    QVariantList languages() const;
    SubtitleResultsModel *results() { return &m_results; }
    bool isOpen() const { return m_open; }
    std::optional<qint64> resolvedTmdbId() const { return m_resolvedTmdbId; }
    std::optional<int> resolvedYear() const { return m_resolvedYear; }

    // Starts the sheet for `query`: all state back to the start, then the
    // start-up sequence.
    void open(const OnlineSubtitleQuery &query);
    // The film player's way: a film record (a QVariant holding a Movie) and
    // the TMDB id remembered for it, when any.
    Q_INVOKABLE void openForMovie(const QVariant &movie, const QVariant &rememberedTmdbId = QVariant());
    // The episode player's way: the series' name and TMDB id (may be null),
    // the season and episode numbers.
    Q_INVOKABLE void openForEpisode(
        const QString &seriesName, const QVariant &seriesTmdbId, int seasonNumber, int episodeNumber);
    // A chip: searches again when the code is another one.
    Q_INVOKABLE void selectLanguage(const QString &code);
    // A row: downloads that entry.
    Q_INVOKABLE void download(int row);
    // The close button, Escape, or the player going away.
    Q_INVOKABLE void close();

signals:
    void stateChanged();
    void selectedLanguageCodeChanged();
    void downloadingEntryIdChanged();
    void isOpenChanged();
    // A download finished: the file and its label. The sheet closes next.
    void subtitleDownloaded(const QUrl &file, const QString &label);

private:
    QCoro::Task<> runStartup(quint64 session);
    QCoro::Task<> runSearch(quint64 generation);
    QCoro::Task<> runDownload(quint64 session, OpenSubtitles::SubtitleEntry entry);
    void startSearch();
    void setLoading(bool loading);
    void setError(std::optional<QString> message);
    void setDownloading(std::optional<QString> entryId);
    void setSelectedLanguage(const QString &code);

    OnlineSubtitleServices m_services;
    OnlineSubtitleQuery m_query;
    SubtitleResultsModel m_results;
    bool m_open = false;
    // Moves on with every open() and close(): work of an older session
    // finds it changed and leaves everything alone.
    quint64 m_session = 0;
    quint64 m_searchGeneration = 0;
    std::optional<qint64> m_resolvedTmdbId;
    std::optional<int> m_resolvedYear;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    QString m_selectedLanguageCode = QStringLiteral("tr");
    std::optional<QString> m_downloadingEntryId;
};
