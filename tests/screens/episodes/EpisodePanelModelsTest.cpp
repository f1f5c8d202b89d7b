// The side panel's season chips and episode rows when another season is
// chosen: the chips only move their marks and the rows change in place, so
// a list showing them keeps its items instead of making them all again.
#include "app/screens/episodes/EpisodeRowsModel.h"
#include "app/screens/episodes/EpisodeSeasonChipsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Flattens every dataChanged signal into the rows it covers, reading arguments 0 and 1 as the
// top-left and bottom-right indexes; a signal over rows 1 to 2 gives {1, 2}.
QList<int> changedRows(const QSignalSpy &spy)
{
    QList<int> rows;
    for (const QList<QVariant> &signal : spy) {
        const int first = signal.at(0).toModelIndex().row();
        const int last = signal.at(1).toModelIndex().row();
        for (int row = first; row <= last; ++row)
            rows.append(row);
    }
    return rows;
}

// Reads SelectedRole from every chip, top to bottom, so a whole selection state can be compared in
// one go.
QList<bool> marks(const EpisodeSeasonChipsModel &chips)
{
    QList<bool> selected;
    for (int row = 0; row < chips.rowCount(); ++row)
        selected.append(chips.data(chips.index(row), EpisodeSeasonChipsModel::SelectedRole).toBool());
    return selected;
}

// Ids are season × 100 + number (season 2, episode 1 is "201"), so rows of different seasons never
// share an id and a kept row must visibly change.
QList<Episode> season(qint64 seasonNumber, int count)
{
    QList<Episode> episodes;
    for (int num = 1; num <= count; ++num) {
        Episode episode;
        episode.id = QString::number(seasonNumber * 100 + num);
        episode.num = num;
        episode.title = QStringLiteral("S%1 E%2").arg(seasonNumber).arg(num);
        episodes.append(episode);
    }
    return episodes;
}

// Lists the EpisodeIdRole of every row in order, to check which season the model is showing.
QStringList ids(const EpisodeRowsModel &rows)
{
    QStringList listed;
    for (int row = 0; row < rows.rowCount(); ++row)
        listed.append(rows.data(rows.index(row), EpisodeRowsModel::EpisodeIdRole).toString());
    return listed;
}

} // namespace

