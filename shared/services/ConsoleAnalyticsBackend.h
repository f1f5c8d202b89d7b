#pragma once

#include "AnalyticsTracking.h"

#include <functional>

// Prints one line per call, for diagnostics:
//   📊 [analytics] <event>  <key>=<value> ... (keys in ascending order)
//   📊 [analytics] userProperty <name>=<value or nil>
//   📊 [analytics] userID=<id or nil>
class ConsoleAnalyticsBackend : public AnalyticsTracking
{
public:
    using LineSink = std::function<void(const QString &line)>;

    // Prints to the standard output.
    ConsoleAnalyticsBackend();
    // Hands every line (without its line end) to `sink`.
    explicit ConsoleAnalyticsBackend(LineSink sink);

    void track(const QString &name, const AnalyticsParameters &parameters) override;
    void setUserProperty(const std::optional<QString> &value, const QString &name) override;
    void setUserID(const std::optional<QString> &userID) override;

    static QString trackLine(const QString &name, const AnalyticsParameters &parameters);
    static QString userPropertyLine(const std::optional<QString> &value, const QString &name);
    static QString userIDLine(const std::optional<QString> &userID);

private:
    LineSink m_sink;
};
