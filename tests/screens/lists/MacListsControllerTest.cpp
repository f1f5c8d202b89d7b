/*
 * Tests the screens built on MacListStore. MacListsController shows the selected list's movies,
 * series and channels as MacListSectionModel rows. The rows are filled in when an injected
 * Resolver answers a lookup against SQLite index files. The ListsScreen fixture owns the store, a
 * temporary folder with three small index databases, and a HeldResolver that queues each lookup so
 * a test decides when, and in what order, it is answered. Further tests cover the list editor, the
 * add-to-list sheet, count texts in Turkish and English, tile subtitles and poster addresses, and
 * the notice for unreadable stored data.
 */
#include "app/screens/lists/MacListsController.h"
#include "app/screens/lists/ListTileText.h"
#include "app/screens/lists/MacAddToListSheetController.h"
#include "app/screens/lists/MacListStore.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "shared/platform/MemoryPreferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The id text and streamId carry the same number. Lists refer to movies by that number, as the key
// column shows.
Movie film(qint64 streamId, const QString &name)
{
    Movie movie;
    movie.id = QString::number(streamId);
    movie.streamId = streamId;
    movie.name = name;
    return movie;
}

Series show(qint64 streamId, const QString &name)
{
    Series series;
    series.id = QString::number(streamId);
    series.streamId = streamId;
    series.name = name;
    return series;
}

// A channel has only a text id, which matches the text ids that lists store for channels.
Channel live(const QString &id, const QString &name)
{
    Channel channel;
    channel.id = id;
    channel.name = name;
    return channel;
}

// Index databases of one playlist in a temporary folder.
struct FixtureIndexes
{
    QTemporaryDir dir;
    // The paths are optional values and are dereferenced below. An empty IndexPaths, as one test
    // sets, makes every lookup find nothing.
    MacListResolution::IndexPaths paths { dir.filePath(u"movie_index.sqlite"_s),
        dir.filePath(u"series_index.sqlite"_s), dir.filePath(u"channel_index.sqlite"_s) };

    FixtureIndexes()
    {
        // Each index store is a temporary that fills its file and is then discarded. Movies 1 to 3
        // are Alpha, Beta and Gamma; ids such as 99 or gone, used later, are absent.
        MovieIndexStore(*paths.movies)
            .replaceAll({ film(1, u"Alpha"_s), film(2, u"Beta"_s), film(3, u"Gamma"_s) });
        SeriesIndexStore(*paths.series).replaceAll({ show(10, u"Dark"_s) });
        ChannelIndexStore(*paths.channels).replaceAll({ live(u"c1"_s, u"News"_s) });
    }
};

// Holds each lookup until the test answers it, in whatever order it likes.
struct HeldResolver
{
    struct Pending
    {
        MacListResolution::Request request;
        std::function<void(MacListResolution)> done;
    };
    QList<Pending> pending;
    MacListResolution::IndexPaths paths;

    // The returned function captures this, so the HeldResolver must outlive any controller that
    // uses it.
    MacListsController::Resolver resolver()
    {
        return
            [this](const MacListResolution::Request &request, std::function<void(MacListResolution)> done) {
                pending.append({ request, std::move(done) });
            };
    }
    void answer(qsizetype index)
    {
        // Runs the real lookup against paths only when the test asks, then passes the result to
        // the controller's callback.
        pending[index].done(MacListResolution::lookUp(pending[index].request, paths));
    }
    // Answers every queued lookup in the order it was made, then clears the queue so that no entry
    // is answered twice.
    void answerAll()
    {
        for (qsizetype i = 0; i < pending.size(); ++i)
            answer(i);
        pending.clear();
    }
};

// Reads one role of every row as text. Booleans come back as "true" or "false", which the
// found-column checks compare against.
QStringList column(const MacListSectionModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row).data(role).toString());
    return values;
}

struct ListsScreen : testing::Test
{
    MemoryPreferences preferences;
    MacListStore store { preferences };
    FixtureIndexes indexes;
    // held is initialised from indexes.paths, so indexes must be declared before it, as it is.
    HeldResolver held { {}, indexes.paths };

    MacUserList addList(const QString &name, QList<qint64> movieIds, QStringList channelIds = {})
    {
        // store.now() gives the stamp the store itself would use. upsert then puts the list first
        // and returns it as stored.
        MacUserList list = MacUserList::makeNew(store.now());
        list.name = name;
        list.movieIds = std::move(movieIds);
        list.channelIds = std::move(channelIds);
        return store.upsert(list);
    }
};

} // namespace

