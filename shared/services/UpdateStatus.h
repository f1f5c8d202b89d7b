#pragma once

#include <QMetaType>
#include <QString>

// The outcome of the start-up version check.
class UpdateStatus
{
public:
    enum class Kind {
        updateAvailable, // a newer version may be installed
        forceUpdate, // the running version is below the minimum
        upToDate,
    };

    UpdateStatus() = default; // upToDate

    static UpdateStatus updateAvailable(QString version)
    {
        return UpdateStatus(Kind::updateAvailable, std::move(version));
    }
    static UpdateStatus forceUpdate(QString version)
    {
        return UpdateStatus(Kind::forceUpdate, std::move(version));
    }
    static UpdateStatus upToDate() { return UpdateStatus(); }

    Kind kind() const { return m_kind; }
    // The version carried by updateAvailable and forceUpdate; empty for
    // upToDate.
    QString version() const { return m_version; }

    friend bool operator==(const UpdateStatus &a, const UpdateStatus &b)
    {
        return a.m_kind == b.m_kind && a.m_version == b.m_version;
    }

private:
    UpdateStatus(Kind kind, QString version)
        : m_kind(kind)
        , m_version(std::move(version))
    { }

    Kind m_kind = Kind::upToDate;
    QString m_version;
};

Q_DECLARE_METATYPE(UpdateStatus)
