// The style guard: the real application against the demo provider, walked
// through every screen, sheet, menu and popup (ScreenTour). At each stop
// nothing on screen may be drawn by a stock Qt Quick Controls style, and no
// open popup may reach outside the window, in any theme and language; with
// ZUMLI_GALLERY_DIR set it also keeps a picture of each stop in each look
// there (scripts/screens.sh).
#include "AppUnderTest.h"
#include "DemoProviderProcess.h"
#include "ScreenTour.h"
#include "VirtualDisplay.h"
#include "shared/model/Movie.h"
#include "shared/model/Playlist.h"
#include "shared/persistence/AppSettings.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/FilePreferences.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <iostream>
#include <iterator>

namespace {

struct Look
{
    const char *theme; // ThemeManager's themeMode
    const char *language; // LocalizationManager's language
};

// Each look differs from the one before it (and the last from the first)
// in the theme or the language only, so going round costs one change a
// step.
constexpr Look kLooks[] { { "dark", "en" }, { "light", "en" }, { "light", "tr" }, { "dark", "tr" } };
constexpr int kLookCount = int(std::size(kLooks));

QString lookName(const Look &look)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(look.theme), QLatin1String(look.language));
}

class StyleGuard : public ::testing::Test
{
protected:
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

    // The look chosen before the first start, as a user would have left it.
    void seedPreferences(const Look &look)
    {
        const QString folder = QDir(app.home()).filePath(QStringLiteral("config/zumlitv"));
        QDir().mkpath(folder);
        FilePreferences preferences(folder + QStringLiteral("/preferences.json"));
        preferences.setValue(QStringLiteral("app_theme_mode"), QString::fromLatin1(look.theme));
        preferences.setValue(QStringLiteral("app_language"), QString::fromLatin1(look.language));
        // The demo account's favourite films are full (of films its
        // catalogue does not hold): a heart's add is refused, and says so.
        Playlist demo;
        demo.serverURL = s_provider->baseUrl();
        demo.username = s_provider->username();
        demo.playlistType = PlaylistType::xtreamCodes;
        QJsonArray films;
        for (qsizetype i = 1; i <= StorageService::favoritesLimit; ++i) {
            Movie film;
            film.streamId = 900000 + i;
            film.id = QString::number(film.streamId);
            film.name = QStringLiteral("Kept %1").arg(i);
            films.append(film.toJson());
        }
        preferences.setData(QStringLiteral("favoriteMovies_") + StorageService::storageScopeKey(demo),
            QJsonDocument(films).toJson(QJsonDocument::Compact));
        // Episodes play on into the next one: the walk meets the countdown.
        AppSettings settings;
        settings.autoPlay = true;
        preferences.setData(
            QStringLiteral("settings"), QJsonDocument(settings.toJson()).toJson(QJsonDocument::Compact));
        preferences.flush();
    }

    // Writes `value` into a property of the application's shared `object`
    // as the settings would; the error when it does not take it.
    QString change(const char *object, const char *property, const char *value)
    {
        const QJsonObject answer
            = app.command(QStringLiteral("set %1 %2 %3")
                              .arg(QLatin1String(object), QLatin1String(property), QLatin1String(value)));
        if (!answer.value(QStringLiteral("ok")).toBool())
            return answer.value(QStringLiteral("error")).toString();
        if (answer.value(QStringLiteral("value")).toString() != QLatin1String(value))
            return QStringLiteral("%1.%2 stayed %3")
                .arg(QLatin1String(object), QLatin1String(property),
                    answer.value(QStringLiteral("value")).toString());
        return {};
    }

    static QString describe(const QJsonArray &entries)
    {
        QStringList lines;
        for (const QJsonValue &entry : entries)
            lines << QString::fromUtf8(QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact));
        return lines.join(QStringLiteral("\n    "));
    }

    static DemoProviderProcess *s_provider;
    static std::string s_providerError;
    VirtualDisplay display;
    AppUnderTest app;
};

DemoProviderProcess *StyleGuard::s_provider = nullptr;
std::string StyleGuard::s_providerError;

