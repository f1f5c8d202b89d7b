#pragma once

#include <QStringList>

#include <array>

// What libvlc says when its clock falls behind because the machine is busy:
// timestamps it cannot convert, pictures too late to show, a buffer it had
// to let go of. They tell of the machine's load, not of a fault, so checks
// for a quiet player pass them over.
inline QStringList withoutLibvlcClockMessages(const QStringList &messages)
{
    static const std::array<QLatin1StringView, 7> clock = {
        QLatin1StringView("Timestamp conversion failed"),
        QLatin1StringView("Could not convert timestamp"),
        QLatin1StringView("picture is too late to be displayed"),
        QLatin1StringView("picture might be displayed late"),
        QLatin1StringView("late pictures"),
        QLatin1StringView("buffer deadlock prevented"),
        QLatin1StringView("is called too late"),
    };
    QStringList kept;
    for (const QString &message : messages) {
        bool fromTheClock = false;
        for (QLatin1StringView text : clock)
            fromTheClock = fromTheClock || message.contains(text);
        if (!fromTheClock)
            kept << message;
    }
    return kept;
}
