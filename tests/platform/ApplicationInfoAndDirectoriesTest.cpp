/*
 * Checks that ApplicationInfo values come from the build unless an environment variable named
 * "ZUMLI_" plus the key overrides them. Checks also that StandardDirectories matches the test
 * folders and falls back to the home folder when a variable is relative or empty. ScopedEnv sets
 * or clears one variable and restores its earlier state on destruction, so each test leaves the
 * environment as it found it.
 */
#include "shared/platform/ApplicationInfo.h"
#include "shared/platform/StandardDirectories.h"
#include "tests/support/TestDirectories.h"

#include <QDir>
#include <gtest/gtest.h>

#include <optional>

namespace {
// Sets or clears an environment variable for the object's lifetime.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const std::optional<QByteArray> &value)
        : m_name(name)
    {
        // The old value is saved only if the variable was set. One that was absent before is unset
        // again on destruction, not left empty.
        if (qEnvironmentVariableIsSet(name))
            m_saved = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_saved)
            qputenv(m_name, *m_saved);
        else
            qunsetenv(m_name);
    }

private:
    // This keeps only the pointer, so the name must outlive the object; string literals always do.
    const char *m_name;
    std::optional<QByteArray> m_saved;
};
} // namespace

TEST(ApplicationInfo, BuildValuesAndTheirEnvironmentOverrides)
{
    // Both overrides are cleared first, so version() gives the built-in value.
    ScopedEnv version("ZUMLI_CFBundleShortVersionString", std::nullopt);
    ScopedEnv tmdb("ZUMLI_TMDB_API_KEY", std::nullopt);
    const QString builtIn = ApplicationInfo::version();
    EXPECT_FALSE(builtIn.isEmpty());
    EXPECT_FALSE(ApplicationInfo::buildNumber().isEmpty());
    // version() and value() of its key agree.
    EXPECT_EQ(ApplicationInfo::value(QStringLiteral("CFBundleShortVersionString")), builtIn);
    EXPECT_EQ(ApplicationInfo::value(QStringLiteral("NO_SUCH_KEY")), QString());
    {
        // Key "TMDB_API_KEY" is overridden by "ZUMLI_TMDB_API_KEY".
        ScopedEnv key("ZUMLI_TMDB_API_KEY", QByteArray("k-123"));
        ScopedEnv v("ZUMLI_CFBundleShortVersionString", QByteArray("9.8.7"));
        EXPECT_EQ(ApplicationInfo::value(QStringLiteral("TMDB_API_KEY")), QStringLiteral("k-123"));
        EXPECT_EQ(ApplicationInfo::version(), QStringLiteral("9.8.7"));
    }
    {
        // Set but empty: an explicit empty value, not the built-in one.
        ScopedEnv v("ZUMLI_CFBundleShortVersionString", QByteArray(""));
        EXPECT_EQ(ApplicationInfo::version(), QString());
    }
    // Leaving the inner block unset the override again, so the built-in value returns.
    EXPECT_EQ(ApplicationInfo::version(), builtIn);
}

TEST(StandardDirectories, FollowTheXdgVariables)
{
    TestDirectories dirs;
    // Paths are compared after cleanPath, so trailing slashes or dot segments do not matter; only
    // configuration() adds "/zumlitv".
    EXPECT_EQ(StandardDirectories::applicationSupport(), QDir::cleanPath(dirs.data()));
    EXPECT_EQ(StandardDirectories::caches(), QDir::cleanPath(dirs.cache()));
    EXPECT_EQ(
        StandardDirectories::configuration(), QDir::cleanPath(dirs.config()) + QStringLiteral("/zumlitv"));
    EXPECT_EQ(StandardDirectories::temporary(), QDir::cleanPath(dirs.temp()));

    // Relative or empty values are ignored, as the XDG rules say.
    ScopedEnv relative("XDG_DATA_HOME", QByteArray("relative/data"));
    // These two are destroyed before dirs, restoring whatever values they found.
    ScopedEnv empty("XDG_CACHE_HOME", QByteArray(""));
    EXPECT_EQ(StandardDirectories::applicationSupport(),
        QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share")));
    EXPECT_EQ(StandardDirectories::caches(), QDir::cleanPath(QDir::homePath() + QStringLiteral("/.cache")));
}
