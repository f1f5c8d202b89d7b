#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <variant>

// A parameter value of a usage event: a text, a whole number or a Boolean.
using AnalyticsValue = std::variant<QString, qint64, bool>;
// The parameters of one event, by key.
using AnalyticsParameters = QMap<QString, AnalyticsValue>;

// The plain text form of a value: a text as itself, a number in decimal, a
// Boolean as "true" or "false".
QString analyticsValueText(const AnalyticsValue &value);

// A receiver of usage events. Calls come on the thread of whoever reports
// the event; none may block for long or fail.
class AnalyticsTracking
{
public:
    virtual ~AnalyticsTracking() = default;

    virtual void track(const QString &name, const AnalyticsParameters &parameters) = 0;
    virtual void setUserProperty(const std::optional<QString> &value, const QString &name) = 0;
    virtual void setUserID(const std::optional<QString> &userID) = 0;
};
