// Drives the series library and the series page inside the real main
// navigation on an X display, over a series index in private folders, a
// loopback Xtream panel (series information) and a loopback TMDB server,
// and prints what it saw as key=value lines (and screenshots into the
// folder given as first argument). The second argument is "light" or
// "dark".

#include "app/services/ThemeManager.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/services/LocalizationManager.h"
#include "tests/gui/ProbeSupport/ProbeSupport.h"
#include "tests/gui/ProbeSupport/ProbeWindow.h"
#include "tests/support/FakeTmdbServer.h"
#include "tests/support/FakeXtreamPanel.h"
#include "tests/support/TestDirectories.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QTextStream>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Stream id of the series the probe opens; it also keys the TMDB id link, the saved position and
// the start-position hand-off.
constexpr qint64 kStreamId = 3001;

// Remembers every start position handed to the episode player and whether
// the player took it (read and removed).
class RecordingPreferences final : public MemoryPreferences
{
public:
    // Each start position is logged as "key=value" before it is stored, so the log keeps every
    // hand-off in order even after the player reads and removes the key.
    void setValue(const QString &key, const QVariant &value) override
    {
        if (key.startsWith(u"episode_start_position_"_s))
            startPositions.append(key + u'=' + value.toString());
        MemoryPreferences::setValue(key, value);
    }
    QStringList startPositions;
};


// "get_series_info" of the opened series: three seasons of six episodes,
// sent in the panel's shape (seasons as object keys, numbers as texts).
QByteArray seriesInfo(const QString &imageOrigin)
{
    // Episodes are grouped under the season number as a text key, the shape the panel answer uses.
    QJsonObject episodes;
    for (int season = 1; season <= 3; ++season) {
        QJsonArray list;
        // Built from 6 down to 1 so the page has to order them itself; episode n lasts "00:4n:00",
        // so episode 1 reads 00:41:00.
        for (int n = 6; n >= 1; --n) { // out of order on purpose
            QJsonObject info { { u"duration"_s, u"00:4%1:00"_s.arg(n) } };
            // Episode ids are 5000 + season*100 + n, e.g. S3E1 is 5301, so no two episodes share
            // one.
            QJsonObject episode { { u"id"_s, QString::number(5000 + season * 100 + n) },
                { u"episode_num"_s, QString::number(n) },
                { u"title"_s,
                    u"Kuzey Yıldızı - S%1E%2 - Chapter %3"_s.arg(season, 2, 10, QChar(u'0'))
                        .arg(n, 2, 10, QChar(u'0'))
                        .arg(n) },
                { u"container_extension"_s, u"mkv"_s }, { u"season"_s, season }, { u"info"_s, info } };
            // Odd episodes carry a still image served by the loopback TMDB server; even ones carry
            // none.
            if (n % 2) // the others show the series' cover
                episode.insert(u"cover"_s, imageOrigin + u"/t/p/w300/still%1.png"_s.arg(n));
            list.append(episode);
        }
        episodes.insert(QString::number(season), list);
    }
    // Each season declares six episodes, matching the lists above.
    QJsonArray seasons;
    for (int season = 1; season <= 3; ++season)
        seasons.append(QJsonObject { { u"season_number"_s, season }, { u"episode_count"_s, 6 },
            { u"id"_s, season }, { u"name"_s, u"Season %1"_s.arg(season) } });
    const QJsonObject info { { u"name"_s, u"Kuzey Yıldızı"_s },
        { u"plot"_s, u"A lighthouse keeper's family."_s }, { u"genre"_s, u"Drama, Mystery"_s },
        { u"releaseDate"_s, u"2019-03-01"_s }, { u"rating_5based"_s, 4.1 } };
    return QJsonDocument(
        QJsonObject { { u"seasons"_s, seasons }, { u"info"_s, info }, { u"episodes"_s, episodes } })
        .toJson(QJsonDocument::Compact);
}

