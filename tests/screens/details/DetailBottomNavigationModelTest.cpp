/*
 * Exercises the list model behind a detail page's bottom bar: seven fixed sections read through
 * item, icon, title and active roles, an active section that lights at most one row, and a select
 * call that only reports a press. The fixture builds the model over a LocalizationManager on
 * in-memory preferences whose system language list is Turkish, so titles start in Turkish and a
 * switch to English must reach the view through dataChanged.
 */
#include "app/screens/details/DetailBottomNavigationModel.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/LocalizationManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DetailBottomNavigationModelTest : public ::testing::Test
{
protected:
    MemoryPreferences prefs;
    NotificationCenter notifications;
    // The lambda gives the system language list; "tr-TR" is why the first titles are Turkish.
    LocalizationManager localization { prefs, notifications, [] { return QStringList { u"tr-TR"_s }; } };
    // Declared after localization because members are built in declaration order and the model is
    // handed that manager.
    DetailBottomNavigationModel model { localization };

    // Reads one role down every row, top to bottom, as strings.
    QStringList column(int role) const
    {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row)
            values.append(model.data(model.index(row), role).toString());
        return values;
    }
    // Collects the item keys of the rows whose ActiveRole is true; the tests expect none or one.
    QStringList activeItems() const
    {
        QStringList items;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row), DetailBottomNavigationModel::ActiveRole).toBool())
                items.append(model.data(model.index(row), DetailBottomNavigationModel::ItemRole).toString());
        return items;
    }
};

TEST_F(DetailBottomNavigationModelTest, SevenSectionsInOrderWithTitlesOfTheCurrentLanguage)
{
    EXPECT_EQ(column(DetailBottomNavigationModel::ItemRole),
        (QStringList {
            u"home"_s, u"liveTV"_s, u"movies"_s, u"series"_s, u"lists"_s, u"search"_s, u"settings"_s }));
    EXPECT_EQ(column(DetailBottomNavigationModel::IconRole),
        (QStringList { u"house"_s, u"dot.radiowaves.left.and.right"_s, u"film"_s, u"tv"_s,
            u"list.bullet.rectangle"_s, u"magnifyingglass"_s, u"gearshape"_s }));
    EXPECT_EQ(column(DetailBottomNavigationModel::TitleRole),
        (QStringList { u"Ana Sayfa"_s, u"Canlı TV"_s, u"Filmler"_s, u"Diziler"_s, u"Listeler"_s, u"Ara"_s,
            u"Ayarlar"_s }));

    // The spy is made before the switch so it counts only that switch's signals; at least one is
    // required, not an exact number.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    localization.setCurrentLanguage(AppLanguage::english);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(column(DetailBottomNavigationModel::TitleRole),
        (QStringList {
            u"Home"_s, u"Live TV"_s, u"Movies"_s, u"Series"_s, u"Lists"_s, u"Search"_s, u"Settings"_s }));
}

// Nothing is lit at first, and setting a new item moves the light rather than adding to it.
TEST_F(DetailBottomNavigationModelTest, OnlyThePagesOwnSectionIsLit)
{
    EXPECT_TRUE(activeItems().isEmpty());
    model.setActiveItem(u"movies"_s);
    EXPECT_EQ(activeItems(), QStringList { u"movies"_s });
    model.setActiveItem(u"series"_s);
    EXPECT_EQ(activeItems(), QStringList { u"series"_s });
    // A section without an item of its own lights nothing.
    model.setActiveItem(u"favorites"_s);
    EXPECT_TRUE(activeItems().isEmpty());
}

// Rows 2 and 0 exist and are reported, the already-lit movies row included; 7 lies past the last
// row (6) and -1 before the first, so neither emits. The active item stays movies, so pressing
// never moves the light.
TEST_F(DetailBottomNavigationModelTest, PressingReportsTheItemAlsoTheActiveOneAndChangesNothing)
{
    model.setActiveItem(u"movies"_s);
    QSignalSpy selected(&model, &DetailBottomNavigationModel::selected);
    model.select(2);
    model.select(0);
    model.select(7);
    model.select(-1);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(0).at(0).toString(), u"movies"_s);
    EXPECT_EQ(selected.at(1).at(0).toString(), u"home"_s);
    EXPECT_EQ(model.activeItem(), u"movies"_s);
}

} // namespace
