/*
 * Tests the guide screen's controller, which joins the guide view model, the programme loader, the
 * stored preferences, the analytics and navigation, and reads the time from a clock the fixture
 * sets. Each test builds a controller over five indexed channels in two categories, calls
 * appear(), and then drains the job queue or answers the fake resolver or provider before it
 * checks what the screen shows. Checks cover the remembered and handed-over category, day steps,
 * the hour cells of a row, the content state, the now marker and where the timeline first scrolls
 * to. The fixture's `now` must be set before makeController(), because the controller reads its
 * clock through a lambda over that field.
 */
#include "GuideTestSupport.h"

#include "app/screens/guide/EPGScreenController.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>

namespace {

class EPGScreenControllerTest : public ViewModelTest
{
protected:
    EPGScreenControllerTest()
    {
        activate(xtream(QStringLiteral("http://panel.test")));
        // Three channels in category "1" and two in category "2" numbered from 10, so the ids are
        // c1 to c3 plus c10 and c11, as later checks show.
        QList<Channel> rows = channels(3, QStringLiteral("1"));
        rows += channels(2, QStringLiteral("2"), 10);
        // The channels are written to the store's channel index, so appear() finds rows there
        // after the job queue is drained, without a network answer.
        ChannelIndexStore(*store->channelIndexURL()).replaceAll(rows);
        // Categories answer at once so that no request stays open.
        provider.preset(QStringLiteral("live_categories"),
            QList<Category> { category(QStringLiteral("1")), category(QStringLiteral("2")) });
    }

    std::unique_ptr<EPGScreenController> makeController()
    {
        // Every localized key becomes the same fixed text; the tests never check that text.
        auto *viewModel
            = new EPGViewModel(context(), [](LocalizedKey) { return QStringLiteral("Playlist not found"); });
        auto *loader = new EPGProgrammeLoader(*store, resolver.resolve());
        auto controller = std::make_unique<EPGScreenController>(
            viewModel, loader, prefs, analytics, [this] { return now; });
        // English texts, so the state and stats strings below can be compared word for word.
        controller->setTurkish(false);
        controller->setNavigation(&navigation);
        return controller;
    }

    std::optional<QString> storedCategory() const
    {
        const QVariant value = prefs.value(QString::fromLatin1(EPGScreenController::lastCategoryKey));
        // nullopt when the key is missing, so a test can tell a removed category apart from an
        // empty stored string.
        return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    }

    QStringList rowIds(EPGScreenController &controller) const
    {
        QStringList ids;
        for (const Channel &row : controller.viewModel()->channels())
            ids.append(row.id);
        return ids;
    }

