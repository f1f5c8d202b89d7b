#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

// Gives a test its own user folders: XDG_DATA_HOME, XDG_CACHE_HOME,
// XDG_CONFIG_HOME and TMPDIR point into one temporary folder for the
// object's lifetime and are restored afterwards.
class TestDirectories
{
public:
    TestDirectories();
    ~TestDirectories();
    TestDirectories(const TestDirectories &) = delete;
    TestDirectories &operator=(const TestDirectories &) = delete;

    QString root() const { return m_dir.path(); }
    QString data() const { return m_dir.path() + QStringLiteral("/data"); }
    QString cache() const { return m_dir.path() + QStringLiteral("/cache"); }
    QString config() const { return m_dir.path() + QStringLiteral("/config"); }
    QString temp() const { return m_dir.path() + QStringLiteral("/tmp"); }

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};
