#pragma once

// The fixtures of the end-to-end runs: the demo provider on 127.0.0.1 (one
// per test program) and the application on the virtual display with a
// fresh home, driven through its automation channel, with helpers that
// log in, open sections and read what the players show.
#include "AppUnderTest.h"
#include "DemoProviderProcess.h"
#include "ScreenPicture.h"
#include "VirtualDisplay.h"
#include "shared/providers/APIError.h"
#include "tests/support/MachineLoad.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

class EndToEnd : public ::testing::Test
{
protected:
    // One provider for the whole run: its first start makes the test media
    // and the catalogue, later ones read them from the build's cache.
    static void SetUpTestSuite()
    {
        s_provider = new DemoProviderProcess;
        if (!s_provider->start())
            s_providerError = s_provider->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_provider;
        s_provider = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_providerError.empty()) << s_providerError;
        ASSERT_TRUE(display.isValid()) << display.error().toStdString();
        ASSERT_TRUE(s_provider->misbehave(QStringLiteral("off")));
        // The application meets the provider's TMDB and OpenSubtitles, and
        // keeps this test's pictures in a folder of its own.
        const auto environment = s_provider->standInEnvironment();
        ASSERT_EQ(environment.size(), 5) << s_provider->output().toStdString();
        app.setEnvironment(environment);
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        app.setOutputFolder(QDir(QStringLiteral(ZUMLI_E2E_OUTPUT_DIR))
                                .filePath(QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.')
                                    + QString::fromLatin1(test->name())));
        ASSERT_TRUE(app.start(display.name())) << app.error().toStdString() << "\n"
                                               << app.output().toStdString();
    }

    void TearDown() override
    {
        // A script error fails the run wherever it came from: a screen
        // that half works may still let every step above pass.
        const QStringList scriptErrors = app.scriptErrors();
        EXPECT_TRUE(scriptErrors.isEmpty()) << "the application printed script errors:\n  "
                                            << scriptErrors.join(QStringLiteral("\n  ")).toStdString();
        if (!HasFailure())
            return;
        // The picture and the named items as they were, for the reader.
        const QString name = QStringLiteral("failure-")
            + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        app.grab(name);
        QFile state(QDir(app.outputFolder()).filePath(name + QStringLiteral(".json")));
        if (state.open(QIODevice::WriteOnly))
            state.write(QJsonDocument(app.command(QStringLiteral("state"))).toJson());
    }

    // From a fresh home to the login screen, as a new user: past the
    // welcome screen, "API Login" chosen, a playlist name and the account
    // typed, submitted.
    void logInWithXtream(const QString &password)
    {
        ASSERT_TRUE(app.click(QStringLiteral("onboardingContinueButton"), 30000)) << why();
        ASSERT_TRUE(app.click(QStringLiteral("loginMethodXtream"), 30000)) << why();
        ASSERT_TRUE(app.type(QStringLiteral("loginNameField"), QStringLiteral("Demo"))) << why();
        ASSERT_TRUE(app.type(QStringLiteral("loginServerField"), s_provider->baseUrl())) << why();
        ASSERT_TRUE(app.type(QStringLiteral("loginUsernameField"), s_provider->username())) << why();
        ASSERT_TRUE(app.type(QStringLiteral("loginPasswordField"), password)) << why();
        ASSERT_TRUE(app.click(QStringLiteral("loginSubmitButton"))) << why();
    }

    // After a new login the main navigation downloads the catalogue under
    // the refreshing overlay, which dims the window and takes every click
    // until the download ends. Waits (bounded) until it came and went;
    // false with the reason in error(). A download too short to be seen
    // counts as done.
    bool waitForTheCatalogue()
    {
        const auto overlayShown
            = [](const QJsonObject &item) { return item.value(QStringLiteral("visible")).toBool(); };
        const auto overlayGone
            = [](const QJsonObject &item) { return !item.value(QStringLiteral("visible")).toBool(); };
        app.waitForItem(QStringLiteral("refreshCard"), 10000, overlayShown);
        return bool(app.waitForItem(QStringLiteral("refreshCard"), 120000, overlayGone));
    }

    // Why a step failed: the reason and what the application printed.
    std::string why()
    {
        return app.error().toStdString() + "\n--- application output:\n" + app.output().toStdString();
    }

    static inline DemoProviderProcess *s_provider = nullptr;
    static inline std::string s_providerError;
    VirtualDisplay display;
    AppUnderTest app;
};

