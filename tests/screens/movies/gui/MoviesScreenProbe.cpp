// Drives the film library and the film page inside the real main
// navigation on an X display, over a film index in private folders and a
// loopback TMDB server, and prints what it saw as key=value lines (and
// screenshots into the folder given as first argument). The second
// argument is "light" or "dark".

#include "app/services/ThemeManager.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/services/LocalizationManager.h"
#include "tests/gui/ProbeSupport/ProbeSupport.h"
#include "tests/gui/ProbeSupport/ProbeWindow.h"
#include "tests/support/FakeTmdbServer.h"
#include "tests/support/TestDirectories.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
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

// Remembers every start position handed to the player, whoever reads it.
class RecordingPreferences final : public MemoryPreferences
{
public:
    // Appends "key=value" for each write whose key starts with the player's start-position prefix,
    // then hands every write, recorded or not, on to the in-memory store, so the stored behaviour
    // is unchanged.
    void setValue(const QString &key, const QVariant &value) override
    {
        if (key.startsWith(u"movie_start_position_"_s))
            startPositions.append(key + u'=' + value.toString());
        MemoryPreferences::setValue(key, value);
    }
    // The recorded writes in the order they came; the probe joins them with commas as the
    // player.startPositions fact.
    QStringList startPositions;
};



// Keeps each check to one line; ProbeSupport::report emits the key=value line that the GUI test
// reads back by key.
void fact(const QString &key, const QVariant &value)
{
    ProbeSupport::report(key, value);
}

} // namespace