TEST_F(ListsScreen, ShowsFoundAndMissingItemsInTheOrderTheyWereAdded)
{
    // Movies are added in the order 3, 99, 1, and 99 is not in the index. The channel gone is also
    // absent.
    const MacUserList list = addList(u"Mine"_s, { 3, 99, 1 }, { u"c1"_s, u"gone"_s });
    MacListsController controller(store, held.resolver());
    controller.appear();
    // Before the lookup answers, ids show, all missing.
    EXPECT_EQ(column(*controller.movies(), MacListSectionModel::KeyRole),
        (QStringList { u"3"_s, u"99"_s, u"1"_s }));
    EXPECT_EQ(column(*controller.movies(), MacListSectionModel::FoundRole),
        (QStringList { u"false"_s, u"false"_s, u"false"_s }));

    // After the answer, titles follow the list's order, not the index's. The absent movie keeps
    // its row with an empty title.
    held.answerAll();
    EXPECT_EQ(column(*controller.movies(), MacListSectionModel::TitleRole),
        (QStringList { u"Gamma"_s, QString(), u"Alpha"_s }));
    EXPECT_EQ(column(*controller.channels(), MacListSectionModel::FoundRole),
        (QStringList { u"true"_s, u"false"_s }));
    // The list holds no series, so that section has no rows.
    EXPECT_EQ(controller.series()->rowCount(), 0);
    // The only list is selected when the screen appears.
    EXPECT_EQ(controller.selectedListIdText(), list.id.toString(QUuid::WithoutBraces));
}

TEST_F(ListsScreen, WithoutIndexesEveryItemIsMissing)
{
    addList(u"Mine"_s, { 1, 2 });
    // With empty paths the lookup finds nothing, yet the item count still comes from the list's
    // ids.
    held.paths = {};
    MacListsController controller(store, held.resolver());
    controller.appear();
    held.answerAll();
    EXPECT_EQ(column(*controller.movies(), MacListSectionModel::FoundRole),
        (QStringList { u"false"_s, u"false"_s }));
    EXPECT_EQ(controller.selectedItemCount(), 2);
}

TEST_F(ListsScreen, AnOlderLookupThatFinishesLastIsDropped)
{
    const MacUserList first = addList(u"First"_s, { 1 });
    const MacUserList second = addList(u"Second"_s, { 2 });
    MacListsController controller(store, held.resolver());
    controller.appear(); // shows Second (newest)
    // Selecting the other list queues a second lookup while the first is still held.
    controller.selectList(first.id.toString());
    ASSERT_EQ(held.pending.size(), 2);

    held.answer(1); // the newer lookup (First) answers first
    held.answer(0); // then the one for Second arrives late
    // Only the latest request's answer is applied, so the late answer for Second does not replace
    // Alpha with Beta.
    EXPECT_EQ(column(*controller.movies(), MacListSectionModel::TitleRole), QStringList { u"Alpha"_s });
    EXPECT_EQ(column(*controller.movies(), MacListSectionModel::FoundRole), QStringList { u"true"_s });
    Q_UNUSED(second);
}