// The region of a named item in the main window's picture. (Places and
// sizes come as fractional numbers, which QJsonValue::toInt() would read
// as 0.)
inline QRect itemRect(const QJsonObject &item)
{
    const auto number = [&item](const char *key) { return item.value(QLatin1String(key)).toDouble(); };
    return QRectF(number("x"), number("y"), number("width"), number("height")).toAlignedRect();
}

// The waits for a picture to move are waits on first frames: a player
// window that just opened (full screen, the mini-player) or took the
// picture back compiles its shaders and draws its first frames, and each
// look at the whole screen is an ffmpeg process of its own. On a loaded
// machine all of that takes longer by MachineLoad's factor (one look took
// 9 s at four times the cores): `timeoutMs` is the wait on a quiet machine,
// stretched by it. A picture that never moves fails either way.

// Whether the picture inside `region` moves: two grabs a little apart,
// retried until `timeoutMs` (stretched for the load) ran out.
inline bool pictureMoves(const std::function<QImage()> &grab, const QRect &region, int timeoutMs)
{
    const int limitMs = MachineLoad::allowFor(timeoutMs);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        const QImage first = grab();
        QThread::msleep(400);
        const QImage second = grab();
        if (!first.isNull() && first.size() == second.size()
            && ScreenPicture::changedShare(first, second, region) > 0.02)
            return true;
        QThread::msleep(200);
    }
    return false;
}

// Grabs in a row that must differ for a picture to count as playing: a
// control fading in or out (a third of a second) spans at most two.
constexpr int kChangesInARow = 4;

// Whether the picture inside `region` plays: kChangesInARow successive
// grabs each differ from the one before, tried until `timeoutMs` (stretched
// for the load) ran out. Screens that come in move too: callers look once
// the player shows that it plays, when they have settled.
inline bool picturePlays(const std::function<QImage()> &grab, const QRect &region, int timeoutMs)
{
    const int limitMs = MachineLoad::allowFor(timeoutMs);
    QElapsedTimer timer;
    timer.start();
    QImage previous = grab();
    int inARow = 0;
    while (timer.elapsed() < limitMs) {
        QThread::msleep(300);
        const QImage next = grab();
        const bool changed = !previous.isNull() && previous.size() == next.size()
            && ScreenPicture::changedShare(previous, next, region) > 0.02;
        inARow = changed ? inARow + 1 : 0;
        if (inARow >= kChangesInARow)
            return true;
        previous = next;
    }
    return false;
}

// The runs that play: logged in, a section of the bottom bar opened, and
// helpers that read what the players show.
class EndToEndPlayback : public EndToEnd
{
protected:
    // Logged in and on the main navigation, then `section` of the bottom
    // bar opened and its `firstItem` shown.
    std::optional<QJsonObject> logInAndOpen(const QString &section, const QString &firstItem)
    {
        logInWithXtream(s_provider->password());
        if (HasFatalFailure())
            return std::nullopt;
        if (!app.waitForItem(QStringLiteral("bottomBarEntry_home"), 60000)) {
            ADD_FAILURE() << "the main navigation did not open\n" << why();
            return std::nullopt;
        }
        if (!waitForTheCatalogue()) {
            ADD_FAILURE() << "the catalogue download did not end\n" << why();
            return std::nullopt;
        }
        return open(section, firstItem);
    }

    // `section` of the bottom bar opened with one click, and its
    // `firstItem` shown.
    std::optional<QJsonObject> open(const QString &section, const QString &firstItem)
    {
        const QString entry = QStringLiteral("bottomBarEntry_") + section;
        const auto selected
            = [](const QJsonObject &item) { return item.value(QStringLiteral("selected")).toBool(); };
        if (!app.click(entry, 30000) || !app.waitForItem(entry, 30000, selected)) {
            ADD_FAILURE() << "the bottom bar did not open " << section.toStdString() << "\n" << why();
            return std::nullopt;
        }
        const auto found = app.waitForItem(firstItem, 30000);
        if (!found)
            ADD_FAILURE() << section.toStdString() << " showed no " << firstItem.toStdString() << "\n"
                          << why();
        return found;
    }

    // The texts of the shown items named `name`, in their order.
    QStringList shownTexts(const QString &name)
    {
        QStringList texts;
        for (const QJsonValue &value :
            app.command(QStringLiteral("state")).value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = value.toObject();
            if (item.value(QStringLiteral("name")).toString() == name
                && item.value(QStringLiteral("visible")).toBool())
                texts << item.value(QStringLiteral("text")).toString();
        }
        return texts;
    }

    QString textOf(const QString &name)
    {
        const auto found = app.item(name);
        return found ? found->value(QStringLiteral("text")).toString() : QString();
    }

