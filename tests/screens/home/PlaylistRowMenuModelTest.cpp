/*
 * Checks the context menu model for a playlist row. It has an edit entry and a destructive delete
 * entry, titled in the selected language, and setLanguage signals its changes. rowsOf reads every
 * row through the model's action, title and destructive roles, the same path a view uses.
 */
#include "app/screens/home/PlaylistRowMenuModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Row
{
    QString action;
    QString title;
    bool destructive;
};

// Reads each row by index through the custom roles, so the test sees the model's data() as a view
// would.
QList<Row> rowsOf(const PlaylistRowMenuModel &model)
{
    QList<Row> rows;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex at = model.index(i);
        rows.append({ at.data(PlaylistRowMenuModel::ActionRole).toString(),
            at.data(PlaylistRowMenuModel::TitleRole).toString(),
            at.data(PlaylistRowMenuModel::DestructiveRole).toBool() });
    }
    return rows;
}

} // namespace

TEST(PlaylistRowMenuModel, OffersEditThenADestructiveDeleteInEitherLanguage)
{
    const struct
    {
        QString language;
        QString edit;
        QString remove;
    } cases[] = {
        { QStringLiteral("tr"), QStringLiteral("Düzenle"), QStringLiteral("Sil") },
        { QStringLiteral("en"), QStringLiteral("Edit"), QStringLiteral("Delete") },
    };
    // Each language is set on a fresh model, so the titles depend only on that one setLanguage
    // call.
    for (const auto &c : cases) {
        PlaylistRowMenuModel model;
        model.setLanguage(c.language);
        const QList<Row> rows = rowsOf(model);
        ASSERT_EQ(rows.size(), 2) << c.language.toStdString();
        EXPECT_EQ(rows[0].action, QStringLiteral("edit"));
        EXPECT_EQ(rows[0].title, c.edit);
        EXPECT_FALSE(rows[0].destructive);
        EXPECT_EQ(rows[1].action, QStringLiteral("delete"));
        EXPECT_EQ(rows[1].title, c.remove);
        EXPECT_TRUE(rows[1].destructive);
    }
}

TEST(PlaylistRowMenuModel, ASwitchOfLanguageRetitlesTheEntriesAndAnUnknownCodeIsIgnored)
{
    PlaylistRowMenuModel model;
    model.setLanguage(QStringLiteral("tr"));
    QSignalSpy titles(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy language(&model, &PlaylistRowMenuModel::languageChanged);

    // Switching from tr to en emits one dataChanged for the titles and one languageChanged.
    model.setLanguage(QStringLiteral("en"));
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(language.size(), 1);
    EXPECT_EQ(rowsOf(model)[1].title, QStringLiteral("Delete"));

    // An unknown code is ignored and the language stays en, so setting en again is no change and
    // emits nothing.
    model.setLanguage(QStringLiteral("de"));
    model.setLanguage(QStringLiteral("en"));
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(model.language(), QStringLiteral("en"));
}