// The TMDB record for the opened series: twelve cast members with only the first one given a
// profile image, and one trailer video hosted on YouTube.
QJsonObject tmdbSeries()
{
    QJsonObject detail { { u"id"_s, 1399 }, { u"name"_s, u"Kuzey Yıldızı: İlk Aşk"_s },
        { u"overview"_s,
            u"Two young people meet again in a small Aegean town, years after a summer that changed both."_s },
        { u"tagline"_s, u"Some loves return with the tide."_s }, { u"poster_path"_s, u"/tmdb-poster.png"_s },
        { u"backdrop_path"_s, u"/tmdb-backdrop.png"_s }, { u"vote_average"_s, 8.2 },
        { u"first_air_date"_s, u"2019-03-01"_s }, { u"last_air_date"_s, u"2021-06-10"_s },
        { u"status"_s, u"Ended"_s } };
    detail.insert(u"genres"_s,
        QJsonArray { QJsonObject { { u"id"_s, 18 }, { u"name"_s, u"Drama"_s } },
            QJsonObject { { u"id"_s, 9648 }, { u"name"_s, u"Mystery"_s } } });
    detail.insert(
        u"created_by"_s, QJsonArray { QJsonObject { { u"id"_s, 5 }, { u"name"_s, u"Ece Yörenç"_s } } });
    detail.insert(u"networks"_s, QJsonArray { QJsonObject { { u"id"_s, 1 }, { u"name"_s, u"Show TV"_s } } });
    QJsonArray cast;
    for (int i = 1; i <= 12; ++i) {
        QJsonObject member { { u"id"_s, 70 + i }, { u"name"_s, u"Actor %1"_s.arg(i) },
            { u"character"_s, u"Role %1"_s.arg(i) } };
        if (i == 1)
            member.insert(u"profile_path"_s, u"/actor1.png"_s);
        cast.append(member);
    }
    detail.insert(u"credits"_s, QJsonObject { { u"cast"_s, cast } });
    detail.insert(u"videos"_s,
        QJsonObject { { u"results"_s,
            QJsonArray { QJsonObject { { u"id"_s, u"v1"_s }, { u"name"_s, u"Trailer"_s },
                { u"key"_s, u"kyz123"_s }, { u"site"_s, u"YouTube"_s }, { u"type"_s, u"Trailer"_s } } } } });
    return detail;
}

// Polls the predicate for up to ms milliseconds, 20 s by default, and returns whether it came
// true.
bool waitFor(const std::function<bool()> &predicate, int ms = 20000)
{
    return ProbeSupport::waitFor(predicate, ms);
}

// Prints one key=value line for the GUI test to read.
void fact(const QString &key, const QVariant &value)
{
    ProbeSupport::report(key, value);
}

} // namespace

