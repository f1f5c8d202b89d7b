#pragma once

#include "tools/demo-provider/DemoCatalogue.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSize>
#include <QString>

#include <optional>

// The pictures of the demo catalogue, drawn when first asked for: channel
// logos (PNG), film and series posters and backdrops and people's portraits
// (JPEG), each in a colour of its own with its title written on it, at the
// sizes a provider and TMDB's image service send. They are served below
// "/art/"; the generator's image hosts in the catalogue become addresses
// there (`localAddresses`):
//   /art/logos/EPGID.png                      a channel logo
//   /art/vod/ID.jpg, /art/series/N.jpg        the playlist's pictures
//   /art/tmdb/t/p/SIZE/ID.jpg                 a film poster
//   /art/tmdb/t/p/SIZE/sID.jpg, .../bID.jpg   a series cover, its backdrop
//   /art/tmdb/t/p/SIZE/fID.jpg                a film backdrop
//   /art/tmdb/t/p/SIZE/pID.jpg                a person's portrait
// SIZE is TMDB's: "wN" (N pixels wide), "w600_and_h900_bestv2", "original".
// Safe to use from several threads.
class DemoArtwork
{
public:
    struct Picture
    {
        QByteArray bytes;
        QByteArray contentType;
    };

    // What a picture shows.
    struct Look
    {
        QString title;
        QSize size;
        bool png = false;
        bool operator==(const Look &) const = default;
    };

    explicit DemoArtwork(const DemoCatalogue &catalogue);

    // The picture at `path` (the whole request path), or none when the path
    // names no picture.
    std::optional<Picture> picture(const QString &path);
    std::optional<Look> lookOf(const QString &path);

    // A picture's bytes.
    static QByteArray draw(const Look &look);
    // `bytes` with the generator's image addresses pointing below
    // `baseUrl` + "/art/".
    static QByteArray localAddresses(QByteArray bytes, const QString &baseUrl);
    // The portrait address of person `id` on the stand-in image service.
    static QString personPicture(qint64 id) { return QStringLiteral("/p%1.jpg").arg(id); }

private:
    QString channelName(const QString &epgId);

    const DemoCatalogue &m_catalogue;
    QMutex m_mutex;
    QHash<QString, QString> m_channelNames; // by guide id, made on first use
    bool m_channelNamesMade = false;
    QHash<QString, Picture> m_drawn;
    qint64 m_drawnBytes = 0;
};
