#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The catalogue the demo provider serves: the M3U playlist, the Xtream
// list answers and the XMLTV guide, plain and gzip, as bytes, plus an index
// of each list's elements by id and by category for the answers that pick
// out one film, one series or one category.
//
// Files are read under the names the catalogue generator writes
// (playlist.m3u, live_streams.json, vod_streams.json, series.json, the three
// *_categories.json, xmltv.xml, xmltv.xml.gz). A list file that is missing
// is served as an empty list; of the guide one of the two forms is enough
// (the other is made from it). The generator's placeholder panel address
// and account in the playlist become the provider's own.
class DemoCatalogue
{
public:
    enum class List { LiveCategories, LiveStreams, VodCategories, VodStreams, SeriesCategories, Series };

    // Reads a folder. Throws std::runtime_error when it holds none of the
    // files or one cannot be read or decoded.
    static DemoCatalogue load(const QString &dir);

    // A generated catalogue at `scale` (see BenchGenerator::CatalogueSizes)
    // with a guide from the day before `today`: written once into a folder
    // of `cacheDir` named after scale and day and read from there next time.
    // Folders of earlier days at the same scale are removed.
    static QString generatedFolder(const QString &cacheDir, double scale, const QDate &today,
        const std::function<void(const QString &)> &progress = {});

    // Replaces the generator's panel address and account in the playlist.
    void rewritePanelAddress(const QString &baseUrl, const QString &username, const QString &password);

    // Points the generator's image addresses (logos, posters, covers,
    // backdrops) below `baseUrl` + "/art/", where DemoArtwork draws them.
    void rewriteArtworkAddresses(const QString &baseUrl);

    QByteArray playlist() const { return m_playlist; }
    bool hasPlaylist() const { return !m_playlist.isEmpty(); }
    QByteArray guide() const { return m_guide; }
    QByteArray gzipGuide() const { return m_gzipGuide; }

    // A list's answer, all of it or the elements of one category.
    QByteArray list(List list, const QString &categoryId = QString()) const;
    int count(List list) const;
    // Every element of a list that is an object, decoded.
    QList<QJsonObject> objects(List list) const;

    // One element of the live, film or series list by its id.
    std::optional<QJsonObject> live(qint64 streamId) const;
    std::optional<QJsonObject> film(qint64 streamId) const;
    std::optional<QJsonObject> series(qint64 seriesId) const;

private:
    struct Index
    {
        QByteArray raw; // the file as it is
        QList<QByteArray> elements; // each element, compact JSON
        QHash<QString, QList<int>> byCategory;
        QHash<qint64, int> byId;
    };

    static Index readList(const QString &path, const QString &idKey);
    std::optional<QJsonObject> element(List list, qint64 id) const;

    QByteArray m_playlist;
    QByteArray m_guide;
    QByteArray m_gzipGuide;
    QHash<int, Index> m_lists;
};