// Exit codes 2 to 6 each mark a step where the window, the navigation or a screen's controller
// could not be found; 0 means every step ran, whatever facts were reported.
int main(int argc, char *argv[])
{
    // Screenshots go to the first argument or the system temp folder; any second argument other
    // than exactly "dark" gives the light theme.
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const bool dark = argc > 2 && qstrcmp(argv[2], "dark") == 0;

    TestDirectories dirs; // before any shared service reads its folders
    // Both the TMDB API base and the image base point at the loopback server's origin, so film
    // details and every poster, backdrop and profile picture are answered locally. They are set
    // before the application and the QML are created.
    FakeTmdbServer tmdb;
    qputenv("ZUMLI_TMDB_API_BASE", tmdb.origin().toUtf8());
    qputenv("ZUMLI_TMDB_IMAGE_BASE", tmdb.origin().toUtf8());
    qputenv("ZUMLI_TMDB_API_KEY", "probe-key");
    // Installed as the shared preferences before any screen exists, so the player's later
    // start-position write lands in the recorder; the stored language is English.
    RecordingPreferences preferences;
    Preferences::setShared(&preferences);
    preferences.setString(u"app_language"_s, u"en"_s);

    // The graphics API has to be chosen before the first Quick window is created, hence before
    // QGuiApplication and the engine.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // Theme and language are set before the main navigation is loaded, so the first frame is
    // already in the chosen theme.
    ThemeManager::shared().setThemeModeName(dark ? u"dark"_s : u"light"_s);
    LocalizationManager::shared().setCurrentLanguage(AppLanguage::english);

    // The catalogue: sixty films in twelve genres, posters on the server.
    StorageService &storage = StorageService::shared();
    // An Xtream Codes playlist made current, so the catalogue saved below belongs to the playlist
    // the library reads. The fresh id keeps it apart from anything else in the private folders.
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = u"Probe"_s;
    playlist.serverURL = u"http://127.0.0.1:9"_s;
    playlist.username = u"probe"_s;
    playlist.playlistType = PlaylistType::xtreamCodes;
    playlist.createdAt = QDateTime::currentDateTimeUtc();
    storage.savePlaylists({ playlist });
    storage.setCurrentPlaylist(playlist);

    // These names exercise the genre symbol rows: several match a row, and names such as "Bilim
    // Kurgu" fall back to the default symbol.
    const QStringList genres { u"Aksiyon"_s, u"Komedi"_s, u"Dram"_s, u"Belgesel"_s, u"Korku"_s,
        u"Animasyon"_s, u"Aile"_s, u"Romantik"_s, u"Bilim Kurgu"_s, u"Gerilim"_s, u"Macera"_s, u"Western"_s };
    QList<Category> categories;
    // Category ids run from 1 to 12, one per genre, in the list's order.
    for (int i = 0; i < genres.size(); ++i)
        categories.append(Category { QString::number(i + 1), QString::number(i + 1), genres.at(i),
            std::nullopt, Category::CategoryType::movie });
    QList<Movie> movies;
    // Film i lands in category (i - 1) % 12 + 1, so each genre gets five films; for example film
    // 13 goes to category 1, Aksiyon, and film 60 to category 12, Western. Only film 1 has a real
    // name, the one TMDB later knows.
    for (int i = 1; i <= 60; ++i) {
        Movie movie;
        movie.id = QString::number(i);
        movie.num = i;
        movie.streamId = i;
        movie.streamType = u"movie"_s;
        movie.name = i == 1 ? u"Neon Harbor"_s : u"Film %1"_s.arg(i);
        movie.categoryId = QString::number((i - 1) % 12 + 1);
        movie.rating5based = (i % 5) + 0.5;
        movie.releaseDate = u"20%1-04-02"_s.arg(10 + i % 14);
        movie.genre = genres.at((i - 1) % 12);
        movie.duration = u"01:%1:00"_s.arg(30 + i % 29);
        // Every third film has no director, so the absent case is shown too.
        movie.director = i % 3 ? std::optional<QString>(u"Director %1"_s.arg(i)) : std::nullopt;
        movie.plot = u"A harbour city lit in neon, and the people who keep it awake."_s;
        // The cover points at the fake server's w342 folder, and a matching picture is registered
        // there; the hue steps 37 degrees per film so neighbouring posters differ.
        movie.cover = tmdb.origin() + u"/t/p/w342/poster%1.png"_s.arg(i);
        tmdb.addImage(u"w342"_s, u"/poster%1.png"_s.arg(i),
            ProbeSupport::ringPicture(QColor::fromHsv((i * 37) % 360, 160, 150), 200, 300));
        movies.append(movie);
    }
    // The catalogue is written both through the storage service and into the movie index file in
    // its cache folder, so either reader sees the same sixty films.
    storage.saveMovieData(movies, categories, playlist, false);
    MovieIndexStore(QDir(*storage.cacheDirectory()).filePath(u"movie_index.sqlite"_s)).replaceAll(movies);

    // TMDB knows the first film; its id is remembered for this playlist.
    storage.setTmdbIdForMovie(603, 1);
    // The TMDB answer brings a longer title than the catalogue name, two genres, two cast members,
    // one director and one YouTube trailer; the GUI test expects that title, a trailer and a cast
    // of two.
    QJsonObject detail = FakeTmdbServer::movie(603, u"Neon Harbor: Director's Cut"_s);
    detail.insert(u"tagline"_s, u"The city never sleeps."_s);
    detail.insert(u"overview"_s, u"TMDB overview of the harbour."_s);
    detail.insert(u"poster_path"_s, u"/tmdb-poster.png"_s);
    detail.insert(u"backdrop_path"_s, u"/tmdb-backdrop.png"_s);
    detail.insert(u"vote_average"_s, 8.4);
    detail.insert(u"runtime"_s, 128);
    detail.insert(u"release_date"_s, u"2021-04-02"_s);
    detail.insert(u"genres"_s,
        QJsonArray { QJsonObject { { u"id"_s, 1 }, { u"name"_s, u"Drama"_s } },
            QJsonObject { { u"id"_s, 2 }, { u"name"_s, u"Thriller"_s } } });
    // The first cast member, id 77, is the one whose card the probe clicks later; only that member
    // has a profile path.
    detail.insert(u"credits"_s,
        QJsonObject {
            { u"cast"_s,
                QJsonArray { QJsonObject { { u"id"_s, 77 }, { u"name"_s, u"Mira Sol"_s },
                                 { u"character"_s, u"Captain"_s }, { u"profile_path"_s, u"/mira.png"_s } },
                    QJsonObject {
                        { u"id"_s, 78 }, { u"name"_s, u"Tomas Berg"_s }, { u"character"_s, u"Pilot"_s } } } },
            { u"crew"_s,
                QJsonArray { QJsonObject { { u"id"_s, 90 }, { u"name"_s, u"Ada Quinn"_s },
                    { u"job"_s, u"Director"_s }, { u"department"_s, u"Directing"_s } } } } });
    detail.insert(u"videos"_s,
        QJsonObject { { u"results"_s,
            QJsonArray { QJsonObject { { u"id"_s, u"v1"_s }, { u"name"_s, u"Trailer"_s },
                { u"key"_s, u"abc123"_s }, { u"site"_s, u"YouTube"_s }, { u"type"_s, u"Trailer"_s } } } } });
    tmdb.addMovie(detail);
    // Poster, backdrop and profile picture are served under their own size folders; each drawn
    // picture has the shape its slot expects.
    tmdb.addImage(u"w500"_s, u"/tmdb-poster.png"_s, ProbeSupport::ringPicture(QColor(0x33, 0x66, 0x99), 250, 375));
    tmdb.addImage(u"original"_s, u"/tmdb-backdrop.png"_s, ProbeSupport::ringPicture(QColor(0x20, 0x40, 0x50), 640, 360));
    tmdb.addImage(u"w185"_s, u"/mira.png"_s, ProbeSupport::ringPicture(QColor(0x99, 0x55, 0x33), 120, 120));
    // Half watched.
    storage.saveMoviePosition(movies.first(), 3600, 7200);

    QQmlApplicationEngine engine;
    const ProbeSupport::MainWindow main = ProbeSupport::loadMainNavigation(engine);
    // The return codes tell the GUI test which part of the window failed to load.
    if (!main.window)
        return 2;
    if (!main.navigation)
        return 3;
    QQuickWindow *window = main.window;
    NavigationManager *navigation = main.navigation;
    // Finds items by object name, clicks them and takes screenshots into outDir.
    ProbeWindow probe(window, outDir);
    const QString theme = dark ? u"dark"_s : u"light"_s;

    // ---- the library, grid ----
    navigation->setSelectedItem(NavigationItem::movies);
    // The first showing builds the screen and reads the catalogue: on a
    // busy machine that alone can take longer than the later steps' waits.
    const bool tiles = ProbeSupport::waitFor([&] { return probe.find(u"posterTile_0"_s) != nullptr; }, 60000);
    // On failure a screenshot is taken but the run goes on; the controller lookup just below
    // decides whether it exits.
    fact(u"library.tiles"_s, tiles);
    if (!tiles)
        probe.grab(u"failure-library-"_s + (dark ? u"dark"_s : u"light"_s), 400);
    QQuickItem *library = probe.find(u"movieLibrary"_s);
    // The library item exposes its controller as a QObject property; all later library steps read
    // and write its properties by name.
    QObject *controller = library ? library->property("controller").value<QObject *>() : nullptr;
    if (!controller)
        return 4;
    // Waits until the fourth tile's poster reports ready, with the default wait, so cached posters
    // are drawn before the grid screenshot.
    const bool postersReady = ProbeSupport::waitFor([&] {
        QQuickItem *tile = probe.find(u"posterTile_3"_s);
        QQuickItem *image = tile ? probe.find(u"tilePoster"_s, tile) : nullptr;
        return image && image->property("ready").toBool();
    });
    fact(u"library.postersReady"_s, postersReady);
    fact(u"banner.shown"_s, probe.find(u"movieHero"_s) != nullptr);
    // Counts are read as the label texts, so the GUI test compares the exact wording with its
    // grouping.
    fact(u"library.count"_s, probe.find(u"movieCountLabel"_s)->property("text"));
    fact(u"library.railCount"_s, probe.find(u"railCount"_s)->property("text"));
    probe.grab(u"library-grid-"_s + theme, 400);

    // ---- a heart on a tile reaches the banner ----
    QQuickItem *firstTile = probe.find(u"posterTile_0"_s);
    // A heart on the first tile marks film 1 a favourite; the expected facts assume the banner
    // features that same film.
    probe.click(probe.find(u"tileHeart"_s, firstTile));
    // The result of each wait is not checked here: the fact right after reports the value as it
    // stands, and the GUI test judges it.
    ProbeSupport::waitFor([&] { return controller->property("featuredIsFavorite").toBool(); }, 3000);
    fact(u"banner.favoriteAfterTileHeart"_s, controller->property("featuredIsFavorite"));
    fact(u"tile.favoriteAfterTileHeart"_s, firstTile->property("isFavorite"));
    // The banner's heart toggles the same film back, so the tile and the stored favourite must
    // both read false.
    probe.click(probe.find(u"heroHeart"_s));
    ProbeSupport::waitFor([&] { return !firstTile->property("isFavorite").toBool(); }, 3000);
    fact(u"tile.favoriteAfterBannerHeart"_s, firstTile->property("isFavorite"));
    fact(u"store.favoriteAfterBannerHeart"_s, storage.isFavoriteMovie(movies.first()));

    // ---- list mode ----
    probe.click(probe.find(u"listModeButton"_s));
    // compactRow_0 exists only in list mode, so its appearance proves the mode switched.
    fact(u"list.rows"_s, ProbeSupport::waitFor([&] { return probe.find(u"compactRow_0"_s) != nullptr; }));
    probe.grab(u"library-list-"_s + theme, 400);

    // ---- nothing matches ----
    controller->setProperty("searchText", u"no such film"_s);
    fact(u"empty.panel"_s,
        ProbeSupport::waitFor([&] { return controller->property("panelKind").toString() == u"empty"_s; }));
    probe.grab(u"library-empty-"_s + theme, 400);
    // Search and mode are reset, and the first tile is awaited again, so the click below hits a
    // real grid tile.
    controller->setProperty("searchText", QString());
    controller->setProperty("viewMode", u"grid"_s);
    ProbeSupport::waitFor([&] { return probe.find(u"posterTile_0"_s) != nullptr; });

    // ---- the film page ----
    probe.click(probe.find(u"posterTile_0"_s), QPointF(40, 40));
    // Opening the film page replaces the library; movieDetail appears once it is shown.
    const bool detailShown = ProbeSupport::waitFor([&] { return probe.find(u"movieDetail"_s) != nullptr; });
    fact(u"detail.shown"_s, detailShown);
    QQuickItem *page = probe.find(u"movieDetail"_s);
    QObject *detail0 = page ? page->property("controller").value<QObject *>() : nullptr;
    if (!detail0)
        return 5;
    // Waits for the TMDB load to finish and the poster to be drawn before the title, trailer and
    // cast are read and the page is captured.
    ProbeSupport::waitFor([&] { return !detail0->property("isLoadingTMDB").toBool(); });
    ProbeSupport::waitFor([&] {
        QQuickItem *poster = probe.find(u"detailPoster"_s);
        return poster && poster->property("imageReady").toBool();
    });
    // The title should be the one from TMDB, not the catalogue name.
    fact(u"detail.title"_s, detail0->property("title"));
    fact(u"detail.trailer"_s, detail0->property("hasTrailer"));
    fact(u"detail.cast"_s, detail0->property("cast").toList().size());
    probe.grab(u"detail-"_s + theme, 400);

    // ---- a cast card opens the person page; closing it comes back ----
    QQuickItem *scroll = probe.find(u"detailScroll"_s);
    QQuickItem *castCard = probe.find(u"castCard_0"_s);
    // The card's origin is mapped into the scroll's content item so contentY can put it 300 pixels
    // below the top, clamped at 0; this scroll only serves the lower screenshot, and the click
    // below runs either way.
    if (scroll && castCard) {
        const QPointF at
            = castCard->mapToItem(scroll->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
        scroll->setProperty("contentY", std::max(0.0, at.y() - 300));
        QTest::qWait(100);
        probe.grab(u"detail-lower-"_s + theme, 400);
    }
    probe.click(probe.find(u"castCard_0"_s));
    // The person shown is read from the navigation; -1 is reported when none is presented.
    fact(u"person.opened"_s, ProbeSupport::waitFor([&] { return navigation->presentedPerson().has_value(); }, 3000));
    fact(u"person.id"_s, navigation->presentedPerson() ? navigation->presentedPerson()->id : -1);
    if (ProbeSupport::waitFor([&] { return probe.find(u"personDetailView"_s) != nullptr; }, 3000))
        probe.grab(u"person-"_s + theme, 400);
    // The person page is closed through the navigation directly rather than through its own
    // control.
    navigation->closePerson();
    fact(u"person.backOnDetail"_s, ProbeSupport::waitFor([&] { return probe.find(u"movieDetail"_s) != nullptr; }));
    // The film page is looked up again, not reused from before the person page, and its controller
    // must be present once more.
    page = probe.find(u"movieDetail"_s);
    QObject *detail1 = page ? page->property("controller").value<QObject *>() : nullptr;
    if (!detail1)
        return 6;
    ProbeSupport::waitFor([&] { return !detail1->property("isLoadingTMDB").toBool(); });
    QTest::qWait(800); // the page's entrance

    // ---- watch: the resume prompt, continue ----
    probe.click(probe.find(u"watchNowButton"_s));
    const bool prompt = ProbeSupport::waitFor([&] { return probe.find(u"resumeContinue"_s) != nullptr; }, 3000);
    fact(u"resume.prompt"_s, prompt);
    if (prompt)
        probe.grab(u"detail-resume-"_s + theme, 400);
    probe.click(probe.find(u"resumeContinue"_s));
    fact(u"player.opened"_s, ProbeSupport::waitFor([&] { return navigation->playingMovie().has_value(); }, 3000));
    fact(u"player.movie"_s, navigation->playingMovie() ? navigation->playingMovie()->id : QString());
    // Reports every start-position write, so the GUI test sees both the key and the value.
    fact(u"player.startPositions"_s, preferences.startPositions.join(u','));
    return 0;
}
