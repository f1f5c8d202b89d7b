#pragma once

#include <QMutex>
#include <QString>

#include <functional>

// Numbers the TMDB client's network requests and prints one console line per
// request: "[TMDB-NET] #", the number, a blank and the message. The counter
// starts at 0, is never reset and is shared by every caller of one log; the
// number is taken and the line written under one lock, so numbers are unique
// and lines appear in number order whichever threads make the requests.
class TMDBRequestLog
{
public:
    using Sink = std::function<void(const QString &line)>;

    // Without a sink the lines go to the console (qInfo).
    explicit TMDBRequestLog(Sink sink = {});

    // The process-wide log the client uses by default.
    static TMDBRequestLog &shared();

    // Takes the next number, writes the line and returns the number.
    quint64 log(const QString &message);
    quint64 count() const;

private:
    mutable QMutex m_mutex;
    quint64 m_counter = 0;
    Sink m_sink;
};
