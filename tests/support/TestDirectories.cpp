/*
 * The constructor saves each of the four variables, or the fact that it was unset. It then creates
 * the four folders under the temporary root and points the variables at them. The destructor
 * restores the saved values and unsets the ones that were unset.
 */
#include "TestDirectories.h"

#include <QDir>

namespace {
const char *const kVariables[] = { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "TMPDIR" };
}

TestDirectories::TestDirectories()
{
    for (const char *name : kVariables) {
        if (qEnvironmentVariableIsSet(name))
            m_saved[name] = qgetenv(name);
        else
            m_saved[name] = std::nullopt;
    }
    QDir().mkpath(data());
    QDir().mkpath(cache());
    QDir().mkpath(config());
    QDir().mkpath(temp());
    qputenv("XDG_DATA_HOME", data().toUtf8());
    qputenv("XDG_CACHE_HOME", cache().toUtf8());
    qputenv("XDG_CONFIG_HOME", config().toUtf8());
    qputenv("TMPDIR", temp().toUtf8());
}

TestDirectories::~TestDirectories()
{
    for (const auto &[name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}