    QDateTime now = QDateTime(QDate(2026, 5, 10), QTime(13, 30));
    NavigationManager navigation;
    FakeResolver resolver;
};

TEST_F(EPGScreenControllerTest, AppearingSendsTheEventAndOpensTheRememberedCategory)
{
    prefs.setValue(QString::fromLatin1(EPGScreenController::lastCategoryKey), QStringLiteral("2"));
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    // The remembered category "2" is opened, so only its two channels, c10 and c11, become rows.
    EXPECT_TRUE(tracked->events.contains(QStringLiteral("epg_opened")));
    EXPECT_EQ(controller->selectedCategory(), QStringLiteral("2"));
    EXPECT_EQ(rowIds(*controller), (QStringList { QStringLiteral("c10"), QStringLiteral("c11") }));
    EXPECT_EQ(controller->contentState(), EPGScreenController::ContentState::Grid);
}

// Live TV hands a category over: the chip is chosen and remembered, the
// hand-over is cleared a tenth of a second later.
TEST_F(EPGScreenControllerTest, AHandedOverCategoryIsAdoptedRememberedAndClearedSoonAfter)
{
    prefs.setValue(QString::fromLatin1(EPGScreenController::lastCategoryKey), QStringLiteral("1"));
    navigation.setSelectedEPGCategory(QStringLiteral("2"));
    auto controller = makeController();
    QElapsedTimer elapsed;
    elapsed.start();
    controller->appear();
    // A category handed over from Live TV wins over the remembered "1" and replaces it in the
    // preferences. The hand-over itself is still set right after appear().
    EXPECT_EQ(controller->selectedCategory(), QStringLiteral("2"));
    EXPECT_EQ(storedCategory(), QStringLiteral("2"));
    EXPECT_EQ(navigation.selectedEPGCategory(), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return !navigation.selectedEPGCategory().has_value(); }, 2000));
    // The 5 ms is a margin for timer jitter; the hand-over must not be cleared noticeably before
    // handOverClearMs.
    EXPECT_GE(elapsed.elapsed(), EPGScreenController::handOverClearMs - 5);
    jobs.drain();
    EXPECT_EQ(rowIds(*controller), (QStringList { QStringLiteral("c10"), QStringLiteral("c11") }));

    // A hand-over while the guide is shown switches the category too.
    navigation.setSelectedEPGCategory(QStringLiteral("1"));
    jobs.drain();
    EXPECT_EQ(controller->selectedCategory(), QStringLiteral("1"));
    // Category "1" holds three channels: c1, c2 and c3.
    EXPECT_EQ(rowIds(*controller).size(), 3);
}

TEST_F(EPGScreenControllerTest, TheHandOverIsClearedAlsoWhenTheScreenHasGone)
{
    navigation.setSelectedEPGCategory(QStringLiteral("2"));
    auto controller = makeController();
    controller->appear();
    // The controller is destroyed before the delay has run out, yet the hand-over still gets
    // cleared.
    controller.reset();
    EXPECT_TRUE(waitUntil([&] { return !navigation.selectedEPGCategory().has_value(); }, 2000));
}

TEST_F(EPGScreenControllerTest, TheAllChannelsChipForgetsTheRememberedCategory)
{
    auto controller = makeController();
    controller->appear();
    controller->selectCategory(QStringLiteral("1"));
    EXPECT_EQ(storedCategory(), QStringLiteral("1"));
    // An empty id is the all-channels chip: it removes the stored key rather than storing an empty
    // string.
    controller->selectCategory(QString());
    EXPECT_FALSE(storedCategory().has_value());
    jobs.drain();
    EXPECT_EQ(rowIds(*controller).size(), 5);
    EXPECT_EQ(
        controller->chips()->data(controller->chips()->index(0), EPGCategoryChipModel::SelectedRole), true);
    // Chip 0 is the all-channels chip and counts all five channels; chip 2 counts the two channels
    // of category "2".
    EXPECT_EQ(controller->chips()->data(controller->chips()->index(0), EPGCategoryChipModel::CountRole), 5);
    EXPECT_EQ(controller->chips()->data(controller->chips()->index(2), EPGCategoryChipModel::CountRole), 2);
    EXPECT_EQ(controller->categoryCountText(), QStringLiteral("3 CATEGORIES"));
}

