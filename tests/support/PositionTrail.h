#pragma once

#include <QList>
#include <QStringList>
#include <QString>

#include <algorithm>
#include <limits>
#include <optional>

// The positions a player told, one per look (a repeated position is kept
// once), to tell how a stream came back to where it was after its player
// was made anew: by a seek, where the position leaps from near the start
// to the old place, or by playing on from the start, where it climbs there
// in the small steps of the player's reports. What it finds does not
// depend on how fast the machine runs.
class PositionTrail
{
public:
    void look(double position)
    {
        if (m_positions.isEmpty() || m_positions.last() != position)
            m_positions.append(position);
    }

    // The step by which the position first came to `target` or beyond
    // from below it; infinite when it was never below (nothing went back),
    // none when it has not come there.
    std::optional<double> stepInto(double target) const
    {
        bool below = false;
        for (qsizetype i = 0; i < m_positions.size(); ++i) {
            if (m_positions[i] < target) {
                below = true;
            } else if (!below) {
                continue;
            } else {
                return m_positions[i] - m_positions[i - 1];
            }
        }
        if (!below && !m_positions.isEmpty())
            return std::numeric_limits<double>::infinity();
        return std::nullopt;
    }

    // "4.4, 0, 0.21, 4.52" (the last 40 positions).
    QString describe() const
    {
        QStringList texts;
        for (qsizetype i = std::max<qsizetype>(0, m_positions.size() - 40); i < m_positions.size(); ++i)
            texts.append(QString::number(m_positions[i], 'f', 2));
        return texts.join(QStringLiteral(", "));
    }

private:
    QList<double> m_positions;
};
