#pragma once

#include "shared/metadata/CostBoundedCache.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <optional>

// The decoded pictures of the image cache, kept in memory at the size they
// are shown at, so that a view made again (a poster grid scrolled back) shows
// its picture at once instead of a placeholder and a second decode.
//
// Keyed by the local file and the box it is decoded for; cost = width ×
// height × 4 bytes; at most 300 pictures and 100 MiB, least recently used
// first out. Decoding runs on a small pool of its own, never on the main
// thread. Views reach a picture through the image provider "zumlidecoded"
// (DecodedImageProvider) by the address `imageUrl` gives.
class DecodedImages
{
public:
    static constexpr qsizetype countLimit = 300;
    static constexpr qint64 costLimit = 104857600; // 100 MiB

    static DecodedImages &shared();

    DecodedImages(qsizetype count, qint64 cost);

    // "image://zumlidecoded/<w>x<h>/<file path>": the address of the picture of
    // `path` decoded for the box `box` (0 in a dimension: not bounded there);
    // "<w>x<h>r<radius>/…" for the picture cut to the box with rounded
    // corners (see `decode`).
    static QUrl imageUrl(const QString &path, QSize box, int cornerRadius = 0);
    // The memory key of an address of `imageUrl`: the id the provider is asked for.
    static QString keyOf(const QUrl &imageUrl);
    // The key (the part after "image://zumlidecoded/") split into its parts;
    // false for a key of another form.
    static bool parseKey(const QString &key, QString *path, QSize *box, int *cornerRadius = nullptr);

    // Reads `path` scaled down so that it covers `box` with its aspect kept
    // (never scaled up); a null image when the file is not a picture. With
    // a corner radius (in the box's pixels) and a box bounded both ways,
    // the picture is also cut to the box's proportions around its centre,
    // as an aspect-filling view would show it, and its corners are made
    // transparent along a smooth arc: rounded artwork that shows whatever
    // lies behind it, not a colour painted over the corners.
    static QImage decode(const QString &path, QSize box, int cornerRadius = 0);
    // `image` cut to the proportions of `box` around its centre, with
    // transparent rounded corners whose radius is `cornerRadius` at the
    // box's scale; a cut smaller than the box is enlarged to the box, so
    // that the arc is drawn at the size it shows at. The image as it is
    // when either is empty or 0.
    static QImage rounded(const QImage &image, QSize box, int cornerRadius);
    static qint64 costOf(const QImage &image);

    std::optional<QImage> find(const QString &key) { return m_memory.value(key); }
    bool contains(const QString &key) const { return m_memory.contains(key); }
    void insert(const QString &key, const QImage &image) { m_memory.insert(key, image, costOf(image)); }
    void clear() { m_memory.clear(); }
    qsizetype count() const { return m_memory.count(); }
    qint64 totalCost() const { return m_memory.totalCost(); }

    QThreadPool &pool() { return m_pool; }

private:
    CostBoundedCache<QImage> m_memory;
    QThreadPool m_pool;
};