// A day step renames the day, hides the now marker and closes the detail
// panel; the rows on screen load again.
TEST_F(EPGScreenControllerTest, SteppingADayClosesTheProgrammeAndReloadsTheRowsOnScreen)
{
    // The real clock is used here because programmeFromNow sets times from the current time, so
    // the chosen programme must fall in the clock's hour of today.
    now = QDateTime::currentDateTime();
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    controller->rowShown(QStringLiteral("c1"));
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"), { programmeFromNow(QStringLiteral("p"), 0) }));
    ASSERT_TRUE(waitUntil([&] {
        return !controller->grid()->data(controller->grid()->index(0), EPGGridModel::LoadingRowRole).toBool();
    }));
    controller->selectProgram(QStringLiteral("c1"), now.time().hour());
    ASSERT_TRUE(controller->hasSelection());
    EXPECT_EQ(controller->detailTitle(), QStringLiteral("Show p"));
    // A programme without a description shows this fallback text.
    EXPECT_EQ(controller->detailDescription(), QStringLiteral("No description for this program."));
    EXPECT_TRUE(controller->showNowMarker());
    EXPECT_EQ(controller->dayTitle(), QStringLiteral("Today"));

    controller->stepDay(1);
    EXPECT_FALSE(controller->hasSelection());
    EXPECT_FALSE(controller->showNowMarker());
    EXPECT_EQ(controller->dayTitle(), QStringLiteral("Tomorrow"));
    EXPECT_TRUE(controller->statsText().endsWith(QStringLiteral(" CHANNELS · TOMORROW")));
    // The day step asked for the row on screen again, which makes a second request for c1.
    EXPECT_EQ(resolver.requests, (QStringList { QStringLiteral("c1"), QStringLiteral("c1") }));

    controller->openSelectedChannel();
    // With the selection cleared by the day step, nothing is handed to Live TV.
    EXPECT_FALSE(navigation.liveTVSelectedChannel().has_value());
}

// A row's hour cells: each hour shows the first programme running in it,
// with its times; the clock's hour is marked on today only. Another day and
// every landed load show what the row now holds.
TEST_F(EPGScreenControllerTest, ARowsHourCellsShowTheProgrammesOfTheSelectedDay)
{
    const QDate today = QDate::currentDate();
    now = QDateTime(today, QTime(13, 30));
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    EPGGridModel &grid = *controller->grid();
    const auto at
        = [&](int day, int hour, int minute) { return QDateTime(today.addDays(day), QTime(hour, minute)); };
    const auto programme = [](const QString &title, const QDateTime &start, const QDateTime &end) {
        EPGItem item;
        item.id = title;
        item.title = title;
        item.startTimestamp = double(start.toSecsSinceEpoch());
        item.endTimestamp = double(end.toSecsSinceEpoch());
        return item;
    };
    const auto role = [&](EPGGridModel::Role which) { return grid.data(grid.index(0), which); };
    const EPGItem late = programme(QStringLiteral("Late"), at(0, 23, 0), at(1, 1, 0));

    ASSERT_EQ(role(EPGGridModel::ChannelIdRole).toString(), QStringLiteral("c1"));
    controller->rowShown(QStringLiteral("c1"));
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"),
        { programme(QStringLiteral("Morning"), at(0, 10, 0), at(0, 12, 30)),
            programme(QStringLiteral("Noon"), at(0, 12, 30), at(0, 14, 0)), late }));
    ASSERT_TRUE(waitUntil([&] { return !role(EPGGridModel::LoadingRowRole).toBool(); }));

    // 24 empty strings, one per hour, so that unfilled hours can be compared as empty.
    QStringList titles(24);
    QStringList ranges(24);
    // Morning runs 10:00 to 12:30 and fills hours 10 to 12. Noon starts at 12:30, so hour 12 keeps
    // Morning, the first programme running in it, and Noon gets only hour 13.
    for (int hour : { 10, 11, 12 }) {
        titles[hour] = QStringLiteral("Morning");
        ranges[hour] = QStringLiteral("10:00 - 12:30");
    }
    titles[13] = QStringLiteral("Noon");
    ranges[13] = QStringLiteral("12:30 - 14:00");
    titles[23] = QStringLiteral("Late");
    // The end past midnight is shown as its clock time, 01:00.
    ranges[23] = QStringLiteral("23:00 - 01:00");
    EXPECT_EQ(role(EPGGridModel::TitlesRole).toStringList(), titles);
    EXPECT_EQ(role(EPGGridModel::TimeRangesRole).toStringList(), ranges);
    // Bits 10 to 13 (0x3C00) and bit 23 are set, one bit for each hour that has a programme.
    EXPECT_EQ(role(EPGGridModel::FilledHoursRole).toInt(), 0b1000'0000'0011'1100'0000'0000);
    EXPECT_EQ(role(EPGGridModel::CurrentHourRole).toInt(), 13);

    // Tomorrow, while the row loads again: the programme past midnight.
    controller->stepDay(1);
    QStringList tomorrow(24);
    tomorrow[0] = QStringLiteral("Late");
    EXPECT_EQ(role(EPGGridModel::TitlesRole).toStringList(), tomorrow);
    // Before the new answer lands, the row already shows tomorrow from what it holds: Late, which
    // runs on to 01:00, fills only hour 0.
    EXPECT_EQ(role(EPGGridModel::FilledHoursRole).toInt(), 1);
    // No hour is marked, because the clock's hour is marked on today only.
    EXPECT_EQ(role(EPGGridModel::CurrentHourRole).toInt(), -1);
    ASSERT_TRUE(resolver.answer(
        QStringLiteral("c1"), { late, programme(QStringLiteral("News"), at(1, 6, 0), at(1, 7, 0)) }));
    // Hour 0 from Late and hour 6 from News: 1 | 64.
    ASSERT_TRUE(waitUntil([&] { return role(EPGGridModel::FilledHoursRole).toInt() == (1 | 1 << 6); }));
    EXPECT_EQ(role(EPGGridModel::TitlesRole).toStringList().at(6), QStringLiteral("News"));
    EXPECT_EQ(role(EPGGridModel::TimeRangesRole).toStringList().at(6), QStringLiteral("06:00 - 07:00"));
}

