/*
 * Draws the demo catalogue's artwork on request and caches it. lookOf matches a request path
 * against three address shapes: channel logo, playlist picture and image-service picture. It turns
 * a match into a Look, which is a title from the catalogue plus a size and a format. draw paints
 * that Look into PNG or JPEG bytes, and picture keeps the results in a byte-capped cache keyed by
 * path. m_mutex guards the cache and the channel-name map, which is built on the first logo
 * request; localAddresses rewrites catalogue text so the image hosts point at these paths.
 */
#include "tools/demo-provider/DemoArtwork.h"

#include "tools/demo-provider/DemoPeople.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

// The generator's image hosts and where their paths go.
const std::pair<QByteArray, QByteArray> kHosts[] {
    { "http://logos.example.com/", "/art/logos/" },
    { "http://images.example.com/", "/art/" },
    { "https://image.tmdb.example.org/", "/art/tmdb/" },
};

// Cap on the total bytes of cached pictures; once it would be passed, picture empties the whole
// cache instead of evicting single entries.
constexpr qint64 kMostDrawnBytes = 48 * 1024 * 1024;
constexpr int kLogoSide = 256;
constexpr int kLargestWidth = 1920;

// Returns the object's "title", or its "name" when the title is empty or absent. With no object it
// returns an empty string, which lookOf reads as nothing to draw.
QString titleOf(const std::optional<QJsonObject> &object)
{
    if (!object)
        return {};
    const QString title = object->value(QStringLiteral("title")).toString();
    return title.isEmpty() ? object->value(QStringLiteral("name")).toString() : title;
}

// TMDB's size names: "wN", "hN", "wN_and_hM_...", "original".
QSize sizeFor(const QString &name, bool wide)
{
    // Patterns are tried in this order: combined, width only, height only. Any other name,
    // "original" included, gets a default width. The combined pattern is not anchored at its end,
    // so "w600_and_h900_bestv2" matches and gives 600×900.
    static const QRegularExpression both(QStringLiteral("^w(\\d+)_and_h(\\d+)"));
    static const QRegularExpression width(QStringLiteral("^w(\\d+)$"));
    static const QRegularExpression height(QStringLiteral("^h(\\d+)$"));
    // Clamps the width to 16..kLargestWidth and derives the height from the shape: 16:9 for wide
    // pictures, 2:3 for tall ones. For example, 500 gives 500×750 tall or 500×281 wide.
    const auto shaped = [wide](int w) {
        w = qBound(16, w, kLargestWidth);
        return QSize(w, wide ? w * 9 / 16 : w * 3 / 2);
    };
    if (const auto m = both.match(name); m.hasMatch())
        return QSize(
            qBound(16, m.captured(1).toInt(), kLargestWidth), qBound(16, m.captured(2).toInt(), 2880));
    if (const auto m = width.match(name); m.hasMatch())
        return shaped(m.captured(1).toInt());
    // A height is turned back into a width first. For example, wide "h632" gives 632*16/9=1123, so
    // 1123×631.
    if (const auto m = height.match(name); m.hasMatch()) {
        const int h = m.captured(1).toInt();
        return shaped(wide ? h * 16 / 9 : h * 2 / 3);
    }
    // "original" and unknown names give 1280×720 when wide and 780×1170 when tall.
    return shaped(wide ? 1280 : 780);
}

} // namespace

DemoArtwork::DemoArtwork(const DemoCatalogue &catalogue)
    : m_catalogue(catalogue)
{ }

QByteArray DemoArtwork::localAddresses(QByteArray bytes, const QString &baseUrl)
{
    // JSON may write "/" as "\\/", as the generator does.
    const auto escaped = [](QByteArray text) { return text.replace("/", "\\/"); };
    // Each host is replaced twice, once as written and once with its slashes JSON-escaped, so both
    // raw file bytes and escaped copies are caught. The replacement is baseUrl followed by that
    // host's "/art/..." path.
    for (const auto &[host, path] : kHosts) {
        bytes.replace(host, baseUrl.toUtf8() + path);
        bytes.replace(escaped(host), escaped(baseUrl.toUtf8() + path));
    }
    return bytes;
}