    // A property of the object named `name`, shown or not (invalid when
    // there is none).
    QJsonValue property(const QString &name, const QString &property)
    {
        const QJsonObject answer = app.command(QStringLiteral("get %1 %2").arg(name, property));
        return answer.value(QStringLiteral("ok")).toBool() ? answer.value(QStringLiteral("value"))
                                                           : QJsonValue(QJsonValue::Undefined);
    }

    // Waits until `name`, a shown playback position ("0:00"), is past the
    // start; false with the reason in the test's output.
    bool positionPassesTheStart(const QString &name, int timeoutMs)
    {
        static const QRegularExpression pastZero(QStringLiteral("^[0-9:]*[1-9][0-9:]*$"));
        QString shown;
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(200)) {
            shown = textOf(name);
            if (pastZero.match(shown).hasMatch())
                return true;
        }
        ADD_FAILURE() << "the playback position stays at \"" << shown.toStdString() << "\"\n" << why();
        return false;
    }

    // Waits until the number `property` of `name` grows between two reads
    // (a playback position moving on); false with the reason in the test's
    // output.
    bool keepsGrowing(const QString &name, const QString &property, int timeoutMs)
    {
        double last = -1;
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(200)) {
            const QJsonValue value = this->property(name, property);
            if (!value.isDouble())
                continue;
            if (last >= 0 && value.toDouble() > last)
                return true;
            last = value.toDouble();
        }
        ADD_FAILURE() << name.toStdString() << "." << property.toStdString() << " stays at " << last << "\n"
                      << why();
        return false;
    }

    bool clickAmongControls(const QString &target, const QString &picture, const QString &centre,
        int timeoutMs, const std::function<bool()> &done = {})
    {
        return app.clickAmongControls(target, picture, centre, timeoutMs, done);
    }

    // What the episode player shows as the title of an episode of the
    // series titled `seriesTitle` (the name the series page shows, TMDB's):
    // "Season S Episode E: " and TMDB's name of the episode, as the
    // provider's stand-in TMDB gives it. One title for each series of that
    // title in the catalogue; none when TMDB does not know it.
    QStringList episodeTitles(const QString &seriesTitle, int season, int episode)
    {
        QString key;
        for (const auto &[name, value] : s_provider->standInEnvironment()) {
            if (name == QLatin1String("ZUMLI_TMDB_API_KEY"))
                key = value;
        }
        const QString keyed = QStringLiteral("api_key=") + QString::fromLatin1(QUrl::toPercentEncoding(key));
        const QJsonArray found = QJsonDocument::fromJson(
            s_provider->get(QStringLiteral("/tmdb/3/search/tv?%1&query=%2")
                                .arg(keyed, QString::fromLatin1(QUrl::toPercentEncoding(seriesTitle)))))
                                     .object()
                                     .value(QStringLiteral("results"))
                                     .toArray();
        QStringList titles;
        for (const QJsonValue &value : found) {
            const QJsonObject series = value.toObject();
            if (series.value(QStringLiteral("name")).toString() != seriesTitle)
                continue;
            const QString name = QJsonDocument::fromJson(
                s_provider->get(QStringLiteral("/tmdb/3/tv/%1/season/%2/episode/%3?%4&language=en-US")
                                    .arg(series.value(QStringLiteral("id")).toInteger())
                                    .arg(season)
                                    .arg(episode)
                                    .arg(keyed)))
                                     .object()
                                     .value(QStringLiteral("name"))
                                     .toString();
            if (!name.isEmpty())
                titles << QStringLiteral("Season %1 Episode %2: %3").arg(season).arg(episode).arg(name);
        }
        return titles;
    }

    // Waits until the episode player's title is one of `wanted`; false
    // with what it showed in the test's output.
    bool episodeTitleIsOneOf(const QStringList &wanted, int timeoutMs)
    {
        QString shown;
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(200)) {
            shown = property(QStringLiteral("episodeTitle"), QStringLiteral("text")).toString();
            if (wanted.contains(shown))
                return true;
        }
        ADD_FAILURE() << "the episode player shows \"" << shown.toStdString() << "\", not one of \""
                      << wanted.join(QStringLiteral("\", \"")).toStdString() << "\"\n"
                      << why();
        return false;
    }

    std::function<QImage()> mainWindow(const QString &pictureName)
    {
        return [this, pictureName] { return app.grab(pictureName); };
    }

    // The whole screen, kept as `name`.png (the last grab of each step).
    std::function<QImage()> wholeScreen(const QString &name)
    {
        return [this, name] {
            QDir().mkpath(app.outputFolder());
            const QString path = QDir(app.outputFolder()).filePath(name + QStringLiteral(".png"));
            return display.grab(path) ? QImage(path) : QImage();
        };
    }
};