// One walk; at each stop every look in turn (theme and language changed
// live, as the settings do), so a control that only one look brings in, or a
// popup that only the longer Turkish texts push out of the window, is found
// without walking four times.
TEST_F(StyleGuard, NoStockControlAndNoPopupOutsideTheWindowOnAnyScreenInAnyLook)
{
    ASSERT_TRUE(s_providerError.empty()) << s_providerError;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    int current = 0;
    seedPreferences(kLooks[current]);
    app.setEnvironment(s_provider->standInEnvironment());
    ASSERT_TRUE(app.start(display.name())) << app.error().toStdString() << "\n" << app.output().toStdString();

    const QString gallery = qEnvironmentVariable("ZUMLI_GALLERY_DIR");
    if (!gallery.isEmpty()) {
        for (const Look &look : kLooks)
            QDir().mkpath(QDir(gallery).filePath(lookName(look)));
    }

    QStringList faults;
    int number = 0;
    ScreenTour tour(app, s_provider->baseUrl(), s_provider->username(), s_provider->password());
    tour.setServerFaults([](const QString &rule) { return s_provider->misbehave(rule); });
    const bool walked = tour.run([&](const QString &stop) {
        ++number;
        for (int step = 0; step < kLookCount; ++step) {
            const int next = (current + step) % kLookCount;
            const Look &look = kLooks[next];
            const QString where = stop + QStringLiteral(" (") + lookName(look) + u')';
            if (next != current) {
                QString error;
                if (qstrcmp(look.theme, kLooks[current].theme) != 0)
                    error = change("theme", "themeMode", look.theme);
                if (error.isEmpty() && qstrcmp(look.language, kLooks[current].language) != 0)
                    error = change("localization", "language", look.language);
                if (!error.isEmpty()) {
                    faults << where + QStringLiteral(": the look did not change: ") + error;
                    return;
                }
                current = next;
            }
            if (step > 0 && !tour.renew()) {
                faults << where + QStringLiteral(": did not come back for this look");
                continue;
            }
            // A change of language may resize an open popup; it counts
            // where it comes to rest.
            QString seen;
            if (!ScreenTour::popupsSettle(app, 10000, &seen))
                faults << where + QStringLiteral(": popups did not settle, ") + seen;
            const QJsonObject audit = app.command(QStringLiteral("audit"), 30000);
            if (!audit.value(QStringLiteral("ok")).toBool()) {
                faults << where + QStringLiteral(": no audit (")
                        + audit.value(QStringLiteral("error")).toString() + u')';
            } else {
                const QJsonArray stock = audit.value(QStringLiteral("stock")).toArray();
                const QJsonArray outside = audit.value(QStringLiteral("outside")).toArray();
                if (!stock.isEmpty())
                    faults << where + QStringLiteral(": drawn by a stock style:\n    ") + describe(stock);
                if (!outside.isEmpty())
                    faults << where + QStringLiteral(": popup outside the window:\n    ") + describe(outside);
            }
            if (!gallery.isEmpty()) {
                const QString path
                    = QDir(QDir(gallery).filePath(lookName(look)))
                          .filePath(
                              QStringLiteral("%1-%2.png").arg(number, 2, 10, QLatin1Char('0')).arg(stop));
                app.command(QStringLiteral("grab ") + path, 30000);
            }
        }
    });
    ASSERT_TRUE(walked) << tour.error().toStdString() << "\n" << app.output().toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(tour.missed().isEmpty()) << "stops not reached (so not checked):\n"
                                         << tour.missed().join(u'\n').toStdString();
    EXPECT_TRUE(tour.unsettled().isEmpty()) << "stops that did not settle:\n"
                                            << tour.unsettled().join(u'\n').toStdString();
    EXPECT_TRUE(tour.lost().isEmpty()) << "stops that went away while their looks changed:\n"
                                       << tour.lost().join(u'\n').toStdString();
    EXPECT_TRUE(app.stop()) << app.error().toStdString();
    const QStringList scriptErrors = app.scriptErrors();
    EXPECT_TRUE(scriptErrors.isEmpty()) << "the application printed script errors on the walk:\n  "
                                        << scriptErrors.join(QStringLiteral("\n  ")).toStdString();
    if (HasFailure())
        std::cout << "the walk:\n" << tour.log().join(u'\n').toStdString() << "\n";
}

} // namespace
