#include "shared/providers/EPGResolver.h"

#include "shared/model/Playlist.h"
#include "shared/persistence/StorageService.h"
#include "shared/providers/EPGUnavailableError.h"
#include "shared/providers/XMLTVService.h"
#include "shared/providers/XtreamAPIService.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

EPGResolver::EPGResolver(StorageService &storage, XtreamAPIService &api, XMLTVService &xmltv)
    : m_storage(storage)
    , m_api(api)
    , m_xmltv(xmltv)
{ }

EPGResolver &EPGResolver::shared()
{
    static EPGResolver *const instance
        = new EPGResolver(StorageService::shared(), XtreamAPIService::shared(), XMLTVService::shared());
    return *instance;
}

std::optional<qint64> EPGResolver::streamIdFor(const Channel &channel)
{
    if (channel.streamId)
        return channel.streamId;
    const QString &text = channel.id;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    // Accumulated as a negative number so that the lowest value fits.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

QList<EPGItem> EPGResolver::orderedAndMerged(QList<EPGItem> items)
{
    const auto earlier = [](const EPGItem &a, const EPGItem &b) {
        if (a.startTimestamp != 0 && b.startTimestamp == 0)
            return true;
        if (a.startTimestamp == 0 || b.startTimestamp == 0)
            return false;
        return a.startTimestamp < b.startTimestamp;
    };
    // A guide's entries mostly come in order already: sorting would only
    // copy a shared list to leave it as it was.
    if (!std::is_sorted(std::as_const(items).begin(), std::as_const(items).end(), earlier))
        std::stable_sort(items.begin(), items.end(), earlier);
    return mergeDuplicates(items);
}

namespace {

QString normalisedTitle(const QString &title)
{
    return title.trimmed().toLower();
}

// Characters (user-perceived: a letter with its combining marks is one) of
// the trimmed description; -1 without one.
qsizetype descriptionLength(const std::optional<QString> &description)
{
    if (!description)
        return -1;
    const QString trimmed = description->trimmed();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

// normalisedTitle(a) == normalisedTitle(b), without making either. Every
// character of the basic plane lowers to one character, as QChar::toLower
// gives it, except "İ", which lowers to two; those and surrogate pairs take
// the long way.
bool sameNormalisedTitle(const QString &a, const QString &b)
{
    const QStringView x = QStringView(a).trimmed();
    const QStringView y = QStringView(b).trimmed();
    if (x == y)
        return true;
    const auto lowersOneByOne = [](QStringView text) {
        return std::none_of(text.begin(), text.end(),
            [](QChar c) { return c.isSurrogate() || c.unicode() == 0x130; });
    };
    if (!lowersOneByOne(x) || !lowersOneByOne(y))
        return normalisedTitle(a) == normalisedTitle(b);
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x.at(i) != y.at(i) && x.at(i).toLower() != y.at(i).toLower())
            return false;
    }
    return true;
}

bool areDuplicates(const EPGItem &kept, const EPGItem &next)
{
    if (kept.startTimestamp > 0 && next.startTimestamp > 0)
        return std::fabs(kept.startTimestamp - next.startTimestamp) <= 3600
            && sameNormalisedTitle(kept.title, next.title);
    if (!sameNormalisedTitle(kept.title, next.title))
        return false;
    return (!kept.start.isEmpty() && kept.start == next.start)
        || (!kept.epgId.isEmpty() && kept.epgId == next.epgId);
}

} // namespace

QList<EPGItem> EPGResolver::mergeDuplicates(const QList<EPGItem> &items)
{
    if (items.size() < 2)
        return items;
    // Made only once a duplicate is met: a guide without any is handed back
    // as it is (shared, not copied entry by entry).
    std::optional<QList<EPGItem>> merged;
    for (qsizetype i = 1; i < items.size(); ++i) {
        const EPGItem &kept = merged ? merged->last() : items.at(i - 1);
        const EPGItem &item = items.at(i);
        if (!areDuplicates(kept, item)) {
            if (merged)
                merged->append(item);
            continue;
        }
        if (!merged) {
            merged.emplace();
            merged->reserve(items.size() - 1);
            merged->append(items.cbegin(), items.cbegin() + i);
        }
        // The longer description wins; an absent one never does; on equal
        // lengths the earlier entry stays.
        const qsizetype keptLength = descriptionLength(merged->last().description);
        const qsizetype newLength = descriptionLength(item.description);
        if (newLength >= 0
            && ((keptLength < 0 && newLength >= 1) || (keptLength >= 0 && keptLength < newLength)))
            merged->last() = item;
    }
    return merged ? std::move(*merged) : items;
}