// Switching lists changes the section's rows in place, so a view keeps the
// tiles it has made: the rows both lists have change their entries, the rest
// are removed or added at the end.
TEST_F(ListsScreen, SwitchingListsChangesTheRowsInPlace)
{
    const MacUserList longer = addList(u"Long"_s, { 1, 2, 3, 99 });
    const MacUserList shorter = addList(u"Short"_s, { 2 });
    MacListsController controller(store, held.resolver());
    // Selecting before appear makes the first lookup fetch Long, not the newest list.
    controller.selectList(longer.id.toString());
    controller.appear();
    held.answerAll();
    MacListSectionModel &movies = *controller.movies();
    QSignalSpy resets(&movies, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&movies, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&movies, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&movies, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&movies, &MacListSectionModel::countChanged);

    controller.selectList(shorter.id.toString());
    // Going from four rows to one removes rows 1 to 3 in one signal. Row 0 stays and only its data
    // changes.
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(removed[0][2].toInt(), 3);
    // countChanged fires once for each change in the number of rows.
    EXPECT_EQ(counts.size(), 1);
    // Until its lookup answers, the new list reads the previous maps.
    EXPECT_EQ(column(movies, MacListSectionModel::TitleRole), QStringList { u"Beta"_s });
    const qsizetype changesBeforeAnswer = changed.size();
    EXPECT_GE(changesBeforeAnswer, 1);
    held.answerAll();
    EXPECT_GT(changed.size(), changesBeforeAnswer);
    // The answer changes only row 0, the section's only row.
    EXPECT_EQ(changed.last()[0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed.last()[1].value<QModelIndex>().row(), 0);

    controller.selectList(longer.id.toString());
    held.answerAll();
    // Back to four rows: rows 1 to 3 are added at once, and row 0 is reused.
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 3);
    EXPECT_EQ(
        column(movies, MacListSectionModel::KeyRole), (QStringList { u"1"_s, u"2"_s, u"3"_s, u"99"_s }));
    EXPECT_EQ(column(movies, MacListSectionModel::TitleRole),
        (QStringList { u"Alpha"_s, u"Beta"_s, u"Gamma"_s, QString() }));
    EXPECT_EQ(counts.size(), 2);
    // No reset happens at any point, so a view keeps the tiles it made.
    EXPECT_EQ(resets.size(), 0);

    // A list with nothing of the kind empties the section the same way.
    const MacUserList channelsOnly = addList(u"Channels"_s, {}, { u"c1"_s });
    controller.selectList(channelsOnly.id.toString());
    EXPECT_EQ(movies.rowCount(), 0);
    ASSERT_EQ(removed.size(), 2);
    // Emptying the section removes rows 0 to 3 in one signal.
    EXPECT_EQ(removed[1][1].toInt(), 0);
    EXPECT_EQ(removed[1][2].toInt(), 3);
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(ListsScreen, SelectionFollowsTheListAndFallsBackToTheFirst)
{
    const MacUserList a = addList(u"A"_s, {});
    const MacUserList b = addList(u"B"_s, {});
    MacListsController controller(store, held.resolver());
    controller.appear();
    // B was added last, so it comes first and is selected on appear.
    EXPECT_EQ(controller.selectedName(), u"B"_s);

    controller.selectList(a.id.toString());
    // A change to A moves it first; the selection stays on A.
    store.toggle(MacListContentRef::movie(1), a.id);
    EXPECT_EQ(controller.selectedName(), u"A"_s);

    // Deleting the selected list selects the first remaining one.
    controller.askDeleteSelectedList();
    EXPECT_TRUE(controller.isDeleting());
    // A holds the one movie the toggle above added.
    EXPECT_EQ(controller.deletingItemCount(), 1);
    controller.confirmDelete();
    EXPECT_FALSE(controller.isDeleting());
    // B is the only list left, so it becomes selected.
    EXPECT_EQ(controller.selectedName(), u"B"_s);
    EXPECT_EQ(controller.chosenListId(), b.id);

    controller.askDeleteSelectedList();
    controller.confirmDelete();
    // With no lists left there is no selection, and chosenListId is empty.
    EXPECT_FALSE(controller.hasSelection());
    EXPECT_EQ(controller.chosenListId(), std::nullopt);
}

TEST_F(ListsScreen, EditorSavesTrimmedAndSelectsTheNewList)
{
    addList(u"Old"_s, {});
    MacListsController controller(store, held.resolver());
    controller.appear();
    controller.startNewList();
    MacListEditorModel *editor = controller.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isNew());
    // A new list starts with a default icon and accent colour.
    EXPECT_EQ(editor->icon(), u"list.bullet.rectangle"_s);
    EXPECT_EQ(editor->accentHex(), u"22B8D4"_s);

    // A name made only of spaces counts as empty, so the list cannot be saved.
    editor->setName(u"   "_s);
    EXPECT_FALSE(editor->canSave());
    editor->save(); // refused
    EXPECT_EQ(store.lists().size(), 1);

    editor->setName(u"  Weekend  "_s);
    editor->setNote(u"\n"_s);
    editor->setIcon(u"star.fill"_s);
    EXPECT_TRUE(editor->canSave());
    editor->save();
    // Saving closes the editor, and the saved list becomes the first one and the selected one.
    EXPECT_EQ(controller.editor(), nullptr);
    ASSERT_EQ(store.lists().size(), 2);
    EXPECT_EQ(store.lists().first().name, u"Weekend"_s);
    EXPECT_EQ(store.lists().first().note, QString());
    EXPECT_EQ(store.lists().first().icon, u"star.fill"_s);
    EXPECT_EQ(controller.selectedName(), u"Weekend"_s);

    // Cancelling an edit leaves the list as it was.
    controller.editSelectedList();
    controller.editor()->setName(u"Changed"_s);
    controller.editor()->cancel();
    EXPECT_EQ(controller.editor(), nullptr);
    EXPECT_EQ(store.lists().first().name, u"Weekend"_s);
}