QString DemoArtwork::channelName(const QString &epgId)
{
    // Under m_mutex.
    if (!m_channelNamesMade) {
        // Builds the map once from the live streams. The first channel with a given guide id names
        // it; later duplicates and empty ids are skipped.
        for (const QJsonObject &channel : m_catalogue.objects(DemoCatalogue::List::LiveStreams)) {
            const QString id = channel.value(QStringLiteral("epg_channel_id")).toString();
            if (!id.isEmpty() && !m_channelNames.contains(id))
                m_channelNames.insert(id, channel.value(QStringLiteral("name")).toString());
        }
        m_channelNamesMade = true;
    }
    // Channel names carry their country ("TR: TRT 1 HD"); a logo shows the
    // brand.
    QString name = m_channelNames.value(epgId, epgId);
    // A prefix of at most four characters before ": " counts as a country tag and is dropped: with
    // the colon at index 2, "AB: News" becomes "News". A guide id with no channel falls back to
    // the id itself.
    const qsizetype colon = name.indexOf(QLatin1String(": "));
    if (colon >= 0 && colon <= 4)
        name = name.mid(colon + 2);
    return name;
}

std::optional<DemoArtwork::Look> DemoArtwork::lookOf(const QString &path)
{
    static const QRegularExpression logo(QStringLiteral("^/art/logos/([^/]+)\\.png$"));
    static const QRegularExpression playlist(QStringLiteral("^/art/(vod|series)/(\\d{1,15})\\.jpg$"));
    static const QRegularExpression tmdb(
        QStringLiteral("^/art/tmdb/t/p/([a-z0-9_]+)/([sbfp]?)(\\d{1,15})\\.jpg$"));
    // A logo path always yields a square PNG Look. The name lookup runs under the lock because the
    // channel map is shared between threads.
    if (const auto m = logo.match(path); m.hasMatch()) {
        QMutexLocker lock(&m_mutex);
        return Look { channelName(m.captured(1)), QSize(kLogoSide, kLogoSide), true };
    }
    // Film pictures take the film's title. Series pictures and films without a title get a fixed
    // title, so this shape never yields nullopt.
    if (const auto m = playlist.match(path); m.hasMatch()) {
        const qint64 id = m.captured(2).toLongLong();
        const QString title = m.captured(1) == QLatin1String("vod") ? titleOf(m_catalogue.film(id))
                                                                    : QStringLiteral("ZumliTV");
        return Look { title.isEmpty() ? QStringLiteral("ZumliTV") : title, QSize(300, 450), false };
    }
    const auto m = tmdb.match(path);
    if (!m.hasMatch())
        return std::nullopt;
    // The one-letter prefix picks the source: none or "f" the films, "p" the people, "s" or "b"
    // the series. An id without a title gives nullopt, so the path names no picture.
    const QString kind = m.captured(2);
    const qint64 id = m.captured(3).toLongLong();
    QString title;
    if (kind.isEmpty() || kind == QLatin1String("f"))
        title = titleOf(m_catalogue.film(id));
    else if (kind == QLatin1String("p"))
        title = DemoPeople::exists(id) ? DemoPeople::name(id) : QString();
    else
        title = titleOf(m_catalogue.series(id));
    if (title.isEmpty())
        return std::nullopt;
    // Backdrops ("b" and "f") are drawn wide; posters, covers and portraits are drawn tall.
    const bool wide = kind == QLatin1String("b") || kind == QLatin1String("f");
    return Look { title, sizeFor(m.captured(1), wide), false };
}

