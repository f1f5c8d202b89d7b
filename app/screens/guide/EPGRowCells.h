#pragma once

#include <QMetaType>
#include <QStringList>

// What the 24 hour cells of one guide row show for the selected day, hour 0
// first: the programme's title and its "HH:mm - HH:mm" times where an hour
// has a programme (empty texts elsewhere). Cheap to copy (the lists are
// shared).
class EPGRowCells
{
public:
    static constexpr int hours = 24;

    // What an hour cell draws, tested in this order: the programme, else
    // the placeholder while the row's first load runs, else the warning
    // when the load failed, else nothing.
    enum class Shown { Nothing, Programme, Placeholder, Warning };

    EPGRowCells();

    void setProgramme(int hour, const QString &title, const QString &timeRange);

    bool hasProgramme(int hour) const { return hour >= 0 && hour < hours && (m_filledHours >> hour & 1); }
    // Bit h set: hour h shows a programme.
    int filledHours() const { return m_filledHours; }
    const QStringList &titles() const { return m_titles; }
    const QStringList &timeRanges() const { return m_timeRanges; }
    QString title(int hour) const { return hasProgramme(hour) ? m_titles.at(hour) : QString(); }
    QString timeRange(int hour) const { return hasProgramme(hour) ? m_timeRanges.at(hour) : QString(); }

    Shown shownAt(int hour, bool loadingRow, bool errorRow) const;

    bool operator==(const EPGRowCells &other) const = default;

private:
    QStringList m_titles;
    QStringList m_timeRanges;
    int m_filledHours = 0;
};

Q_DECLARE_METATYPE(EPGRowCells)