TEST_F(EPGScreenControllerTest, OpeningTheChosenProgrammesChannelHandsItToLiveTV)
{
    now = QDateTime::currentDateTime();
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    controller->rowShown(QStringLiteral("c2"));
    ASSERT_TRUE(resolver.answer(QStringLiteral("c2"), { programmeFromNow(QStringLiteral("p"), 0) }));
    ASSERT_TRUE(waitUntil([&] { return resolver.waiting() == 0; }));
    pumpEvents(5);
    controller->selectProgram(QStringLiteral("c2"), now.time().hour());
    ASSERT_TRUE(controller->hasSelection());
    // The headline starts with the channel's name, then the programme's own text.
    EXPECT_TRUE(controller->detailHeadline().startsWith(QStringLiteral("Kanal 2 · ")));

    controller->openSelectedChannel();
    ASSERT_TRUE(navigation.liveTVSelectedChannel().has_value());
    EXPECT_EQ(navigation.liveTVSelectedChannel()->id, QStringLiteral("c2"));
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::liveTV);
    // The selection stays.
    EXPECT_TRUE(controller->hasSelection());

    // A channel can be opened by id without a programme being selected.
    controller->openChannel(QStringLiteral("c11"));
    EXPECT_EQ(navigation.liveTVSelectedChannel()->id, QStringLiteral("c11"));
}

TEST_F(EPGScreenControllerTest, TheContentStateFollowsLoadingErrorsAndEmptyResults)
{
    auto controller = makeController();
    controller->appear();
    // Until the queued jobs run, the screen shows the loading state.
    EXPECT_EQ(controller->contentState(), EPGScreenController::ContentState::Loading);
    EXPECT_EQ(controller->stateTitle(), QStringLiteral("Loading EPG..."));
    jobs.drain();
    EXPECT_EQ(controller->contentState(), EPGScreenController::ContentState::Grid);

    // A reload keeps nothing on screen: a search that finds nothing.
    controller->setSearchText(QStringLiteral("zzz"));
    jobs.drain();
    EXPECT_EQ(controller->contentState(), EPGScreenController::ContentState::Empty);
    EXPECT_EQ(controller->stateMessage(), QStringLiteral("No search results found"));
    controller->setSearchText(QString());
    controller->selectCategory(QStringLiteral("9"));
    jobs.drain();
    EXPECT_EQ(controller->stateMessage(), QStringLiteral("No channels found in this category"));
    controller->setTurkish(true);
    // Switching the language changes the message at once, without a reload.
    EXPECT_EQ(controller->stateMessage(), QStringLiteral("Bu kategoride kanal bulunamadı"));
}