QCoro::Task<std::optional<QList<EPGItem>>> EPGResolver::fromGuide(QUrl url, QString guideId)
{
    std::optional<XMLTVService::EPGData> data;
    try {
        QCoro::Task<XMLTVService::EPGData> fetch = m_xmltv.fetch(url, false);
        data = co_await fetch;
    } catch (...) {
        co_return std::nullopt; // the next source is tried
    }
    co_return m_storage.filterEPGByRetention(XMLTVService::programsForChannel(guideId, *data));
}

QCoro::Task<QList<EPGItem>> EPGResolver::resolvePrograms(
    Channel channel, std::optional<QUrl> playlistGuideURL)
{
    const StorageService::AppSettings settings = m_storage.loadSettings();
    if (!settings.epgAutoUpdate)
        co_return QList<EPGItem>();

    // Whether a source was asked, and whether one of them answered: when
    // every one asked failed, nothing is known about the channel's
    // programmes and the caller hears so.
    bool asked = false;
    bool answered = false;
    const auto nothingFound = [&asked, &answered] {
        if (asked && !answered)
            throw EPGUnavailableError();
        return QList<EPGItem>();
    };

    // The short guide belongs to the Xtream Codes account the client holds:
    // only channels of an Xtream Codes playlist are asked for there. An M3U
    // channel's stream id is only its entry number in the playlist.
    const std::optional<Playlist> active = m_storage.getCurrentPlaylist();
    const bool xtreamChannel = active && active->playlistType == PlaylistType::xtreamCodes
        && !channel.id.startsWith(QLatin1String("m3u_"));
    if (const auto streamId = streamIdFor(channel); streamId && xtreamChannel) {
        std::optional<QList<EPGItem>> shortGuide;
        asked = true;
        try {
            QCoro::Task<QList<EPGItem>> request = m_api.fetchShortEPG(QString::number(*streamId));
            shortGuide = co_await request;
        } catch (...) {
            // the XMLTV guides are tried
        }
        if (shortGuide) {
            answered = true;
            QList<EPGItem> kept = m_storage.filterEPGByRetention(*shortGuide);
            if (!kept.isEmpty())
                co_return orderedAndMerged(std::move(kept));
        }
    }

    const QString guideId = channel.epgChannelId ? channel.epgChannelId->trimmed() : QString();
    if (guideId.isEmpty())
        co_return nothingFound();

    const StorageService::AppSettings current = m_storage.loadSettings();
    const QString custom = current.customXMLTVURL ? current.customXMLTVURL->trimmed() : QString();
    if (!custom.isEmpty()) {
        const QUrl url(custom, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty()) {
            asked = true;
            QCoro::Task<std::optional<QList<EPGItem>>> lookup = fromGuide(url, guideId);
            std::optional<QList<EPGItem>> found = co_await lookup;
            answered = answered || found.has_value();
            if (found && !found->isEmpty())
                co_return orderedAndMerged(std::move(*found));
        }
    }

    if (!current.useProviderXMLTV)
        co_return nothingFound();
    // The provider of an M3U playlist is its own header's guide; the shared
    // client may hold some other account.
    const bool m3uPlaylist = active && active->playlistType == PlaylistType::m3u;
    std::optional<QUrl> provider;
    if (!m3uPlaylist)
        provider = m_api.xmltvURL();
    else if (playlistGuideURL && playlistGuideURL->isValid() && !playlistGuideURL->scheme().isEmpty())
        provider = playlistGuideURL;
    if (!provider)
        co_return nothingFound();
    asked = true;
    QCoro::Task<std::optional<QList<EPGItem>>> lookup = fromGuide(*provider, guideId);
    std::optional<QList<EPGItem>> found = co_await lookup;
    answered = answered || found.has_value();
    if (!found)
        co_return nothingFound();
    co_return orderedAndMerged(std::move(*found));
}

QCoro::Task<int> EPGResolver::refreshGuide(QUrl url)
{
    QCoro::Task<XMLTVService::EPGData> fetch = m_xmltv.fetch(url, true);
    const XMLTVService::EPGData data = co_await fetch;
    co_return int(data.channelCount());
}