TEST_F(ListsScreen, RemovingMissingAndFoundItemsTakesThemOutOfTheShownList)
{
    const MacUserList list = addList(u"Mine"_s, { 99, 1 }, { u"gone"_s });
    MacListsController controller(store, held.resolver());
    controller.appear();
    held.answerAll();
    // Row 0 is movie 99, which is absent from the index. Removal works by row whether the item was
    // found or not.
    controller.removeMovie(0); // missing 99
    EXPECT_EQ(store.list(list.id)->movieIds, QList<qint64> { 1 });
    EXPECT_EQ(column(*controller.movies(), MacListSectionModel::KeyRole), QStringList { u"1"_s });
    controller.removeChannel(0);
    EXPECT_TRUE(store.list(list.id)->channelIds.isEmpty());

    NavigationManager navigation;
    controller.setNavigation(&navigation);
    // Answers any lookup still queued, so row 0, now movie 1, carries the movie that was found.
    held.answerAll();
    // Opening row 0 hands the found movie to the navigation manager.
    controller.openMovie(0);
    ASSERT_TRUE(navigation.presentedMovie().has_value());
    EXPECT_EQ(navigation.presentedMovie()->name, u"Alpha"_s);
}

TEST(AddToListSheet, TogglesMembershipAndCreatesAListHoldingTheItem)
{
    MemoryPreferences preferences;
    MacListStore store(preferences);
    MacAddToListSheetController sheet(store);
    sheet.setMovie(7, u"Heat"_s);
    // There are no lists yet, so the sheet shows none.
    EXPECT_EQ(sheet.lists()->count(), 0);

    // A list created from the sheet already holds the sheet's movie, 7.
    sheet.startNewList();
    ASSERT_NE(sheet.editor(), nullptr);
    sheet.editor()->setName(u"Crime"_s);
    sheet.editor()->save();
    EXPECT_EQ(sheet.editor(), nullptr);
    ASSERT_EQ(sheet.lists()->count(), 1);
    EXPECT_TRUE(sheet.lists()->index(0).data(MacListsModel::IsMemberRole).toBool());
    EXPECT_EQ(store.lists().first().movieIds, QList<qint64> { 7 });

    const QString id = sheet.lists()->index(0).data(MacListsModel::ListIdRole).toString();
    // The toggle uses the row's list id text, and it removes movie 7 again.
    sheet.toggle(id);
    EXPECT_FALSE(sheet.lists()->index(0).data(MacListsModel::IsMemberRole).toBool());
    EXPECT_TRUE(store.lists().first().movieIds.isEmpty());

    // Cancelling the editor makes nothing.
    sheet.startNewList();
    sheet.editor()->cancel();
    EXPECT_EQ(store.lists().size(), 1);
}

