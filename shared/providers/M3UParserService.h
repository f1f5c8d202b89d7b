#pragma once

#include "shared/model/M3UError.h"
#include "shared/platform/DownloadLimits.h"
#include "shared/providers/M3UClassifier.h"
#include "shared/providers/M3UExtinf.h"
#include "shared/providers/M3UPlaylistData.h"
#include "shared/providers/M3USeriesCollector.h"
#include "shared/providers/M3UTransferError.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

class M3UNetworkWorker;

// Downloads an M3U / M3U8 playlist and turns it into channels, films and
// series with their categories and the guide address of its header.
//
// The body is parsed while it arrives (M3UStreamParser): only the records
// stay in memory, never the playlist text. The network runs on the
// service's own thread; the records are built on a private thread pool, so
// a call awaited on the main thread parses nothing there. Calls share no
// state and may run at once.
//
// Requests carry "User-Agent" = "VLC/3.0.20 LibVLC/3.0.20" and an "Accept"
// of the playlist media types. Time limits: 30 s without data, 60 s for the
// whole transfer. A body longer than 1 GiB is given up.
class M3UParserService
{
public:
    struct Options
    {
        std::chrono::milliseconds requestTimeout { 30000 }; // longest wait for data
        std::chrono::milliseconds resourceTimeout { 60000 }; // longest time for a whole transfer
        qint64 maxBytes = DownloadLimits::playlistBytes; // longest body (after transfer compression)
    };

    static const QByteArray userAgent;
    static const QByteArray acceptHeader;

    M3UParserService();
    explicit M3UParserService(Options options);
    ~M3UParserService();
    M3UParserService(const M3UParserService &) = delete;
    M3UParserService &operator=(const M3UParserService &) = delete;

    // The one service of the application, created on first use, never
    // destroyed.
    static M3UParserService &shared();

    // Downloads and parses the playlist at `url` (http, https or a local
    // file). Throws M3UError::invalidURL for an address that is not one of
    // those, M3UError::httpError for a status outside 200 to 299 (before
    // any line is read), M3UTransferError when the transfer fails (no
    // connection, a time limit, `stop` requested), DownloadTooLargeError
    // when the body passes `Options::maxBytes`, and, when the playlist
    // gives no entry at all, M3UError::invalidEncoding (bytes that are not
    // UTF-8 text), M3UError::notM3UFormat (text without any M3U line) or
    // M3UError::noChannelsFound.
    QCoro::Task<M3UPlaylistData> parsePlaylist(QUrl url, std::stop_token stop = {});

    // Parses a whole playlist given as text; never fails (empty lists when
    // nothing is found). Its line rules differ from the download's: the
    // guide address is read from the first line whatever it holds, and of
    // several "#EXTINF:" lines before one address the first is used.
    M3UPlaylistData parsePlaylistContent(const QString &content) const;

    // --- the rules, usable on their own ----------------------------------
    using SeriesCollector = M3USeriesCollector;

    static const QList<QRegularExpression> &seriesTitlePatterns()
    {
        return M3UClassifier::seriesTitlePatterns();
    }
    static const QList<QRegularExpression> &seriesCapturePatterns()
    {
        return M3UClassifier::seriesCapturePatterns();
    }
    static const QStringList &seriesGroupKeywords() { return M3UClassifier::seriesGroupKeywords(); }
    static const QStringList &movieGroupKeywords() { return M3UClassifier::movieGroupKeywords(); }
    static const QSet<QString> &movieFileExtensions() { return M3UClassifier::movieFileExtensions(); }

    static M3UContentType detectContentType(
        const std::optional<QString> &group, const QString &title, const QString &address)
    {
        return M3UClassifier::detectContentType(group, title, address);
    }
    static std::optional<M3USeriesEpisode> parseSeriesEpisode(const QString &title)
    {
        return M3UClassifier::parseSeriesEpisode(title);
    }
    static void addSeriesEntry(SeriesCollector &collector, const QString &title, const QString &url,
        const QString &groupId, const QString &groupName, const std::optional<QString> &logo)
    {
        collector.add(title, url, groupId, groupName, logo);
    }
    static QList<Series> buildSeries(SeriesCollector &collector, qint64 firstNumber)
    {
        return collector.buildSeries(firstNumber);
    }
    static Season makeSeason(int seasonNumber, QList<M3USeriesEpisodeEntry> entries, qint64 seriesNumber)
    {
        return M3USeriesCollector::makeSeason(seasonNumber, std::move(entries), seriesNumber);
    }
    static std::optional<QString> extractEPGURL(const QString &line)
    {
        return M3UExtinf::extractEPGURL(line);
    }
    static EXTINFAttributes parseEXTINFAttributes(const QString &line)
    {
        return M3UExtinf::parseAttributes(line);
    }
    static std::optional<QString> fileExtension(const QString &address)
    {
        return M3UClassifier::fileExtension(address);
    }

private:
    Options m_options;
    std::unique_ptr<M3UNetworkWorker> m_worker;
};
