// The style guard: the real application against the demo provider, walked
// through every screen, sheet, menu and popup (ScreenTour). At each stop
// nothing on screen may be drawn by a stock Qt Quick Controls style, and no
// open popup may reach outside the window. Runs once per theme and
// language; with ZUMLI_GALLERY_DIR set it also keeps a picture of each stop
// there (scripts/screens.sh).
#include "AppUnderTest.h"
#include "DemoProviderProcess.h"
#include "ScreenTour.h"
#include "VirtualDisplay.h"
#include "shared/platform/FilePreferences.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <iostream>

namespace {

struct Look
{
    const char *theme; // app_theme_mode
    const char *language; // app_language
};

std::ostream &operator<<(std::ostream &out, const Look &look)
{
    return out << look.theme << "-" << look.language;
}

class StyleGuard : public ::testing::TestWithParam<Look>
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
        preferences.flush();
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

} // namespace

TEST_P(StyleGuard, NoStockControlAndNoPopupOutsideTheWindowOnAnyScreen)
{
    ASSERT_TRUE(s_providerError.empty()) << s_providerError;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    const Look look = GetParam();
    seedPreferences(look);
    ASSERT_TRUE(app.start(display.name())) << app.error().toStdString() << "\n" << app.output().toStdString();

    QString gallery = qEnvironmentVariable("ZUMLI_GALLERY_DIR");
    if (!gallery.isEmpty()) {
        gallery = QDir(gallery).filePath(QStringLiteral("%1-%2").arg(QLatin1String(look.theme), QLatin1String(look.language)));
        QDir().mkpath(gallery);
    }

    QStringList faults;
    int number = 0;
    ScreenTour tour(app, s_provider->baseUrl(), s_provider->username(), s_provider->password());
    const bool walked = tour.run([&](const QString &stop) {
        const QJsonObject audit = app.command(QStringLiteral("audit"), 30000);
        if (!audit.value(QStringLiteral("ok")).toBool()) {
            faults << stop + QStringLiteral(": no audit (") + audit.value(QStringLiteral("error")).toString() + u')';
        } else {
            const QJsonArray stock = audit.value(QStringLiteral("stock")).toArray();
            const QJsonArray outside = audit.value(QStringLiteral("outside")).toArray();
            if (!stock.isEmpty())
                faults << stop + QStringLiteral(": drawn by a stock style:\n    ") + describe(stock);
            if (!outside.isEmpty())
                faults << stop + QStringLiteral(": popup outside the window:\n    ") + describe(outside);
        }
        if (!gallery.isEmpty()) {
            const QString path = QDir(gallery).filePath(
                QStringLiteral("%1-%2.png").arg(++number, 2, 10, QLatin1Char('0')).arg(stop));
            app.command(QStringLiteral("grab ") + path, 30000);
        }
    });
    ASSERT_TRUE(walked) << tour.error().toStdString() << "\n" << app.output().toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // Stops the walk cannot reach yet (settings sections behind the
    // sidebar, the player's info sheet, the film's cast without TMDB) are
    // named, not failed; every stop it reaches is checked.
    if (!tour.missed().isEmpty())
        std::cout << "stops not reached (so not checked):\n" << tour.missed().join(u'\n').toStdString() << "\n";
    EXPECT_GE(tour.visited().size(), 25) << "the walk reached only " << tour.visited().join(u' ').toStdString();
    EXPECT_TRUE(app.stop()) << "the application did not end cleanly";
}

INSTANTIATE_TEST_SUITE_P(Looks, StyleGuard,
    ::testing::Values(Look { "dark", "en" }, Look { "light", "tr" }, Look { "light", "en" }, Look { "dark", "tr" }),
    [](const ::testing::TestParamInfo<Look> &info) {
        return std::string(info.param.theme) + "_" + info.param.language;
    });