TEST_F(EPGScreenControllerTest, AnErrorWithoutRowsShowsItsTextAndRetryLoadsAgain)
{
    // With the channel index file gone, the rows must come from the provider, whose failure is
    // then shown as the error state.
    QFile::remove(*store->channelIndexURL());
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    ASSERT_TRUE(provider.fail(QStringLiteral("live"), std::make_exception_ptr(APIError::invalidResponse())));
    ASSERT_TRUE(waitUntil([&] { return !controller->viewModel()->isLoading(); }));
    EXPECT_EQ(controller->contentState(), EPGScreenController::ContentState::Error);
    EXPECT_EQ(controller->stateTitle(), QStringLiteral("Error"));
    EXPECT_EQ(controller->stateMessage(), APIError::invalidResponse().message());

    // retry() asks for the channels again; the second answer succeeds and the grid returns.
    controller->retry();
    jobs.drain();
    ASSERT_TRUE(provider.answer(QStringLiteral("live"), channels(2)));
    ASSERT_TRUE(waitUntil([&] { return !controller->viewModel()->isLoading(); }));
    EXPECT_EQ(controller->contentState(), EPGScreenController::ContentState::Grid);
}

TEST_F(EPGScreenControllerTest, TheNowMarkerSpansTheRowsAndSitsAtTheClockTime)
{
    auto controller = makeController();
    // Before any rows load, the marker's height is 116, that is 48 plus one 68-point row.
    EXPECT_DOUBLE_EQ(controller->nowMarkerHeight(), 116);
    // At the fixture's 13:30 the offset is 13.5 hours × 176 = 2376 points.
    EXPECT_DOUBLE_EQ(controller->nowOffset(), 2376);
    controller->appear();
    jobs.drain();
    // Five rows of 68 points plus 48.
    EXPECT_DOUBLE_EQ(controller->nowMarkerHeight(), 5 * 68 + 48);
    EXPECT_EQ(EPGScreenController::hourLabels().first(), QStringLiteral("00:00"));
    EXPECT_EQ(EPGScreenController::hourLabels().last(), QStringLiteral("23:00"));
}

TEST_F(EPGScreenControllerTest, TheTimelineOpensWithThePresentInSightOnTodayOnly)
{
    // 176 points an hour, a day of 4224; the timeline opens half an hour
    // before the clock time, within the day.
    const struct
    {
        QTime clock;
        double timelineWidth;
        double scrollX;
    } cases[] = {
        { QTime(13, 30), 800, 13.5 * 176 - 88 },
        { QTime(0, 10), 800, 0 }, // not before the day's start
        { QTime(23, 50), 800, 4224 - 800 }, // not past its end
        { QTime(12, 0), 5000, 0 }, // the whole day in sight
        { QTime(12, 0), 0, 12 * 176 - 88 },
    };
    for (const auto &c : cases) {
        now = QDateTime(QDate(2026, 5, 10), c.clock);
        auto controller = makeController();
        ASSERT_TRUE(controller->showNowMarker());
        EXPECT_DOUBLE_EQ(controller->openingScrollX(c.timelineWidth), c.scrollX) << c.clock.toString().toStdString();
    }
    now = QDateTime(QDate(2026, 5, 10), QTime(13, 30));
    auto controller = makeController();
    controller->stepDay(1);
    // Only today opens at the clock time: another day starts at 0, and stepping back to today
    // gives the clock position again.
    EXPECT_DOUBLE_EQ(controller->openingScrollX(800), 0) << "another day opens at 00:00";
    controller->stepDay(-1);
    EXPECT_DOUBLE_EQ(controller->openingScrollX(800), 13.5 * 176 - 88);
}

} // namespace
