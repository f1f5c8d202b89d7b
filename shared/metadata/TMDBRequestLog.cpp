/*
 * Numbers network request lines under one lock and sends each to an injected sink or to the
 * console; shared() builds its single instance on first use.
 */
#include "TMDBRequestLog.h"

#include <QDebug>

TMDBRequestLog::TMDBRequestLog(Sink sink)
    : m_sink(std::move(sink))
{ }

TMDBRequestLog &TMDBRequestLog::shared()
{
    static TMDBRequestLog log;
    return log;
}

quint64 TMDBRequestLog::log(const QString &message)
{
    QMutexLocker lock(&m_mutex);
    // Pre-increment makes the first line #1, while count() reports 0 before any line.
    const quint64 number = ++m_counter;
    const QString line
        = QStringLiteral("[TMDB-NET] #") + QString::number(number) + QLatin1Char(' ') + message;
    if (m_sink)
        m_sink(line);
    else
        qInfo().noquote() << line;
    return number;
}

quint64 TMDBRequestLog::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_counter;
}