// The lists screens write their counts in plain digits whatever their
// size, with the word in the interface language: the rail's count of lists
// and its rows, the add-to-list sheet's rows and the delete panel's
// sentence. The first list holds `items` films.
TEST(ListsCounts, ArePlainDigitsInEitherLanguage)
{
    const struct
    {
        int lists;
        int items;
        const char *railTurkish, *railEnglish;
        const char *rowTurkish, *rowEnglish;
        const char *removedTurkish, *removedEnglish; // the delete sentence's start
    } cases[] = {
        { 1, 0, "1 LİSTE", "1 LIST", "0 içerik", "0 items", "0 içerik listeden", "0 items will be" },
        { 2, 1, "2 LİSTE", "2 LISTS", "1 içerik", "1 item", "1 içerik listeden", "1 item will be" },
        { 3, 999, "3 LİSTE", "3 LISTS", "999 içerik", "999 items", "999 içerik listeden", "999 items will be" },
        { 1200, 1200, "1200 LİSTE", "1200 LISTS", "1200 içerik", "1200 items", "1200 içerik listeden",
            "1200 items will be" },
        { 4, 45000, "4 LİSTE", "4 LISTS", "45000 içerik", "45000 items", "45000 içerik listeden",
            "45000 items will be" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rowEnglish);
        QList<MacUserList> stored;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < c.lists; ++i) {
            // Stamps fall by one second per list, so List 0 is the newest and is shown first.
            MacUserList list = MacUserList::makeNew(now.addSecs(-i));
            list.name = u"List %1"_s.arg(i);
            stored.append(list);
        }
        // Only the first stored list, List 0, gets films 1 to items, so the first shown row
        // carries that count.
        for (int id = 1; id <= c.items; ++id)
            stored.first().movieIds.append(id);
        MemoryPreferences preferences;
        preferences.setData(QString::fromLatin1(MacListStore::defaultsKey), MacUserList::encode(stored));
        MacListStore store(preferences);
        ASSERT_EQ(store.lists().size(), c.lists);
        ASSERT_EQ(store.lists().first().itemCount(), c.items);

        // This resolver never answers, because the count texts need no lookup.
        MacListsController screen(store, [](const MacListResolution::Request &, auto) { });
        MacAddToListSheetController sheet(store);
        sheet.setMovie(1, u"Heat"_s);
        screen.appear();
        screen.selectList(store.lists().first().id.toString());
        screen.askDeleteSelectedList();
        const QModelIndex railRow = screen.lists()->index(0);
        const QModelIndex sheetRow = sheet.lists()->index(0);
        // Turkish comes first, then English, so the second pass is always a real change of
        // language.
        for (const bool turkish : { true, false }) {
            SCOPED_TRACE(turkish ? "Turkish" : "English");
            QSignalSpy texts(&screen, &MacListsController::countTextsChanged);
            QSignalSpy rows(screen.lists(), &QAbstractItemModel::dataChanged);
            screen.setTurkish(turkish);
            sheet.setTurkish(turkish);
            // Signals are checked only on the switch to English. The first setTurkish(true) may
            // leave the language as it was.
            if (turkish != true) {
                EXPECT_EQ(texts.count(), 1) << "a change of language tells the counts' texts";
                EXPECT_EQ(rows.count(), 1) << "and the rows'";
            }
            EXPECT_EQ(screen.listCountText(), QString::fromUtf8(turkish ? c.railTurkish : c.railEnglish));
            const QString row = QString::fromUtf8(turkish ? c.rowTurkish : c.rowEnglish);
            EXPECT_EQ(railRow.data(MacListsModel::ItemCountTextRole).toString(), row);
            EXPECT_EQ(sheetRow.data(MacListsModel::ItemCountTextRole).toString(), row);
            EXPECT_TRUE(screen.deletingCountText().startsWith(
                QString::fromUtf8(turkish ? c.removedTurkish : c.removedEnglish)))
                << screen.deletingCountText().toStdString();
        }
    }
}

