// The saved playlists managed from the home screen, end to end: a playlist
// added through "New List" and its sheet, edited and deleted through its
// row's menu and sheets, each step checked on the dashboard and in what the
// application stored.
#include "EndToEndFixture.h"
#include "shared/model/Playlist.h"
#include "shared/platform/FilePreferences.h"

namespace {

class HomePlaylists : public EndToEndPlayback
{
protected:
    // The saved playlists as the application stored them (its preferences
    // file, read afresh).
    QList<Playlist> storedPlaylists()
    {
        FilePreferences preferences(
            QDir(app.home()).filePath(QStringLiteral("config/zumlitv/preferences.json")));
        const std::optional<QByteArray> bytes = preferences.data(QStringLiteral("playlists"));
        QList<Playlist> playlists;
        if (!bytes)
            return playlists;
        for (const QJsonValue &value : QJsonDocument::fromJson(*bytes).array()) {
            try {
                playlists << Playlist::fromJson(value.toObject());
            } catch (...) {
                return {};
            }
        }
        return playlists;
    }

    static QStringList names(const QList<Playlist> &playlists)
    {
        QStringList names;
        for (const Playlist &playlist : playlists)
            names << playlist.name;
        return names;
    }

    // Waits until the dashboard lists `wanted` (by name, in order) under
    // the count of them, and the store holds the same; false with what was
    // seen in the test's output.
    bool listed(const QStringList &wanted, const char *step)
    {
        QStringList shown;
        QString count;
        QStringList stored;
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(200)) {
            shown = shownTexts(QStringLiteral("playlistRowName"));
            count = textOf(QStringLiteral("playlistCount"));
            stored = names(storedPlaylists());
            if (shown == wanted && count == QString::number(wanted.size()) && stored == wanted)
                return true;
        }
        ADD_FAILURE() << step << ": the dashboard shows " << count.toStdString() << " playlists, \""
                      << shown.join(QStringLiteral("\", \"")).toStdString() << "\"; stored: \""
                      << stored.join(QStringLiteral("\", \"")).toStdString() << "\"; wanted \""
                      << wanted.join(QStringLiteral("\", \"")).toStdString() << "\"\n"
                      << why();
        return false;
    }

    // Waits until the sheet marked by `item` has closed (a closed sheet
    // leaves the window's items, or stays hidden among them).
    bool closed(const QString &item)
    {
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(200)) {
            const auto found = app.item(item);
            if (!found || !found->value(QStringLiteral("visible")).toBool())
                return true;
        }
        ADD_FAILURE() << item.toStdString() << " stays open\n" << why();
        return false;
    }

    std::optional<Playlist> stored(const QString &name)
    {
        for (const Playlist &playlist : storedPlaylists()) {
            if (playlist.name == name)
                return playlist;
        }
        return std::nullopt;
    }
};

TEST_F(HomePlaylists, APlaylistIsAddedEditedAndDeletedThroughTheHomeScreensSheets)
{
    logInWithXtream(s_provider->password());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(app.waitForItem(QStringLiteral("bottomBarEntry_home"), 60000)) << why();
    ASSERT_TRUE(waitForTheCatalogue()) << "the catalogue download did not end\n" << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("homeDashboard"), 60000)) << why();
    ASSERT_TRUE(listed({ QStringLiteral("Demo") }, "after the login"));
    const std::optional<Playlist> first = stored(QStringLiteral("Demo"));
    ASSERT_TRUE(first);

    // Added: a second account on the same server, through "New List".
    ASSERT_TRUE(app.click(QStringLiteral("newPlaylistButton"))) << why();
    ASSERT_TRUE(app.type(QStringLiteral("addNameInput"), QStringLiteral("Evening"))) << why();
    ASSERT_TRUE(app.type(QStringLiteral("addServerInput"), s_provider->baseUrl())) << why();
    ASSERT_TRUE(app.type(QStringLiteral("addUsernameInput"), QStringLiteral("evening"))) << why();
    ASSERT_TRUE(app.type(QStringLiteral("addPasswordInput"), QStringLiteral("later"))) << why();
    ASSERT_TRUE(app.click(QStringLiteral("addSave"))) << why();
    ASSERT_TRUE(closed(QStringLiteral("addPlaylistSheet"))) << why();
    ASSERT_TRUE(listed({ QStringLiteral("Demo"), QStringLiteral("Evening") }, "after the add"));
    const std::optional<Playlist> added = stored(QStringLiteral("Evening"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->username.toStdString(), "evening");
    EXPECT_EQ(added->serverURL.toStdString(), s_provider->baseUrl().toStdString());
    EXPECT_EQ(added->playlistType, PlaylistType::xtreamCodes);
    app.grab(QStringLiteral("home-after-add"));

    // Edited from its row's menu: a new name and username, the same record.
    ASSERT_TRUE(app.click(QStringLiteral("rowMenuButton_1"))) << why();
    ASSERT_TRUE(app.click(QStringLiteral("rowMenu_edit"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("editNameInput"), 30000)) << why();
    EXPECT_EQ(textOf(QStringLiteral("editNameInput")).toStdString(), "Evening") << "the sheet opened for row 2";
    ASSERT_TRUE(app.type(QStringLiteral("editNameInput"), QStringLiteral("Evening News"))) << why();
    ASSERT_TRUE(app.type(QStringLiteral("editUsernameInput"), QStringLiteral("news"))) << why();
    ASSERT_TRUE(app.click(QStringLiteral("editUpdate"))) << why();
    ASSERT_TRUE(closed(QStringLiteral("editPlaylistSheet"))) << why();
    ASSERT_TRUE(listed({ QStringLiteral("Demo"), QStringLiteral("Evening News") }, "after the edit"));
    const std::optional<Playlist> edited = stored(QStringLiteral("Evening News"));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->id, added->id);
    EXPECT_EQ(edited->username.toStdString(), "news");
    app.grab(QStringLiteral("home-after-edit"));

    // Deleted from its row's menu: the first playlist stays, and stays
    // the active one.
    ASSERT_TRUE(app.click(QStringLiteral("rowMenuButton_1"))) << why();
    ASSERT_TRUE(app.click(QStringLiteral("rowMenu_delete"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("deleteName"), 30000)) << why();
    EXPECT_EQ(textOf(QStringLiteral("deleteName")).toStdString(), "Evening News");
    ASSERT_TRUE(app.click(QStringLiteral("deleteConfirm"))) << why();
    ASSERT_TRUE(closed(QStringLiteral("deletePlaylistSheet"))) << why();
    ASSERT_TRUE(listed({ QStringLiteral("Demo") }, "after the delete"));
    EXPECT_EQ(stored(QStringLiteral("Demo"))->id, first->id);
    EXPECT_TRUE(shownAndEnabled(app.item(QStringLiteral("bottomBarEntry_movies"))));
    app.grab(QStringLiteral("home-after-delete"));
}

} // namespace