std::optional<DemoArtwork::Picture> DemoArtwork::picture(const QString &path)
{
    {
        // A cached path is returned without drawing.
        QMutexLocker lock(&m_mutex);
        const auto it = m_drawn.constFind(path);
        if (it != m_drawn.cend())
            return *it;
    }
    const auto look = lookOf(path);
    if (!look)
        return std::nullopt;
    // Drawing runs outside the lock so a slow paint does not hold up other requests. draw depends
    // only on the Look, so drawing the same path again gives the same bytes.
    const Picture picture { draw(*look), look->png ? "image/png" : "image/jpeg" };
    QMutexLocker lock(&m_mutex);
    // When this picture would push the total over kMostDrawnBytes, the whole cache is dropped
    // first. A single picture larger than the cap is still stored.
    if (m_drawnBytes + picture.bytes.size() > kMostDrawnBytes) {
        m_drawn.clear();
        m_drawnBytes = 0;
    }
    m_drawn.insert(path, picture);
    m_drawnBytes += picture.bytes.size();
    return picture;
}

QByteArray DemoArtwork::draw(const Look &look)
{
    const QSize size = look.size;
    QImage image(size, look.png ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(Qt::transparent);
    // The colour comes only from a fixed-seed hash of the title, so one title always gets the same
    // hue (0..359), a saturation of 150..229 and a value of 190.
    const uint hash = qHash(look.title, 0x5eed);
    const QColor base = QColor::fromHsv(int(hash % 360), 150 + int(hash / 360 % 80), 190);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        QLinearGradient fill(0, 0, size.width() * 0.3, size.height());
        fill.setColorAt(0, base.lighter(125));
        fill.setColorAt(1, base.darker(260));
        if (look.png) {
            // A logo: a rounded tile on a clear ground.
            QPainterPath tile;
            // The logo tile is inset by 4% of the side and rounded by 18%: about 10 px and 46 px
            // on a 256 px side. Pixels outside the tile stay transparent.
            const qreal inset = size.width() * 0.04;
            tile.addRoundedRect(QRectF(image.rect()).adjusted(inset, inset, -inset, -inset),
                size.width() * 0.18, size.width() * 0.18);
            painter.fillPath(tile, fill);
        } else {
            painter.fillRect(image.rect(), fill);
            // A band of lighter stripes, so that scaling and cropping show.
            painter.setPen(QPen(QColor(255, 255, 255, 40), qMax(2, size.width() / 60)));
            // Stripes run up and to the right at 45°. Starting x at minus the height lets the
            // first stripes cover the lower-left corner; the step is a tenth of the width, at
            // least 12 px.
            for (int x = -size.height(); x < size.width(); x += qMax(12, size.width() / 10))
                painter.drawLine(x, size.height(), x + size.height(), 0);
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        const bool wide = size.width() > size.height();
        // For a 300×450 poster this gives 33 px text, a 25 px margin and a text box of
        // (25,225,250,200) in the lower half. A 256 px logo gets 36 px text centred in the tile.
        font.setPixelSize(
            qMax(8, look.png ? size.width() / 7 : (wide ? size.height() / 9 : size.width() / 9)));
        painter.setFont(font);
        const int margin = size.width() / 12;
        const QRect text = look.png
            ? image.rect().adjusted(margin, margin, -margin, -margin)
            : QRect(margin, size.height() / 2, size.width() - 2 * margin, size.height() / 2 - margin);
        const int flags
            = Qt::TextWordWrap | (look.png ? Qt::AlignCenter : Qt::AlignHCenter | Qt::AlignBottom);
        // A dark translucent copy is drawn first, shifted by width/150 (at least 1 px), so it
        // shows as a shadow under the white text.
        painter.setPen(QColor(0, 0, 0, 140));
        painter.drawText(
            text.translated(qMax(1, size.width() / 150), qMax(1, size.width() / 150)), flags, look.title);
        painter.setPen(Qt::white);
        painter.drawText(text, flags, look.title);
    }
    // The painter's scope has already closed, so painting is finished before saving. JPEG is saved
    // at quality 85 and PNG at the default.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, look.png ? "PNG" : "JPEG", look.png ? -1 : 85);
    return bytes;
}