TEST(ListTileTexts, SubtitlesAndArtwork)
{
    Movie movie = film(1, u"A"_s);
    EXPECT_EQ(ListTileText::movieSubtitle(movie, true), u"Film"_s);
    EXPECT_EQ(ListTileText::movieSubtitle(movie, false), u"Movie"_s);
    movie.releaseDate = u"2019-05-01"_s;
    movie.genre = u"Drama"_s;
    movie.duration = QString();
    // With a release date and a genre, the bare kind word gives way to date and genre. A short
    // date is still shown.
    EXPECT_EQ(ListTileText::movieSubtitle(movie, false), u"2019 · Drama"_s);
    movie.releaseDate = u"99"_s;
    EXPECT_EQ(ListTileText::movieSubtitle(movie, false), u"99 · Drama"_s);

    Series series = show(1, u"S"_s);
    EXPECT_EQ(ListTileText::seriesSubtitle(series, true), u"Dizi"_s);
    EXPECT_EQ(ListTileText::seriesSubtitle(series, false), u"Series"_s);
    // An empty seasons list gives the bare kind word, just as no seasons do.
    series.seasons = QList<Season> {};
    EXPECT_EQ(ListTileText::seriesSubtitle(series, false), u"Series"_s);
    series.seasons = QList<Season>(1);
    series.genre = u"Crime"_s;
    EXPECT_EQ(ListTileText::seriesSubtitle(series, false), u"Crime - 1 season"_s);
    EXPECT_EQ(ListTileText::seriesSubtitle(series, true), u"Crime - 1 sezon"_s);
    series.seasons = QList<Season>(3);
    EXPECT_EQ(ListTileText::seriesSubtitle(series, false), u"Crime - 3 seasons"_s);

    struct ArtCase
    {
        std::optional<QString> cover, icon;
        QString expected;
    };
    // A cover is preferred over an icon. An empty cover is taken as it is, with no fallback to the
    // icon, and text that is not an address gives no address.
    const ArtCase art[] = {
        { u"http://img/c.jpg"_s, u"http://img/i.jpg"_s, u"http://img/c.jpg"_s },
        { std::nullopt, u"http://img/i.jpg"_s, u"http://img/i.jpg"_s },
        { QString(), u"http://img/i.jpg"_s, QString() }, // an empty cover does not fall back
        { u"not an address"_s, std::nullopt, QString() },
        { std::nullopt, std::nullopt, QString() },
    };
    for (const ArtCase &c : art)
        EXPECT_EQ(ListTileText::posterAddress(c.cover, c.icon), c.expected)
            << c.cover.value_or(u"-"_s).toStdString();

    Channel channel = live(u"x"_s, u"X"_s);
    EXPECT_EQ(ListTileText::channelCaption(channel, true), u"CANLI"_s);
    EXPECT_EQ(ListTileText::channelCaption(channel, false), u"LIVE"_s);
    // With an empty category name there is no caption at all.
    channel.categoryName = QString();
    EXPECT_EQ(ListTileText::channelCaption(channel, false), QString());
}

TEST(ListsScreenNotice, UnreadableListDataIsToldOnceAndTheReadableListsShow)
{
    MemoryPreferences preferences;
    MacUserList readable = MacUserList::makeNew(QDateTime::currentDateTimeUtc());
    readable.name = u"Readable"_s;
    QJsonObject broken = readable.toJson();
    broken.insert("id"_L1, u"not-an-id"_s);
    preferences.setData(QString::fromLatin1(MacListStore::defaultsKey),
        QJsonDocument(QJsonArray { broken, readable.toJson() }).toJson());

    // Loading in the background makes the notice arrive after appear, so the spy can wait for it.
    MacListStore store(preferences, MacListStore::Loading::inBackground);
    HeldResolver held;
    MacListsController controller(store, held.resolver());
    controller.appear();
    QSignalSpy told(&controller, &MacListsController::unreadableNoticeChanged);
    ASSERT_TRUE(told.wait(10000)) << "the notice never came";
    EXPECT_TRUE(controller.showsUnreadableNotice());
    EXPECT_EQ(controller.lists()->count(), 1);
    EXPECT_EQ(controller.selectedName(), u"Readable"_s);

    controller.dismissUnreadableNotice();
    EXPECT_FALSE(controller.showsUnreadableNotice());
    // After the notice is dismissed, a new controller on the same store shows no notice.
    MacListsController later(store, held.resolver());
    EXPECT_FALSE(later.showsUnreadableNotice());
}

TEST(MacListEditor, CutsTextsToWhatAListHoldsAndSaysSo)
{
    MacUserList stored = MacUserList::makeNew(QDateTime::currentDateTimeUtc());
    stored.name = QString(5'000'000, u'n');
    // Opening a stored list whose name is over the limit cuts the name and reports the limit.
    const MacListEditorModel opened(stored, false);
    EXPECT_TRUE(opened.limitReached());
    EXPECT_EQ(opened.name().size(), MacUserList::maxNameLength);

    MacListEditorModel editor(MacUserList::makeNew(QDateTime::currentDateTimeUtc()), true);
    EXPECT_FALSE(editor.limitReached());
    editor.setName(u"Weekend"_s);
    // A note exactly maxNoteLength long is within the limit.
    editor.setNote(QString(MacUserList::maxNoteLength, u'o'));
    EXPECT_FALSE(editor.limitReached());
    QSignalSpy changed(&editor, &MacListEditorModel::draftChanged);
    editor.setName(QString(MacUserList::maxNameLength + 1, u'n'));
    EXPECT_TRUE(editor.limitReached());
    EXPECT_EQ(editor.name().size(), MacUserList::maxNameLength);
    // Cutting the text still gives a single draftChanged.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(editor.result(QDateTime::currentDateTimeUtc()).note.size(), MacUserList::maxNoteLength);
}
