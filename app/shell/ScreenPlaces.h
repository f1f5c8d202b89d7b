#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Where the user was on a section screen: its category, search text, sort,
// mode and the first row in sight.
struct ScreenPlace
{
    std::optional<QString> category;
    QString searchText;
    int sort = 0;
    QString mode;
    int topRow = 0;

    bool operator==(const ScreenPlace &) const = default;
};

// Keeps a section screen's place while a film or series page covers it.
// When the shell makes the section's screen anew after the page (its kept
// screen was released), the new screen takes its place back, once. Main
// thread.
class ScreenPlaces
{
public:
    static ScreenPlaces &shared();

    void keep(const QString &screen, const ScreenPlace &place) { m_places.insert(screen, place); }
    std::optional<ScreenPlace> take(const QString &screen);
    void clear() { m_places.clear(); }

private:
    QHash<QString, ScreenPlace> m_places;
};