int main(int argc, char *argv[])
{
    // Screenshots go to the first argument's folder, or the temp folder if none is given; only the
    // exact text "dark" selects the dark theme.
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const bool dark = argc > 2 && qstrcmp(argv[2], "dark") == 0;
    const QString theme = dark ? u"dark"_s : u"light"_s;

    TestDirectories dirs; // before any shared service reads its folders
    FakeTmdbServer tmdb;
    // No password: the playlist then needs no keychain (whose prompt would
    // wait for a user) and the panel still checks the account.
    FakeXtreamPanel panel(u"probe"_s, QString());
    // Points the TMDB API and image bases at the loopback server so every TMDB request and image
    // stays local.
    qputenv("ZUMLI_TMDB_API_BASE", tmdb.origin().toUtf8());
    qputenv("ZUMLI_TMDB_IMAGE_BASE", tmdb.origin().toUtf8());
    qputenv("ZUMLI_TMDB_API_KEY", "probe-key");
    RecordingPreferences preferences;
    // The recording preferences are made shared before the application starts, so the start
    // positions set while the probe runs are logged.
    Preferences::setShared(&preferences);
    preferences.setString(u"app_language"_s, u"en"_s);

    // Qt needs the graphics API chosen before any Quick window exists, so this comes before the
    // application and the engine.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    ThemeManager::shared().setThemeModeName(theme);
    LocalizationManager::shared().setCurrentLanguage(AppLanguage::english);

    // One Xtream playlist pointing at the loopback panel is saved and made current, so the screens
    // load its catalogue.
    StorageService &storage = StorageService::shared();
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = u"Probe"_s;
    playlist.serverURL = panel.baseUrl();
    playlist.username = panel.username();
    playlist.password = panel.password();
    playlist.playlistType = PlaylistType::xtreamCodes;
    playlist.createdAt = QDateTime::currentDateTimeUtc();
    storage.savePlaylists({ playlist });
    storage.setCurrentPlaylist(playlist);

    // The catalogue: thirty series in five categories, posters on the server.
    const QStringList names { u"Dram"_s, u"Komedi"_s, u"Polisiye"_s, u"Belgesel"_s, u"Çocuk"_s };
    // Five series categories with ids "1" to "5".
    QList<Category> categories;
    for (int i = 0; i < names.size(); ++i)
        categories.append(Category { QString::number(i + 1), QString::number(i + 1), names.at(i),
            std::nullopt, Category::CategoryType::series });
    QList<Series> catalogue;
    // Thirty series; the first gets kStreamId and the opened name, the rest 4000 + i, spread over
    // the categories in turn, e.g. series 6 lands in category "1".
    for (int i = 1; i <= 30; ++i) {
        Series series;
        series.num = i;
        series.streamId = i == 1 ? kStreamId : 4000 + i;
        series.id = QString::number(series.streamId);
        series.name = i == 1 ? u"Kuzey Yıldızı"_s : u"Series %1"_s.arg(i);
        series.categoryId = QString::number((i - 1) % 5 + 1);
        // Ratings and years vary with i, e.g. series 1 gets 1.4 and "2011-03-01".
        series.rating5based = (i % 5) + 0.4;
        series.releaseDate = u"20%1-03-01"_s.arg(10 + i % 14);
        series.genre = names.at((i - 1) % 5);
        series.plot = u"A story of a small town and the people who never leave it."_s;
        series.cover = tmdb.origin() + u"/t/p/w342/series%1.png"_s.arg(i);
        tmdb.addImage(u"w342"_s, u"/series%1.png"_s.arg(i),
            ProbeSupport::ringPicture(QColor::fromHsv((i * 41) % 360, 150, 150), 200, 300));
        catalogue.append(series);
    }
    // The catalogue is stored both as saved series data and as a series index file in the cache
    // folder.
    storage.saveSeriesData(catalogue, categories, playlist, false);
    SeriesIndexStore(QDir(*storage.cacheDirectory()).filePath(u"series_index.sqlite"_s))
        .replaceAll(catalogue);

    // The panel's seasons and episodes, TMDB's record (its id remembered
    // for this playlist) and a saved position: S02E03 a quarter watched.
    panel.setAnswer(u"get_series_info"_s, seriesInfo(tmdb.origin()));
    for (int n = 1; n <= 6; ++n)
        tmdb.addImage(
            u"w300"_s, u"/still%1.png"_s.arg(n), ProbeSupport::ringPicture(QColor::fromHsv(n * 50, 120, 120), 320, 200));
    // Links TMDB id 1399 to the opened series, so the page can fetch the TMDB record with that id.
    storage.setTmdbIdForSeries(1399, kStreamId);
    tmdb.addSeries(tmdbSeries());
    tmdb.addImage(u"w500"_s, u"/tmdb-poster.png"_s, ProbeSupport::ringPicture(QColor(0x99, 0x66, 0x22), 250, 375));
    tmdb.addImage(u"original"_s, u"/tmdb-backdrop.png"_s, ProbeSupport::ringPicture(QColor(0x40, 0x30, 0x18), 640, 360));
    tmdb.addImage(u"w185"_s, u"/actor1.png"_s, ProbeSupport::ringPicture(QColor(0x55, 0x77, 0x99), 120, 120));
    // Saves S02E03 at 600 s of 2400, a quarter watched, which the page should offer to continue.
    storage.saveEpisodePosition(kStreamId, 2, 3, 600, 2400);

    QQmlApplicationEngine engine;
    // Each early return below uses its own exit code, so a nonzero code names where the probe
    // stopped.
    const ProbeSupport::MainWindow main = ProbeSupport::loadMainNavigation(engine);
    if (!main.window)
        return 2;
    if (!main.navigation)
        return 3;
    QQuickWindow *window = main.window;
    NavigationManager *navigation = main.navigation;
    ProbeWindow probe(window, outDir);

    // ---- the series tab ----
    navigation->setSelectedItem(NavigationItem::series);
    // The screen's first opening (its QML compiled, the index read) can
    // take most of a minute on a starved machine.
    const bool tiles = waitFor([&] { return probe.find(u"seriesTile_0"_s) != nullptr; }, 60000);
    fact(u"library.tiles"_s, tiles);
    if (!tiles) {
        probe.grab(u"failure-library-"_s + theme);
        return 4;
    }
    // Waits until tile 3 has a poster address, then gives the images time to arrive before the
    // screenshot.
    waitFor([&] {
        QQuickItem *tile = probe.find(u"seriesTile_3"_s);
        return tile && tile->property("poster").toString().size() > 0;
    });
    QTest::qWait(1500); // posters from the loopback server
    fact(u"library.title"_s,
        probe.find(u"seriesTitle"_s) ? probe.find(u"seriesTitle"_s)->property("text") : QVariant());
    probe.grab(u"library-"_s + theme);

    // ---- the series page ----
    probe.click(probe.find(u"seriesTile_0"_s), QPointF(40, 60));
    const bool shown = waitFor([&] { return probe.find(u"seriesDetail"_s) != nullptr; });
    fact(u"detail.shown"_s, shown);
    QQuickItem *page = probe.find(u"seriesDetail"_s);
    // The page's controller is read from a QML property, and its properties are read by name.
    QObject *detail = page ? page->property("controller").value<QObject *>() : nullptr;
    if (!detail)
        return 5;
    // Both the TMDB and the panel loads must finish before the title, season count and play button
    // are read.
    waitFor([&] {
        return !detail->property("isLoadingTMDB").toBool()
            && !detail->property("isLoadingSeriesInfo").toBool();
    });
    waitFor([&] {
        QQuickItem *poster = probe.find(u"seriesDetailPoster"_s);
        return poster && poster->property("imageReady").toBool();
    });
    fact(u"detail.title"_s, detail->property("seriesTitle"));
    fact(u"detail.seasons"_s, detail->property("seasonCount"));
    fact(u"detail.playTitle"_s, detail->property("playButtonTitle"));
    fact(u"detail.trailer"_s, probe.find(u"seriesTrailerButton"_s) != nullptr);
    fact(u"detail.nextEpisode"_s,
        probe.find(u"nextEpisodeKicker"_s) ? probe.find(u"nextEpisodeKicker"_s)->property("text")
                                           : QVariant());
    probe.grab(u"detail-"_s + theme);

    QQuickItem *scroll = probe.find(u"seriesDetailScroll"_s);
    QQuickItem *castRow = probe.find(u"seriesCastRow"_s);
    fact(u"detail.castCards"_s, castRow ? castRow->property("count") : QVariant());
    if (scroll && castRow) {
        probe.scrollTo(scroll, castRow, 420);
        probe.grab(u"detail-middle-"_s + theme);
    }

    // ---- season 3, then its first episode: no saved position ----
    QQuickItem *chip = probe.find(u"seasonChip_2"_s);
    if (!scroll || !chip)
        return 6;
    probe.scrollTo(scroll, chip);
    probe.click(probe.find(u"seasonChip_2"_s));
    fact(u"detail.episodesTitle"_s,
        waitFor(
            [&] { return detail->property("episodesTitle").toString() == u"Season 3 · Episodes"_s; }, 3000)
            ? detail->property("episodesTitle")
            : QVariant(u"not switched"_s));
    QTest::qWait(300);
    probe.grab(u"detail-seasons-"_s + theme);
    QQuickItem *card = probe.find(u"episodeCard_0"_s);
    if (!card)
        return 7;
    probe.scrollTo(scroll, card, 120);
    // The episode title and label are looked up inside card 0 only.
    waitFor([&] { return probe.find(u"episodeTitle"_s, probe.find(u"episodeCard_0"_s)) != nullptr; });
    fact(u"card.title"_s, probe.find(u"episodeTitle"_s, probe.find(u"episodeCard_0"_s))->property("text"));
    fact(u"card.label"_s, probe.find(u"episodeLabel"_s, probe.find(u"episodeCard_0"_s))->property("text"));
    probe.grab(u"detail-episodes-"_s + theme);
    // Card 0 of season 3 is S3E1, which has no saved position, so its hand-off is logged as -1.
    probe.click(probe.find(u"episodeCard_0"_s), QPointF(60, 40));
    const bool firstPlayer = waitFor([&] { return probe.find(u"episodePlayerView"_s) != nullptr; });
    fact(u"card.playerOpened"_s, firstPlayer);
    fact(u"card.playing"_s,
        navigation->playingEpisode() ? u"S%1E%2"_s.arg(navigation->playingEpisode()->season.seasonNumber)
                                           .arg(navigation->playingEpisode()->episode.num)
                                     : QString());

    // ---- back to the page: the play button resumes S02E03 at 600 s ----
    navigation->closeEpisodePlayer();
    waitFor([&] { return probe.find(u"seriesDetail"_s) != nullptr; });
    page = probe.find(u"seriesDetail"_s);
    detail = page ? page->property("controller").value<QObject *>() : nullptr;
    if (!detail)
        return 8;
    waitFor([&] { return !detail->property("isLoadingSeriesInfo").toBool(); });
    QTest::qWait(800); // the page's entrance
    // The play button continues the saved S02E03, so this hand-off carries 600.
    probe.click(probe.find(u"seriesPlayButton"_s));
    const bool player = waitFor([&] { return probe.find(u"episodePlayerView"_s) != nullptr; });
    fact(u"play.playerOpened"_s, player);
    fact(u"play.playing"_s,
        navigation->playingEpisode() ? u"S%1E%2"_s.arg(navigation->playingEpisode()->season.seasonNumber)
                                           .arg(navigation->playingEpisode()->episode.num)
                                     : QString());
    fact(u"play.series"_s,
        navigation->playingEpisode() ? navigation->playingEpisode()->series.name : QString());
    // The player reads and removes the hand-off key.
    const QString key = u"episode_start_position_%1_2_3"_s.arg(kStreamId);
    // The key's removal shows the player took the start position; this waits up to 10 s.
    fact(u"play.keyTaken"_s, waitFor([&] { return !preferences.contains(key); }, 10000));
    // Both hand-offs in the order they were set, the card's first.
    fact(u"startPositions"_s, preferences.startPositions.join(u','));
    if (player)
        probe.grab(u"player-"_s + theme);
    // Closes the player and lets the window settle before the probe exits with 0.
    navigation->closeEpisodePlayer();
    QTest::qWait(300);
    return 0;
}
