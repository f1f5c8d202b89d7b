/*
 * Tests ComponentPreload by writing small QML documents to a temporary directory and then deleting
 * them, so a later create can only succeed from the engine's type cache. The fixture ties each
 * preload to its engine's root context. settle polls the preload's status with a deadline, and
 * answerFrom trims the cache before creating, so only types the preload still holds survive.
 * Together the tests show that a source is compiled only once the preload is active with a source
 * set, and is let go when the source changes.
 */
#include "app/screens/movies/ComponentPreload.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A document on disk that the test removes again, so that only the
// engine's type cache can still make it.
class PreloadFixture : public ::testing::Test
{
protected:
    QUrl write(const QString &name, int answer)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("import QtQml\nQtObject { property int answer: %1 }\n").arg(answer).toUtf8());
        return QUrl::fromLocalFile(file.fileName());
    }

    void remove(const QUrl &url) { ASSERT_TRUE(QFile::remove(url.toLocalFile())); }

    std::unique_ptr<ComponentPreload> makePreload()
    {
        auto preload = std::make_unique<ComponentPreload>();
        // Setting the engine's root context on the preload is what gives it an engine to compile
        // with.
        QQmlEngine::setContextForObject(preload.get(), engine.rootContext());
        return preload;
    }

    static bool settle(ComponentPreload &preload, const QString &status)
    {
        // Polls for up to five seconds and returns false if the status never reaches the wanted
        // value.
        QDeadlineTimer deadline(5000);
        while (preload.status() != status && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return preload.status() == status;
    }

    // What the engine makes of `url` now, with the unheld types let go.
    int answerFrom(const QUrl &url)
    {
        // trimComponentCache drops types no one holds, so the create below succeeds only from a
        // held type or a file still on disk.
        engine.trimComponentCache();
        QQmlComponent component(&engine, url);
        std::unique_ptr<QObject> object(component.create());
        // Returns -1 when creation fails, such as for a deleted file whose type is no longer held.
        return object ? object->property("answer").toInt() : -1;
    }

    QTemporaryDir dir;
    QQmlEngine engine;
};

TEST_F(PreloadFixture, AnActiveSourceIsCompiledAndHeldUntilTheSourceChanges)
{
    const QUrl page = write(QStringLiteral("Page.qml"), 42);
    auto preload = makePreload();
    preload->setSource(page);
    preload->setActive(true);
    ASSERT_TRUE(settle(*preload, QStringLiteral("ready"))) << preload->status().toStdString();

    remove(page);
    EXPECT_EQ(answerFrom(page), 42); // made from what the preload holds

    const QUrl other = write(QStringLiteral("Other.qml"), 7);
    preload->setSource(other);
    ASSERT_TRUE(settle(*preload, QStringLiteral("ready")));
    // Changing the source released Page.qml, so with its file gone it can no longer be made.
    EXPECT_EQ(answerFrom(page), -1); // let go: the file is gone
    remove(other);
    EXPECT_EQ(answerFrom(other), 7);
}

TEST_F(PreloadFixture, NothingIsReadBeforeItIsActiveWithASource)
{
    const QUrl page = write(QStringLiteral("Page.qml"), 42);
    const struct
    {
        const char *name;
        bool active;
        bool withSource;
    } cases[] = {
        { "inactive", false, true },
        { "no source", true, false },
    };
    for (const auto &c : cases) {
        auto preload = makePreload();
        if (c.withSource)
            preload->setSource(page);
        preload->setActive(c.active);
        QCoreApplication::processEvents();
        EXPECT_EQ(preload->status(), QStringLiteral("none")) << c.name;
    }

    // Started only now: the document is already gone.
    auto preload = makePreload();
    preload->setSource(page);
    remove(page);
    // The file is removed before activation, so the compile finds nothing and the status ends as
    // "error".
    preload->setActive(true);
    EXPECT_TRUE(settle(*preload, QStringLiteral("error"))) << preload->status().toStdString();
}

} // namespace