TEST(EpisodeSeasonChipsModelTest, ChoosingASeasonMovesOnlyTheMarks)
{
    EpisodeSeasonChipsModel chips;
    // Fatal mode ends the test as soon as the model breaks a QAbstractItemModel rule while rows or
    // data change.
    QAbstractItemModelTester tester(&chips, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The repeated 2 checks that two chips can carry the same season number.
    chips.setSeasons({ 1, 2, 2, 12 });
    ASSERT_EQ(chips.rowCount(), 4);
    // Row 3 holds season 12; its label is "S" followed by the number, and its number role returns
    // it as a 64-bit integer.
    EXPECT_EQ(chips.data(chips.index(3), EpisodeSeasonChipsModel::LabelRole).toString(), QStringLiteral("S12"));
    EXPECT_EQ(chips.data(chips.index(3), EpisodeSeasonChipsModel::SeasonNumberRole).toLongLong(), 12);
    EXPECT_EQ(marks(chips), QList<bool>({ false, false, false, false })) << "nothing chosen, nothing marked";

    QSignalSpy resets(&chips, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&chips, &QAbstractItemModel::dataChanged);
    // Each step lists the rows whose mark changes. Choosing 2 marks rows 1 and 2. Moving to 12
    // unmarks those and marks 3, giving {1, 2, 3}. Choosing 12 again changes nothing, and 7 only
    // unmarks row 3. nullopt then finds nothing left to unmark.
    const struct
    {
        std::optional<qint64> chosen;
        QList<bool> marked;
        QList<int> told; // the rows whose change is signalled
    } cases[] = {
        { 2, { false, true, true, false }, { 1, 2 } }, // both chips of a repeated number
        { 12, { false, false, false, true }, { 1, 2, 3 } },
        { 12, { false, false, false, true }, {} },
        { 7, { false, false, false, false }, { 3 } }, // a number without a chip
        { std::nullopt, { false, false, false, false }, {} },
    };
    for (const auto &c : cases) {
        // Cleared before each step, so only that step's signals are counted.
        changes.clear();
        chips.setSelected(c.chosen);
        EXPECT_EQ(marks(chips), c.marked) << "season " << c.chosen.value_or(-1);
        EXPECT_EQ(changedRows(changes), c.told) << "season " << c.chosen.value_or(-1);
    }
    // Changing the choice alone never resets the model.
    EXPECT_EQ(resets.size(), 0);

    chips.setSeasons({ 1, 2, 2, 12 });
    EXPECT_EQ(resets.size(), 0) << "the same seasons keep their chips";
    chips.setSelected(1);
    // Setting a different list resets once. The chosen number 1 is then marked on the new first
    // chip.
    chips.setSeasons({ 1, 2, 3 });
    EXPECT_EQ(resets.size(), 1) << "other seasons make other chips";
    EXPECT_EQ(marks(chips), QList<bool>({ true, false, false })) << "the mark stays with the chosen number";
}

TEST(EpisodeRowsModelTest, AnotherSeasonChangesTheRowsInPlace)
{
    // The model is given a function that returns the interface language; here it is always
    // English.
    EpisodeRowsModel rows([] { return AppLanguage::english; });
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
    QList<qint64> progressAskedFor;
    // Builds a progress lookup for one season that logs season × 100 + number for each question
    // and always answers 600 of 1200.
    const auto progressOf = [&](qint64 seasonNumber) {
        return [&, seasonNumber](qint64 num) -> std::optional<std::pair<double, double>> {
            progressAskedFor.append(seasonNumber * 100 + num);
            return std::pair(600.0, 1200.0);
        };
    };

    // Traced from an empty model: 3 rows are inserted; going 3→2 keeps rows 0–1 and removes 1; 2→4
    // keeps 0–1 and inserts 2; 4→4 changes all four; 4→0 removes all four and signals no change.
    const struct
    {
        qint64 seasonNumber;
        int count;
        QList<int> changed; // rows kept and told to show the new season
        int insertedRows;
        int removedRows;
    } cases[] = {
        { 1, 3, {}, 3, 0 },
        { 2, 2, { 0, 1 }, 0, 1 },
        { 3, 4, { 0, 1 }, 2, 0 },
        { 4, 4, { 0, 1, 2, 3 }, 0, 0 },
        { 5, 0, {}, 0, 4 },
    };
    for (const auto &c : cases) {
        changes.clear();
        inserted.clear();
        removed.clear();
        rows.setEpisodes(season(c.seasonNumber, c.count), progressOf(c.seasonNumber));
        QStringList expected;
        for (const Episode &episode : season(c.seasonNumber, c.count))
            expected.append(episode.id);
        EXPECT_EQ(ids(rows), expected) << "season " << c.seasonNumber;
        EXPECT_EQ(changedRows(changes), c.changed) << "season " << c.seasonNumber;
        // Row count of the first insert or remove signal, found as last − first + 1 from its
        // arguments (parent, first, last), with 0 when there was no signal.
        const auto spanOf = [](const QSignalSpy &spy) {
            return spy.isEmpty() ? 0 : spy.first().at(2).toInt() - spy.first().at(1).toInt() + 1;
        };
        EXPECT_EQ(spanOf(inserted), c.insertedRows) << "season " << c.seasonNumber;
        EXPECT_EQ(spanOf(removed), c.removedRows) << "season " << c.seasonNumber;
        // The log is cleared just before the read. Finding exactly one question shows that
        // progress is fetched when the data is read, through the newest season's lookup.
        if (c.count > 0) {
            progressAskedFor.clear();
            // 600 of 1200 gives a progress of 0.5.
            EXPECT_DOUBLE_EQ(rows.data(rows.index(c.count - 1), EpisodeRowsModel::ProgressRole).toDouble(), 0.5);
            EXPECT_EQ(progressAskedFor, QList<qint64>({ c.seasonNumber * 100 + c.count }))
                << "progress is read under the listed season";
        }
    }
    EXPECT_EQ(resets.size(), 0);
}

TEST(EpisodeRowsModelTest, AnotherPlayingEpisodeMovesTheMarkAndRereadsProgress)
{
    EpisodeRowsModel rows([] { return AppLanguage::english; });
    double savedPosition = 0;
    // Only episode 1 has a saved place, and that place is read from savedPosition each time the
    // lookup is asked.
    rows.setEpisodes(season(1, 3), [&](qint64 num) -> std::optional<std::pair<double, double>> {
        return num == 1 ? std::optional(std::pair(savedPosition, 1200.0)) : std::nullopt;
    });
    rows.setCurrentEpisodeId(QStringLiteral("101"));
    // At position 0 the first row's progress is 0.
    EXPECT_DOUBLE_EQ(rows.data(rows.index(0), EpisodeRowsModel::ProgressRole).toDouble(), 0);

    QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
    savedPosition = 300; // leaving the first episode saved its place
    // Moving the current episode must send one dataChanged signal carrying both IsCurrentRole and
    // ProgressRole.
    rows.setCurrentEpisodeId(QStringLiteral("102"));
    ASSERT_EQ(changes.size(), 1);
    const auto roles = changes.first().at(2).value<QList<int>>();
    EXPECT_TRUE(roles.contains(EpisodeRowsModel::IsCurrentRole));
    EXPECT_TRUE(roles.contains(EpisodeRowsModel::ProgressRole)) << "the bar of the episode left is not redrawn";
    // The place saved in the meantime is read again: 300 of 1200 gives 0.25.
    EXPECT_DOUBLE_EQ(rows.data(rows.index(0), EpisodeRowsModel::ProgressRole).toDouble(), 0.25);
    EXPECT_FALSE(rows.data(rows.index(0), EpisodeRowsModel::IsCurrentRole).toBool());
    EXPECT_TRUE(rows.data(rows.index(1), EpisodeRowsModel::IsCurrentRole).toBool());
}
